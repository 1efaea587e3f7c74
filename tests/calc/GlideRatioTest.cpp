// Glide ratios: a scripted glide and climb through the one-second steps, the
// averaged ring with its bad steps, the filters and limits, the odometer and
// the current efficiency.
#include <gtest/gtest.h>

#include <cmath>

#include "CalcTestSupport.h"
#include "calc/LDRotary.h"
#include "calc/PassSteps.h"
#include "calc/WindRotary.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "lib/math/Geodesy.h"

namespace {

class GlideRatioTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
    savedAverEffTime_ = AverEffTime;
    savedCategory_ = AircraftCategory;
    AverEffTime = 4;  // 30 steps
    AircraftCategory = umGlider;
    ResetGlideRatioState();
    InitLDRotary(&rotaryLD);
    InitWindRotary(&rotaryWind);
    ResetFlightStats(&basic_, &calc_);
    calc_.Flying = true;
    calc_.OnGround = false;
    calc_.NavAltitude = 2000;
    basic_.Latitude = 45;
    basic_.Longitude = 8;
    basic_.Time = 30000;
  }
  void TearDown() override {
    AverEffTime = savedAverEffTime_;
    AircraftCategory = savedCategory_;
    ResetGlideRatioState();
    InitLDRotary(&rotaryLD);
    PolarTest::TearDown();
  }

  // Seconds of flight on track 90 at a ground speed, losing height at a
  // rate (negative: climbing), through the glide-ratio steps of the pass.
  void Fly(int seconds, double speed, double sink) {
    for (int s = 0; s < seconds; ++s) {
      basic_.Time += 1;
      FindLatitudeLongitude(basic_.Latitude, basic_.Longitude, 90, speed, &basic_.Latitude, &basic_.Longitude);
      calc_.NavAltitude -= sink;
      basic_.Speed = speed;
      basic_.TrackBearing = 90;
      calc_.IndicatedAirspeedEstimated = speed;
      LD(&basic_, &calc_);
      CruiseLD(&basic_, &calc_);
      calc_.AverageLD = CalculateLDRotary(&rotaryLD, &basic_, &calc_);
    }
  }

  NMEA_INFO basic_;
  DERIVED_INFO calc_;

private:
  short savedAverEffTime_ = 0, savedCategory_ = 0;
};

// 30 m/s losing 0.75 m/s: every glide ratio reads 40; the odometer counts the
// distance flown.
TEST_F(GlideRatioTest, ScriptedGlideReads40) {
  Fly(200, 30, 0.75);
  EXPECT_NEAR(calc_.LD, 40, 1);
  EXPECT_NEAR(calc_.CruiseLD, 40, 0.5);
  EXPECT_NEAR(calc_.AverageLD, 40, 0.5);
  EXPECT_TRUE(rotaryLD.valid);
  EXPECT_GE(calc_.EqMc, 0);
  // The first step only records the point.
  EXPECT_NEAR(calc_.Odometer, 199 * 30, 1);
  EXPECT_EQ(calc_.LDvario, 999);
}

// In a climb the ratios are negative; in level flight they read 999.
TEST_F(GlideRatioTest, ClimbIsNegativeLevelIs999) {
  Fly(200, 30, -1);
  EXPECT_NEAR(calc_.LD, -30, 1);
  EXPECT_NEAR(calc_.AverageLD, -30, 0.5);
  EXPECT_LT(calc_.CruiseLD, 0);

  Fly(200, 30, 0);
  EXPECT_EQ(calc_.LD, 999);
  EXPECT_EQ(calc_.AverageLD, 999);
}

// The averaged ratio reads 0 until its ring holds two steps, then the partial
// ring counts. A step of 2 m (standing) or 200 m (a jump) is not stored; the
// tenth such step in a row empties the ring.
TEST_F(GlideRatioTest, RingSkipsBadSteps) {
  Fly(1, 30, 0.75);
  EXPECT_EQ(calc_.AverageLD, 0);
  EXPECT_EQ(calc_.EqMc, -1);
  Fly(2, 30, 0.75);
  EXPECT_EQ(calc_.AverageLD, 0);
  Fly(1, 30, 0.75);
  EXPECT_NEAR(calc_.AverageLD, 40, 0.5);
  EXPECT_EQ(calc_.EqMc, -1);
  Fly(60, 30, 0.75);
  ASSERT_NEAR(calc_.AverageLD, 40, 0.5);

  for (const double step : {2.0, 200.0}) {
    SCOPED_TRACE(testing::Message() << step << " m steps");
    const short start = rotaryLD.start;
    const int distance = rotaryLD.totaldistance;
    Fly(9, step, 5);
    EXPECT_EQ(rotaryLD.start, start);
    EXPECT_EQ(rotaryLD.totaldistance, distance);
    EXPECT_NEAR(calc_.AverageLD, 40, 0.5);
    // A good step clears the count.
    Fly(1, 30, 0.75);
    EXPECT_NE(rotaryLD.start, start);
    Fly(30, 30, 0.75);
  }
  Fly(10, 2, 0);
  EXPECT_EQ(rotaryLD.start, -2);
  EXPECT_EQ(calc_.AverageLD, 0);
  // Errors stay counted at 10: more of them do not empty the ring again.
  Fly(1, 30, 0.75);
  EXPECT_EQ(rotaryLD.start, -1);
  Fly(5, 2, 0);
  EXPECT_EQ(rotaryLD.start, -1);
}

