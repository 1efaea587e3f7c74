// Display rotation through the framebuffer's sysfs attribute, and the screen
// helpers that go with it.
#pragma once

#include "lib/PixelTypes.h"

enum class DisplayOrientation_t : unsigned {
  DEFAULT = 0,
  PORTRAIT = 1,
  LANDSCAPE = 2,
  REVERSE_PORTRAIT = 3,
  REVERSE_LANDSCAPE = 4,
};

// Above every orientation: the rotation could not be read.
constexpr unsigned kRotationUnknown = 0xFFFF;

namespace Display {
void RotateInitialize();
bool RotateSupported();
// Writes "/sys/class/graphics/fb0/rotate": LANDSCAPE "0", REVERSE_PORTRAIT
// "1", REVERSE_LANDSCAPE "2", anything else "3".
bool Rotate(DisplayOrientation_t orientation);
bool RotateRestore();
// The attribute read back: "0" LANDSCAPE, "1" REVERSE_PORTRAIT, "2"
// REVERSE_LANDSCAPE, "3" PORTRAIT, other numbers DEFAULT; kRotationUnknown
// when it cannot be read.
unsigned GetRotation();
}  // namespace Display

bool CanRotateScreen();
// Turns display and pointer by 0, 90 or 180 degrees from the current
// rotation; logs "Display rotation failed" when the display refuses.
bool RotateScreen(short angle);
// The rotation RotateScreen would apply to o (kept for other angles and for
// unknown values).
unsigned RotatedOrientation(unsigned o, short angle);
// Called after a successful RotateScreen, so the main window can check its
// size; installed by the window layer.
void SetScreenRotatedHandler(void (*handler)());

// Held during start-up, the main window's set-up and dialogs; no effect on
// this platform.
class ScopeLockScreen {
public:
  ScopeLockScreen() : previous_state(0) {}
  ScopeLockScreen(const ScopeLockScreen&) = delete;
  ScopeLockScreen& operator=(const ScopeLockScreen&) = delete;

private:
  [[maybe_unused]] int previous_state;
};

// The main window always covers the screen.
PixelRect WindowResize(unsigned width, unsigned height);
