// Terrain height under the glider and the height above it.
#include <algorithm>

#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "navdb/terrain/RasterTerrain.h"

void TerrainHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  short h;
  {
    // The rounding and the lookup share one lock, so no other holder can change the rounding in
    // between.
    ScopeLock guard(RasterTerrain::mutex);
    RasterTerrain::SetTerrainRounding(0, 0);
    h = RasterTerrain::GetTerrainHeight(Basic->Latitude, Basic->Longitude);
  }
  if (h == TERRAIN_INVALID) {
    Calculated->TerrainValid = false;
    Calculated->TerrainAlt = 0;
  } else {
    Calculated->TerrainValid = true;
    // Ground below sea level counts as 0: a height of -5 gives TerrainAlt 0.
    Calculated->TerrainAlt = std::max<double>(0, h);
  }
  // Without valid terrain TerrainAlt is 0, so this equals NavAltitude.
  Calculated->AltitudeAGL = Calculated->NavAltitude - Calculated->TerrainAlt;
  if (FinalGlideTerrain == 0) Calculated->TerrainBase = Calculated->TerrainAlt;
}
