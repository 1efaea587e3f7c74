/*
 * Turns the screen by writing a digit to the framebuffer's rotate attribute. RotateScreen reads
 * the current rotation back, works out the new one in RotatedOrientation and writes it; only after
 * a successful write does it turn the pointer input and call the installed handler. The enum
 * values and the attribute's digits are numbered differently, so Rotate and GetRotation each
 * translate between them.
 */
#include "platform/os/Rotate.h"

#include "core/RuntimeLog.h"
#include "platform/event/EventQueue.h"
#include "platform/os/SystemRoot.h"

#include <atomic>
#include <cstdlib>

namespace {
constexpr const char* kRotateAttribute = "/sys/class/graphics/fb0/rotate";
// Atomic, so the handler can be installed on one thread while RotateScreen loads it on another;
// null means nobody is told.
std::atomic<void (*)()> screenRotatedHandler{nullptr};
}  // namespace

namespace Display {

void RotateInitialize() {}

bool RotateSupported() { return true; }

bool Rotate(DisplayOrientation_t orientation) {
  // Stays "3" for PORTRAIT, DEFAULT and any value outside the enum, such as a cast
  // kRotationUnknown.
  const char* value = "3";
  switch (orientation) {
  case DisplayOrientation_t::LANDSCAPE:
    value = "0";
    break;
  case DisplayOrientation_t::REVERSE_PORTRAIT:
    value = "1";
    break;
  case DisplayOrientation_t::REVERSE_LANDSCAPE:
    value = "2";
    break;
  default:
    break;
  }
  return zv::WriteSystemFile(kRotateAttribute, value);
}

// Goes to the portrait digit, not to whatever rotation was set before.
bool RotateRestore() { return zv::WriteSystemFile(kRotateAttribute, "3"); }

// The reverse of Rotate, except that DEFAULT, written as "3", reads back as PORTRAIT.
unsigned GetRotation() {
  char buffer[100];
  if (!zv::ReadSystemFile(kRotateAttribute, buffer, sizeof(buffer))) return kRotationUnknown;
  switch (std::atoi(buffer)) {
  case 0:
    return static_cast<unsigned>(DisplayOrientation_t::LANDSCAPE);
  case 1:
    return static_cast<unsigned>(DisplayOrientation_t::REVERSE_PORTRAIT);
  case 2:
    return static_cast<unsigned>(DisplayOrientation_t::REVERSE_LANDSCAPE);
  case 3:
    return static_cast<unsigned>(DisplayOrientation_t::PORTRAIT);
  default:
    return static_cast<unsigned>(DisplayOrientation_t::DEFAULT);
  }
}

}  // namespace Display

bool CanRotateScreen() { return Display::RotateSupported(); }

unsigned RotatedOrientation(unsigned o, short angle) {
  using D = DisplayOrientation_t;
  // Keeps kRotationUnknown and other values out of the switches below, which handle only the
  // enum's own values.
  if (o > static_cast<unsigned>(D::REVERSE_LANDSCAPE)) return o;
  const D current = static_cast<D>(o);
  D result = current;
  if (angle == 180) {
    switch (current) {
    case D::DEFAULT:
    case D::PORTRAIT:
      result = D::REVERSE_PORTRAIT;
      break;
    case D::LANDSCAPE:
      result = D::REVERSE_LANDSCAPE;
      break;
    case D::REVERSE_PORTRAIT:
      result = D::PORTRAIT;
      break;
    case D::REVERSE_LANDSCAPE:
      result = D::LANDSCAPE;
      break;
    }
  } else if (angle == 90) {
    // Four quarter turns make a full circle: PORTRAIT, LANDSCAPE, REVERSE_PORTRAIT,
    // REVERSE_LANDSCAPE and PORTRAIT again. DEFAULT joins the circle as PORTRAIT.
    switch (current) {
    case D::DEFAULT:
    case D::PORTRAIT:
      result = D::LANDSCAPE;
      break;
    case D::LANDSCAPE:
      result = D::REVERSE_PORTRAIT;
      break;
    case D::REVERSE_PORTRAIT:
      result = D::REVERSE_LANDSCAPE;
      break;
    case D::REVERSE_LANDSCAPE:
      result = D::PORTRAIT;
      break;
    }
  }
  return static_cast<unsigned>(result);
}

bool RotateScreen(short angle) {
  const unsigned o = RotatedOrientation(Display::GetRotation(), angle);
  // An unknown value is written as "3", like the default orientation.
  const auto orientation = static_cast<DisplayOrientation_t>(o);
  const bool ok = Display::Rotate(orientation);
  if (ok) {
    // The pointer follows only a display that really turned, or touches would land in the wrong
    // place. The queue is skipped while there is none.
    if (event_queue) event_queue->GetInputQueue().SetMouseRotation(orientation);
    if (auto handler = screenRotatedHandler.load()) handler();
  } else {
    StartupStore("Display rotation failed\r\n");
  }
  return ok;
}

void SetScreenRotatedHandler(void (*handler)()) { screenRotatedHandler.store(handler); }

PixelRect WindowResize(unsigned width, unsigned height) {
  return PixelRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}
