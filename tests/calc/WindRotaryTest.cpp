// The true wind from compass legs, its failure codes, the sample ring, and
// the head wind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/PassSteps.h"
#include "calc/WindRotary.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/MagVar.h"
#include "lib/math/SineTable.h"

namespace {

class WindRotaryTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSineTable();
    ResetWindRotaryState();
    InitWindRotary(&ring_);
    ScopeLock lock(CritSec_FlightData);
    savedGps_ = GPS_INFO;
    savedCalc_ = CALCULATED_INFO;
    savedCondor_ = DevIsCondor;
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    DevIsCondor = false;
  }
  void TearDown() override {
    ResetWindRotaryState();
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO = savedGps_;
    CALCULATED_INFO = savedCalc_;
    DevIsCondor = savedCondor_;
  }

  // The shared fix the variation is taken from.
  void SetFix(int year, double latitude, double longitude, double altitude) {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Year = year;
    GPS_INFO.Month = 6;
    GPS_INFO.Day = 15;
    GPS_INFO.Latitude = latitude;
    GPS_INFO.Longitude = longitude;
    GPS_INFO.NAVWarning = false;
    CALCULATED_INFO.NavAltitude = altitude;
  }

  // Seconds flown on a true heading at a true airspeed in a wind (km/h and
  // degrees throughout); each second one sample into the ring.
  void Fly(int seconds, double trueHeading, double tasKmh, double windKmh, double windFrom, double altitude) {
    for (int s = 0; s < seconds; ++s) {
      const double n = tasKmh * std::cos(trueHeading * DEG_TO_RAD) - windKmh * std::cos(windFrom * DEG_TO_RAD);
      const double e = tasKmh * std::sin(trueHeading * DEG_TO_RAD) - windKmh * std::sin(windFrom * DEG_TO_RAD);
      InsertWindRotary(&ring_, std::hypot(n, e) / 3.6, AngleLimit360(std::atan2(e, n) * RAD_TO_DEG), altitude,
                       basic_, calc_);
    }
  }

  windrotary_s ring_;
  NMEA_INFO basic_;
  DERIVED_INFO calc_;

private:
  NMEA_INFO savedGps_;
  DERIVED_INFO savedCalc_;
  bool savedCondor_ = false;
};

// True airspeed at an altitude as the calculation takes it: 2% per 1000 ft.
double TasKmh(double ias, double altitude) { return ias * 3.6 * (1 + 0.02 * altitude / 0.328 / 1000); }

// Four compass legs in a known wind: each leg gives the wind within 1 km/h,
// with no variation (a date past the magnetic model) and with an easterly
// variation of about 15 degrees, where the true heading is the compass
// heading plus the variation.
TEST_F(WindRotaryTest, FourCompassLegsGiveTheWind) {
  struct Case {
    const char* name;
    int year;
    double latitude, longitude;
    int wmode;
    double firstHeading;
  } cases[] = {
      {"2021, no variation", 2021, 47.6, -122.3, 0, 0},
      {"2017 near Seattle", 2017, 47.6, -122.3, 0, 0},
      {"2017 near Seattle, set 1", 2017, 47.6, -122.3, 1, 30},
      {"2017 in Iceland, set 2", 2017, 64.1, -21.9, 2, 60},
  };
  const double ias = 25, altitude = 1000, windKmh = 20, windFrom = 240;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetFix(k.year, k.latitude, k.longitude, altitude);
    const double variation =
        k.year > 2020 ? 0
                      : rad_to_deg(SGMagVar(deg_to_rad(k.latitude), deg_to_rad(k.longitude), 1,
                                            yymmdd_to_julian_days(k.year - 2000, 6, 15)));
    if (k.year <= 2020) {
      EXPECT_GT(std::fabs(variation), 10);
    }
    InitWindRotary(&ring_);
    for (int leg = 0; leg < 4; ++leg) {
      const double compass = k.firstHeading + 90 * leg;
      Fly(20, AngleLimit360(compass + variation), TasKmh(ias, altitude), windKmh, windFrom, altitude);
      double from = -1, speed = -1;
      const int quality = CalculateWindRotary(&ring_, ias, &from, &speed, 10, k.wmode);
      SCOPED_TRACE(testing::Message() << "compass " << compass);
      EXPECT_EQ(quality, 100);
      const double dn = speed * std::cos(from * DEG_TO_RAD) - windKmh * std::cos(windFrom * DEG_TO_RAD);
      const double de = speed * std::sin(from * DEG_TO_RAD) - windKmh * std::sin(windFrom * DEG_TO_RAD);
      EXPECT_LT(std::hypot(dn, de), 1) << speed << " from " << from;
    }
  }
}

