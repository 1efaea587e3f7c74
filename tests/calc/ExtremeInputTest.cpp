// The calculation pass under extreme but possible input: every measure at the
// largest the instrument input lets through, positions at the poles and the
// date line, and a clock that jumps forward, back past midnight and stands.
#include <cmath>

#include "CalcTestSupport.h"
#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "core/Locks.h"

namespace {

class ExtremeCalcTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
    InitCalculations(&basic_, &calculated_);
  }
  void TearDown() override {
    CloseCalculations();
    PolarTest::TearDown();
  }
  void Pass() {
    DoCalculationsVario(&basic_, &calculated_);
    DoCalculations(&basic_, &calculated_);
    DoCalculationsSlow(&basic_, &calculated_);
  }
  NMEA_INFO basic_{};
  DERIVED_INFO calculated_{};
};

TEST_F(ExtremeCalcTest, LargestMeasuresAtThePolesAndTheDateLine) {
  const double M = kLargestMeasure;
  struct Place {
    double lat, lon;
  };
  const Place places[] = {{89.9999, 0}, {-89.9999, -179.9999}, {0, 179.9999}, {0, -180}, {90, 180}};
  double t = 1000;
  for (const double m : {M, -M, 0.0, 1e-9})
    for (const Place& p : places) {
      basic_.Latitude = p.lat;
      basic_.Longitude = p.lon;
      basic_.NAVWarning = false;
      basic_.Time = t += 1;
      basic_.Altitude = basic_.BaroAltitude = m;
      basic_.BaroAltitudeAvailable = true;
      basic_.Speed = basic_.TrueAirspeed = basic_.IndicatedAirspeed = std::fabs(m);
      basic_.AirspeedAvailable = true;
      basic_.Vario = basic_.NettoVario = m;
      basic_.VarioAvailable = basic_.NettoVarioAvailable = true;
      basic_.AccelZ = m;
      basic_.AccelerationAvailable = true;
      basic_.TrackBearing = m;
      basic_.ExternalWindAvailable = true;
      basic_.ExternalWindSpeed = m;
      basic_.ExternalWindDirection = m;
      calculated_.Heading = m;
      calculated_.HeadWind = m;
      Pass();
      EXPECT_TRUE(std::isfinite(calculated_.VOpt)) << m << " at " << p.lat << " " << p.lon;
      EXPECT_TRUE(std::isfinite(calculated_.GliderSinkRate)) << m;
      EXPECT_TRUE(std::isfinite(calculated_.NettoVario)) << m;
      EXPECT_LE(calculated_.VOpt, SAFTEYSPEED) << m;
    }
}

TEST_F(ExtremeCalcTest, TheClockJumpingGivesNoMadVario) {
  struct Step {
    double time, altitude, vario;  // the vario after this fix
  };
  // Forward; across midnight (the time of day starts again); standing; a
  // gap of a day (its mean); back by an hour.
  const Step steps[] = {{86398, 1000, 0},   {86399, 1002, 2}, {0, 1003, 2},      {1, 1005, 2},
                        {1, 1005, 2},       {2, 1004, -1},    {86402, 1004, 0}, {86403, 1010, 6},
                        {82803, 1012, 6},   {82804, 1011, -1}};
  ResetVarioState();
  for (const Step& s : steps) {
    basic_.Time = s.time;
    basic_.Altitude = s.altitude;
    basic_.NAVWarning = false;
    Pass();
    EXPECT_DOUBLE_EQ(calculated_.GPSVario, s.vario) << "at " << s.time;
  }
}

}  // namespace
