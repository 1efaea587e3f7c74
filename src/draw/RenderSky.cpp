/*
 * Fills a rectangle from its bottom edge upward in bands of equal whole rows, then paints what
 * remains at the top in one last fill.
 */
#include "draw/RenderSky.h"

#include "platform/surface/ZVSurface.h"

void RenderSky(ZVSurface& surface, const PixelRect& rc, const ZVColor& col1, const ZVColor& col2, int steps) {
  if (steps <= 0 || rc.GetHeight() <= 0 || rc.GetWidth() <= 0) return;
  if (steps == 1) steps = 2;
  const int band = rc.GetHeight() / (steps - 1);
  int bottom = rc.bottom;
  // With fewer than steps - 1 rows the band is 0, so the whole rectangle takes col2.
  if (band > 0)
    for (int k = 1; k < steps && bottom - band >= rc.top; ++k) {
      const ZVBrush brush(col2.MixColors(col1, double(k) / steps));
      const PixelRect r{rc.left, bottom - band, rc.right, bottom};
      surface.FillRect(&r, &brush);
      bottom -= band;
    }
  if (bottom > rc.top) {
    const ZVBrush brush(col2);
    const PixelRect r{rc.left, rc.top, rc.right, bottom};
    surface.FillRect(&r, &brush);
  }
}
