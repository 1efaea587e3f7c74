/*
 * Gives each test a temporary data folder and resets the global waypoint state before and after
 * it, so no test sees another's files or records. Load fills both file name slots and reads them
 * into the global list, which Find then searches.
 */
#include "WaypointTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/Globals.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "lib/UTF8.h"

namespace zvtest {

void WaypointTest::SetUp() {
  setenv("ZEVARO_DATA", dir_.path().c_str(), 1);
  std::filesystem::create_directories(dir_.file("_Waypoints"));
  RasterTerrain::CloseTerrain();
  CloseWayPoints();
  szWaypointFile[0] = szAdditionalWaypointFile[0] = '\0';
  HomeWaypoint = AirfieldsHomeWaypoint = Alternate1 = Alternate2 = TeamCodeRefWaypoint = -1;
  WpHome_Lat = WpHome_Lon = 0;
  WpHome_Name[0] = '\0';
  WaypointsOutOfRange = 0;
  WpFileType[1] = WpFileType[2] = 0;
  globalFileNum = 0;
}

void WaypointTest::TearDown() {
  CloseWayPoints();
  RasterTerrain::CloseTerrain();
  szWaypointFile[0] = szAdditionalWaypointFile[0] = '\0';
}

void WaypointTest::WriteWaypointFile(const std::string& name, const std::string& content) {
  WriteWholeFile(WaypointPath(name), content);
}

void WaypointTest::Load(const std::string& first, const std::string& second) {
  // Both slots are overwritten, so an empty second name drops the file of an earlier Load.
  CopyTruncateString(szWaypointFile, first.c_str());
  CopyTruncateString(szAdditionalWaypointFile, second.c_str());
  ReadWayPoints();
}

int WaypointTest::Find(const char* name) {
  // The result indexes the whole list: the first waypoint read from a file is NUMRESWP, not 0.
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (std::strcmp(WayPointList[i].Name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

void RecordTest::SetUp() {
  WaypointTest::SetUp();
  // Zeroed without freeing, since the text pointers are still indeterminate here.
  std::memset(&wp_, 0, sizeof(wp_));
}

void RecordTest::TearDown() {
  Clear();
  WaypointTest::TearDown();
}

void RecordTest::Clear() {
  FreeWaypointTexts(wp_);
  // Leaves null pointers, so the Clear in TearDown is harmless after a test's own.
  std::memset(&wp_, 0, sizeof(wp_));
}

WAYPOINT MakeWaypoint(const char* name, double lat, double lon, int flags) {
  WAYPOINT wp;
  std::memset(&wp, 0, sizeof(wp));
  CopyTruncateString(wp.Name, name);
  wp.Latitude = lat;
  wp.Longitude = lon;
  wp.Flags = flags;
  wp.Visible = wp.FarVisible = true;
  return wp;
}

}  // namespace zvtest
