/*
 * Checks the conversion between latitude and longitude and UTM on the WGS84 ellipsoid. The forward
 * direction is compared with a stored GeoConvert table and, where the tool is installed, with its
 * live output; the inverse is checked by converting points there and back. The forward conversion
 * yields zone, band letter, easting and northing, and the inverse needs the zone and the band,
 * because the band decides the hemisphere.
 */
#include "lib/math/Utm.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/math/Angles.h"
#include "support/TestSupport.h"

namespace {

TEST(Utm, ZonesAndBands) {
  struct Case { double lat, lon; int zone; char band; };
  // A longitude on a zone border belongs to the zone west of it: 0 gives 30 and 0.1 gives 31,
  // while -180 has no western neighbour and stays in 1. Bands include their southern edge, so 72
  // is already X and -80 is still C; 84 and anything below -80 get '*'.
  const Case cases[] = {
      {80, 10, 32, 'X'},   {84, 10, 32, '*'},   {-80, 10, 32, 'C'},  {-81, 10, 32, '*'},
      {72, 0, 30, 'X'},    {71.9, 0, 30, 'W'},  {0, 0, 30, 'N'},     {-0.1, 0.1, 31, 'M'},
      {46, 0.1, 31, 'T'},  {46, -0.1, 30, 'T'}, {46, 6.1, 32, 'T'},  {46, -6.1, 29, 'T'},
      {10, 180, 60, 'P'},  {10, -180, 1, 'P'},  {10, 179.9, 60, 'P'}, {10, -179.9, 1, 'P'},
  };
  for (const Case& c : cases) {
    int zone = 0;
    char band = 0;
    double e = 0, n = 0;
    LatLonToUtmWGS84(zone, band, e, n, c.lat, c.lon);
    EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
    EXPECT_EQ(band, c.band) << c.lat << " " << c.lon;
  }
}

// Against GeoConvert's exact transverse Mercator: the fourth-order series
// holds to a metre inside a zone.
TEST(Utm, MatchesGeoConvertTable) {
  std::ifstream in(zvtest::FixturePath("math/utm.txt"));
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    double lat, lon, e, n;
    int zone;
    char hemi;
    ASSERT_TRUE(s >> lat >> lon >> zone >> hemi >> e >> n) << line;
    ++rows;
    int z = 0;
    char band = 0;
    double ue = 0, un = 0;
    LatLonToUtmWGS84(z, band, ue, un, lat, lon);
    EXPECT_EQ(z, zone) << line;
    // The half metre added by the forward conversion is not taken off here, so it uses up part of
    // the tolerance.
    EXPECT_NEAR(ue, e, 1.0) << line;
    // Just south of the equator the northing nears the false northing of 10,000,000, where the
    // conversion clamps it, so such rows check the other values alone.
    if (n < 9999999) {
      EXPECT_NEAR(un, n, 1.0) << line;
    }
    EXPECT_EQ(lat < 0, band >= 'C' && band <= 'M') << line;
  }
  EXPECT_GT(rows, 150);
}

