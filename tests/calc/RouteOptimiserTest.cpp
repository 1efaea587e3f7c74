// The paraglider route optimiser: its grid against GeographicLib's
// TransverseMercatorProj (tools/make_route_reference.sh), the minimiser, the
// touching points of cylinders, cones and lines, and the optimiser on a task.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "TaskEngineTestSupport.h"
#include "calc/task/PGTask.h"
#include "calc/task/TrustRegion1D.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

namespace {

using zvtest::TaskEngineTest;

constexpr double kPi = std::numbers::pi;

TEST(RouteGrid, MatchesTransverseMercatorWithinOneCentimetre) {
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/calc/tm_grid.txt");
  ASSERT_TRUE(in) << "tests/data/calc/tm_grid.txt (tools/make_route_reference.sh)";
  const bool saved = earth_model_wgs84;
  PGTaskMgr grid;
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.rfind("# origin", 0) == 0) {
      std::string hash, word;
      double lat0, lon0;
      fields >> hash >> word >> lat0 >> lon0;
      grid.SetOrigin(lat0, lon0);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::string model;
    double lat, lon, east, north;
    fields >> model >> lat >> lon >> east >> north;
    earth_model_wgs84 = model == "wgs84";
    const ProjPt p = grid.ToGrid(lat, lon);
    EXPECT_NEAR(p.m_X, east, 0.01) << line;
    EXPECT_NEAR(p.m_Y, north, 0.01) << line;
    double backLat, backLon;
    grid.Grid2LatLon(north, east, backLat, backLon);
    EXPECT_NEAR(backLat * RAD_TO_DEG, lat, 1e-7) << line;  // about 1 cm
    EXPECT_NEAR(backLon * RAD_TO_DEG, lon, 1e-7) << line;
    ++checked;
  }
  earth_model_wgs84 = saved;
  EXPECT_EQ(checked, 50);
}

TEST(TrustRegion1D, FindsMinimaWithinTheFinalRadius) {
  struct Case {
    double (*f)(double);
    double x0, rhobeg, rhoend, expected;
  };
  const Case cases[] = {
      {[](double x) { return (x - 1.3) * (x - 1.3); }, 0, kPi, 1e-6, 1.3},
      {[](double x) { return 2 - std::cos(x - 2.0); }, 0, kPi, 1e-5, 2.0},
      // A kink: no model fits it, the radius still closes in on it.
      {[](double x) { return std::fabs(x + 0.7); }, 0, 1, 1e-4, -0.7},
      {[](double x) { return std::cosh(x - 0.8); }, 0, 1, 1e-5, 0.8},
  };
  for (const Case& c : cases) {
    const TrustRegionResult r = MinimiseTrustRegion1D(c.f, c.x0, c.rhobeg, c.rhoend, 5000);
    EXPECT_NEAR(r.x, c.expected, 20 * c.rhoend + 1e-9) << c.expected;
    EXPECT_LE(r.evaluations, 5000);
  }
}

TEST(TrustRegion1D, KeepsToTheEvaluationCap) {
  int calls = 0;
  const TrustRegionResult r = MinimiseTrustRegion1D(
      [&](double x) {
        ++calls;
        return std::sin(50 * x) + x * x;
      },
      0, 10, 1e-12, 40);
  EXPECT_LE(calls, 40);
  EXPECT_EQ(r.evaluations, calls);
}

// The shortest route from prev through one point of the circle to next, by
// sampling the circle every degree.
double SampledShortest(const ProjPt& prev, const ProjPt& centre, double radius, const ProjPt& next) {
  double best = 1e300;
  for (int deg = 0; deg < 360; ++deg) {
    const double a = deg * kPi / 180;
    const ProjPt q = centre + ProjPt(std::cos(a), std::sin(a)) * radius;
    best = std::min(best, Distance(prev, q) + Distance(q, next));
  }
  return best;
}

