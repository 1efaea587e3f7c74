// Heading and the values derived with it, the flap recommendation, the
// predicted position, the ballast dump, and the values asked for on demand.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "TaskTestSupport.h"
#include "calc/OnDemandValues.h"
#include "calc/PassSteps.h"
#include "lib/math/Angles.h"

namespace {

using zvtest::BearingDiff;

// One step of the sine table; tracks a little above a step are that step.
constexpr double kTableStep = 360.0 / 4096;

class PerFixValues : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    Reset_Single_DoInits(MDI_HEADING);
    AutoWindMode = 1;
    calc_->Flying = true;
  }
  void HeadingAt(double time, double track, double speed) {
    basic_->Time = time;
    basic_->TrackBearing = track;
    basic_->Speed = speed;
    Heading(basic_.get(), calc_.get());
  }
};

TEST_F(PerFixValues, HeadingAndAirspeedFromTrackAndWind) {
  struct Case {
    const char* what;
    double track, speed, windFrom, windSpeed;
    bool flying;
    short category;
    double heading, tas;
  } cases[] = {
      {"no wind", 120, 25, 0, 0, true, umGlider, 120, 25},
      {"head wind", 90, 20, 90, 10, true, umGlider, 90, 30},
      {"tail wind", 90, 30, 270, 10, true, umGlider, 90, 20},
      // Air vector (30, 10): heading atan(3), 31.62 m/s cut to 31.6.
      {"cross wind from the north", 90, 30, 0, 10, true, umGlider, 71.56505, 31.6},
      {"on the ground the track", 90, 30, 0, 10, false, umGlider, 90, 31.6},
      {"a car: the ground speed", 90, 30, 0, 10, true, umCar, 71.56505, 30},
  };
  double time = 1000;
  for (const Case& c : cases) {
    AircraftCategory = c.category;
    calc_->Flying = c.flying;
    calc_->WindBearing = c.windFrom;
    calc_->WindSpeed = c.windSpeed;
    basic_->Altitude = 0;
    HeadingAt(time += 10, c.track, c.speed);
    // The sines come from the 4096-step table.
    EXPECT_NEAR(BearingDiff(calc_->Heading, c.heading), 0, kTableStep) << c.what;
    EXPECT_NEAR(calc_->TrueAirspeedEstimated, c.tas, 1e-9) << c.what;
    // At sea level in the standard atmosphere indicated and true agree.
    EXPECT_NEAR(calc_->IndicatedAirspeedEstimated, c.tas, 1e-4) << c.what;
  }
  // Higher up the air is thinner: less indicated for the same true airspeed.
  AircraftCategory = umGlider;
  basic_->Altitude = 4000;
  HeadingAt(time += 10, 120, 25);
  EXPECT_LT(calc_->IndicatedAirspeedEstimated, 25 * 0.85);
}

TEST_F(PerFixValues, StandingStillKeepsTheTurnValues) {
  calc_->WindSpeed = 0;
  HeadingAt(1000, 10, 20);
  HeadingAt(1002, 30, 20);
  const DERIVED_INFO before = *calc_;
  HeadingAt(1003, 250, 0);
  EXPECT_EQ(calc_->Heading, 250);
  EXPECT_EQ(calc_->TrueAirspeedEstimated, 0);
  EXPECT_EQ(calc_->IndicatedAirspeedEstimated, 0);
  EXPECT_EQ(calc_->TurnRateWind, before.TurnRateWind);
  EXPECT_EQ(calc_->BankAngle, before.BankAngle);
  EXPECT_EQ(calc_->Gload, before.Gload);
}

TEST_F(PerFixValues, TurnRateBankAndLoad) {
  calc_->WindSpeed = 0;
  // 348.75 and 11.25 degrees are table steps (3968 and 128).
  HeadingAt(1000, 348.751, 20);
  HeadingAt(1002, 11.251, 20);  // 22.5 degrees across north in 2 s
  EXPECT_NEAR(calc_->TurnRateWind, 11.25, 1e-9);
  EXPECT_NEAR(calc_->BankAngle, std::atan(11.25 * DEG_TO_RAD * 20 / 9.81) * RAD_TO_DEG, 1e-9);
  HeadingAt(1004, 348.751, 20);
  EXPECT_NEAR(calc_->TurnRateWind, -11.25, 1e-9);
  EXPECT_LT(calc_->BankAngle, 0);

  // 22.5 degrees a second at 25 m/s: tan(bank) = 1.0008, a load of about 1.41.
  HeadingAt(1005, 11.251, 25);
  EXPECT_NEAR(calc_->BankAngle, 45.02, 0.01);
  EXPECT_NEAR(calc_->Gload, 1.414, 0.005);
  // 168.75 degrees in a millisecond: a bank of nearly 90 degrees reads 1000.
  HeadingAt(1005.001, 180.001, 25);
  EXPECT_GT(calc_->BankAngle, 89.9);
  EXPECT_EQ(calc_->Gload, 1000);
  // The pitch follows the vario.
  calc_->Vario = -2;
  HeadingAt(1006, 0, 20);
  EXPECT_NEAR(calc_->PitchAngle, std::atan2(-2.0, 20.0) * RAD_TO_DEG, 1e-9);
}

