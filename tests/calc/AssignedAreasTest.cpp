// Assigned areas: the targets placed from the offsets, the kept fixes and
// the distance achieved through them, thinning, the distance and time
// statistics, the close distance.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "TaskEngineTestSupport.h"
#include "calc/task/AreaPaths.h"
#include "calc/task/AssignedAreas.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

namespace {

using zvtest::TaskEngineTest;

double Dist(double lat1, double lon1, double lat2, double lon2) {
  double d;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

class AssignedAreas : public TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    saved_.Save(AATTaskLength);
    AATEnabled = true;
    StartLine = 0;
    StartRadius = 1000;
    FinishLine = 0;
    FinishRadius = 1000;
    SetAATAircraftState(0, 0, 0);
  }

  // A start, two circular areas of 5 km and a finish: A (46.0, 8.0), B
  // (46.3, 8.0), C (46.3, 8.4), D (46.0, 8.4).
  void TwoAreas() {
    const int a = AddPoint("A", 46.0, 8.0, 400), b = AddPoint("B", 46.3, 8.0, 400);
    const int c = AddPoint("C", 46.3, 8.4, 400), d = AddPoint("D", 46.0, 8.4, 400);
    SetTask({a, b, c, d});
    for (int k : {1, 2}) {
      Task[k].AATType = 0;
      Task[k].AATCircleRadius = 5000;
    }
    RefreshTask();
  }

  static void North(double lat, double lon, double metres, double* outLat, double* outLon) {
    FindLatitudeLongitude(lat, lon, 0, metres, outLat, outLon);
  }
};

TEST_F(AssignedAreas, TargetsFromTheOffsets) {
  ZoneTask();  // B is the one turnpoint
  const double bisector = Task[1].Bisector;
  struct Case {
    int type;
    double startRadial, finishRadial;  // relative to the bisector
    double offsetRadius;
    double distance;   // of the target from B, m
    double bearing;    // relative to the bisector
  };
  const Case cases[] = {
      {0, 0, 0, -1, 20000, 180},  // opposite the bisector
      {0, 0, 0, 0, 0, 0},         // on the centre
      {0, 0, 0, 0.5, 10000, 0},
      // The course (the bisector) lies 75 degrees from the sector's middle:
      // not reversed, it moves to the nearer radial.
      {1, -120, -30, 0, 10000, -30},
      // 180 degrees from the middle: reversed, and the offset with it.
      {1, 150, 210, 0.5, 5000, 180},
  };
  for (const Case& c : cases) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      Task[1].AATType = c.type;
      Task[1].AATCircleRadius = 20000;
      Task[1].AATSectorRadius = 20000;
      Task[1].AATStartRadial = AngleLimit360(bisector + c.startRadial);
      Task[1].AATFinishRadial = AngleLimit360(bisector + c.finishRadial);
      Task[1].AATTargetOffsetRadius = c.offsetRadius;
      Task[1].AATTargetOffsetRadial = 0;
    }
    CalculateAATTaskSectors();
    double d, b;
    DistanceBearing(46.4, 8.0, Task[1].AATTargetLat, Task[1].AATTargetLon, &d, &b);
    EXPECT_NEAR(d, c.distance, 1) << c.type << " " << c.offsetRadius;
    if (c.distance > 0) {
      EXPECT_NEAR(zvtest::BearingDiff(b, AngleLimit360(bisector + c.bearing)), 0, 0.01) << c.type;
    }
  }
  // Offsets beyond their range are held to it.
  Task[1].AATTargetOffsetRadius = 3;
  Task[1].AATTargetOffsetRadial = -200;
  CalculateAATTaskSectors();
  EXPECT_EQ(Task[1].AATTargetOffsetRadius, 1);
  EXPECT_EQ(Task[1].AATTargetOffsetRadial, -90);
}

