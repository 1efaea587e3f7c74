// The record of one airspace cut by the side view's line.
#pragma once

#include "lib/PixelTypes.h"

class CAirspace;

// Samples the side view passes along its line.
constexpr int AIRSPACE_SCANSIZE_X = 160;
// Records the side view passes.
constexpr int MAX_NO_SIDE_AS = 60;
constexpr int GC_MAX_POLYGON_PTS = 2 * AIRSPACE_SCANSIZE_X + 4;

struct AirSpaceSideViewSTRUCT {
  PixelRect rc;  // left: first sample inside; right: last + 1 (162 at the end); top/bottom: altitudes
  RasterPoint apPolygon[GC_MAX_POLYGON_PTS];
  int iNoPolyPts;
  int iIdx;
  int iAreaSize;
  int aiLable;
  int iType;
  int iMaxBase;
  int iMinTop;
  bool bRectAllowed;
  bool bEnabled;
  char szAS_Name[31];
  CAirspace* psAS;  // null marks the end of the used records
};
