/*
 * Fills a grey buffer with 0xFF and stretches its top-left part onto a canvas.
 */
#include "navdb/terrain/CSTScreenBuffer.h"

#include <cstring>

#include "core/GlobalsState.h"
#include "platform/surface/ZVSurface.h"

CSTScreenBuffer::CSTScreenBuffer(unsigned nWidth, unsigned nHeight) : RawBitmap(nWidth, nHeight) {
  std::memset(GetBuffer(), 0xFF, static_cast<size_t>(GetCorrectedWidth()) * GetHeight());
}

void CSTScreenBuffer::DrawStretch(ZVSurface& Surface, const PixelRect& rcDest, int scale) {
  Canvas* canvas = Surface.GetCanvas();
  // Also keeps cy and s, the divisors below, from being zero.
  if (canvas == nullptr || scale <= 0 || rcDest.GetWidth() <= 0 || rcDest.GetHeight() <= 0) {
    return;
  }
  const unsigned cx = static_cast<unsigned>(rcDest.GetWidth());
  const unsigned cy = static_cast<unsigned>(rcDest.GetHeight());
  unsigned sourceWidth = GetWidth();
  if (cy < GetWidth() || ScreenLandscape) {
    // Multiplies first to keep precision: height 240 on a 400 by 200 target gives 96000 / 200 =
    // 480.
    sourceWidth = (GetHeight() * cx) / cy;
  }
  const unsigned s = static_cast<unsigned>(scale);
  StretchTo(sourceWidth / s, GetHeight() / s, *canvas, rcDest.left, rcDest.top, cx, cy);
}
