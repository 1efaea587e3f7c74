// The final glide bar's shape and text, worked out apart from the drawing.
#pragma once

#include "lib/PixelTypes.h"

struct FinalGlideBarLayout {
  bool shown = false;       // false: nothing drawn, GlideBarOffset 0
  bool valid = true;        // false: task mode before a valid start
  bool taskMode = false;
  bool above = false;       // the bar green (above the glide path)
  bool drawReference = false;
  bool cross = false;       // cannot make it at MacCready zero
  int h = 0, h0 = 0;        // lengths, pixels, positive upwards
  RasterPoint GlideBar[7] = {}, GlideBar0[7] = {};
  RasterPoint base;    // where both arrows start
  RasterPoint textAt;
  char text[16] = "";
  int GlideBarOffset = 0;   // before the text's width is known
};

// The range of the bar by screen size class, scaled pixels each way.
int FinalGlideBarRange(int screenSize);
// The bar in rc; the caller holds LockTaskData.
FinalGlideBarLayout LayoutFinalGlideBar(const PixelRect& rc);