TEST(RouteCylinder, TouchesTheCylinderWhereTheRouteIsShortest) {
  struct Case {
    ProjPt prev, centre;
    double radius;
    ProjPt next;
    bool exit;
  };
  const Case cases[] = {
      {{0, 0}, {5000, 1500}, 400, {10000, 0}, false},   // off the line: the minimiser
      {{0, 0}, {5000, -800}, 400, {9000, 2000}, false},
      {{0, 0}, {3000, 3000}, 1000, {0, 6000}, false},   // a turn back
      {{100, 0}, {0, 0}, 2000, {9000, 500}, true},      // leaving a start from inside
  };
  for (const Case& c : cases) {
    PGCicrcleTaskPt point(c.centre, c.radius, c.exit);
    for (int i = 0; i < 3; ++i) point.Optimize(c.prev, c.next, 1000);
    ASSERT_FALSE(point.m_Optimized.IsNull());
    EXPECT_NEAR(Distance(point.m_Optimized, c.centre), c.radius, 1.0);
    const double route = Distance(c.prev, point.m_Optimized) + Distance(point.m_Optimized, c.next);
    EXPECT_LE(route, SampledShortest(c.prev, c.centre, c.radius, c.next) + 0.01)
        << "centre " << c.centre.m_X << " " << c.centre.m_Y;
  }
}

TEST(RouteCylinder, ExitStartFromInsideLeavesTowardsTheNextPoint) {
  PGCicrcleTaskPt start({0, 0}, 2000, true);
  start.Optimize({100, 0}, {9000, 0}, 1000);
  EXPECT_NEAR(start.m_Optimized.m_X, 2000, 0.01);
  EXPECT_NEAR(start.m_Optimized.m_Y, 0, 0.01);
}

TEST(RouteCone, RadiusFollowsTheAltitude) {
  EXPECT_DOUBLE_EQ(PGConeTaskPt::ConeRadius(1400, 1000, 2.5, 1000), 2000);
  EXPECT_DOUBLE_EQ(PGConeTaskPt::ConeRadius(600, 1000, 2.5, 1000), 0);
  PGConeTaskPt cone({5000, 0}, 2.5, 1000, 1000);
  cone.Optimize({0, 0}, ProjPt::null, 1400);
  EXPECT_DOUBLE_EQ(cone.m_Radius, 2000);
  EXPECT_NEAR(cone.m_Optimized.m_X, 3000, 0.01);
  cone.Optimize({0, 0}, ProjPt::null, 600);
  EXPECT_DOUBLE_EQ(cone.m_Radius, 0);
  EXPECT_EQ(cone.m_Optimized, ProjPt(5000, 0));
  TASK_POINT tp;
  tp.AATCircleRadius = 2000;
  EXPECT_TRUE(cone.UpdateTaskPoint(tp));
  EXPECT_EQ(tp.AATCircleRadius, 0);
  EXPECT_FALSE(cone.UpdateTaskPoint(tp));
}

TEST(RouteLine, GoalAndCrossingPoints) {
  // Direction east: the line runs north-south through (10000, 0), 1 km each way.
  struct Case {
    ProjPt prev, next;
    ProjPt expected;
  };
  const ProjPt null = ProjPt::null;
  const Case cases[] = {
      {{0, 0}, null, {10000, 0}},           // goal from straight ahead: the foot
      {{0, 5000}, null, {10000, 1000}},     // from beyond the line's north end: the end
      {{0, -300}, null, {10000, -300}},
      {{0, 2000}, {20000, -2000}, {10000, 0}},  // a crossing between the two
      {{0, 800}, {20000, 800}, {10000, 800}},
      {{0, 4000}, {20000, 6000}, {10000, 1000}},  // both north of it: the north end
      {{10000, 500}, {10000, -200}, {10000, 500}},  // both on the line: no division by zero
  };
  for (const Case& c : cases) {
    PGLineTaskPt line({10000, 0}, {1, 0}, 1000);
    line.Optimize(c.prev, c.next, 0);
    EXPECT_NEAR(line.m_Optimized.m_X, c.expected.m_X, 0.01) << c.prev.m_X << " " << c.prev.m_Y;
    EXPECT_NEAR(line.m_Optimized.m_Y, c.expected.m_Y, 0.01) << c.prev.m_X << " " << c.prev.m_Y;
  }
  // A line of no length, or without a direction, stays untouched.
  PGLineTaskPt empty({0, 0}, {1, 0}, 0), noDirection({0, 0}, {0, 0}, 500);
  empty.Optimize({-100, 0}, {100, 0}, 0);
  noDirection.Optimize({-100, 0}, {100, 0}, 0);
  EXPECT_TRUE(empty.m_Optimized.IsNull());
  EXPECT_TRUE(noDirection.m_Optimized.IsNull());
}