// Nothing goes into the ring on the ground or while circling; the switch of
// the menu starts it again.
TEST_F(GlideRatioTest, RingWaitsForStraightFlight) {
  Fly(40, 30, 0.75);
  const int distance = rotaryLD.totaldistance;
  calc_.Circling = true;
  Fly(5, 30, -2);
  EXPECT_EQ(rotaryLD.totaldistance, distance);
  EXPECT_EQ(calc_.AverageLD, 0);
  calc_.Circling = false;
  calc_.OnGround = true;
  Fly(5, 30, 0.75);
  EXPECT_EQ(rotaryLD.totaldistance, distance);
  calc_.OnGround = false;
  ZVSW_ResetLDRotary = true;
  Fly(1, 30, 0.75);
  EXPECT_FALSE(ZVSW_ResetLDRotary);
  EXPECT_EQ(rotaryLD.start, -1);
}

TEST_F(GlideRatioTest, InstrumentGlideRatioAndTimeGoingBack) {
  basic_.VarioAvailable = true;
  basic_.AirspeedAvailable = true;
  basic_.IndicatedAirspeed = 28;
  basic_.Vario = -0.7;
  Fly(100, 30, 0.75);
  EXPECT_NEAR(calc_.LDvario, 40, 0.5);

  // Time going back starts both again from 999.
  basic_.Time -= 100;
  LD(&basic_, &calc_);
  EXPECT_EQ(calc_.LD, 999);
  EXPECT_NEAR(calc_.LDvario, UpdateLD(999, 28, 0.7, 0.3), 1e-9);
}

TEST_F(GlideRatioTest, OdometerAndItsReset) {
  calc_.Circling = true;
  Fly(10, 30, 0);
  EXPECT_EQ(calc_.Odometer, 0);
  calc_.Circling = false;
  Fly(10, 2, 0);
  Fly(10, 400, 0);
  EXPECT_EQ(calc_.Odometer, 0);
  Fly(10, 30, 0);
  EXPECT_NEAR(calc_.Odometer, 300, 1);
  ZVSW_ResetOdometer = true;
  Fly(1, 30, 0);
  EXPECT_EQ(calc_.Odometer, 0);
  EXPECT_FALSE(ZVSW_ResetOdometer);
  // A car counts standing and slow steps too, never a jump.
  AircraftCategory = umCar;
  Fly(10, 2, 0);
  Fly(1, 400, 0);
  EXPECT_NEAR(calc_.Odometer, 20, 0.1);
}

TEST(GlideRatioMath, LimitAndFilter) {
  struct Limit {
    double in, out;
  } limits[] = {{0.5, 1}, {-0.5, -1}, {0, 1}, {1500, 999}, {-1500, 999}, {40, 40}, {-40, -40}, {1, 1}, {-1, -1}};
  for (const Limit& l : limits) EXPECT_EQ(LimitLD(l.in), l.out) << l.in;

  struct Update {
    double ld, d, h, f, out;
  } updates[] = {
      {40, 0, 5, 0.1, 40},       // no distance: unchanged
      {0, 30, 1, 0.1, 999},      // no ratio yet
      {40, 30, 1, 1, 30},        // unfiltered: the step itself
      {40, 30, 0, 1, 999},       // level
      {40, 30, -1, 1, -30},      // climbing
      {40, 30, 60, 1, 1},        // steeper than 1:1 is held at 1
      {999, 30, 0.75, 0.5, 1 / (0.5 * (1.0 / 999) + 0.5 * 0.025)},
  };
  for (const Update& u : updates) EXPECT_NEAR(UpdateLD(u.ld, u.d, u.h, u.f), u.out, 1e-9) << u.ld << " " << u.h;
}

// The efficiency for glide calculations: the averaged ratio, never better
// than the polar's best; the last good one while the ring refills.
TEST_F(GlideRatioTest, CurrentEfficiency) {
  const double best = GlidePolar::bestld;
  ASSERT_GT(best, 25);
  struct Case {
    double averageLD, expect;
  } cases[] = {
      {0, best}, {999, best}, {20, 20}, {0, 20}, {0.5, 1}, {0, 20}, {best + 10, best}, {-30, best}, {0, best},
  };
  for (const Case& k : cases) {
    calc_.AverageLD = k.averageLD;
    EXPECT_DOUBLE_EQ(GetCurrentEfficiency(&calc_, 0), k.expect) << k.averageLD;
  }
}

}  // namespace
