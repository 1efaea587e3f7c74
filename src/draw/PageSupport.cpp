/*
 * Cuts text in place and draws clipped segments for the pages and overlays.
 */
#include "draw/PageSupport.h"

#include "core/GlobalsState.h"
#include "lib/UTF8.h"

void CropString(char* text, unsigned n) {
  if (text == nullptr || n == 0) return;
  const size_t bytes = TruncateStringUTF8(text, n, static_cast<size_t>(-1) / 2);
  text[bytes] = '\0';
}

void VDrawLine(ZVSurface& surface, const PixelRect& rc, int x1, int y1, int x2, int y2, const ZVColor& colour) {
  // A ScreenThinSize of 0 or less still gives a pen 1 pixel wide.
  const ZVPen pen(Pen::SOLID, static_cast<unsigned>(ScreenThinSize > 0 ? ScreenThinSize : 1), colour);
  surface.SelectObject(pen);
  const RasterPoint line[2] = {{x1, y1}, {x2, y2}};
  surface.Polyline(line, 2, rc);
}