class RouteOptimiser : public TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    saved_.Save(earth_model_wgs84);
    AircraftCategory = umParaglider;
    PGOptimizeRoute = PGOptimizeRoute_Config = true;
    AATEnabled = true;
    StartLine = 0;
    FinishLine = 0;
  }

  // A task of cylinders at these positions, refreshed, the start active.
  void Cylinders(std::initializer_list<std::pair<double, double>> positions, double radius) {
    int k = 0;
    std::vector<int> wps;
    for (auto [lat, lon] : positions) wps.push_back(AddPoint(("P" + std::to_string(k++)).c_str(), lat, lon, 500));
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ClearTask();
    for (size_t i = 0; i < wps.size(); ++i) {
      Task[i].Index = wps[i];
      Task[i].AATType = 0;
      Task[i].AATCircleRadius = radius;
    }
    StartRadius = FinishRadius = radius;
    ActiveTaskPoint = 0;
    RefreshTask();
  }

  void Optimize(int fixes) {
    for (int i = 0; i < fixes; ++i) CalculateOptimizedTargetPos(basic_.get(), calc_.get());
  }
};

// Three cylinders evenly spaced on round coordinates along a meridian (a
// straight line of the grid): the middle one lies exactly at the grid's
// origin, which a missing point must not be taken for.
TEST_F(RouteOptimiser, CylindersInALineTouchOnTheStraightLine) {
  PGStartOut = true;  // the start is entered, like the others
  Cylinders({{45.5, 7.5}, {46.0, 7.5}, {46.5, 7.5}}, 2000);
  ASSERT_EQ(gPGTask.Count(), 3u);
  EXPECT_EQ(gPGTask.Point(1)->m_Center, ProjPt(0, 0));
  Place(45.0, 7.5, 1500);
  Optimize(5);
  for (int i = 0; i < 3; ++i) {
    const PGTaskPt* p = gPGTask.Point(i);
    ASSERT_FALSE(p->m_Optimized.IsNull()) << i;
    // The edge nearest the aircraft, on the line.
    EXPECT_NEAR(p->m_Optimized.m_X, 0, 1.0) << i;
    EXPECT_NEAR(p->m_Optimized.m_Y, p->m_Center.m_Y - 2000, 1.0) << i;
  }
  // The task points' targets and the reserved waypoint follow.
  double lat, lon;
  gPGTask.getOptimized(0, lat, lon);
  EXPECT_DOUBLE_EQ(Task[0].AATTargetLat, lat);
  EXPECT_DOUBLE_EQ(Task[0].AATTargetLon, lon);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_OPTIMIZED].Latitude, Task[0].AATTargetLat);
  EXPECT_STREQ(WayPointList[RESWP_OPTIMIZED].Name, "!P0");
}

