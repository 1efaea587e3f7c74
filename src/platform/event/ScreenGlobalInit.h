// The screen platform's lifetime, held by main before anything else of it:
// the global event queue with its input devices, and the default display and
// pointer rotation. (The font library joins it with the fonts.)
#pragma once

class ScreenGlobalInit {
public:
  ScreenGlobalInit();
  ~ScreenGlobalInit();
  ScreenGlobalInit(const ScreenGlobalInit&) = delete;
  ScreenGlobalInit& operator=(const ScreenGlobalInit&) = delete;
};
