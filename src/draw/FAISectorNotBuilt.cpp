// Least bodies of the FAI areas until the map's FAI sectors are built: no
// area is computed and none is drawn.
#include "draw/FAI_Sector.h"

bool FAI_Sector::CalcSectorCache(double, double, double, double, double, int) { return false; }

bool FAI_Sector::AnalysisDrawFAISector(ZVSurface&, const PixelRect&, double, double, const ZVColor&) {
  return false;
}