TEST_F(AssignedAreas, FlightThroughTwoAreas) {
  TwoAreas();
  // The start fix, a fix entering B from the south and its far point to
  // the north, the same in C, then on towards the finish.
  ActiveTaskPoint = 0;
  aatdistance.AddPoint(8.0, 46.0, 0);
  ActiveTaskPoint = 1;
  double lat1, lon1, lat2, lon2, lat3, lon3, lat4, lon4;
  North(46.3, 8.0, -4000, &lat1, &lon1);
  North(46.3, 8.0, 4500, &lat2, &lon2);
  aatdistance.AddPoint(lon1, lat1, 1);
  aatdistance.AddPoint(lon2, lat2, 1);
  ActiveTaskPoint = 2;
  North(46.3, 8.4, -3000, &lat3, &lon3);
  North(46.3, 8.4, 4000, &lat4, &lon4);
  aatdistance.AddPoint(lon3, lat3, 2);
  aatdistance.AddPoint(lon4, lat4, 2);
  ActiveTaskPoint = 3;
  // 10 km from the last far point along the way to the finish.
  double brg, x, y;
  DistanceBearing(lat4, lon4, 46.0, 8.4, nullptr, &brg);
  FindLatitudeLongitude(lat4, lon4, brg, 10000, &x, &y);

  const double expected = Dist(46.0, 8.0, lat2, lon2) + Dist(lat2, lon2, lat4, lon4) + 10000;
  EXPECT_NEAR(aatdistance.DistanceCovered(y, x, 3), expected, 1);
  EXPECT_NEAR(aatdistance.LegDistanceAchieved(2), 10000, 1);
  // The last area's target moved onto its best fix.
  EXPECT_DOUBLE_EQ(Task[2].AATTargetLat, lat4);
  EXPECT_DOUBLE_EQ(Task[2].AATTargetLon, lon4);
  EXPECT_EQ(aatdistance.NumPoints(1), 2);
}

// An area the aircraft never entered counts with its target as its one fix.
TEST_F(AssignedAreas, AreaNeverEnteredCountsThroughItsTarget) {
  TwoAreas();
  ActiveTaskPoint = 0;
  aatdistance.AddPoint(8.0, 46.0, 0);
  ActiveTaskPoint = 2;
  double lat4, lon4;
  North(46.3, 8.4, 4000, &lat4, &lon4);
  aatdistance.AddPoint(lon4, lat4, 2);
  ActiveTaskPoint = 3;
  const double expected = Dist(46.0, 8.0, Task[1].AATTargetLat, Task[1].AATTargetLon) +
                          Dist(Task[1].AATTargetLat, Task[1].AATTargetLon, lat4, lon4);
  EXPECT_NEAR(aatdistance.DistanceCovered(lon4, lat4, 3), expected, 1);
}

TEST_F(AssignedAreas, ThinningKeepsTheBestFix) {
  TwoAreas();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[1].AATCircleRadius = 40000;
  }
  ActiveTaskPoint = 1;
  // 50 fixes about 510 m apart, east to west across B on a path that bulges
  // north: the farthest from the start lies in the middle.
  auto fix = [](int i, double* lat, double* lon) {
    const double x = 12500 - 510.0 * i;
    double la, lo;
    FindLatitudeLongitude(46.3, 8.0, 0, 4000 - x * x / 40000, &la, &lo);
    FindLatitudeLongitude(la, lo, 90, x, lat, lon);
  };
  double lat, lon;
  for (int i = 0; i < 49; ++i) {
    fix(i, &lat, &lon);
    aatdistance.AddPoint(lon, lat, 1);
  }
  EXPECT_EQ(aatdistance.NumPoints(1), 49);
  EXPECT_EQ(aatdistance.DistanceThreshold(1), 500);
  const int best = aatdistance.BestPoint(1);
  EXPECT_GT(best, 20);
  EXPECT_LT(best, 30);
  double bestLat, bestLon;
  ASSERT_TRUE(aatdistance.KeptPoint(1, best, &bestLat, &bestLon));

  fix(49, &lat, &lon);
  aatdistance.AddPoint(lon, lat, 1);
  EXPECT_DOUBLE_EQ(aatdistance.DistanceThreshold(1), 625);
  EXPECT_LE(aatdistance.NumPoints(1), 40);
  double keptLat, keptLon;
  ASSERT_TRUE(aatdistance.KeptPoint(1, aatdistance.BestPoint(1), &keptLat, &keptLon));
  EXPECT_EQ(keptLat, bestLat);
  EXPECT_EQ(keptLon, bestLon);
  // The newest fix is kept too.
  ASSERT_TRUE(aatdistance.KeptPoint(1, aatdistance.NumPoints(1) - 1, &keptLat, &keptLon));
  EXPECT_EQ(keptLat, lat);
  EXPECT_EQ(keptLon, lon);
}

