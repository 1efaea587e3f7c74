// The map's reachability pass: the slots of large lists, the pacing, the far
// pass over far-visible landables, the flags' lists it looks at against a
// walk over every slot, and a landable behind a ridge of the real terrain
// tile.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../navdb/terrain/TerrainTestSupport.h"
#include "calc/ArrivalAltitude.h"
#include "calc/TaskTestSupport.h"
#include "calc/task/RefreshTask.h"
#include "draw/MapWindow.h"
#include "draw/WaypointReachable.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointIndex.h"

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

// What the passes wrote of every waypoint, and LandableReachable after each.
struct PassOutput {
  std::vector<double> distance, bearing, required, arrival;
  std::vector<bool> reachable, landableReachable;
  bool operator==(const PassOutput&) const = default;
};

// The waypoints' outputs set to values no pass writes, then every slot
// twice over, forced.
PassOutput RunEverySlot(int passes) {
  for (size_t i = 0; i < WayPointList.size(); ++i) {
    WayPointCalc[i].Distance = WayPointCalc[i].Bearing = WayPointCalc[i].AltReqd[0] = -7;
    WayPointList[i].AltArivalAGL = -77777;
    WayPointList[i].Reachable = i % 2 == 0;
  }
  ResetWaypointReachable();
  PassOutput out;
  for (int k = 0; k < passes; ++k) {
    MapWindow::ZVCalculateWaypointReachable(true);
    out.landableReachable.push_back(MapWindow::LandableReachable);
  }
  for (size_t i = 0; i < WayPointList.size(); ++i) {
    out.distance.push_back(WayPointCalc[i].Distance);
    out.bearing.push_back(WayPointCalc[i].Bearing);
    out.required.push_back(WayPointCalc[i].AltReqd[0]);
    out.arrival.push_back(WayPointList[i].AltArivalAGL);
    out.reachable.push_back(WayPointList[i].Reachable);
  }
  return out;
}

// 3,000 waypoints round the aircraft (seven slots): on the screen, far
// visible only, neither; some with an arrival of 0 or more from the flight
// computer, far off screen; a task, home-flagged ones, the home and the
// overtarget away from the screen. With the map's flags current the pass
// looks only at what their lists name; it must write what a walk over every
// slot writes (the same pass once the lists are out of date).
TEST_F(Reachable, FlagListsGiveWhatAWalkOverEverySlotGives) {
  saved_.Save(HomeWaypoint);
  saved_.Save(Alternate1);
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> u(0, 1);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int i = 0; i < 3000; ++i) {
      WAYPOINT wp{};
      std::snprintf(wp.Name, sizeof(wp.Name), "W%d", i);
      wp.Latitude = kLat + 3 * (u(rng) - 0.5);
      wp.Longitude = kLon + 3 * (u(rng) - 0.5);
      wp.Altitude = 400 * u(rng);
      const double kind = u(rng);
      wp.Flags = kind < 0.1 ? AIRPORT | LANDPOINT : kind < 0.4 ? LANDPOINT : kind < 0.42 ? HOME | TURNPOINT : TURNPOINT;
      if (kind > 0.95) wp.Style = STYLE_THERMAL;
      if (i == 2200) {
        // The overtarget: a turn point outside both boxes, with no arrival.
        wp.Latitude = kLat - 1.4;
        wp.Longitude = kLon - 1.4;
        wp.Flags = TURNPOINT;
        wp.Style = 0;
      }
      ASSERT_TRUE(AddWaypoint(wp));
    }
    InitWayPointCalc();
  }
  const int n = int(WayPointList.size());
  // Arrivals from a pass high above: 0 or more everywhere.
  Place(kLat, kLon, 30000);
  for (int i = NUMRESWP; i < n; i += 3) CalculateWaypointArrivalAltitude(basic_.get(), calc_.get(), i);
  SetTask({NUMRESWP + 5, NUMRESWP + 700, NUMRESWP + 2900});
  HomeWaypoint = NUMRESWP + 1500;
  Alternate1 = NUMRESWP + 2200;
  OvertargetMode = 3;
  RefreshTask();
  MapWindow::DerivedDrawInfo.NavAltitude = 600;
  MapWindow::DerivedDrawInfo.EnergyHeight = 30;

  const auto inside = [](const rectObj& box) {
    return [box](double lon, double lat) {
      return lon > box.minx && lon < box.maxx && lat > box.miny && lat < box.maxy;
    };
  };
  // The screen, and the far-visible box beside it: the far pass runs only
  // when nothing on the screen is reachable.
  const struct {
    rectObj screen, far;
  } views[] = {
      {{kLon - 0.1, kLat - 0.1, kLon + 0.1, kLat + 0.1}, {kLon - 0.6, kLat - 0.6, kLon + 0.6, kLat + 0.6}},
      {{kLon + 1.2, kLat + 1.2, kLon + 1.4, kLat + 1.4}, {kLon + 0.8, kLat + 0.8, kLon + 1.4, kLat + 1.4}},
  };
  int reachablePasses = 0, farComputed = 0;
  for (const auto& view : views) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    MapWindow::VisibleWaypoints.Update(view.screen, inside(view.screen));
    MapWindow::FarVisibleWaypoints.Update(view.far, inside(view.far));
    ASSERT_TRUE(MapWindow::VisibleWaypoints.Current());
    const PassOutput listed = RunEverySlot(14);
    WaypointIndexChanged();  // the lists out of date, the flags kept
    ASSERT_FALSE(MapWindow::VisibleWaypoints.Current());
    const PassOutput walked = RunEverySlot(14);
    EXPECT_TRUE(listed == walked) << view.screen.minx;
    reachablePasses += int(std::count(walked.landableReachable.begin(), walked.landableReachable.end(), true));
    farComputed += int(std::count_if(walked.distance.begin(), walked.distance.end(), [](double d) { return d > 100000; }));
  }
  // Both passes found something to compute.
  EXPECT_GT(reachablePasses, 0);
  EXPECT_GT(farComputed, 0);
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
