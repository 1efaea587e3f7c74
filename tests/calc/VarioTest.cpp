/*
 * Runs the climb, netto, speed-to-fly and energy-height steps on made-up fixes and checks the
 * numbers they leave behind. Each test fills in the instrument fields of one input record, feeds
 * fixes through a common helper, and reads the results from one output record that is kept from
 * fix to fix. Because rates come from the difference between successive fixes, the order and times
 * of the fixes matter. Settings are globals, so setup stores those it changes and teardown puts
 * them back.
 */
#include <cmath>

#include "CalcTestSupport.h"
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"

namespace {

class VarioTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
    ResetVarioState();
    navBaro_ = EnableNavBaroAltitude;
    te_ = UseTotalEnergy;
    mc_ = MACCREADY;
    EnableNavBaroAltitude = false;
    UseTotalEnergy = false;
    MACCREADY = 0;
    ce_ = CRUISE_EFFICIENCY;
    basic_ = new NMEA_INFO();
    calc_ = new DERIVED_INFO();
    calc_->HeadWind = -999;
  }
  void TearDown() override {
    delete basic_;
    delete calc_;
    EnableNavBaroAltitude = navBaro_;
    UseTotalEnergy = te_;
    MACCREADY = mc_;
    CRUISE_EFFICIENCY = ce_;
    PolarTest::TearDown();
  }
  // One fast pass and the navigation altitude, as the thread runs them.
  void Fix(double time, double alt, bool valid = true) {
    basic_->Time = time;
    basic_->Altitude = alt;
    basic_->NAVWarning = !valid;
    // The order matters: the speed to fly works from the netto value that the step before it has
    // just stored.
    Vario(basic_, calc_);
    NettoVario(basic_, calc_);
    SpeedToFly(basic_, calc_);
    EnergyHeightNavAltitude(basic_, calc_);
  }
  NMEA_INFO* basic_ = nullptr;
  DERIVED_INFO* calc_ = nullptr;

private:
  bool navBaro_, te_;
  double mc_, ce_;
};

TEST_F(VarioTest, GpsVarioDividesEachStepByItsOwnTime) {
  Fix(1000, 1500);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 0);  // first fix: nothing to compare with
  Fix(1002, 1504);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 2);
  EXPECT_DOUBLE_EQ(calc_->Vario, 2);
  // No time has passed, so there is no step to divide by and the last value, 2, stays.
  Fix(1002, 1504);  // the same fix again
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 2);
  Fix(1003, 1503);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, -1);
  Fix(1005, 1503);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 0);
}

TEST_F(VarioTest, NoSpikeFromFixesWithoutPosition) {
  Fix(10, 0, false);
  Fix(11, 0, false);
  // Measured from the invalid fix at 0 m, this would read 2000 m/s.
  Fix(12, 2000);  // first valid fix
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 0);
  Fix(13, 2001);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 1);
}

TEST_F(VarioTest, ClockGoingBackStartsAgain) {
  Fix(5000, 1000);
  Fix(5001, 1001);
  // The old climb of 1 m/s is held for this fix, which becomes the new starting point: 300 to 299
  // m in 1 s then gives -1.
  Fix(100, 300);  // a new replay
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 1);
  Fix(101, 299);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, -1);
}

TEST_F(VarioTest, BaroNavigationAndInstrumentVario) {
  EnableNavBaroAltitude = true;
  basic_->BaroAltitudeAvailable = true;
  basic_->BaroAltitude = 800;
  Fix(1, 1000, false);  // baro altitude needs no position
  EXPECT_DOUBLE_EQ(calc_->NavAltitude, 800);
  // 3 m in 3 s gives 1 m/s, while the GPS altitude stands still.
  basic_->BaroAltitude = 803;
  Fix(4, 1000, false);
  EXPECT_DOUBLE_EQ(calc_->GPSVario, 1);
  basic_->VarioAvailable = true;
  basic_->Vario = 2.5;
  Fix(5, 1000);
  EXPECT_DOUBLE_EQ(calc_->Vario, 2.5);
}

