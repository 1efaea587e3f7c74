// The spatial index of the waypoints answers as a walk over the whole list:
// the nearest searches (any, far-visible or not, of a type) over random positions
// round the world, by the date line and near the poles, on both earth
// models; the map's boxes, across the date line either way and ending on
// waypoints; after a waypoint moved, after an append and with no file
// waypoints.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "WaypointTestSupport.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

using zvtest::MakeWaypoint;

// The distances from a position to every file waypoint.
std::vector<double> Distances(double lon, double lat) {
  std::vector<double> d(WayPointList.size(), 0);
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i)
    DistanceBearing(lat, lon, WayPointList[i].Latitude, WayPointList[i].Longitude, &d[i], nullptr);
  return d;
}

// The nearest file waypoint by a walk over all: the first of the smallest
// distances below range.
int WalkNearest(const std::vector<double>& d, double range, short wpType, bool farVisibleOnly) {
  int result = -1;
  double best = range;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (farVisibleOnly && !WayPointList[i].FarVisible) continue;
    if (wpType != 0 && WayPointCalc[i].WpType != wpType) continue;
    if (d[i] < best) {
      best = d[i];
      result = int(i);
    }
  }
  return result;
}

// The nearest waypoint for the QNH and the status page by a walk over all:
// the markers that are turn points and the file waypoints, no hot spots; the
// takeoff stands in for an unseen result it is not farther than.
// d: the distances to every slot (AllDistances).
int WalkNearestAny(const std::vector<double>& d, double range) {
  if (WayPointList.size() <= size_t(RESWP_FIRST_MARKER)) return -1;
  double best = range;
  int result = -1;
  for (size_t i = RESWP_FIRST_MARKER; i < WayPointList.size(); ++i) {
    if (i <= size_t(RESWP_LAST_MARKER) && WayPointCalc[i].WpType != WPT_TURNPOINT) continue;
    if (WayPointList[i].Style == STYLE_THERMAL) continue;
    if (d[i] < best) {
      best = d[i];
      result = int(i);
    }
  }
  if (result < 0) return -1;
  const WAYPOINT& takeoff = WayPointList[RESWP_TAKEOFF];
  const bool known = !(takeoff.Latitude == RESWP_INVALIDNUMBER && takeoff.Longitude == RESWP_INVALIDNUMBER);
  if (known && d[RESWP_TAKEOFF] <= best && !WayPointList[size_t(result)].Visible) {
    result = RESWP_TAKEOFF;
    best = d[RESWP_TAKEOFF];
  }
  return best < range ? result : -1;
}

std::vector<double> AllDistances(double lon, double lat) {
  std::vector<double> d = Distances(lon, lat);
  for (size_t i = 0; i < size_t(NUMRESWP) && i < WayPointList.size(); ++i)
    DistanceBearing(lat, lon, WayPointList[i].Latitude, WayPointList[i].Longitude, &d[i], nullptr);
  return d;
}

// The map's box test: inside when the longitude, or one a turn east or west, is.
bool InMapBox(double lon, double lat, const rectObj& box) {
  if (!(lat > box.miny && lat < box.maxy)) return false;
  for (const double l : {lon, lon + 360, lon - 360})
    if (l > box.minx && l < box.maxx) return true;
  return false;
}

