/*
 * Checks what marking a position does to the day's CUP file and to the reserved marker slots of
 * the waypoint list, and how a task point gets its target altitude. The fixture loads one airfield
 * and fixes the date, the time and the marker counter, so file names, marker names and slots can
 * be predicted. One test uses two threads to show that a slot is not written while another thread
 * holds the task data lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "WaypointTestSupport.h"
#include "../terrain/TerrainTestSupport.h"
#include "calc/task/Task.h"
#include "calc/task/TaskPoint.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"

namespace {

class MarkLocationTest : public zvtest::WaypointTest {
protected:
  void SetUp() override {
    WaypointTest::SetUp();
    WriteWaypointFile("w.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                               "\"A very long airfield name\",,,4807.500N,00900.000E,500m,5,,,,\r\n");
    Load("w.cup");
    // Set for each test so that the first marker goes to RESWP_FIRST_MARKER, whatever slots an
    // earlier test has used.
    CurrentMarker = 8;
    GPS_INFO.Year = 2026;
    GPS_INFO.Month = 12;
    GPS_INFO.Day = 21;
    GPS_INFO.Time = 12 * 3600 + 34 * 60 + 56;
    GPS_INFO.Second = 56;
    // Built with TimeLocal, so the expected names hold in whatever local time it returns.
    Units::TimeToTextSimple(time_, TimeLocal(static_cast<int>(GPS_INFO.Time)));
  }
  char time_[16];
};

TEST_F(MarkLocationTest, AppendsToTheDaysFileAndFillsTheMarkerSlots) {
  // Any value other than 0 would do: the check further down shows that marking sets it back to 0.
  LastDoRangeWaypointListTime = 99;
  // The longitude comes first. 48.13 is written as 48 degrees 7.8 minutes and 612.7 as 612.0m, cut
  // and not rounded. The second mark is far from the airfield, hence its "unknown".
  MarkLocation(9.01, 48.13, 612.7);
  MarkLocation(20.0, 10.0, 100);
  const std::string name = std::string("MK") + time_ + "56";
  const std::string file = zvtest::ReadWholeFile(WaypointPath("ZV20261221.cup"));
  // The header appears once although two marks are written, and both carry the same name because
  // the clock does not move between them.
  const std::string expected =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n" + name +
      ",ZEVARO,,4807.800N,00900.600E,612.0m,1,,,,Created on 21-12-2026 at h" + time_ +
      " near: A very long airfiel\r\n" + name + ",ZEVARO,,1000.000N,02000.000E,100.0m,1,,,,Created on 21-12-2026 at h" +
      time_ + " near: unknown\r\n";
  EXPECT_EQ(file, expected);

  const WAYPOINT& first = WayPointList[RESWP_FIRST_MARKER];
  EXPECT_EQ(first.Name, name);
  EXPECT_DOUBLE_EQ(first.Latitude, 48.13);
  EXPECT_TRUE(first.Visible);
  EXPECT_STREQ(first.Comment, "Near: A very long airfiel");
  EXPECT_EQ(WayPointCalc[RESWP_FIRST_MARKER].WpType, WPT_TURNPOINT);
  EXPECT_STREQ(WayPointList[RESWP_FIRST_MARKER + 1].Comment, "Near: unknown");
  EXPECT_EQ(LastDoRangeWaypointListTime, 0);

  // The day's file loads as an ordinary waypoint file.
  Load("ZV20261221.cup");
  EXPECT_EQ(FileWaypoints(), 2);
}

// The calculation and draw threads read the slots under the waypoint lock:
// a marker is written only once they let go of it.
TEST_F(MarkLocationTest, TheMarkerSlotIsWrittenUnderTheWaypointLock) {
  std::atomic<bool> held{false}, release{false};
  std::thread reader([&] {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (!held) std::this_thread::yield();
  std::atomic<bool> done{false};
  std::thread marker([&] {
    MarkLocation(9.01, 48.13, 612.7);
    done = true;
  });
  // Gives the marker thread time to reach the lock. If it is slow to start, the checks still pass,
  // so the wait cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(done);
  EXPECT_STRNE(WayPointList[RESWP_FIRST_MARKER].Name, (std::string("MK") + time_ + "56").c_str());
  // Has to come before the joins: the reader loops until it is set, and the marker waits for the
  // reader's lock.
  release = true;
  reader.join();
  marker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(WayPointList[RESWP_FIRST_MARKER].Name, std::string("MK") + time_ + "56");
}

TEST_F(MarkLocationTest, MarkerSlotsCycle) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetVirtualWaypointMarkerSlot(), RESWP_FIRST_MARKER + i);
  // Ten slots are handed out in order, and the eleventh call starts again at the first.
  EXPECT_EQ(GetVirtualWaypointMarkerSlot(), RESWP_FIRST_MARKER);
}

TEST_F(MarkLocationTest, TargetAltitudeOfATaskPoint) {
  const int wp = Find("A very long airfield name");
  ASSERT_GE(wp, 0);
  TASK_POINT tp;
  tp.Index = wp;
  tp.AATTargetLat = 48.2;
  tp.AATTargetLon = 9.1;
  UpdateTargetAltitude(tp);
  EXPECT_DOUBLE_EQ(tp.AATTargetAltitude, 500);  // no terrain: the waypoint's altitude

  std::filesystem::create_directories(dir_.file("_Maps"));
  const std::string dem = dir_.file("_Maps/t.dem");
  // One height of 420 for all 200 x 200 = 40000 cells, below the airfield's 500, so the result
  // shows which of the two was used.
  zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(8, 49, 0.01, 200, 200), std::vector<int16_t>(40000, 420));
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  AATEnabled = false;
  UpdateTargetAltitude(tp);
  EXPECT_DOUBLE_EQ(tp.AATTargetAltitude, 420);
  AATEnabled = true;
  UpdateTargetAltitude(tp);
  EXPECT_DOUBLE_EQ(tp.AATTargetAltitude, 500);  // raised to the waypoint's altitude
  // The flag is global and is switched off again for the tests that follow.
  AATEnabled = false;
}

}  // namespace
