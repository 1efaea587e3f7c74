/*
 * Tests the waypoint store and its queries directly, on waypoints built in memory. The setup fills
 * the reserved slots, so added waypoints begin at NUMRESWP, and the tests compare the indices
 * returned by Add with those the home choice and the searches give. The types in WayPointCalc are
 * worked out from the flags by InitWayPointCalc, so it is run after additions or flag changes
 * where a test depends on them. Home, alternates, position and terrain are globals that the tests
 * set between calls, which makes the order of the steps within a test matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <string>

#include "WaypointTestSupport.h"
#include "../terrain/TerrainTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

using zvtest::MakeWaypoint;

class WaypointStore : public zvtest::WaypointTest {
protected:
  void SetUp() override {
    WaypointTest::SetUp();
    AddReservedWaypoints();
  }
  // Appends a waypoint and returns its index, the list size minus one. A failed append only marks
  // the test as failed and goes on, so the returned index is then not that of the new waypoint.
  int Add(const char* name, double lat, double lon, int flags = TURNPOINT, short style = 1) {
    WAYPOINT wp = MakeWaypoint(name, lat, lon, flags);
    wp.Style = style;
    EXPECT_TRUE(AddWaypoint(wp));
    return static_cast<int>(WayPointList.size()) - 1;
  }
  // Loads a flat terrain 600 m high. 100 rows and 200 columns of 0.01 degree from 49 north, 8 east
  // cover 48 to 49 north and 8 to 10 east, with the centre at 48.5, 9. A failing ASSERT in here
  // leaves only this helper, not the test that called it.
  void UseTerrain() {
    std::filesystem::create_directories(dir_.file("_Maps"));
    const std::string dem = dir_.file("_Maps/t.dem");
    zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(8, 49, 0.01, 100, 200), std::vector<int16_t>(20000, 600));
    ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  }
};

TEST_F(WaypointStore, ReservedSlots) {
  ASSERT_EQ(WayPointList.size(), static_cast<size_t>(NUMRESWP));
  ASSERT_EQ(WayPointCalc.size(), static_cast<size_t>(NUMRESWP));
  for (int i = 0; i < NUMRESWP; ++i) {
    SCOPED_TRACE(i);
    const WAYPOINT& wp = WayPointList[i];
    EXPECT_EQ(wp.Number, i + 1);
    EXPECT_EQ(wp.Latitude, RESWP_INVALIDNUMBER);
    EXPECT_EQ(wp.Longitude, RESWP_INVALIDNUMBER);
    EXPECT_EQ(wp.Flags, TURNPOINT);
    EXPECT_EQ(wp.Format, LKW_VIRTUAL);
    EXPECT_EQ(wp.FileNum, -1);
    ASSERT_NE(wp.Comment, nullptr);
    EXPECT_GE(malloc_usable_size(wp.Comment), static_cast<size_t>(COMMENT_SIZE));
  }
  EXPECT_STREQ(WayPointList[RESWP_TAKEOFF].Comment, "WAITING FOR GPS POSITION");
  EXPECT_STREQ(WayPointList[RESWP_OPTIMIZED].Name, "OPTIMIZED");
  EXPECT_STREQ(WayPointList[RESWP_PANPOS].Comment, "PANPOS VIRTUAL TURNPOINT");
  EXPECT_TRUE(WayPointList[RESWP_LASTTHERMAL].Visible);
  EXPECT_EQ(WayPointList[RESWP_LASTTHERMAL].Style, STYLE_THERMAL);
  EXPECT_EQ(WayPointCalc[RESWP_TEAMMATE].WpType, WPT_TURNPOINT);
  for (int i = RESWP_FIRST_MARKER; i <= RESWP_LAST_MARKER; ++i) {
    EXPECT_STREQ(WayPointList[i].Name, "ZVMARKER");
    EXPECT_EQ(WayPointList[i].Style, STYLE_MARKER);
    EXPECT_EQ(WayPointCalc[i].WpType, WPT_UNKNOWN);
  }
  // The markers begin as WPT_UNKNOWN although they carry the TURNPOINT flag; the type follows from
  // the flag only in this call.
  InitWayPointCalc();
  for (int i = RESWP_FIRST_MARKER; i <= RESWP_LAST_MARKER; ++i) EXPECT_EQ(WayPointCalc[i].WpType, WPT_TURNPOINT);

  // With a real waypoint the reserved block is left alone.
  Add("Real", 48, 9);
  // 47 serves as a trace: had InitVirtualWaypoints rebuilt the block, the latitude would be
  // RESWP_INVALIDNUMBER again, as it is after AddReservedWaypoints below.
  WayPointList[RESWP_TAKEOFF].Latitude = 47;
  InitVirtualWaypoints();
  EXPECT_EQ(WayPointList.size(), static_cast<size_t>(NUMRESWP + 1));
  EXPECT_EQ(WayPointList[RESWP_TAKEOFF].Latitude, 47);
  // Rebuilding the block drops the rest.
  AddReservedWaypoints();
  EXPECT_EQ(WayPointList.size(), static_cast<size_t>(NUMRESWP));
  EXPECT_EQ(WayPointList[RESWP_TAKEOFF].Latitude, RESWP_INVALIDNUMBER);
}

TEST_F(WaypointStore, AddingMovesTheTexts) {
  WAYPOINT wp = MakeWaypoint("Alpha", 48, 9);
  SetWaypointText(wp.Comment, "a comment");
  // Remember the address, since wp.Comment is null after the append. The list must hold this very
  // block: the text changes owner without being copied, and the caller's waypoint no longer refers
  // to it.
  const char* comment = wp.Comment;
  ASSERT_TRUE(AddWaypoint(wp));
  EXPECT_EQ(wp.Comment, nullptr);
  EXPECT_STREQ(wp.Name, "");
  EXPECT_EQ(WayPointList.back().Comment, comment);
  EXPECT_EQ(WayPointCalc.size(), WayPointList.size());
}

TEST_F(WaypointStore, ComputedCompanionByFlags) {
  // With both flags set the airport wins over the landing field.
  const int airport = Add("Airport", 48, 9, AIRPORT | LANDPOINT);
  const int field = Add("Field", 48, 9, LANDPOINT);
  const int turn = Add("Turn", 48, 9, TURNPOINT);
  InitWayPointCalc();
  EXPECT_EQ(WayPointCalc[airport].WpType, WPT_AIRPORT);
  EXPECT_TRUE(WayPointCalc[airport].IsAirport);
  EXPECT_EQ(WayPointCalc[field].WpType, WPT_OUTLANDING);
  EXPECT_TRUE(WayPointCalc[field].IsOutlanding);
  EXPECT_TRUE(WayPointCalc[field].IsLandable);
  EXPECT_EQ(WayPointCalc[turn].WpType, WPT_TURNPOINT);
  EXPECT_FALSE(WayPointCalc[turn].IsLandable);
  // -1 stands for a distance or arrival height not yet computed.
  EXPECT_EQ(WayPointCalc[turn].Distance, -1);
  EXPECT_EQ(WayPointCalc[turn].AltArriv[3], -1);
  EXPECT_FALSE(DisableBestAlternate);
  // With the airport and the field turned into turn points nothing landable is left, and that
  // switches the best alternate off.
  WayPointList[airport].Flags = WayPointList[field].Flags = TURNPOINT;
  InitWayPointCalc();
  EXPECT_TRUE(DisableBestAlternate);
}

TEST_F(WaypointStore, HomeChoice) {
  const int a = Add("Alpha", 48.1, 9.1);
  const int b = Add("Bravo", 48.2, 9.2, TURNPOINT | HOME);
  const int c = Add("Charlie", 48.3, 9.3, TURNPOINT | HOME);
  WayPointList[c].Altitude = 555;

  SetHome(false);
  EXPECT_EQ(HomeWaypoint, b);  // the first with the home flag
  EXPECT_EQ(TeamCodeRefWaypoint, b);
  EXPECT_DOUBLE_EQ(GPS_INFO.Latitude, 48.2);
  EXPECT_STREQ(WpHome_Name, "Bravo");

  HomeWaypoint = c;
  // Without a reset a valid index outranks the home flags: Bravo, also flagged and earlier in the
  // list, does not take over.
  SetHome(false);
  EXPECT_EQ(HomeWaypoint, c);  // a valid home stays
  EXPECT_DOUBLE_EQ(GPS_INFO.Altitude, 555);

  AirfieldsHomeWaypoint = a;
  SetHome(true);
  EXPECT_EQ(HomeWaypoint, a);  // the airfield details file's home comes first
  AirfieldsHomeWaypoint = -1;

  // The home saved in the profile: only an exact match of name and position.
  WayPointList[b].Flags = WayPointList[c].Flags = TURNPOINT;
  WpHome_Lat = 48.3;
  WpHome_Lon = 9.3;
  std::strcpy(WpHome_Name, "Charlie");
  SetHome(true);
  EXPECT_EQ(HomeWaypoint, c);
  // 1e-7 degree of longitude is less than a centimetre here, yet the saved home no longer matches.
  // The reset also discards the index of Charlie found just before, so no home remains.
  WpHome_Lon = 9.3000001;
  SetHome(true);
  EXPECT_EQ(HomeWaypoint, -1);

  Alternate1 = b;
  Alternate2 = 500;  // not a waypoint: both go
  SetHome(false);
  EXPECT_EQ(Alternate1, -1);
  EXPECT_EQ(Alternate2, -1);
}

TEST_F(WaypointStore, NoHomeFallsBackToTheTerrainCentre) {
  CALCULATED_INFO.TerrainValid = false;
  // Only reserved slots exist, so no home can be found. Without a terrain TerrainValid stays
  // false; with one, the position is set to the terrain's centre and the flag becomes true.
  SetHome(true);
  EXPECT_EQ(HomeWaypoint, -1);
  EXPECT_FALSE(CALCULATED_INFO.TerrainValid);
  UseTerrain();
  SetHome(true);
  EXPECT_EQ(HomeWaypoint, -1);
  EXPECT_DOUBLE_EQ(GPS_INFO.Latitude, 48.5);
  EXPECT_DOUBLE_EQ(GPS_INFO.Longitude, 9);
  EXPECT_TRUE(CALCULATED_INFO.TerrainValid);
}

TEST_F(WaypointStore, NearestWaypoint) {
  InitWayPointCalc();  // marker slots now count, at 1.23, 1.23
  // 0.001 degree of latitude is about 111 m: Near is found within 1000 m but not within 100 m. The
  // hot spot at about 11 m is closer and still never the answer, and Far, at about 11 km, is out
  // of range.
  const int near = Add("Near", 48.001, 9.0);
  const int thermal = Add("Thermal", 48.0001, 9.0, TURNPOINT, STYLE_THERMAL);
  Add("Far", 48.1, 9.0);
  WayPointCalc.resize(WayPointList.size());
  WayPointList[RESWP_LASTTHERMAL].Latitude = 48.0;  // reserved slots 1 to 8 never count
  WayPointList[RESWP_LASTTHERMAL].Longitude = 9.0;
  EXPECT_EQ(FindNearestWayPoint(9.0, 48.0, 1000), near);
  EXPECT_EQ(FindNearestWayPoint(9.0, 48.0, 100), -1);
  EXPECT_NE(FindNearestWayPoint(9.0, 48.0, 1000), thermal);
  // All marker slots share this position, so their distances are equal and the first of them wins.
  EXPECT_EQ(FindNearestWayPoint(1.23, 1.23, 1000), RESWP_FIRST_MARKER);

  // The takeoff stands in when it is as near and the result is not visible.
  WayPointList[RESWP_TAKEOFF].Latitude = 48.001;
  WayPointList[RESWP_TAKEOFF].Longitude = 9.0;
  EXPECT_EQ(FindNearestWayPoint(9.0, 48.0, 1000), near);
  WayPointList[near].Visible = false;
  EXPECT_EQ(FindNearestWayPoint(9.0, 48.0, 1000), RESWP_TAKEOFF);
}

TEST_F(WaypointStore, FarVisibleMatchingAndAirfields) {
  const int turn = Add("Turn", 48.001, 9.0);
  const int field = Add("Field", 48.002, 9.0, LANDPOINT, 3);
  const int field2 = Add("Field2", 48.0045, 9.0, LANDPOINT, 3);
  InitWayPointCalc();
  // Turn, Field and Field2 lie about 111, 222 and 500 m away. Type 0 accepts any type; with
  // WPT_OUTLANDING the nearer turn point is passed over, and so it is once it is no longer
  // far-visible.
  EXPECT_EQ(FindNearestFarVisibleWayPoint(9.0, 48.0, 1000, 0), turn);
  EXPECT_EQ(FindNearestFarVisibleWayPoint(9.0, 48.0, 1000, WPT_OUTLANDING), field);
  EXPECT_EQ(FindNearestFarVisibleWayPoint(9.0, 48.0, 100, 0), -1);
  WayPointList[turn].FarVisible = false;
  EXPECT_EQ(FindNearestFarVisibleWayPoint(9.0, 48.0, 1000, 0), field);

  // The latitude is off by 5e-10 degree, less than a millimetre, and still matches, so positions
  // are compared with a tolerance. The flags must agree as well, as the next probe shows.
  WAYPOINT probe = MakeWaypoint("Field", 48.0020000005, 9.0, LANDPOINT);
  EXPECT_EQ(FindMatchingWaypoint(&probe), field);
  probe.Flags = TURNPOINT;
  EXPECT_EQ(FindMatchingWaypoint(&probe), -1);
  // Two fields 0.5 km apart: the lower index.
  WAYPOINT near = MakeWaypoint("x", 48.004, 9.0);
  // Field2 is only about 56 m from the probe and Field about 222 m, yet Field is returned: the
  // order in the list decides, not the distance.
  EXPECT_EQ(FindMatchingAirfield(&near), field);
  WAYPOINT away = MakeWaypoint("x", 48.02, 9.0);
  EXPECT_EQ(FindMatchingAirfield(&away), -1);
  (void)field2;
}

TEST_F(WaypointStore, TerrainHeightsOfWaypoints) {
  // Without a terrain the height query answers 0, but the waypoint's own altitude is left at -5
  // and not overwritten with that 0. Once a terrain is loaded the altitude is replaced by its 600
  // m, while a position off the terrain, such as 10, 10, still gives 0.
  EXPECT_EQ(AltitudeFromTerrain(48.5, 9.0), 0);
  WAYPOINT wp = MakeWaypoint("x", 48.5, 9.0);
  wp.Altitude = -5;
  WaypointAltitudeFromTerrain(&wp);
  EXPECT_EQ(wp.Altitude, -5);
  UseTerrain();
  EXPECT_EQ(AltitudeFromTerrain(48.5, 9.0), 600);
  EXPECT_EQ(AltitudeFromTerrain(10, 10), 0);
  WaypointAltitudeFromTerrain(&wp);
  EXPECT_EQ(wp.Altitude, 600);
}

}  // namespace
