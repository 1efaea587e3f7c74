// Task statistics and task speed on the zone task: without a task, before
// the start, the altitude required against the polar's glide, the start
// circle's share of the first leg, the achieved speed early in the task and
// the refresh on the shared records.
#include <algorithm>

#include "TaskEngineTestSupport.h"

namespace {

class TaskStats : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    ASSERT_TRUE(zones_.Loaded());
    ZoneTask();
    calc_->NavAltitude = 6000;
  }
  double LegAB() {
    double d = 0, a1 = 0, a2 = 0;
    EXPECT_TRUE(zones_.Leg("A", "B", &d, &a1, &a2));
    return d;
  }
};

TEST_F(TaskStats, WithoutATask) {
  ActiveTaskPoint = -1;
  calc_->FinalGlide = true;
  Step(1000);
  EXPECT_EQ(calc_->GRFinish, 1000);
  EXPECT_EQ(calc_->TaskTimeToGoTurningNow, -1);
  EXPECT_EQ(calc_->TaskDistanceToGo, 0);
  EXPECT_FALSE(calc_->FinalGlide);
}

// Before the start of a two-point task the task is measured from the start
// point, whatever the aircraft's position: the start has no point before it.
TEST_F(TaskStats, TwoPointTaskBeforeTheStart) {
  SetTask({a_, b_});
  Task[2].Index = -1;
  RefreshTask();
  ActiveTaskPoint = 0;
  ASSERT_TRUE(At("A", 90, 3500));
  calc_->NavAltitude = 6000;
  Step(1000);
  EXPECT_NEAR(calc_->TaskDistanceToGo, LegAB(), 0.01);
  EXPECT_EQ(calc_->LegDistanceToGo, 0);
  // At MacCready 0 without wind the polar glides 10:1: the height for the
  // leg, on top of B's altitude.
  const double required = LegAB() / 10 + 500;
  EXPECT_NEAR(calc_->TaskAltitudeRequired, required, 0.01 * required);
  EXPECT_NEAR(calc_->TaskAltitudeDifference, 6000 - calc_->TaskAltitudeRequired, 1e-9);
  EXPECT_NEAR(calc_->GRFinish, LegAB() / (6000 - 500), 0.01);
}

// With a start circle of 1 km, 3 km along the first leg the leg covered is
// 2 km.
TEST_F(TaskStats, StartCircleShortensTheFirstLeg) {
  StartLine = 0;
  StartRadius = 1000;
  ActiveTaskPoint = 1;
  ASSERT_TRUE(At("A", 0, 3000));
  calc_->NavAltitude = 2000;
  Step(1000);
  EXPECT_NEAR(calc_->LegDistanceCovered, 2000, 1);
  EXPECT_NEAR(calc_->LegDistanceToGo, LegAB() - 3000, 1);
  EXPECT_NEAR(calc_->TaskDistanceCovered, 2000, 1);
}

// 200 s after the start the achieved speed is the distance over the time,
// however large the height correction would be.
TEST_F(TaskStats, AchievedSpeedEarlyInTheTask) {
  StartLine = 1;
  ActiveTaskPoint = 1;
  ASSERT_TRUE(At("A", 0, 3000));
  calc_->ValidStart = true;
  calc_->TaskStartTime = 1000;
  calc_->TaskStartAltitude = 1000;
  calc_->NavAltitude = 3000;  // 2 km above the start: a large correction
  Step(1200);
  EXPECT_NEAR(calc_->TaskSpeedAchieved, calc_->TaskDistanceCovered / 200, 1e-9);
  EXPECT_GT(calc_->TaskSpeedAchieved, 14);
}

// A paraglider flying 18 km/h into a 3 m/s wind, at heights from low to
// high: the task speed stays within the achieved speed plus or minus its
// height correction. The last leg, priced as climb-and-cruise, was
// unreachable in this wind, and whenever the pilot was high the speed fell
// to a fraction of a km/h.
TEST_F(TaskStats, ParagliderTaskSpeedInAHeadWindKeepsToTheAchieved) {
  AircraftCategory = umParaglider;
  UseParagliderPolar();
  MACCREADY = 0.5;
  calc_->WindSpeed = 3;
  calc_->WindBearing = 90;  // against the last leg, B to C
  StartLine = 1;
  ActiveTaskPoint = 1;
  calc_->ValidStart = true;
  calc_->TaskStartTime = 1000;
  calc_->TaskStartAltitude = 1000;

  // Half way up the first leg, along the meridian of A and B.
  const double covered = 0.2 * 111132.95, elapsed = covered / 5;
  double total = 0, a1, a2, bc = 0;
  ASSERT_TRUE(zones_.Leg("A", "B", &total, &a1, &a2));
  ASSERT_TRUE(zones_.Leg("B", "C", &bc, &a1, &a2));
  total += bc;
  const double finish = 600;  // C, no safety height
  double t = 1000 + elapsed;
  for (double height : {650.0, 900.0, 1200.0, 1500.0, 2000.0}) {
    SCOPED_TRACE(height);
    Place(46.2, 8.0, height);
    calc_->Flying = true;
    calc_->FreeFlying = true;
    Step(t);
    const double achieved = covered / (t - 1000);
    // The height above the straight line from the start to the finish,
    // worth its climb at MacCready.
    const double f = covered / total;
    const double correction = std::max(height - (f * finish + (1 - f) * 1000), 0.0) / MACCREADY;
    const double corrected = t - 1000 - correction > 300 ? covered / (t - 1000 - correction) : achieved;
    const double credit = corrected - achieved;
    EXPECT_NEAR(calc_->TaskDistanceCovered, covered, 50);
    EXPECT_NEAR(calc_->TaskSpeedAchieved, corrected, 0.01 * corrected);
    EXPECT_GE(calc_->TaskSpeed, achieved - credit - 0.01);
    EXPECT_LE(calc_->TaskSpeed, achieved + credit + 0.01);
    EXPECT_GT(calc_->TaskSpeed, 0.9 * achieved);
    ++t;
  }
}

// The refresh from a dialog works on the shared records under the flight
// lock, then the task lock.
TEST_F(TaskStats, RefreshOnTheSharedRecords) {
  ActiveTaskPoint = 0;
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = 46.0;
    GPS_INFO.Longitude = 8.0;
    CALCULATED_INFO = DERIVED_INFO{};
    CALCULATED_INFO.NavAltitude = 6000;
  }
  RefreshTaskStatistics();
  ScopeLock lock(CritSec_FlightData);
  EXPECT_GT(CALCULATED_INFO.TaskDistanceToGo, 90000);
  EXPECT_LT(CALCULATED_INFO.GRFinish, 1000);
  CALCULATED_INFO = DERIVED_INFO{};
}

}  // namespace
