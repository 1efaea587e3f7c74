// The FAI area of one side of a leg: every point from which the leg can be
// part of an FAI triangle. Drawn on the map and on the analysis charts.
#pragma once

#include "lib/PixelTypes.h"

class ZVSurface;
class ZVColor;

class FAI_Sector {
public:
  FAI_Sector() = default;
  ~FAI_Sector() = default;
  // The area of side (0 or 1) of the leg from point 1 to point 2, with grid
  // lines every grid (user distance units).
  bool CalcSectorCache(double lat1, double lon1, double lat2, double lon2, double grid, int side);
  // The area on an analysis chart through Statistics::ScaleX/ScaleY, in the
  // chart's flat projection around the centre.
  bool AnalysisDrawFAISector(ZVSurface& surface, const PixelRect& rc, double lat_c, double lon_c,
                             const ZVColor& fill);
};
