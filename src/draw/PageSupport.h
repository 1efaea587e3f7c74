// Small helpers shared by the full-screen pages, the bottom bar and the
// overlay.
#pragma once

#include "lib/PixelTypes.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVColor.h"
#include "platform/surface/ZVSurface.h"

// A size of the reference screen on this screen.
inline int IBLSCALE(int v) { return (v * ScreenScale::screen_scale_int) >> 10; }

inline ZVColor Lum(int luminosity) { return ZVColor::Grey(static_cast<uint8_t>(luminosity)); }

// Cuts a UTF-8 text after its n-th character (nothing when it is shorter or
// n is 0).
void CropString(char* text, unsigned n);

// A segment in the colour, width ScreenThinSize, clipped to rc.
void VDrawLine(ZVSurface& surface, const PixelRect& rc, int x1, int y1, int x2, int y2, const ZVColor& colour);