TEST_F(PerFixValues, ACarsLoadIsItsAcceleration) {
  AircraftCategory = umCar;
  calc_->WindSpeed = 0;
  HeadingAt(1000, 0, 10);
  HeadingAt(1002, 0, 29.62);  // 9.81 m/s^2
  EXPECT_NEAR(calc_->Gload, 1, 1e-9);
  HeadingAt(1002, 0, 40);  // the same time again
  EXPECT_EQ(calc_->Gload, 0);
}

TEST_F(PerFixValues, FlapsByIndicatedSpeed) {
  const int count = GlidePolar::FlapsPosCount;
  const double mass = GlidePolar::FlapsMass;
  const char* names[] = {"L", "+2", "0", "-2"};
  const double speeds[] = {0, 20, 30, 40};
  for (int i = 0; i < 4; ++i) {
    GlidePolar::FlapsPos[i] = speeds[i];
    CopyTruncateString(GlidePolar::FlapsName[i], names[i]);
  }
  GlidePolar::FlapsPosCount = 4;
  struct Case {
    double massShare;  // of the all-up weight
    bool airspeed;
    double ias, estimated, bank;
    const char* flaps;
  } cases[] = {
      {1, false, 0, 25.7, 0, "+2"},
      {1, false, 0, 19.99, 0, "L"},   // cut to 19
      {1, true, 31, 5, 0, "0"},       // the instrument's airspeed first
      {1, false, 0, 25, 60, "L"},     // 25 / sqrt(2) at a 60 degree bank
      {0.25, false, 0, 45, 0, "+2"},  // speeds doubled for a load four times the flap mass
      {1, false, 0, 45, 0, "???"},    // beyond the last range: unchanged
  };
  for (const Case& c : cases) {
    GlidePolar::FlapsMass = GlidePolar::GetAUW() * c.massShare;
    CopyTruncateString(calc_->Flaps, "???");
    basic_->AirspeedAvailable = c.airspeed;
    basic_->IndicatedAirspeed = c.ias;
    calc_->IndicatedAirspeedEstimated = c.estimated;
    calc_->BankAngle = c.bank;
    Flaps(basic_.get(), calc_.get());
    EXPECT_STREQ(calc_->Flaps, c.flaps) << c.estimated << " " << c.bank;
  }
  GlidePolar::FlapsMass = 0;  // no flap mass: no recommendation
  calc_->IndicatedAirspeedEstimated = 25;
  Flaps(basic_.get(), calc_.get());
  EXPECT_STREQ(calc_->Flaps, "???");
  GlidePolar::FlapsPosCount = count;
  GlidePolar::FlapsMass = mass;
}