class WaypointIndex : public zvtest::WaypointTest {
protected:
  bool savedModel = earth_model_wgs84;
  void SetUp() override {
    WaypointTest::SetUp();
    AddReservedWaypoints();
  }
  void TearDown() override {
    earth_model_wgs84 = savedModel;
    WaypointTest::TearDown();
  }
  // Random waypoints: round the world, and crowds by the date line, the
  // poles and one town (some on the same spot).
  void AddRandom(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < n; ++i) {
      double lat, lon;
      switch (i % 5) {
        case 0: lat = -90 + 180 * u(rng), lon = -180 + 360 * u(rng); break;
        case 1: lat = -60 + 120 * u(rng), lon = (u(rng) < 0.5 ? 180 : -180) - (u(rng) - 0.5) * 0.6; break;
        case 2: lat = (u(rng) < 0.5 ? 1 : -1) * (89.5 + 0.5 * u(rng)), lon = -180 + 360 * u(rng); break;
        case 3: lat = 46 + 0.2 * u(rng), lon = 8 + 0.2 * u(rng); break;
        default: lat = 46.1, lon = 8.1; break;
      }
      if (lon > 180) lon -= 360;
      if (lon < -180) lon += 360;
      WAYPOINT wp = MakeWaypoint("R", lat, lon, i % 3 == 0 ? LANDPOINT : TURNPOINT);
      wp.FarVisible = u(rng) < 0.7;
      ASSERT_TRUE(AddWaypoint(wp));
    }
    InitWayPointCalc();
  }
  // Positions the searches are asked at: the same crowds and some exactly
  // on waypoints.
  static std::vector<std::pair<double, double>> Probes(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::pair<double, double>> probes;  // lat, lon
    for (int i = 0; i < 60; ++i) {
      probes.push_back({-90 + 180 * u(rng), -180 + 360 * u(rng)});
      probes.push_back({-60 + 120 * u(rng), 179.9 + 0.2 * u(rng) - (u(rng) < 0.5 ? 360 : 0)});
      probes.push_back({(u(rng) < 0.5 ? 1 : -1) * (89.7 + 0.3 * u(rng)), -180 + 360 * u(rng)});
      probes.push_back({46 + 0.2 * u(rng), 8 + 0.2 * u(rng)});
    }
    for (size_t i = NUMRESWP; i < WayPointList.size(); i += 37)
      probes.push_back({WayPointList[i].Latitude, WayPointList[i].Longitude});
    // Just inside a range from a waypoint, in four directions: the search
    // box must reach that far in latitude and in longitude.
    for (size_t i = NUMRESWP; i < WayPointList.size(); i += 89) {
      for (const double range : {15000.0, 200000.0}) {
        for (int bearing = 0; bearing < 360; bearing += 90) {
          double lat, lon;
          FindLatitudeLongitude(WayPointList[i].Latitude, WayPointList[i].Longitude, bearing, range * 0.999, &lat,
                                &lon);
          probes.push_back({lat, lon});
        }
      }
    }
    probes.push_back({90, 0});
    probes.push_back({-90, 180});
    return probes;
  }
  void ExpectNearestAsWalk(unsigned seed) {
    for (const auto& [lat, lon] : Probes(seed)) {
      const std::vector<double> d = Distances(lon, lat);
      for (const double range : {500.0, 15000.0, 200000.0}) {
        ASSERT_EQ(FindNearestLoadedWayPoint(lon, lat, range), WalkNearest(d, range, 0, false))
            << lat << " " << lon << " " << range;
        for (const short type : {0, 2, 3})
          ASSERT_EQ(FindNearestFarVisibleWayPoint(lon, lat, range, type), WalkNearest(d, range, type, true))
              << lat << " " << lon << " " << range << " " << type;
      }
    }
  }
};

TEST_F(WaypointIndex, NearestSearchesAnswerAsAWalkOnBothEarthModels) {
  AddRandom(2000, 11);
  for (const bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    ExpectNearestAsWalk(wgs84 ? 5 : 6);
  }
  // The whole earth in range.
  EXPECT_EQ(FindNearestLoadedWayPoint(8, 46, 4e7), WalkNearest(Distances(8, 46), 4e7, 0, false));
}