// Samples of given speeds (km/h) and tracks, one a second, at 1000 m.
void Feed(windrotary_s* ring, const std::vector<double>& kmh, const std::vector<double>& tracks, double ias,
          NMEA_INFO& basic, const DERIVED_INFO& calc) {
  for (size_t i = 0; i < kmh.size(); ++i) {
    basic.AirspeedAvailable = ias >= 0;
    basic.IndicatedAirspeed = ias >= 0 ? ias + (i % 2 ? 0.2 : -0.2) : 0;
    InsertWindRotary(ring, kmh[i] / 3.6, tracks[i % tracks.size()], 1000, basic, calc);
  }
}

std::vector<double> Repeat(double v, int n) { return std::vector<double>(size_t(n), v); }

// Each way the calculation fails, by its code.
TEST_F(WindRotaryTest, FailureCodes) {
  const std::vector<double> steady = Repeat(100, 12);
  const std::vector<double> north = {2};
  std::vector<double> scattered;
  for (int i = 0; i < 12; ++i) scattered.push_back(40 + 20 * i);
  std::vector<double> wandering;
  for (int i = 0; i < 12; ++i) wandering.push_back(AngleLimit360(30 * i));

  struct Case {
    const char* name;
    std::vector<double> kmh, tracks;
    double sampleIas;      // instrument airspeed in the samples, -1 none
    bool instrument;       // the instruments report an airspeed
    double ias;
    int calctime, wmode;
    int expect;
  } cases[] = {
      {"calculation time below 3", steady, north, -1, false, 25, 2, 0, 0},
      {"target speed below 2", steady, north, -1, false, 1.5, 10, 0, 0},
      {"target speed above 180", steady, north, -1, false, 181, 10, 0, 0},
      {"no compass set 3", steady, north, -1, false, 25, 10, 3, 0},
      {"empty ring", {}, north, -1, false, 25, 10, 0, WINDROTARY_NO_SPEED_TRACK},
      {"speeds disagree", scattered, north, -1, false, 25, 10, 0, WINDROTARY_NO_SPEED},
      {"tracks disagree", steady, wandering, -1, false, 25, 10, 0, WINDROTARY_NO_TRACK},
      {"both disagree", scattered, wandering, -1, false, 25, 10, 0, WINDROTARY_NO_SPEED_TRACK},
      {"track 45 fits no heading of set 0", steady, {45}, -1, false, 25, 10, 0, WINDROTARY_NO_HEADING},
      {"track 45 fits 60 of set 2", steady, {45}, -1, false, 25, 10, 2, 100},
      {"instrument airspeed missing in the samples", steady, north, -1, true, 25, 10, 0,
       WINDROTARY_NO_AIRSPEED},
      {"instrument airspeed in the samples", steady, north, 24, true, 25, 10, 0, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InitWindRotary(&ring_);
    ResetWindRotaryState();
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO.AirspeedAvailable = k.instrument;
    }
    Feed(&ring_, k.kmh, k.tracks, k.sampleIas, basic_, calc_);
    double from = -1, speed = -1;
    EXPECT_EQ(CalculateWindRotary(&ring_, k.ias, &from, &speed, k.calctime, k.wmode), k.expect);
  }
}

