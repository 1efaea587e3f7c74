// One Linux input event device (keys or touch screen) on the input/output
// loop. Records are the running kernel's own struct input_event, so a FIFO
// fed with records of this machine stands in for a device.
#pragma once

#include "platform/event/IOLoop.h"
#include "platform/os/FileDescriptor.h"

#include <cstddef>
#include <string>

class EventQueue;
class MergeMouse;
struct input_event;

class LinuxInputDevice final : public FileEventHandler {
public:
  LinuxInputDevice(IOLoop& io_loop, EventQueue& queue, MergeMouse& merge)
      : io_loop(io_loop), queue(queue), merge(merge) {}
  ~LinuxInputDevice() override { Close(); }
  LinuxInputDevice(const LinuxInputDevice&) = delete;
  LinuxInputDevice& operator=(const LinuxInputDevice&) = delete;

  // pointer_by_path: whether the device is the pointer when the kernel does
  // not tell (a FIFO refuses the event-type query).
  bool Open(const char* path, bool pointer_by_path = false);
  void Close();
  bool IsOpen() const { return fd.IsDefined(); }
  bool IsPointer() const { return is_pointer; }

private:
  struct Position {
    int x = 0, y = 0;
  };

  bool OnFileEvent(int fd, unsigned mask) override;
  void Read();
  void HandleRecord(const input_event& record);
  void EndReport();

  IOLoop& io_loop;
  EventQueue& queue;
  MergeMouse& merge;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  int mt_current_slot = 0;
  int mt_current_tracking_id = -1;
  Position edit_position, public_position;
  int rel_x = 0, rel_y = 0, rel_wheel = 0;
  bool down = false;
  bool moving = false, pressing = false, releasing = false;
  bool is_pointer = false;
  FileDescriptor fd;
  std::string path;
  // A record split between two reads (a FIFO may deliver one in pieces).
  static constexpr std::size_t kMaxRecordSize = 32;
  unsigned char partial[kMaxRecordSize];
  std::size_t partial_size = 0;
};
