// A vertical gradient in bands, used by the side views, the LED strips and
// the barograph's background.
#pragma once

#include "lib/PixelTypes.h"

class ZVSurface;
class ZVColor;

// Bands from the bottom edge upward, band k (1 the lowest) of n mixing col2
// with col1 at k / n; rows left at the top by rounding take col2. One step
// counts as two; none draws nothing.
void RenderSky(ZVSurface& surface, const PixelRect& rc, const ZVColor& col1, const ZVColor& col2, int steps);