// The markers lie among the file waypoints (a marker and a waypoint on one
// spot: the marker, first in the list, wins), some are no turn points; some
// waypoints are hot spots, some unseen with the takeoff beside them.
TEST_F(WaypointIndex, NearestOfMarkersAndWaypointsAnswersAsAWalk) {
  AddRandom(2000, 14);
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> u(0, 1);
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (u(rng) < 0.1) WayPointList[i].Style = STYLE_THERMAL;
    WayPointList[i].Visible = u(rng) < 0.5;
  }
  for (int m = RESWP_FIRST_MARKER; m <= RESWP_LAST_MARKER; ++m) {
    const WAYPOINT& on = WayPointList[size_t(NUMRESWP + 5 * m)];
    const bool onSpot = m % 3 == 0;
    WayPointList[size_t(m)].Latitude = onSpot ? on.Latitude : 46 + 0.2 * u(rng);
    WayPointList[size_t(m)].Longitude = onSpot ? on.Longitude : 8 + 0.2 * u(rng);
    WayPointCalc[size_t(m)].WpType = m % 4 == 0 ? WPT_UNKNOWN : WPT_TURNPOINT;
  }
  const struct {
    double lat, lon;  // the takeoff's, RESWP_INVALIDNUMBER for none yet
  } takeoffs[] = {{RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER}, {46.1, 8.1}, {-60.0, 180.0}};
  for (const bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (const auto& [lat, lon] : Probes(wgs84 ? 16 : 17)) {
      std::vector<double> d = AllDistances(lon, lat);
      for (const auto& takeoff : takeoffs) {
        WayPointList[RESWP_TAKEOFF].Latitude = takeoff.lat;
        WayPointList[RESWP_TAKEOFF].Longitude = takeoff.lon;
        DistanceBearing(lat, lon, takeoff.lat, takeoff.lon, &d[RESWP_TAKEOFF], nullptr);
        for (const double range : {500.0, 15000.0, 100000.0})
          ASSERT_EQ(FindNearestWayPoint(lon, lat, range), WalkNearestAny(d, range))
              << lat << " " << lon << " " << range << " " << takeoff.lat;
      }
    }
  }
  EXPECT_EQ(FindNearestWayPoint(8, 46, 4e7), WalkNearestAny(AllDistances(8, 46), 4e7));
}

TEST_F(WaypointIndex, MapBoxesAcrossTheDateLineAndEndingOnWaypoints) {
  AddRandom(3000, 12);
  const double town = WayPointList[NUMRESWP + 3].Latitude, townLon = WayPointList[NUMRESWP + 3].Longitude;
  const rectObj boxes[] = {
      {7.9, 45.9, 8.3, 46.3},       {170, -40, 190, 40},      {-190, -40, -170, 40}, {-180, -90, 180, 90},
      {-540, -90, 540, 90},         {townLon, town, 8.3, 46.3}, {-10, 89, 10, 90},   {5, 5, 5, 5},
      {178, -61, 182, 61},          {-182.5, 10, -177.5, 20}};
  std::vector<uint32_t> candidates;
  for (const rectObj& box : boxes) {
    candidates.clear();
    WaypointsInBox(box, candidates);
    ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
    std::vector<uint32_t> found, walked;
    for (uint32_t i : candidates)
      if (InMapBox(WayPointList[i].Longitude, WayPointList[i].Latitude, box)) found.push_back(i);
    for (uint32_t i = NUMRESWP; i < WayPointList.size(); ++i)
      if (InMapBox(WayPointList[i].Longitude, WayPointList[i].Latitude, box)) walked.push_back(i);
    EXPECT_EQ(found, walked) << box.minx << " " << box.maxx;
  }
}

TEST_F(WaypointIndex, FollowsMovesAppendsAndAnEmptyList) {
  EXPECT_EQ(FindNearestLoadedWayPoint(8, 46, 1e6), -1);
  AddRandom(500, 13);
  const int moved = NUMRESWP + 10;
  WayPointList[size_t(moved)].Latitude = -33.9;
  WayPointList[size_t(moved)].Longitude = 18.4;
  WaypointIndexChanged();
  EXPECT_EQ(FindNearestLoadedWayPoint(18.41, -33.91, 5000), moved);

  WAYPOINT wp = MakeWaypoint("NEW", -34.5, 19.0);
  ASSERT_TRUE(AddWaypoint(wp));
  EXPECT_EQ(FindNearestLoadedWayPoint(19.0, -34.5, 5000), int(WayPointList.size()) - 1);

  CloseWayPoints();
  AddReservedWaypoints();
  EXPECT_EQ(FindNearestLoadedWayPoint(19.0, -34.5, 5000), -1);
  // Only the reserved slots: a marker is still found, nothing else.
  WayPointList[RESWP_FIRST_MARKER].Latitude = -34.5;
  WayPointList[RESWP_FIRST_MARKER].Longitude = 19.0;
  WayPointCalc[RESWP_FIRST_MARKER].WpType = WPT_TURNPOINT;
  EXPECT_EQ(FindNearestWayPoint(19.0, -34.5, 5000), RESWP_FIRST_MARKER);
  EXPECT_EQ(FindNearestWayPoint(0, 0, 5000), -1);
  std::vector<uint32_t> none;
  WaypointsInBox({-180, -90, 180, 90}, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
