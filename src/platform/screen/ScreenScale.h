// The screen's scale and the choices that follow from it, set by the screen
// set-up from the main window's size (see ARCHITECTURE.md: the set-up itself
// is not built yet, so they keep these start values until it is).
#pragma once

struct ScreenScale {
  // Screen scale x 1024: the smaller screen side / 240 x 1024.
  static int screen_scale_int;
};

// The "_H" bitmap variants, on screens whose smaller side has 480 pixels or more.
extern bool UseHiresBitmap;
// Screen density / 110 dpi: the trail widths are multiples of it.
extern float ScreenPixelRatio;
