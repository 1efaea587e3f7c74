// The screen's scale and the choices that follow from it, set by the screen
// set-up (`InitZVScreen`, ui/ScreenSetup.h) from the main window's size
// before the fonts, bitmaps and pens are made. Sizes of the 240 x 320
// reference screen are scaled as (size * screen_scale_int) >> 10.
#pragma once

struct ScreenScale {
  // The smaller screen side / 240.
  static double screen_scale_double;
  // The same x 1024, truncated.
  static int screen_scale_int;
};

// The "_H" bitmap variants, on screens whose scale is 2 or more (the smaller
// side has 480 pixels or more).
extern bool UseHiresBitmap;
// Screen density / reference density (110 dpi unless the command line sets
// it): the trail widths are multiples of it.
extern float ScreenPixelRatio;
