/*
 * Checks unit selection, conversion and the texts made from distances, altitudes, coordinates and
 * times. The settings are program globals, so a test changes them through Use, which also notifies
 * Units, and then reads the getters, factors or formatted text. The small static helpers wrap the
 * buffer-filling functions so that results compare as strings. The time texts at the end depend on
 * none of these settings and run without the fixture.
 */
#include "core/Units.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "core/GlobalsState.h"
#include "core/Settings.h"

namespace {

// The degree sign is two bytes in UTF-8, so it takes two places in a text buffer.
const std::string kDeg = "\xC2\xB0";

// The unit choices are program globals: each test starts from the pilot's
// metric defaults and puts everything back.
class UnitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = {SpeedUnit_Config, TaskSpeedUnit_Config, DistanceUnit_Config, AltitudeUnit_Config,
              LiftUnit_Config};
    format_ = Units::CoordinateFormat;
    Use(2, 2, 2, 1, 1);
  }
  void TearDown() override {
    Use(saved_[0], saved_[1], saved_[2], saved_[3], saved_[4]);
    Units::CoordinateFormat = format_;
  }
  // Writes all five settings before the one notification, so Units never works from a half-changed
  // set. The getters and the MODIFY factors are read only after this call.
  static void Use(unsigned speed, unsigned task, unsigned dist, unsigned alt, unsigned lift) {
    SpeedUnit_Config = speed;
    TaskSpeedUnit_Config = task;
    DistanceUnit_Config = dist;
    AltitudeUnit_Config = alt;
    LiftUnit_Config = lift;
    Units::NotifyUnitChanged();
  }
  static std::string Distance(double m) {
    char b[32];
    Units::FormatUserDistance(m, b, sizeof b);
    return b;
  }
  // The unit pointer may be null when a test needs the text alone; otherwise it receives the unit
  // that was chosen for the text.
  static std::string MapScale(double m, Units_t* unit = nullptr) {
    char b[32];
    Units::FormatUserMapScale(unit, m, b, sizeof b);
    return b;
  }
  static std::string Lat(double v) {
    char b[32];
    EXPECT_TRUE(Units::LatitudeToString(v, b, sizeof b));
    return b;
  }
  static std::string Lon(double v) {
    char b[32];
    EXPECT_TRUE(Units::LongitudeToString(v, b, sizeof b));
    return b;
  }

private:
  std::array<unsigned, 5> saved_{};
  CoordinateFormats_t format_ = cfDDMMSS;
};

