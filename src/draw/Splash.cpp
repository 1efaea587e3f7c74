// The splash picture: found by the screen's size or the nearest prepared
// size, drawn over the whole width in its own aspect.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "draw/Gauges.h"
#include "platform/Tuning.h"
#include "platform/surface/ZVSurface.h"

// Writes two or three file names in the order they are to be tried, so names needs at least three
// rows. A landscape screen 1280 wide with geometry 3 gives its own size, 1920x1080, then 800x480.
// A repeated name does no more than repeat a failed load.
int SplashCandidates(const char* name, char names[][64]) {
  int n = 0;
  auto add = [&](const char* suffix) { snprintf(names[n++], 64, "%s_%s.PNG", name, suffix); };
  add(GetSizeSuffix());
  const bool landscape = ScreenSizeX > ScreenSizeY;
  auto byGeometry = [&]() {
    switch (ScreenGeometry) {
      case 3: add(landscape ? "800x480" : "480x800"); break;
      case 4: add(landscape ? "480x272" : "272x480"); break;
      case 2: add(landscape ? "640x480" : "480x640"); break;
      default: add(GetSizeSuffix()); break;
    }
  };
  if ((landscape && ScreenSizeX <= 800) || (!landscape && ScreenSizeX <= 480)) {
    byGeometry();
  } else {
    add(landscape ? "1920x1080" : "1080x1920");
    byGeometry();
  }
  return n;
}

// The first candidate that loads wins. The result is empty when the folder path cannot be built or
// no candidate loads.
ZVBitmap LoadSplash(const char* name) {
  ZVBitmap bitmap;
  char folder[512];
  if (!SystemPath(folder, sizeof(folder), "_System", "_Bitmaps")) return bitmap;
  char names[4][64];
  const int n = SplashCandidates(name, names);
  for (int i = 0; i < n; ++i) {
    const std::string path = std::string(folder) + "/" + names[i];
    if (bitmap.LoadFromFile(path.c_str())) return bitmap;
  }
  return ZVBitmap();
}

// Keeps the picture's aspect: 640 x 480 at width 800 gives a height of 600. A bitmap without width
// gives 0, which DrawSplash takes as nothing to draw.
int SplashHeight(PixelSize bitmap, int width) {
  // Wide arithmetic: 1080 x 800 overflows 16 bits.
  if (bitmap.cx <= 0) return 0;
  return int(int64_t(bitmap.cy) * width / bitmap.cx);
}

void DrawSplash(ZVSurface& surface, const PixelRect& rect, const ZVBitmap& bitmap) {
  const int width = rect.right - rect.left;
  // Filled first, so the area stays black below a low picture or without one.
  surface.FillRect(&rect, &ZV_BLACK_BRUSH);
  if (!bitmap) return;
  const PixelSize size = bitmap.GetSize();
  const int height = SplashHeight(size, width);
  if (height <= 0) return;
  surface.DrawBitmapCopy(rect.left, rect.top, width, height, bitmap, size.cx, size.cy);
}