// Against the tool itself, when it is installed, on points it has not seen.
TEST(Utm, MatchesLiveGeoConvert) {
  if (std::system("command -v GeoConvert >/dev/null 2>&1") != 0) GTEST_SKIP() << "GeoConvert absent";
  zvtest::TempDir dir;
  const double pts[][2] = {{46.5, 7.25}, {-12.125, -77.0625}, {69.75, 18.9}, {-54.8, -68.3}};
  for (const auto& p : pts) {
    int zone = 0;
    char band = 0;
    double e = 0, n = 0;
    LatLonToUtmWGS84(zone, band, e, n, p[0], p[1]);
    const std::string in = dir.file("in.txt"), out = dir.file("out.txt");
    zvtest::WriteWholeFile(in, std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n");
    // Passing our zone with -z makes the tool use the same central meridian, as coordinates of
    // different zones cannot be compared; -p 3 asks for millimetres.
    const std::string cmd = "GeoConvert -u -z " + std::to_string(zone) + " -p 3 < '" + in + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::istringstream s(zvtest::ReadWholeFile(out));
    std::string zh;
    double ge = 0, gn = 0;
    ASSERT_TRUE(s >> zh >> ge >> gn);
    // The tool prints zone and hemisphere as one word, for example 18s for longitude -77.0625
    // south of the equator.
    EXPECT_EQ(zh, std::to_string(zone) + (p[0] < 0 ? "s" : "n"));
    EXPECT_NEAR(e - 0.5, ge, 0.2) << p[0] << " " << p[1];
    EXPECT_NEAR(n - 0.5, gn, 0.2) << p[0] << " " << p[1];
  }
}

TEST(Utm, RoundTripReturnsThePoint) {
  for (double lat = -79.5; lat < 84; lat += 6.5) {
    // The step of 7.25 is no multiple of the 6 degree zone width, so the points fall at varying
    // distances from the central meridians.
    for (double lon = -179.5; lon < 180; lon += 7.25) {
      int zone = 0;
      char band = 0;
      double e = 0, n = 0;
      LatLonToUtmWGS84(zone, band, e, n, lat, lon);
      if (n >= 9999999) continue;  // clamped at the equator's southern edge
      double lat2 = 0, lon2 = 0;
      // The forward conversion adds half a metre for rounding to whole metres.
      UtmToLatLonWGS84(zone, band, e - 0.5, n - 0.5, lat2, lon2);
      // Both series stop at the fourth order: a few decimetres at a zone's edge.
      EXPECT_NEAR((lat2 - lat) * 111000, 0, 0.3) << lat << " " << lon;
      // A degree is about 111000 m, but a degree of longitude shrinks with the cosine of the
      // latitude, to about 0.12 of that at 83 degrees.
      EXPECT_NEAR(AngleDifference(lon2, lon) * 111000 * std::cos(lat * DEG_TO_RAD), 0, 0.3)
          << lat << " " << lon;
    }
  }
}

TEST(Utm, PositionsOffTheMapStayInTheTables) {
  int zone = 0;
  char band = 0;
  double e = 0, n = 0;
  LatLonToUtmWGS84(zone, band, e, n, std::nan(""), std::nan(""));
  EXPECT_EQ(zone, 1);
  EXPECT_EQ(band, '*');
  // Far beyond the valid range the zone is held at 60 or 1, which keeps anything indexed by zone
  // in bounds.
  LatLonToUtmWGS84(zone, band, e, n, 10, 1e12);
  EXPECT_EQ(zone, 60);
  LatLonToUtmWGS84(zone, band, e, n, 10, -1e12);
  EXPECT_EQ(zone, 1);
}

TEST(Utm, LowerCaseSouthernBand) {
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  UtmToLatLonWGS84(34, 'H', 259583.222, 6245888.045, lat1, lon1);
  // In ASCII 'h' sorts after 'N', so a plain comparison of letters would take this band as
  // northern and drop the false northing.
  UtmToLatLonWGS84(34, 'h', 259583.222, 6245888.045, lat2, lon2);
  EXPECT_NEAR(lat1, -33.9, 1e-5);
  EXPECT_NEAR(lon1, 18.4, 1e-5);
  EXPECT_EQ(lat1, lat2);
  EXPECT_EQ(lon1, lon2);
}

TEST(Utm, BuildingBlocks) {
  const double a = 6378137.0, b = a * (1 - 0.0033528106647474805);
  EXPECT_NEAR(CalculateESquared(a, b), 0.00669437999014, 1e-12);
  EXPECT_NEAR(CalculateE2Squared(a, b), 0.00673949674228, 1e-12);
  // At the equator the sine is 0, so the radius across the meridian is a itself and the radius
  // along it is a * (1 - e2).
  EXPECT_DOUBLE_EQ(sphsn(a, 0.0066943799901, 0), a);
  EXPECT_DOUBLE_EQ(sphsr(a, 0.0066943799901, 0), a * (1 - 0.0066943799901));
}

}  // namespace
