// The screen platform's lifetime, held by main before anything else of it:
// the global event queue with its input devices, and the default display and
// pointer rotation, the font library and the font files.
#pragma once

class ScreenGlobalInit {
public:
  ScreenGlobalInit();
  ~ScreenGlobalInit();
  ScreenGlobalInit(const ScreenGlobalInit&) = delete;
  ScreenGlobalInit& operator=(const ScreenGlobalInit&) = delete;
};
