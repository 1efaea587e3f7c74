// Assigned areas: the targets placed from the offsets, the kept fixes and
// the distance achieved through them, thinning, the distance and time
// statistics, the close distance.
#include <cmath>
#include <limits>

#include "TaskEngineTestSupport.h"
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

// Each area counts by its own kind and radius: a sector reaches only
// outwards, by its sector radius, whatever the active point is.
TEST_F(AssignedAreas, DistanceStatisticsOfAMixedTask) {
  TwoAreas();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[0].AATType = 0;
    Task[2].AATType = 1;
    Task[2].AATSectorRadius = 10000;
    Task[2].AATCircleRadius = 1000;  // not the sector's radius
    Task[2].AATStartRadial = 0;
    Task[2].AATFinishRadial = 90;
    ActiveTaskPoint = 0;
    RefreshTask();
  }
  const double legs = Task[1].Leg + Task[2].Leg + Task[3].Leg;
  AATStats(basic_.get(), calc_.get());
  EXPECT_NEAR(calc_->AATMaxDistance, legs - StartRadius + 2 * 5000 + 2 * 10000 - FinishRadius, 0.01);
  EXPECT_NEAR(calc_->AATMinDistance, legs - StartRadius - 2 * 5000 - FinishRadius, 0.01);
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
