/*
 * Loads one terrain grid from the file named in the settings, answers height, coverage and centre
 * queries about it, and frees it again. Opening, closing and the coverage and centre queries take
 * the lock themselves, while rounding and height look-ups rely on the caller holding it. With no
 * grid loaded, a height comes back as TERRAIN_INVALID, but the coverage test lets each waypoint
 * pass.
 */
#include "navdb/terrain/RasterTerrain.h"

#include <cstring>
#include <new>
#include <unistd.h>

#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/ProgressDialog.h"

RasterMap* RasterTerrain::TerrainMap = nullptr;
Mutex RasterTerrain::mutex("RasterTerrain", LockRank::TerrainGrid);

void RasterTerrain::OpenTerrain() {
  CreateProgressDialog(MsgToken(900));
  char path[MAX_PATH];
  // The name comes from the profile: it must stay inside the folder.
  if (!SafeLocalPath(path, "_Maps", szTerrainFile) ||
      (std::strstr(path, ".DEM") == nullptr && std::strstr(path, ".dem") == nullptr)) {
    StartupStore(". NO TERRAIN file available.%s", "\n");
    return;
  }
  // A file that cannot be opened may come back (a card mounted late, a copy
  // not finished): only a file that is there and bad clears the setting.
  if (access(path, R_OK) != 0) {
    StartupStore("... Cannot open TERRAIN file <%s>%s", path, "\n");
    return;
  }
  if (!CreateTerrainMap(path)) {
    szTerrainFile[0] = '\0';
    StartupStore("... INVALID TERRAIN file <%s>%s", path, "\n");
  }
}

bool RasterTerrain::CreateTerrainMap(const char* path) {
  ScopeLock guard(mutex);
  TerrainMap = new (std::nothrow) RasterMap();
  if (TerrainMap == nullptr) {
    return false;
  }
  // A grid that fails to open is deleted at once, so a non-null pointer after this call means that
  // Open succeeded.
  if (!TerrainMap->Open(path)) {
    delete TerrainMap;
    TerrainMap = nullptr;
  }
  return TerrainMap != nullptr;
}

void RasterTerrain::CloseTerrain() {
  ScopeLock guard(mutex);
  delete TerrainMap;
  // Cleared under the same lock as the delete, so the next holder finds no grid instead of a freed
  // one.
  TerrainMap = nullptr;
}

void RasterTerrain::SetTerrainRounding(double x, double y) {
  if (TerrainMap != nullptr) {
    TerrainMap->SetFieldRounding(x, y);
  }
}

short RasterTerrain::GetTerrainHeight(double Latitude, double Longitude) {
  if (TerrainMap == nullptr || !TerrainMap->isMapLoaded()) {
    return TERRAIN_INVALID;
  }
  return TerrainMap->GetField(Latitude, Longitude);
}

bool RasterTerrain::WaypointIsInTerrainRange(double latitude, double longitude) {
  ScopeLock guard(mutex);
  if (TerrainMap == nullptr || !TerrainMap->isMapLoaded()) {
    // Without a grid there is no area to filter by, so no waypoint is rejected.
    return true;
  }
  return TerrainMap->IsInside(latitude, longitude);
}

bool RasterTerrain::GetTerrainCenter(double* latitude, double* longitude) {
  ScopeLock guard(mutex);
  if (TerrainMap == nullptr) {
    return false;
  }
  const TERRAIN_INFO& info = TerrainMap->TerrainInfo;
  *latitude = (info.Top + info.Bottom) / 2;
  *longitude = (info.Left + info.Right) / 2;
  return true;
}
