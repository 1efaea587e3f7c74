// Terrain and pressure look-ups for the airspace limits.
#include "navdb/airspace/Airspace.h"

#include "lib/math/Atmosphere.h"
#include "navdb/terrain/RasterTerrain.h"
#include "lib/Clock.h"

double AirspaceFlightLevelAltitude(double fl) { return QNEAltitudeToQNHAltitude(fl * 100 / AIRSPACE_FT_PER_M); }

bool AirspaceTerrainHeight(double latitude, double longitude, double* height) {
  // Callers hold the manager lock, which ranks above the terrain grid's: the
  // grid is only tried, never waited for, so a thread holding the grid and
  // waiting for the manager cannot deadlock with us.
  bool locked = false;
  for (int attempt = 0; attempt < 20 && !(locked = RasterTerrain::mutex.tryLock()); attempt++) zv::SleepMS(1);
  if (!locked) return false;
  short h = TERRAIN_INVALID;
  if (RasterTerrain::TerrainMap) {
    RasterTerrain::SetTerrainRounding(0, 0);
    h = RasterTerrain::GetTerrainHeight(latitude, longitude);
  }
  RasterTerrain::mutex.unlock();
  *height = h == TERRAIN_INVALID ? 0 : h;
  return true;
}
