/*
 * Checks the calendar conversion, a few entries of the coefficient tables and the declination
 * computed from them. A date first becomes a day number through yymmdd_to_julian_days, and
 * SGMagVar takes that number with latitude and longitude in radians and a height in kilometres.
 * The result is in radians too, so the degrees of the published table are converted on the way in
 * and out.
 */
#include "lib/math/MagVar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/math/Angles.h"

namespace {

TEST(MagVar, JulianDays) {
  EXPECT_EQ(yymmdd_to_julian_days(15, 1, 1), 2457024);
  EXPECT_EQ(yymmdd_to_julian_days(0, 1, 1), 2451545);
  EXPECT_EQ(yymmdd_to_julian_days(99, 12, 31), 2451544);  // 1999, the day before
  EXPECT_EQ(yymmdd_to_julian_days(49, 12, 31) - yymmdd_to_julian_days(49, 1, 1), 364);
  EXPECT_EQ(yymmdd_to_julian_days(16, 3, 1) - yymmdd_to_julian_days(16, 2, 28), 2);  // leap year
  EXPECT_EQ(yymmdd_to_julian_days(17, 7, 2), 2457937);
}

TEST(MagVar, CoefficientsAreTheModel) {
  EXPECT_EQ(gnm_wmm2015[1][0], -29438.5);
  EXPECT_EQ(gtnm_wmm2015[1][0], 10.7);
  EXPECT_EQ(hnm_wmm2015[1][1], 4796.2);
  // Order 0 has no sine term, since sin(0 * lon) is 0, so h entries in column 0 stay 0.
  EXPECT_EQ(hnm_wmm2015[3][0], 0);
}

// The test values published with the World Magnetic Model 2015, at the
// model's epoch and halfway through its validity (2017.5 is 2 July 2017).
TEST(MagVar, PublishedTestValues) {
  struct Case { int yy, mm, dd; double h_km, lat, lon, decl; };
  const Case cases[] = {
      {15, 1, 1, 0, 80, 0, -3.85},     {15, 1, 1, 0, 0, 120, 0.57},
      {15, 1, 1, 0, -80, 240, 69.81},  {15, 1, 1, 100, 80, 0, -4.27},
      {15, 1, 1, 100, 0, 120, 0.56},   {15, 1, 1, 100, -80, 240, 69.22},
      {17, 7, 2, 0, 80, 0, -2.75},     {17, 7, 2, 0, 0, 120, 0.32},
      {17, 7, 2, 0, -80, 240, 69.58},  {17, 7, 2, 100, 80, 0, -3.17},
      {17, 7, 2, 100, 0, 120, 0.32},   {17, 7, 2, 100, -80, 240, 69.00},
  };
  for (const Case& c : cases) {
    const long jd = yymmdd_to_julian_days(c.yy, c.mm, c.dd);
    const double d = SGMagVar(c.lat * DEG_TO_RAD, c.lon * DEG_TO_RAD, c.h_km, jd) * RAD_TO_DEG;
    // The published declinations have two decimals, so their rounding alone can use 0.005 of the
    // 0.006 degrees allowed.
    EXPECT_NEAR(d, c.decl, 0.006) << c.yy << " " << c.h_km << " " << c.lat << " " << c.lon;
  }
}

TEST(MagVar, PolesGiveAFiniteAnswer) {
  const long jd = yymmdd_to_julian_days(16, 6, 1);
  for (double lat : {90.0, -90.0}) {
    // Longitude has no meaning at a pole, so the test asks for a finite number and no particular
    // value.
    const double d = SGMagVar(lat * DEG_TO_RAD, 0, 0.5, jd);
    EXPECT_TRUE(std::isfinite(d)) << lat;
  }
}

}  // namespace
