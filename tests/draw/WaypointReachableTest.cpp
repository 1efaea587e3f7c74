// The map's reachability pass: the slots of large lists, the pacing, the far
// pass over far-visible landables, and a landable behind a ridge of the real
// terrain tile.
#include <gtest/gtest.h>

#include <string>

#include "../navdb/terrain/TerrainTestSupport.h"
#include "calc/TaskTestSupport.h"
#include "draw/MapWindow.h"
#include "draw/WaypointReachable.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/RasterTerrain.h"

namespace {

TEST(ReachableSlots, LargeListsAreWorkedInFiveToTwentySlots) {
  struct Case {
    int n;
    std::vector<ReachableRange> passes;  // successive calls from slot 0
  } cases[] = {
      {150, {{0, 150}, {0, 150}}},
      {1003, {{0, 200}, {200, 400}, {400, 600}, {600, 800}, {800, 1003}, {0, 200}}},
      {2000, {{0, 400}, {400, 800}, {800, 1200}, {1200, 1600}, {1600, 2000}, {0, 400}}},
      {0, {{0, 0}}},
  };
  for (const Case& c : cases) {
    short slot = 0;
    for (size_t k = 0; k < c.passes.size(); ++k) {
      const ReachableRange r = NextReachableSlot(c.n, slot);
      EXPECT_EQ(r.first, c.passes[k].first) << c.n << " pass " << k;
      EXPECT_EQ(r.last, c.passes[k].last) << c.n << " pass " << k;
    }
  }
  // 10,000 waypoints would make 25 slots: capped at 20 of 500.
  short slot = 0;
  int covered = 0;
  for (int k = 1; k <= 20; ++k) {
    const ReachableRange r = NextReachableSlot(10000, slot);
    EXPECT_EQ(slot, k);
    EXPECT_EQ(r.first, covered);
    EXPECT_EQ(r.last - r.first, 500);
    covered = r.last;
  }
  EXPECT_EQ(covered, 10000);
  EXPECT_EQ(NextReachableSlot(10000, slot).first, 0);
  EXPECT_EQ(slot, 1);
}

class Reachable : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(ZVHearthBeats);
    saved_.Save(SAFETYALTITUDETERRAIN);
    saved_.Save(OvertargetMode);
    SAFETYALTITUDETERRAIN = 0;
    ResetWaypointReachable();
    ZVHearthBeats = 100;
    MapWindow::DrawInfo = NMEA_INFO{};
    MapWindow::DerivedDrawInfo = DERIVED_INFO{};
    MapWindow::DrawInfo.Latitude = kLat;
    MapWindow::DrawInfo.Longitude = kLon;
    MapWindow::DerivedDrawInfo.NavAltitude = 1000;
    MapWindow::LandableReachable = false;
  }
  void TearDown() override {
    RasterTerrain::CloseTerrain();
    ResetWaypointReachable();
    MapWindow::DrawInfo = NMEA_INFO{};
    MapWindow::DerivedDrawInfo = DERIVED_INFO{};
    FlightComputerTest::TearDown();
  }
  // A landable (airport) distance metres north of the aircraft.
  int Landable(const char* name, double distance, bool visible, bool farVisible = true) {
    double lat, lon;
    FindLatitudeLongitude(kLat, kLon, 0, distance, &lat, &lon);
    const int i = AddPoint(name, lat, lon, 0, AIRPORT);
    WayPointList[i].Visible = visible;
    WayPointList[i].FarVisible = farVisible;
    Calc(i).AltArriv[0] = -1;
    return i;
  }
  static constexpr double kLat = 45, kLon = 10;
};

