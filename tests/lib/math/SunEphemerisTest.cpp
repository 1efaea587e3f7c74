/*
 * Checks CalcSunTimes against almanac times, for its handling of the hour offset, and at latitudes
 * where the sun does not rise or set. Each call takes longitude before latitude, then the date, a
 * time of day in seconds and an offset in hours, and returns the times as decimal hours.
 */
#include "lib/math/SunEphemeris.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Hours(int h, int m) { return h + m / 60.0; }

// Sunrise and sunset in UTC from a published almanac, to the minute; the
// simple solar model holds them to a couple of minutes.
TEST(SunEphemeris, MatchesTheAlmanac) {
  struct Case {
    const char* where;
    double lat, lon;
    int y, m, d;
    double rise, set;  // UTC hours
  };
  const Case cases[] = {
      {"London midsummer", 51.5074, -0.1278, 2015, 6, 21, Hours(3, 43), Hours(20, 21)},
      {"London midwinter", 51.5074, -0.1278, 2015, 12, 21, Hours(8, 4), Hours(15, 53)},
      {"New York midwinter", 40.7128, -74.0060, 2015, 12, 21, Hours(12, 17), Hours(21, 32)},
      {"Sydney midsummer", -33.8688, 151.2093, 2015, 12, 21, Hours(18, 41), Hours(9, 5)},
  };
  for (const Case& c : cases) {
    const SunEphemeris s = CalcSunTimes(c.lon, c.lat, c.y, c.m, c.d, 12 * 3600.0, 0);
    double rise = s.riset, set = s.settm;
    // With offset 0 an event may fall on the neighbouring UTC day and come out negative: Sydney's
    // sunrise at 18:41 appears as about -5.32, and adding 24 gives 18.68.
    if (rise < 0) rise += 24;
    if (set < 0) set += 24;
    EXPECT_NEAR(rise, c.rise, 3.0 / 60) << c.where;
    EXPECT_NEAR(set, c.set, 3.0 / 60) << c.where;
  }
}

TEST(SunEphemeris, OffsetMovesTheLocalTimes) {
  const SunEphemeris utc = CalcSunTimes(11.58, 48.14, 2016, 6, 21, 10 * 3600.0, 0);
  const SunEphemeris cest = CalcSunTimes(11.58, 48.14, 2016, 6, 21, 10 * 3600.0, 2);
  EXPECT_NEAR(cest.settm - utc.settm, 2, 1e-12);
  EXPECT_NEAR(cest.noont, utc.noont + 2, 1e-12);
  EXPECT_NEAR(utc.daylen, utc.settm - utc.riset, 1e-9);
  EXPECT_GT(utc.twpm, utc.settm);
  EXPECT_LT(utc.twam, utc.riset);
  // At the June solstice the sun's declination is about 23.44, so it culminates at 90 - 48.14 +
  // 23.44 = 65.3 degrees.
  EXPECT_NEAR(utc.altmax, 90 - 48.14 + 23.44, 0.1);
}

TEST(SunEphemeris, PolarSummerAndPolarNight) {
  const SunEphemeris summer = CalcSunTimes(15.6, 78.2, 2016, 6, 21, 0, 0);
  EXPECT_DOUBLE_EQ(summer.daylen, 24);
  // A day of 24 hours puts the nominal sunset half a day after noon.
  EXPECT_NEAR(summer.settm - summer.noont, 12, 1e-9);
  const SunEphemeris night = CalcSunTimes(15.6, 78.2, 2016, 12, 21, 0, 0);
  EXPECT_EQ(night.daylen, 0);
  EXPECT_TRUE(std::isfinite(night.settm));
  EXPECT_TRUE(std::isfinite(night.twpm));
  // Without a sunrise the day has zero length, so rise and set fall together.
  EXPECT_NEAR(night.settm, night.riset, 1e-9);
}

}  // namespace
