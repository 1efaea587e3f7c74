// A user data folder with a _Waypoints folder and a clean waypoint store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "navdb/waypoints/Waypoint.h"
#include "support/TestSupport.h"

namespace zvtest {

class WaypointTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into _Waypoints.
  void WriteWaypointFile(const std::string& name, const std::string& content);
  std::string WaypointPath(const std::string& name) const { return dir_.file("_Waypoints/" + name); }
  // Names the files of the two slots and reads them.
  void Load(const std::string& first, const std::string& second = "");
  // Index of the first waypoint of that name from slot 19 on, -1 when none.
  static int Find(const char* name);
  // Number of waypoints read from files.
  static int FileWaypoints() { return static_cast<int>(WayPointList.size()) - NUMRESWP; }

  TempDir dir_;
};

// One working record for the line parsers, released after each test.
class RecordTest : public WaypointTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Releases the record's texts and clears it.
  void Clear();
  WAYPOINT wp_;
};

// A record with a name and a position, everything else zero.
WAYPOINT MakeWaypoint(const char* name, double lat, double lon, int flags = TURNPOINT);

}  // namespace zvtest