// Of ten samples at least seven (1 + 0.6 * 10) must agree; a few airspeeds
// that do not agree are code -5, and the simulator's airspeed is not used.
TEST_F(WindRotaryTest, EnoughSamplesMustAgree) {
  // The result counts the samples used: 7 speeds and 10 tracks of 20.
  struct Case {
    const char* name;
    int agreeing;
    int expect;
  } cases[] = {{"seven of ten agree", 7, (7 + 10) * 100 / 20}, {"six of ten", 6, WINDROTARY_NO_SPEED}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InitWindRotary(&ring_);
    std::vector<double> kmh;
    // The newest sample is not used: the ten before it are. The others are
    // too slow for the first bounds.
    for (int i = 0; i < 10; ++i) kmh.push_back(i < k.agreeing ? 100 : 5);
    kmh.push_back(100);
    Feed(&ring_, kmh, {2}, -1, basic_, calc_);
    double from, speed;
    EXPECT_EQ(CalculateWindRotary(&ring_, 25, &from, &speed, 10, 0), k.expect);
  }

  InitWindRotary(&ring_);
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.AirspeedAvailable = true;
  }
  for (int i = 0; i < 11; ++i) {
    basic_.AirspeedAvailable = true;
    basic_.IndicatedAirspeed = i < 4 ? 25 : 0;
    InsertWindRotary(&ring_, 100 / 3.6, 2, 1000, basic_, calc_);
  }
  double from, speed;
  EXPECT_EQ(CalculateWindRotary(&ring_, 25, &from, &speed, 10, 0), WINDROTARY_FEW_AIRSPEEDS);
  DevIsCondor = true;
  EXPECT_EQ(CalculateWindRotary(&ring_, 25, &from, &speed, 10, 0), 100);
}

// No samples on the ground or while circling; three bad samples are skipped,
// the fourth in a row empties the ring.
TEST_F(WindRotaryTest, RingTakesOnlyStraightFlight) {
  InsertWindRotary(&ring_, 30, 90, 1000, basic_, calc_);
  ASSERT_EQ(ring_.start, 0);

  calc_.Circling = true;
  InsertWindRotary(&ring_, 30, 90, 1000, basic_, calc_);
  calc_.Circling = false;
  calc_.OnGround = true;
  InsertWindRotary(&ring_, 30, 90, 1000, basic_, calc_);
  calc_.OnGround = false;
  EXPECT_EQ(ring_.start, 0);

  struct Bad {
    double speed, altitude;
  } bad[] = {{0.5, 1000}, {101, 1000}, {30, 0.5}};
  for (const Bad& b : bad) InsertWindRotary(&ring_, b.speed, 90, b.altitude, basic_, calc_);
  EXPECT_EQ(ring_.start, 0);
  EXPECT_EQ(ring_.speed[0], 108);
  InsertWindRotary(&ring_, 30, 90, 10001, basic_, calc_);
  EXPECT_EQ(ring_.start, -1);
  EXPECT_EQ(ring_.speed[0], 0);

  // A good sample between bad ones starts the count again.
  for (int i = 0; i < 3; ++i) InsertWindRotary(&ring_, 0, 90, 1000, basic_, calc_);
  InsertWindRotary(&ring_, 30, 360, 1000, basic_, calc_);
  for (int i = 0; i < 3; ++i) InsertWindRotary(&ring_, 0, 90, 1000, basic_, calc_);
  EXPECT_EQ(ring_.start, 0);
  // A track of 360 is stored as north.
  EXPECT_EQ(ring_.track[0], 180);
}

// The head wind: -999 without a fix, true airspeed minus ground speed with an
// instrument airspeed, else the wind along the heading. Whenever one of the
// first two rules set it, the next pass computes it from the wind again,
// even when heading and wind did not change meanwhile.
TEST_F(WindRotaryTest, HeadWind) {
  basic_.Speed = 20;
  calc_.Heading = 90;
  calc_.WindBearing = 90;
  calc_.WindSpeed = 8;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_NEAR(calc_.HeadWind, 8, 1e-3);

  calc_.WindBearing = 270;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_NEAR(calc_.HeadWind, -8, 1e-3);
  calc_.WindBearing = 30;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_NEAR(calc_.HeadWind, 4, 1e-2);

  basic_.NAVWarning = true;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_EQ(calc_.HeadWind, -999);
  basic_.NAVWarning = false;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_NEAR(calc_.HeadWind, 4, 1e-2);

  basic_.AirspeedAvailable = true;
  basic_.TrueAirspeed = 27;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_DOUBLE_EQ(calc_.HeadWind, 7);
  basic_.AirspeedAvailable = false;
  CalculateHeadWind(&basic_, &calc_);
  EXPECT_NEAR(calc_.HeadWind, 4, 1e-2);
}

}  // namespace