// The position after the warning time, against GeodSolve
// (tools/make_calc_reference.sh).
TEST_F(PerFixValues, PredictedPositionMatchesGeodSolve) {
  WarningTime = 60;
  std::ifstream ref(zvtest::FixturePath("calc/geodesic_ahead.txt"));
  ASSERT_TRUE(ref.good());
  std::string line;
  int rows = 0;
  while (std::getline(ref, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double lat, lon, track, distance, lat2, lon2;
    ASSERT_TRUE(in >> lat >> lon >> track >> distance >> lat2 >> lon2) << line;
    Place(lat, lon, 1000);
    basic_->TrackBearing = track;
    basic_->Speed = distance / 60;
    calc_->Average30s = 1.5;
    calc_->TerrainAlt = 300;
    calc_->Circling = false;
    PredictNextPosition(basic_.get(), calc_.get());
    EXPECT_NEAR(calc_->NextLatitude, lat2, 1e-8) << line;
    EXPECT_NEAR(BearingDiff(calc_->NextLongitude, lon2), 0, 1e-8) << line;
    EXPECT_DOUBLE_EQ(calc_->NextAltitude, 1090);
    EXPECT_DOUBLE_EQ(calc_->NextAltitudeAGL, 790);
    ++rows;
  }
  EXPECT_GE(rows, 5);
  calc_->Circling = true;
  PredictNextPosition(basic_.get(), calc_.get());
  EXPECT_EQ(calc_->NextLatitude, basic_->Latitude);
  EXPECT_EQ(calc_->NextLongitude, basic_->Longitude);
}

TEST_F(PerFixValues, BallastDumpInStepsOfFiveSecondsOrMore) {
  saved_.Save(BALLAST);
  BALLAST = 1;
  BallastSecsToEmpty = 5;  // held to 10: a tenth of a full load per second
  BallastTimerActive = false;
  basic_->Time = 60000;
  BallastDump(basic_.get(), calc_.get());
  BallastTimerActive = true;
  struct Step {
    double time, ballast;
    bool active;
  } steps[] = {{60001, 1, true}, {60005, 1, true}, {60006, 0.4, true},
               {60011, 0.4, true}, {60012, 0, false}, {60020, 0, false}};
  for (const Step& s : steps) {
    basic_->Time = s.time;
    BallastDump(basic_.get(), calc_.get());
    EXPECT_NEAR(BALLAST, s.ballast, 1e-9) << s.time;
    EXPECT_EQ(BallastTimerActive, s.active) << s.time;
  }
  // A clock that went back starts the timing again rather than stalling.
  BALLAST = 1;
  BallastTimerActive = true;
  basic_->Time = 100;
  BallastDump(basic_.get(), calc_.get());
  EXPECT_EQ(BALLAST, 1);
  basic_->Time = 106;
  BallastDump(basic_.get(), calc_.get());
  EXPECT_NEAR(BALLAST, 0.4, 1e-9);
  BallastTimerActive = false;
  BALLAST = 0;
  GlidePolar::SetBallast();
}

// With the test polar the height per metre of final glide is 0.1 at
// MacCready 0, 3.030625 / 28.5 at 1 and 3.480625 / 31.5 at 1.5.
TEST_F(PerFixValues, PirkerAnalysisFindsTheMacCreadyOfAGlideSlope) {
  const double at1 = 3.030625 / 28.5, at15 = 3.480625 / 31.5;
  // Margins above 0 up to MacCready 1, below 0 at 1.5: the crossing lies in
  // between, where the margin falls to 0 along the line through both.
  const double slope = 0.108;
  const double expected = 1 + 0.5 * (slope - at1) / (at15 - at1);
  EXPECT_NEAR(PirkerAnalysis(basic_.get(), calc_.get(), 0, slope), expected, 1e-9);
  EXPECT_EQ(PirkerAnalysis(basic_.get(), calc_.get(), 0, 1.0), 10) << "achievable all the way";
  EXPECT_EQ(PirkerAnalysis(basic_.get(), calc_.get(), 0, 0.05), -1) << "not even at MacCready 0";
  AircraftCategory = umParaglider;
  EXPECT_EQ(PirkerAnalysis(basic_.get(), calc_.get(), 0, 0.05), 5);
}

TEST_F(PerFixValues, MagneticVariationOnlyWithinTheModelsYears) {
  saved_.Save(GPS_INFO);
  saved_.Save(CALCULATED_INFO);
  auto variation = [](int year, double lat, double lon, bool fix) {
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO.Year = year;
      GPS_INFO.Month = 6;
      GPS_INFO.Day = 15;
      GPS_INFO.Latitude = lat;
      GPS_INFO.Longitude = lon;
      GPS_INFO.NAVWarning = !fix;
      CALCULATED_INFO.NavAltitude = 600;
    }
    return CalculateMagneticVariation();
  };
  // Munich in 2018: about 3.5 degrees east.
  const double munich = variation(2018, 48.14, 11.58, true);
  EXPECT_GT(munich, 2.5);
  EXPECT_LT(munich, 4.5);
  EXPECT_EQ(variation(2021, 48.14, 11.58, true), 0);
  EXPECT_EQ(variation(2014, 48.14, 11.58, true), 0);
  EXPECT_EQ(variation(2018, 48.14, 11.58, false), 0);
  EXPECT_EQ(variation(2018, 0, 11.58, true), 0);
}

TEST_F(PerFixValues, LightDirectionForTheShading) {
  saved_.Save(GPS_INFO);
  saved_.Save(CALCULATED_INFO);
  Shading = 1;
  UTCOffset = 0;
  RUN_MODE = RUN_FLY;
  struct Case {
    double windSpeed, windFrom, hour, lat, displayAngle, azimuth;
  } cases[] = {
      {1.6, 0, 9, 46, 0, 216},   // morning sun in the south-east
      {0, 0, 4, 46, 0, 240},     // more than 5 hours to noon: 60 degrees
      {0, 0, 15, 46, 0, 150},    // afternoon: 10 degrees an hour
      {0, 0, 15, -30, 0, -30},   // the sun in the north
      {0, 0, 20, 46, 30, 150},   // past 6 hours after noon: 60, turned with the map
      {5, 250, 9, 46, 30, -220}, // light from the wind side
  };
  for (const Case& c : cases) {
    {
      ScopeLock lock(CritSec_FlightData);
      CALCULATED_INFO.WindSpeed = c.windSpeed;
      CALCULATED_INFO.WindBearing = c.windFrom;
      GPS_INFO.Time = c.hour * 3600;
      GPS_INFO.Latitude = c.lat;
    }
    EXPECT_DOUBLE_EQ(GetAzimuth(c.displayAngle), c.azimuth) << c.hour << " " << c.lat;
  }
  Shading = 0;
  EXPECT_EQ(GetAzimuth(30), 0);
}

}  // namespace