// The glide height of the simple polar at MacCready 0 in still air: 1 in 10.
TEST_F(Reachable, NearPassSetsArrivalAndReachability) {
  const int near = Landable("NEAR", 5000, true);
  const int high = Landable("FAR", 15000, true);
  MapWindow::ZVCalculateWaypointReachable(false);
  EXPECT_NEAR(Calc(near).Distance, 5000, 1);
  EXPECT_NEAR(WayPointList[near].AltArivalAGL, 500, 2);
  EXPECT_NEAR(Calc(near).AltReqd[0], 500, 2);
  EXPECT_TRUE(WayPointList[near].Reachable);
  EXPECT_NEAR(WayPointList[high].AltArivalAGL, -500, 2);
  EXPECT_FALSE(WayPointList[high].Reachable);
  EXPECT_TRUE(MapWindow::LandableReachable);

  // Within the same second a second call does nothing; two beats later it runs.
  WayPointList[near].Reachable = false;
  MapWindow::ZVCalculateWaypointReachable(false);
  EXPECT_FALSE(WayPointList[near].Reachable);
  ZVHearthBeats += 2;
  MapWindow::ZVCalculateWaypointReachable(false);
  EXPECT_TRUE(WayPointList[near].Reachable);
}

TEST_F(Reachable, FarPassRunsWhenOnlyTheActivePointIsReachable) {
  const int active = Landable("ACTIVE", 3000, true);
  const int far = Landable("OFFSCREEN", 6000, false);
  const int tooFar = Landable("BEYOND", 100000, false);
  const int notFar = Landable("HIDDEN", 4000, false, false);
  SetTask({active});
  const double untouched = Calc(notFar).Distance;
  MapWindow::DerivedDrawInfo.EnergyHeight = 40;
  MapWindow::ZVCalculateWaypointReachable(true);
  EXPECT_TRUE(WayPointList[active].Reachable);
  EXPECT_TRUE(WayPointList[far].Reachable);
  EXPECT_TRUE(MapWindow::LandableReachable);
  // The far pass glides with its own height: the arrival a near pass gives
  // for the same place, the required altitude without the energy height.
  const double farArrival = WayPointList[far].AltArivalAGL;
  EXPECT_NEAR(farArrival, 1000 + 40 - 600, 2);
  EXPECT_NEAR(Calc(far).AltReqd[0], 600, 2);
  EXPECT_FALSE(WayPointList[tooFar].Reachable);
  EXPECT_EQ(Calc(notFar).Distance, untouched);  // neither on the screen nor far visible

  WayPointList[far].Visible = true;
  MapWindow::ZVCalculateWaypointReachable(true);
  EXPECT_DOUBLE_EQ(WayPointList[far].AltArivalAGL, farArrival);
  EXPECT_NEAR(Calc(far).AltReqd[0], 600 - 40, 2);
}

TEST_F(Reachable, LandableBehindARidgeOfTheRealTile) {
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  const std::string dem = dir_.file("N00E010.DEM");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, dem));
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  // From 900 m at 0.5 N 10.5 E the way north meets terrain of 746 m about a
  // kilometre on (the glide-through-terrain reference of this tile).
  MapWindow::DrawInfo.Latitude = 0.5;
  MapWindow::DrawInfo.Longitude = 10.5;
  MapWindow::DerivedDrawInfo.NavAltitude = 900;
  double lat, lon;
  FindLatitudeLongitude(0.5, 10.5, 0, 5000, &lat, &lon);
  const int behind = AddPoint("BEHIND", lat, lon, 0, AIRPORT);
  WayPointList[behind].Visible = true;
  MapWindow::ZVCalculateWaypointReachable(true);
  EXPECT_GT(WayPointList[behind].AltArivalAGL, 300);
  EXPECT_FALSE(WayPointList[behind].Reachable);
  EXPECT_FALSE(MapWindow::LandableReachable);
  // Short of the ridge the glide is clear.
  EXPECT_TRUE(CheckLandableReachableTerrainNew(&MapWindow::DrawInfo, &MapWindow::DerivedDrawInfo, 500, 0));
  EXPECT_FALSE(CheckLandableReachableTerrainNew(&MapWindow::DrawInfo, &MapWindow::DerivedDrawInfo, 5000, 0));
}

}  // namespace