// Fixes that are no numbers never come closer than the threshold: thinning
// stops after its passes instead of going on for ever.
TEST_F(AssignedAreas, ThinningIsBounded) {
  TwoAreas();
  ActiveTaskPoint = 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < 60; ++i) aatdistance.AddPoint(i % 2 ? nan : 8.0 + i * 0.01, nan, 1);
  EXPECT_LE(aatdistance.NumPoints(1), 49);
}

TEST_F(AssignedAreas, PointsOutsideTheTaskAreIgnored) {
  TwoAreas();
  for (int k : {-1, 50, 1000}) {
    aatdistance.AddPoint(8.0, 46.0, k);
    EXPECT_FALSE(aatdistance.HasEntered(k));
    EXPECT_EQ(aatdistance.NumPoints(k), 0);
  }
}

// The shortest and longest ways through the areas of a task of about
// 530 km (a circle of 20 km, a sector of 30 km opening east, a circle of
// 15 km) against a search over a fine grid of each area's shape: its outline
// every 2 degrees (1 along a sector's arc, 1/40 of the radius along its
// edges) and rings inside, every chain of grid points tried.
class AreaWays : public AssignedAreas {
protected:
  struct GridPoint {
    double lat, lon;
  };
  void SetUp() override {
    AssignedAreas::SetUp();
    const int s = AddPoint("S", 46.0, 7.0, 400), a = AddPoint("A1", 46.8, 8.6, 400);
    const int b = AddPoint("A2", 46.2, 10.2, 400), c = AddPoint("A3", 45.5, 8.8, 400);
    const int f = AddPoint("F", 45.9, 7.2, 400);
    SetTask({s, a, b, c, f});
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      Task[1].AATType = 0;
      Task[1].AATCircleRadius = 20000;
      Task[2].AATType = 1;
      Task[2].AATSectorRadius = 30000;
      Task[2].AATCircleRadius = 1000;  // not the sector's
      Task[2].AATStartRadial = 45;
      Task[2].AATFinishRadial = 135;
      Task[3].AATType = 0;
      Task[3].AATCircleRadius = 15000;
    }
    RefreshTask();
    grids_.push_back(Circle(46.8, 8.6, 20000));
    grids_.push_back(Sector(46.2, 10.2, 30000, 45, 135));
    grids_.push_back(Circle(45.5, 8.8, 15000));
  }

  static GridPoint At(double lat, double lon, double bearing, double distance) {
    GridPoint p{lat, lon};
    if (distance > 0) FindLatitudeLongitude(lat, lon, bearing, distance, &p.lat, &p.lon);
    return p;
  }
  static std::vector<GridPoint> Circle(double lat, double lon, double r) {
    std::vector<GridPoint> g{At(lat, lon, 0, 0)};
    for (int b = 0; b < 360; b += 2) g.push_back(At(lat, lon, b, r));
    for (int ring = 1; ring < 4; ++ring) {
      for (int b = 0; b < 360; b += 15) g.push_back(At(lat, lon, b, r * ring / 4));
    }
    return g;
  }
  static std::vector<GridPoint> Sector(double lat, double lon, double r, int from, int to) {
    std::vector<GridPoint> g{At(lat, lon, 0, 0)};
    for (int b = from; b <= to; ++b) g.push_back(At(lat, lon, b, r));
    for (int i = 1; i < 40; ++i) {
      g.push_back(At(lat, lon, from, r * i / 40));
      g.push_back(At(lat, lon, to, r * i / 40));
    }
    for (int ring = 1; ring < 4; ++ring) {
      for (int b = from + 10; b < to; b += 10) g.push_back(At(lat, lon, b, r * ring / 4));
    }
    return g;
  }

  // The least and the greatest chain from the position through the grids
  // of areas first.. (skipping skip) to the finish circle's edge.
  std::pair<double, double> Search(double lat, double lon, int first, int skip = -1) const {
    std::vector<GridPoint> from{{lat, lon}};
    std::vector<double> least{0}, most{0};
    for (int k = first; k < static_cast<int>(grids_.size()); ++k) {
      if (k == skip) continue;
      const std::vector<GridPoint>& to = grids_[k];
      std::vector<double> l(to.size(), 1e12), m(to.size(), -1e12);
      for (size_t j = 0; j < to.size(); ++j) {
        for (size_t i = 0; i < from.size(); ++i) {
          const double d = Dist(from[i].lat, from[i].lon, to[j].lat, to[j].lon);
          l[j] = std::min(l[j], least[i] + d);
          m[j] = std::max(m[j], most[i] + d);
        }
      }
      from = to;
      least = l;
      most = m;
    }
    double l = 1e12, m = -1e12;
    for (size_t i = 0; i < from.size(); ++i) {
      const double d = std::max(Dist(from[i].lat, from[i].lon, 45.9, 7.2) - FinishRadius, 0.0);
      l = std::min(l, least[i] + d);
      m = std::max(m, most[i] + d);
    }
    return {l, m};
  }

  void Expect(const std::pair<double, double>& grid, double deduct = 0) {
    AATStats(basic_.get(), calc_.get());
    EXPECT_NEAR(calc_->AATMinDistance, grid.first - deduct, 100);
    EXPECT_NEAR(calc_->AATMaxDistance, grid.second - deduct, 100);
    EXPECT_LE(calc_->AATMinDistance, calc_->AATMaxDistance);
  }

  std::vector<std::vector<GridPoint>> grids_;
};

