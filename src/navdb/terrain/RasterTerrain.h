// The one loaded terrain grid and its lock. A height reader holds Lock(), sets
// the look-up step with SetTerrainRounding and then calls GetTerrainHeight,
// which answers TERRAIN_INVALID (32767) where no height is known.
#pragma once

#include "core/Locks.h"
#include "navdb/terrain/RasterMap.h"

class RasterTerrain {
public:
  static void OpenTerrain();
  static bool CreateTerrainMap(const char* path);
  static void CloseTerrain();

  static void Lock() { mutex.lock(); }
  static void Unlock() { mutex.unlock(); }

  // Neither takes the lock: the caller holds Lock() from the rounding to its
  // last look-up, since the rounding is shared by every thread.
  static void SetTerrainRounding(double x, double y);
  static short GetTerrainHeight(double Latitude, double Longitude);

  static bool WaypointIsInTerrainRange(double latitude, double longitude);
  static bool GetTerrainCenter(double* latitude, double* longitude);

  static RasterMap* TerrainMap;
  static Mutex mutex;
};
