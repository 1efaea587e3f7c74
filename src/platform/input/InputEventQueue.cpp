/*
 * Opens the key and touch devices and feeds both into one merged pointer, from which Generate
 * takes events one at a time. Key presses bypass that pointer and go to the EventQueue directly.
 */
#include "platform/input/InputEventQueue.h"

#include "lib/Clock.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::string DevicePath(const char* variable, const char* device) {
  const char* value = std::getenv(variable);
  return value ? std::string(value) : std::string(device);
}

// The pointer flag only matters when the device cannot report its event types. A failed open is
// not reported here; the device just stays closed.
void OpenDevice(LinuxInputDevice& device, const std::string& path, bool pointer) {
  if (!path.empty()) device.Open(path.c_str(), pointer);
}
}  // namespace

std::string InputEventQueue::KeyDevicePath() { return DevicePath("ZEVARO_KEY_DEVICE", "/dev/input/event0"); }

std::string InputEventQueue::TouchDevicePath() {
  return DevicePath("ZEVARO_TOUCH_DEVICE", "/dev/input/event1");
}

InputEventQueue::InputEventQueue(IOLoop& io_loop, EventQueue& queue)
    : keyboard(io_loop, queue, merge_mouse), mouse(io_loop, queue, merge_mouse) {
  OpenDevice(keyboard, KeyDevicePath(), false);
  OpenDevice(mouse, TouchDevicePath(), true);
}

InputEventQueue::~InputEventQueue() {
  // Closing a pointer device calls back into merge_mouse, which is declared first and so outlives
  // both devices.
  mouse.Close();
  keyboard.Close();
}

void InputEventQueue::SetMouseRotation(DisplayOrientation_t orientation) {
  switch (orientation) {
  case DisplayOrientation_t::DEFAULT:
  case DisplayOrientation_t::PORTRAIT:
    merge_mouse.SetRotation(true, true, false);
    break;
  case DisplayOrientation_t::LANDSCAPE:
    merge_mouse.SetRotation(false, false, false);
    break;
  case DisplayOrientation_t::REVERSE_PORTRAIT:
    merge_mouse.SetRotation(true, false, true);
    break;
  case DisplayOrientation_t::REVERSE_LANDSCAPE:
    merge_mouse.SetRotation(false, true, true);
    break;
  // An unlisted orientation keeps the previous rotation.
  default:
    break;
  }
}

bool InputEventQueue::Generate(Event& event) {
  event = merge_mouse.Generate();
  return event.type != Event::NOP;
}

void InputEventQueue::ResetTouchScreen() {
  std::fputs("reset touch screen\n", stderr);
  mouse.Close();
  // Blocks the calling thread for two seconds; the keyboard stays open meanwhile.
  zv::SleepMS(2000);
  OpenDevice(mouse, TouchDevicePath(), true);
}