// The next point's centre at the grid's origin is a point to fly to, not
// the mark of a missing one: an exit start left from inside heads for it.
TEST_F(RouteOptimiser, ExitStartTowardsAPointAtTheGridOrigin) {
  PGStartOut = false;
  Cylinders({{45.5, 7.5}, {46.0, 7.5}, {46.5, 7.5}}, 2000);
  double lat, lon;
  FindLatitudeLongitude(45.5, 7.5, 270, 300, &lat, &lon);
  Place(lat, lon, 1500);
  Optimize(1);
  const PGTaskPt* start = gPGTask.Point(0);
  EXPECT_NEAR(Distance(start->m_Optimized, start->m_Center), 2000, 1.0);
  EXPECT_GT(start->m_Optimized.m_Y, start->m_Center.m_Y + 1900);
}

TEST_F(RouteOptimiser, NoRouteThroughTheSampledCirclesIsShorter) {
  Cylinders({{46.0, 7.0}, {46.08, 7.3}, {45.95, 7.55}, {46.1, 7.8}, {46.0, 8.1}}, 1500);
  Place(45.9, 6.9, 1500);
  Optimize(30);
  // Each optimised point, with its neighbours fixed, is as short as the
  // best sample of its circle.
  ProjPt prev = gPGTask.ToGrid(45.9, 6.9);
  for (int i = 0; i + 1 < static_cast<int>(gPGTask.Count()); ++i) {
    const PGTaskPt* p = gPGTask.Point(i);
    const PGTaskPt* q = gPGTask.Point(i + 1);
    const ProjPt next = q->m_Optimized.IsNull() ? q->m_Center : q->m_Optimized;
    EXPECT_NEAR(Distance(p->m_Optimized, p->m_Center), 1500, 1.0) << i;
    const double route = Distance(prev, p->m_Optimized) + Distance(p->m_Optimized, next);
    if (i > 0) {
      EXPECT_LE(route, SampledShortest(prev, p->m_Center, 1500, next) + 0.05) << i;
    }
    prev = p->m_Optimized;
  }
}

TEST_F(RouteOptimiser, OneEntryPerTaskPointWhateverItsKind) {
  Cylinders({{46.0, 7.0}, {46.0, 7.3}, {46.0, 7.6}, {46.0, 7.9}}, 1000);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[1].AATType = 7;  // no kind of area
    RefreshTask();
  }
  EXPECT_EQ(gPGTask.Count(), 4u);
  Place(46.0, 6.9, 1500);
  Optimize(3);
  // The third point still gets its own cylinder's point, not the second's.
  double lat, lon;
  gPGTask.getOptimized(2, lat, lon);
  double d;
  DistanceBearing(lat, lon, 46.0, 7.6, &d, nullptr);
  EXPECT_NEAR(d, 1000, 2);
}

TEST_F(RouteOptimiser, ReservedNameIsCutAtAWholeCharacter) {
  Cylinders({{46.0, 7.0}, {46.0, 7.3}}, 1000);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // 15 two-byte characters: behind "!" only part of them fit, and the
    // cut keeps whole ones.
    CopyTruncateString(WayPointList[Task[0].Index].Name, "ééééééééééééééé");
  }
  Place(46.0, 6.9, 1500);
  Optimize(1);
  const char* name = WayPointList[RESWP_OPTIMIZED].Name;
  EXPECT_EQ(name[0], '!');
  EXPECT_TRUE(ValidateUTF8(name));
  EXPECT_LE(std::strlen(name), 30u);
}

TEST_F(RouteOptimiser, ClearPutsTheTargetsBackAndEmptiesTheReservedPoint) {
  Cylinders({{46.0, 7.0}, {46.0, 7.3}}, 1000);
  Place(46.0, 6.9, 1500);
  Optimize(2);
  ClearOptimizedTargetPos();
  EXPECT_STREQ(WayPointList[RESWP_OPTIMIZED].Name, "OPTIMIZED");
  EXPECT_EQ(WayPointList[RESWP_OPTIMIZED].Latitude, RESWP_INVALIDNUMBER);
  EXPECT_EQ(Task[0].AATTargetLat, 46.0);
  EXPECT_TRUE(gPGTask.Point(0)->m_Optimized.IsNull());
}

}  // namespace
