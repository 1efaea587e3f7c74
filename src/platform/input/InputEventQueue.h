// The key device and the touch screen of the e-reader, merged into one
// pointer. Paths: "/dev/input/event0" (keys) and "/dev/input/event1" (touch),
// or $ZEVARO_KEY_DEVICE and $ZEVARO_TOUCH_DEVICE when set (empty: no device).
#pragma once

#include "platform/event/Event.h"
#include "platform/input/LinuxInputDevice.h"
#include "platform/input/MergeMouse.h"
#include "platform/os/Rotate.h"

#include <string>

class IOLoop;
class EventQueue;

class InputEventQueue {
public:
  InputEventQueue(IOLoop& io_loop, EventQueue& queue);
  ~InputEventQueue();

  void SetScreenSize(unsigned width, unsigned height) { merge_mouse.SetScreenSize(width, height); }
  void SetMouseRotation(DisplayOrientation_t orientation);
  // The merged pointer's next change; false when there is none.
  bool Generate(Event& event);
  void ResetTouchScreen();

  const MergeMouse& GetMergeMouse() const { return merge_mouse; }
  bool IsKeyboardOpen() const { return keyboard.IsOpen(); }
  bool IsMouseOpen() const { return mouse.IsOpen(); }

  static std::string KeyDevicePath();
  static std::string TouchDevicePath();

private:
  MergeMouse merge_mouse;
  LinuxInputDevice keyboard;
  LinuxInputDevice mouse;
};