TEST_F(AreaWays, ShortestAndLongestAgainstAFineGrid) {
  {
    SCOPED_TRACE("before the start: from the start circle's edge");
    ActiveTaskPoint = 0;
    Place(46.1, 7.1, 1000);
    Expect(Search(46.0, 7.0, 0), StartRadius);
    EXPECT_GT(calc_->AATMinDistance, 400000);
    EXPECT_LT(calc_->AATMaxDistance, 650000);
  }
  {
    SCOPED_TRACE("on the first leg");
    ActiveTaskPoint = 1;
    Place(46.3, 7.6, 1000);
    Expect(Search(46.3, 7.6, 0));
  }
  {
    SCOPED_TRACE("on the way to the sector, past the first circle");
    ActiveTaskPoint = 2;
    Place(46.6, 9.2, 1000);
    Expect(Search(46.6, 9.2, 1));
  }
  {
    SCOPED_TRACE("inside the sector, reached: the shortest goes on from here");
    ActiveTaskPoint = 2;
    const GridPoint p = At(46.2, 10.2, 90, 12000);
    aatdistance.AddPoint(p.lon, p.lat, 2);
    ASSERT_TRUE(aatdistance.HasEntered(2));
    Place(p.lat, p.lon, 1000);
    const auto reached = Search(p.lat, p.lon, 1, 1), through = Search(p.lat, p.lon, 1);
    Expect({reached.first, through.second});
  }
  {
    SCOPED_TRACE("the final leg: one distance, to the finish circle's edge");
    ActiveTaskPoint = 4;
    Place(45.6, 7.5, 1000);
    const double d = Dist(45.6, 7.5, 45.9, 7.2) - FinishRadius;
    Expect({d, d});
    EXPECT_NEAR(calc_->AATMaxDistance, d, 1);
  }
}

