#include "platform/input/LinuxInputDevice.h"

#include "platform/event/EventQueue.h"
#include "platform/input/KeyTable.h"
#include "platform/input/MergeMouse.h"

#include <fcntl.h>
#include <linux/input.h>
// The kernel names two key codes like the event types KEY_UP and KEY_DOWN.
#undef KEY_UP
#undef KEY_DOWN
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

static_assert(sizeof(input_event) <= 32, "record buffer too small");

bool LinuxInputDevice::Open(const char* device_path, bool pointer_by_path) {
  Close();
  // A FIFO is opened for reading and writing: it then never blocks the open
  // and never reports end of file when a writer goes away.
  struct stat st;
  const bool fifo = ::stat(device_path, &st) == 0 && S_ISFIFO(st.st_mode);
  if (!fd.Open(device_path, (fifo ? O_RDWR : O_RDONLY) | O_NONBLOCK)) return false;
  path = device_path;
  io_loop.Add(fd.Get(), IOLoop::READ, *this);

  min_x = max_x = min_y = max_y = 0;

  unsigned long bits = 0;
  if (::ioctl(fd.Get(), EVIOCGBIT(0, sizeof(uint32_t)), &bits) >= 0)
    is_pointer = (bits & ((1u << EV_REL) | (1u << EV_ABS))) != 0;
  else
    is_pointer = pointer_by_path;
  if (is_pointer) merge.AddPointer();

  mt_current_slot = 0;
  mt_current_tracking_id = -1;
  rel_x = rel_y = rel_wheel = 0;
  down = moving = pressing = releasing = false;
  partial_size = 0;
  return true;
}

void LinuxInputDevice::Close() {
  if (!fd.IsDefined()) return;
  if (is_pointer) merge.RemovePointer();
  io_loop.Remove(fd.Get());
  fd.Close();
}

bool LinuxInputDevice::OnFileEvent(int, unsigned) {
  Read();
  return true;
}

void LinuxInputDevice::Read() {
  constexpr std::size_t kRecord = sizeof(input_event);
  unsigned char buffer[64 * kRecord];
  std::memcpy(buffer, partial, partial_size);
  ssize_t n = ::read(fd.Get(), buffer + partial_size, sizeof(buffer) - partial_size);
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return;
    std::fprintf(stderr, "device has failed or was unplugged <%s>\n", std::strerror(errno));
    Close();
    return;
  }
  if (n == 0) {
    // A device never ends; a path that does (a plain file of records) would
    // otherwise stay readable and spin the loop.
    std::fprintf(stderr, "device has failed or was unplugged <%s>\n", "end of file");
    Close();
    return;
  }
  const std::size_t total = partial_size + static_cast<std::size_t>(n);
  const std::size_t whole = total / kRecord * kRecord;
  for (std::size_t offset = 0; offset < whole; offset += kRecord) {
    input_event record;
    std::memcpy(&record, buffer + offset, kRecord);
    HandleRecord(record);
    if (!fd.IsDefined()) return;
  }
  partial_size = total - whole;
  std::memcpy(partial, buffer + whole, partial_size);
}

void LinuxInputDevice::EndReport() {
  const bool press = pressing, release = releasing;
  pressing = releasing = false;
  if (press) merge.SetDown(true);
  if (release) {
    merge.SetDown(false);
    // The coordinates of a lift are not where the pointer was released.
    moving = false;
    edit_position = public_position;
  } else if (moving) {
    moving = false;
    public_position = edit_position;
    merge.MoveAbsolute(edit_position.x, edit_position.y, min_x, max_x, min_y, max_y);
    merge.AddWheel(rel_wheel);
    rel_wheel = 0;
    return;
  }
  if (rel_x != 0 || rel_y != 0) {
    merge.MoveRelative(rel_x, rel_y);
    rel_x = rel_y = 0;
  }
  merge.AddWheel(rel_wheel);
  rel_wheel = 0;
}

void LinuxInputDevice::HandleRecord(const input_event& record) {
  switch (record.type) {
  case EV_SYN:
    if (record.code == SYN_REPORT) EndReport();
    break;

  case EV_KEY:
    if (record.code == BTN_LEFT || record.code == BTN_TOUCH) {
      const bool new_down = record.value != 0;
      if (new_down != down) {
        down = new_down;
        if (down)
          pressing = true;
        else
          releasing = true;
      }
    } else {
      // Keys also reach a console on standard input; don't let them pile up.
      if (::isatty(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
      const unsigned key = TranslateKeyCode(record.code);
      queue.Push(Event(record.value != 0 ? Event::KEY_DOWN : Event::KEY_UP, key));
    }
    break;

  case EV_REL:
    if (record.code == REL_X)
      rel_x = SaturatingAdd(rel_x, record.value);
    else if (record.code == REL_Y)
      rel_y = SaturatingAdd(rel_y, record.value);
    else if (record.code == REL_WHEEL)
      rel_wheel = SaturatingAdd(rel_wheel, record.value);
    break;

  case EV_ABS:
    moving = true;
    switch (record.code) {
    case ABS_X:
      edit_position.x = record.value;
      break;
    case ABS_Y:
      edit_position.y = record.value;
      break;
    case ABS_MT_SLOT:
      mt_current_slot = record.value;
      break;
    case ABS_MT_POSITION_X:
      if (mt_current_slot == 0) edit_position.x = record.value;
      break;
    case ABS_MT_POSITION_Y:
      if (mt_current_slot == 0) edit_position.y = record.value;
      break;
    case ABS_MT_TRACKING_ID:
      if (mt_current_slot == 0) {
        // A contact starts when a tracking id follows none, and ends when
        // -1 follows one; a repeated -1 is neither.
        if (mt_current_tracking_id == -1 && record.value != -1) pressing = true;
        if (record.value == -1 && mt_current_tracking_id != -1) releasing = true;
        mt_current_tracking_id = record.value;
      }
      break;
    default:
      break;
    }
    break;

  default:
    break;
  }
}