TEST_F(UnitsTest, SettingsChooseUnitsAndMultipliers) {
  struct Case {
    unsigned speed, task, dist, alt, lift;
    Units_t hs, ts, du, au, vu;
    double speedMod, taskMod, distMod, altMod, liftMod;
  };
  // The last row holds settings beyond the known choices: they must give the same units and
  // factors as the metric row above it.
  const Case cases[] = {
      {0, 0, 0, 0, 0, unStatuteMilesPerHour, unStatuteMilesPerHour, unStatuteMiles, unFeet,
       unKnots, 2.237, 2.237, 0.00062137, 3.281, 1.944},
      {1, 1, 1, 1, 2, unKnots, unKnots, unNauticalMiles, unMeter, unFeetPerMinutes, 1.944,
       1.944, 0.00053996, 1.0, 196.9},
      {2, 2, 2, 1, 1, unKiloMeterPerHour, unKiloMeterPerHour, unKiloMeter, unMeter,
       unMeterPerSecond, 3.6, 3.6, 0.001, 1.0, 1.0},
      {7, 9, 5, 3, 4, unKiloMeterPerHour, unKiloMeterPerHour, unKiloMeter, unMeter,
       unMeterPerSecond, 3.6, 3.6, 0.001, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    Use(c.speed, c.task, c.dist, c.alt, c.lift);
    EXPECT_EQ(Units::GetUserHorizontalSpeedUnit(), c.hs);
    EXPECT_EQ(Units::GetUserWindSpeedUnit(), c.hs);
    EXPECT_EQ(Units::GetUserTaskSpeedUnit(), c.ts);
    EXPECT_EQ(Units::GetUserDistanceUnit(), c.du);
    EXPECT_EQ(Units::GetUserAltitudeUnit(), c.au);
    EXPECT_EQ(Units::GetUserVerticalSpeedUnit(), c.vu);
    EXPECT_EQ(SPEEDMODIFY, c.speedMod);
    EXPECT_EQ(TASKSPEEDMODIFY, c.taskMod);
    EXPECT_EQ(DISTANCEMODIFY, c.distMod);
    EXPECT_EQ(ALTITUDEMODIFY, c.altMod);
    EXPECT_EQ(LIFTMODIFY, c.liftMod);
  }
}

TEST_F(UnitsTest, GroupsNamesAndSetters) {
  EXPECT_EQ(Units::GetUserUnitByGroup(ugDistance), unKiloMeter);
  EXPECT_EQ(Units::GetUserUnitByGroup(ugInvAltitude), unFeet);
  EXPECT_EQ(Units::GetUserUnitByGroup(ugNone), unUndef);
  // Values outside the enumerations must give the undefined unit or an empty name, not a read past
  // a table.
  EXPECT_EQ(Units::GetUserUnitByGroup(static_cast<UnitGroup_t>(42)), unUndef);
  EXPECT_STREQ(Units::GetUnitName(static_cast<Units_t>(15)), "");
  EXPECT_STREQ(Units::GetUnitName(static_cast<Units_t>(-1)), "");
  EXPECT_STREQ(Units::GetUnitName(unUndef), "");
  EXPECT_STREQ(Units::GetUnitName(unKnots), "kt");
  EXPECT_EQ(Units::GetUnitName(unGradCelcius), kDeg + "C");
  EXPECT_EQ(Units::GetUnitName(unGradFahrenheit), kDeg + "F");
  EXPECT_STREQ(Units::GetDistanceName(), "km");
  EXPECT_STREQ(Units::GetInvAltitudeName(), "ft");
  // With feet as the altitude unit, the inverse altitude unit turns to metres, the opposite of the
  // pair checked just above.
  Use(2, 2, 2, 0, 1);
  EXPECT_STREQ(Units::GetAltitudeName(), "ft");
  EXPECT_STREQ(Units::GetInvAltitudeName(), "m");
  // The setter returns the unit that was set before, so the second call shows that the first one
  // took effect.
  EXPECT_EQ(Units::SetUserDistanceUnit(unNauticalMiles), unKiloMeter);
  EXPECT_EQ(Units::SetUserDistanceUnit(unNauticalMiles), unNauticalMiles);
}

TEST_F(UnitsTest, Conversions) {
  EXPECT_DOUBLE_EQ(Units::ToUserDistance(12345), 12.345);
  EXPECT_DOUBLE_EQ(Units::ToSysDistance(12.345), 12345);
  Use(2, 2, 0, 0, 1);
  EXPECT_DOUBLE_EQ(Units::ToUserAltitude(1000), 3281);
  EXPECT_DOUBLE_EQ(Units::ToSysAltitude(3281), 1000);
  // Distances in statute miles use the table's factor.
  EXPECT_DOUBLE_EQ(Units::ToUserDistance(10000), 6.214);
}

TEST_F(UnitsTest, DistanceTexts) {
  // The number of decimals shrinks as the distance grows: 5 km shows two, 12.345 km one and 150 km
  // none. 10 km still shows two, and 800 m falls back to metres.
  EXPECT_EQ(Distance(150000), "150km");
  EXPECT_EQ(Distance(12345), "12.3km");
  EXPECT_EQ(Distance(5000), "5.00km");
  EXPECT_EQ(Distance(10000), "10.00km");
  EXPECT_EQ(Distance(800), "800m");
  Use(2, 2, 1, 1, 1);
  // 200 m times 3.281 is 656.2, shown as whole feet because the distance is short. 1500 m is 0.81
  // nautical miles and already uses the large unit.
  EXPECT_EQ(Distance(200), "656ft");
  EXPECT_EQ(Distance(1500), "0.8nm");
  EXPECT_EQ(Distance(185200), "100nm");
  Use(2, 2, 0, 1, 1);
  Units_t unit = unUndef;
  EXPECT_EQ(MapScale(200, &unit), "656ft");
  EXPECT_EQ(unit, unFeet);
  // 500 m is 0.3107 miles, so two decimals are shown; 2000 m is 1.24 and gets one, 20000 m is 12.4
  // and gets none.
  EXPECT_EQ(MapScale(500, &unit), "0.31mi");
  EXPECT_EQ(unit, unStatuteMiles);
  EXPECT_EQ(MapScale(20000), "12mi");
  EXPECT_EQ(MapScale(2000), "1.2mi");
  Use(2, 2, 2, 1, 1);
  EXPECT_EQ(MapScale(500, &unit), "500m");
  EXPECT_EQ(unit, unMeter);
  EXPECT_EQ(MapScale(999), "1.0km");  // 0.999 is already one kilometre
}

TEST_F(UnitsTest, AltitudeTexts) {
  char b[32];
  Units::FormatUserAltitude(1250.4, b, sizeof b);
  EXPECT_STREQ(b, "1250m");
  Units::FormatAlternateUserAltitude(1000, b, sizeof b);
  EXPECT_STREQ(b, "3281ft");
  Units::FormatUserArrival(120, b, sizeof b);
  EXPECT_STREQ(b, "+120m");
  Use(2, 2, 2, 0, 1);
  // -10.67 m times 3.281 is -35.008 ft. An arrival height carries its sign both ways, as the +120m
  // above shows.
  Units::FormatUserArrival(-10.67, b, sizeof b);
  EXPECT_STREQ(b, "-35ft");
  Units::FormatAlternateUserAltitude(1000, b, sizeof b);
  EXPECT_STREQ(b, "1000m");
}

TEST_F(UnitsTest, ShortBufferGetsTheStartAndFalse) {
  // Seven bytes hold six characters and the terminator, so the unit is lost and the call reports
  // false. The eight-byte buffer below is the exact fit.
  char b[7];
  EXPECT_FALSE(Units::FormatUserArrival(12345, b, sizeof b));  // "+12345m" is 7 characters
  EXPECT_STREQ(b, "+12345");
  char c[8];
  EXPECT_TRUE(Units::FormatUserArrival(12345, c, sizeof c));
  EXPECT_STREQ(c, "+12345m");
  // With size 0 there is no room even for a terminator; the call must just return false.
  EXPECT_FALSE(Units::FormatUserDistance(150000, b, 0));
}

TEST_F(UnitsTest, CoordinateTexts) {
  Units::CoordinateFormat = cfDDMMSS;
  // The fraction is 3599.9996 seconds, which rounds to 3600 and must carry through the minutes
  // into the degrees.
  EXPECT_EQ(Lat(45.9999999), "N46" + kDeg + "00'00\"");
  EXPECT_EQ(Lat(-0.5), "S00" + kDeg + "30'00\"");
  // Negative zero compares equal to zero, so it counts as north.
  EXPECT_EQ(Lat(-0.0), "N00" + kDeg + "00'00\"");
  EXPECT_EQ(Lon(-7.258333), "W007" + kDeg + "15'30\"");
  EXPECT_EQ(Lon(179.99999), "E180" + kDeg + "00'00\"");
  Units::CoordinateFormat = cfDDMMSSss;
  // 0.5123 degrees is 30.738 minutes, and 0.738 minutes is 44.28 seconds.
  EXPECT_EQ(Lat(46.5123), "N46" + kDeg + "30'44.28\"");
  // 59.996" rounds to 60.00", which carries: a coordinate never shows 60 seconds.
  EXPECT_EQ(Lat(10 + 59.0 / 60 + 59.996 / 3600), "N11" + kDeg + "00'00.00\"");
  EXPECT_EQ(Lat(10 + 58.0 / 60 + 59.996 / 3600), "N10" + kDeg + "59'00.00\"");
  Units::CoordinateFormat = cfDDMMmmm;
  EXPECT_EQ(Lon(8.25), "E008" + kDeg + "15.000'");
  // 59.9996 minutes rounds to 60.000 at three decimals and carries to the next degree.
  EXPECT_EQ(Lon(8 + 59.9996 / 60), "E009" + kDeg + "00.000'");
  Units::CoordinateFormat = cfDDdddd;
  EXPECT_EQ(Lat(-5.5), "S05.5000" + kDeg);
  EXPECT_EQ(Lon(12.34567), "E012.3457" + kDeg);
  Units::CoordinateFormat = cfUTM;
  // UTM has no text for a latitude alone: the result is empty, yet the helper still expects true.
  // The pair function below gives the UTM text.
  EXPECT_EQ(Lat(46), "");
}

TEST_F(UnitsTest, CoordinatePairs) {
  char b[64];
  Units::CoordinateFormat = cfDDMMSS;
  EXPECT_TRUE(Units::CoordinateToString(7.5, 46.25, b, sizeof b));
  EXPECT_EQ(std::string(b), "N46" + kDeg + "15'00\"  E007" + kDeg + "30'00\"");
  Units::CoordinateFormat = cfUTM;
  EXPECT_TRUE(Units::CoordinateToString(18.4, -33.9, b, sizeof b));
  // GeoConvert: 259583.222 6245888.045, to the nearest metre.
  EXPECT_STREQ(b, "UTM 34H  259583  6245888");
  // Exactly the zone and the terminator fit. The cut text still counts as success here, unlike the
  // arrival text above.
  char small[8];
  EXPECT_TRUE(Units::CoordinateToString(18.4, -33.9, small, sizeof small));
  EXPECT_STREQ(small, "UTM 34H");
}

TEST_F(UnitsTest, NotANumberIsNoCrash) {
  Units::CoordinateFormat = cfDDMMSS;
  const double nan = std::nan("");
  EXPECT_EQ(Lat(nan), "N00" + kDeg + "00'00\"");
  EXPECT_FALSE(Lon(1e300).empty());
}

TEST_F(UnitsTest, DMS) {
  int dd, mm, ss;
  bool north;
  // The sign comes back only in the flag: the degrees are positive, and rounding carries
  // 45.9999999 to 46.
  Units::LatitudeToDMS(-45.9999999, &dd, &mm, &ss, &north);
  EXPECT_EQ(dd, 46);
  EXPECT_EQ(mm, 0);
  EXPECT_EQ(ss, 0);
  EXPECT_FALSE(north);
  bool east;
  Units::LongitudeToDMS(7.258333, &dd, &mm, &ss, &east);
  EXPECT_EQ(dd, 7);
  EXPECT_EQ(mm, 15);
  EXPECT_EQ(ss, 30);
  EXPECT_TRUE(east);
}

TEST(UnitsTime, Texts) {
  char t[16];
  struct Case { int d; const char* text; const char* simple; const char* down; bool downHours; const char* s; };
  // Hours wrap at a day: 90061 s is 25:01:01 and shows as 01:01. The countdown text switches to
  // minutes and seconds below an hour and then returns false, so 125 s reads 02:05. The sign
  // survives even when the digits are zero, as for -59. INT_MIN has no positive counterpart in an
  // int; its size, 2147483648 s, leaves 11648 s after whole days, which is 3:14:08.
  const Case cases[] = {
      {90061, "01:01", "0101", "01:01", true, "1:01:01"},
      {-3660, "-01:01", "-0101", "-01:01", true, "-1:01:00"},
      {-3723, "-01:02", "-0102", "-01:02", true, "-1:02:03"},
      {125, "00:02", "0002", "02:05", false, "0:02:05"},
      {-59, "-00:00", "-0000", "-00:59", false, "-0:00:59"},
      {0, "00:00", "0000", "00:00", false, "0:00:00"},
      {INT_MIN, "-03:14", "-0314", "-03:14", true, "-3:14:08"},
  };
  for (const Case& c : cases) {
    Units::TimeToText(t, c.d);
    EXPECT_STREQ(t, c.text) << c.d;
    Units::TimeToTextSimple(t, c.d);
    EXPECT_STREQ(t, c.simple) << c.d;
    EXPECT_EQ(Units::TimeToTextDown(t, c.d), c.downHours) << c.d;
    EXPECT_STREQ(t, c.down) << c.d;
    Units::TimeToTextS(t, c.d);
    EXPECT_STREQ(t, c.s) << c.d;
  }
}

}  // namespace