// Areas that overlap astride the straight way, one holding the start of it:
// the shortest way is the straight one, to the finish circle's edge.
TEST(AreaPathsTest, ShortestGoesStraightThroughAreasOnTheWay) {
  const double lat = 46.0, lon = 7.0;
  double d, bearing;
  double fLat, fLon;
  FindLatitudeLongitude(lat, lon, 80, 200000, &fLat, &fLon);
  DistanceBearing(lat, lon, fLat, fLon, &d, &bearing);
  auto on = [&](double along, double* aLat, double* aLon) {
    FindLatitudeLongitude(lat, lon, bearing, along, aLat, aLon);
  };
  AreaCourse course;
  course.finishLatitude = fLat;
  course.finishLongitude = fLon;
  course.finishRadius = 3000;
  course.wgs84 = earth_model_wgs84;
  AreaShape a;
  on(5000, &a.latitude, &a.longitude);
  a.radius = 10000;  // holds the start of the way
  AreaShape b;
  on(60000, &b.latitude, &b.longitude);
  b.radius = 20000;
  AreaShape c = b;
  on(70000, &c.latitude, &c.longitude);  // overlaps b
  AreaShape e;
  on(150000, &e.latitude, &e.longitude);
  e.sector = true;  // its point on the way, opening to the north
  e.radius = 30000;
  e.startRadial = 315;
  e.finishRadial = 45;
  course.areas = {a, b, c, e};
  AreaPaths paths;
  paths.Build(course);
  EXPECT_NEAR(paths.Shortest(lat, lon, 0), d - 3000, 1);
}

TEST_F(AssignedAreas, TimeToGoAndSpeeds) {
  TwoAreas();
  AATTaskLength = 180;
  ActiveTaskPoint = 0;
  calc_->AATTimeToGo = 0;
  AATStats(basic_.get(), calc_.get());
  EXPECT_EQ(calc_->AATTimeToGo, 10800);
  EXPECT_NEAR(calc_->AATMaxSpeed, calc_->AATMaxDistance / 10800, 1e-9);

  ActiveTaskPoint = 1;
  calc_->TaskStartTime = 36000;
  basic_->Time = 36000 + 3600;
  Place(46.1, 8.0, 1000);
  AATStats(basic_.get(), calc_.get());
  EXPECT_EQ(calc_->AATTimeToGo, 7200);
  EXPECT_NEAR(calc_->AATTargetSpeed, calc_->AATTargetDistance / 7200, 1e-9);
  // Past the minimum time the time to go stays at 0.
  basic_->Time = 36000 + 20000;
  AATStats(basic_.get(), calc_.get());
  EXPECT_EQ(calc_->AATTimeToGo, 0);
}

TEST_F(AssignedAreas, CloseDistanceAndBearing) {
  SetAATAircraftState(46.0, 8.0, 40);
  EXPECT_DOUBLE_EQ(AATCloseDistance(), 100);
  SetAATAircraftState(46.0, 8.0, 100);
  EXPECT_DOUBLE_EQ(AATCloseDistance(), 150);

  TwoAreas();
  ActiveTaskPoint = 2;
  Task[2].AATTargetOffsetRadial = 10;
  Place(46.3, 8.2, 1000);
  double b;
  DistanceBearing(Task[1].AATTargetLat, Task[1].AATTargetLon, 46.3, 8.2, nullptr, &b);
  EXPECT_NEAR(AATCloseBearing(basic_.get(), calc_.get()), AngleLimit360(b + 10), 1e-9);
}

// Inside the active area the target runs ahead of the aircraft.
TEST_F(AssignedAreas, TargetFollowsTheAircraftInTheActiveArea) {
  TwoAreas();
  ActiveTaskPoint = 1;
  double lat, lon;
  North(46.3, 8.0, 4000, &lat, &lon);  // near B's far edge, past its centre
  Place(lat, lon, 1000);
  SetAATAircraftState(lat, lon, 20);
  aatdistance.AddPoint(8.0, 46.0, 0);
  aatdistance.AddPoint(lon, lat, 1);
  // The aircraft is beyond the target's double leg: the target goes ahead.
  const double d = Dist(lat, lon, Task[1].AATTargetLat, Task[1].AATTargetLon);
  EXPECT_NEAR(d, AATCloseDistance(), 1);
  EXPECT_TRUE(TaskStats[1].IsoLine_valid[0]);
}

}  // namespace