TEST_F(VarioTest, NettoAddsTheGliderSink) {
  basic_->AirspeedAvailable = true;
  basic_->IndicatedAirspeed = 30;
  basic_->VarioAvailable = true;
  basic_->Vario = -1.5;
  calc_->Gload = 1;
  Fix(1, 0);
  EXPECT_LT(calc_->GliderSinkRate, -1);
  // The sink rate is negative, so subtracting it raises the netto: a sink of -1.2 would give -0.3.
  EXPECT_DOUBLE_EQ(calc_->NettoVario, -1.5 - calc_->GliderSinkRate);
  basic_->NettoVarioAvailable = true;
  basic_->NettoVario = 0.7;
  Fix(2, 0);
  EXPECT_DOUBLE_EQ(calc_->NettoVario, 0.7);
}

TEST_F(VarioTest, NettoWithoutAirspeedUsesMinimumSinkSpeed) {
  calc_->Gload = 1;
  Fix(1, 0);
  EXPECT_NEAR(calc_->GliderSinkRate, -GlidePolar::minsink, 0.01);
}

TEST_F(VarioTest, EnergyHeight) {
  basic_->AirspeedAvailable = true;
  basic_->IndicatedAirspeed = 40;
  basic_->TrueAirspeed = 40;
  Fix(1, 0);
  EXPECT_DOUBLE_EQ(calc_->EnergyHeight, 0);  // total energy off
  UseTotalEnergy = true;
  Fix(2, 0);
  const double v0 = (GlidePolar::Vminsink() + (GlidePolar::Vbestld() - GlidePolar::Vminsink()) / 2);
  // 1600 is 40 squared and 19.62 is twice 9.81. With a reference speed of 25 m/s the result would
  // be 0.8 * 975 / 19.62, about 39.8 m.
  EXPECT_NEAR(calc_->EnergyHeight, 0.8 * (1600 - v0 * v0) / 19.62, 1e-9);
  basic_->IndicatedAirspeed = 10;
  basic_->TrueAirspeed = 10;
  Fix(3, 0);
  EXPECT_DOUBLE_EQ(calc_->EnergyHeight, 0);  // below the reference speed
}

TEST_F(VarioTest, SpeedToFlyIsFilteredAndCappedAtSafetySpeed) {
  calc_->NettoVario = 0;
  Fix(1, 0);
  // Taken after the fix, since the pass overwrites the netto value set above.
  const double target = GlidePolar::STF(0, calc_->NettoVario, 0);
  // The filter starts from 0 and covers 0.6 of the way on the first pass; repeated passes close
  // the remaining gap.
  EXPECT_NEAR(calc_->VOpt, 0.6 * target, 1e-9);
  for (int i = 0; i < 40; ++i) Fix(2 + i, 0);
  EXPECT_NEAR(calc_->VOpt, GlidePolar::STF(0, calc_->NettoVario, 0), 1e-6);
  EXPECT_NEAR(calc_->Vme, calc_->VOpt, 1e-6);

  SAFTEYSPEED = 35;
  GlidePolar::SetBallast();
  MACCREADY = 6;
  CRUISE_EFFICIENCY = 1.5;
  basic_->NettoVarioAvailable = true;
  // Strong sink and a high MacCready both call for more speed, so the cap decides the result.
  basic_->NettoVario = -5;
  for (int i = 0; i < 60; ++i) Fix(100 + i, 0);
  EXPECT_LE(calc_->VOpt, 35);
  EXPECT_NEAR(calc_->VOpt, 35, 1e-6);
}

TEST_F(VarioTest, SpeedToFlyInLiftIsMinimumSinkTimesLoad) {
  basic_->NettoVarioAvailable = true;
  basic_->NettoVario = 4;
  basic_->AccelerationAvailable = true;
  basic_->AccelZ = 2;
  MACCREADY = 1;
  for (int i = 0; i < 60; ++i) Fix(1 + i, 0);
  // At 2 g the speed grows by the root of 2: 20 m/s would become 28.3.
  EXPECT_NEAR(calc_->VOpt, GlidePolar::Vminsink() * std::sqrt(2.0), 1e-6);
}

}  // namespace
