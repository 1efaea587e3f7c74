// The off-screen grey image the terrain renderer shades into before it is
// stretched onto the map.
#pragma once

#include "lib/PixelTypes.h"
#include "platform/screen/RawBitmap.h"

class ZVSurface;

class CSTScreenBuffer : public RawBitmap {
public:
  // Every byte white.
  CSTScreenBuffer(unsigned nWidth, unsigned nHeight);
  ~CSTScreenBuffer() override = default;

  // Stretches the top-left part of the buffer onto rcDest: the buffer's width,
  // or a slice of the target's aspect ratio when the target is lower than the
  // buffer is wide or the screen is landscape; both sides divided by scale.
  void DrawStretch(ZVSurface& Surface, const PixelRect& rcDest, int scale);
};
