/*
 * Checks distances, bearings, destinations and cross-track errors on the two earth models that a
 * global flag selects, the WGS84 ellipsoid and a 6,371 km sphere. Ellipsoid results are held
 * against stored GeodSolve tables and a live run of the tool, sphere results against closed
 * formulas, and other tests set one function against another. The flag outlives a test, so the
 * fixture saves and restores it, and each fixture test sets it before its first geodesy call. Mind
 * the argument order: the distance and destination calls take latitude first, the cross-track and
 * projection calls longitude first.
 */
#include "lib/math/Geodesy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/math/Angles.h"
#include "support/TestSupport.h"

namespace {

// Each test chooses its earth model and puts the setting back.
class EarthModel : public ::testing::Test {
protected:
  void SetUp() override { saved_ = earth_model_wgs84; }
  // GoogleTest runs this even after a failed ASSERT has left the test body, so the chosen model
  // does not leak into the next test.
  void TearDown() override { earth_model_wgs84 = saved_; }

private:
  bool saved_ = true;
};

// Reads whitespace-separated numbers, skipping blank lines and # comments. A file that cannot be
// opened gives an empty table, not an error, so callers must check the row count.
std::vector<std::vector<double>> ReadTable(const std::string& name, size_t columns) {
  std::ifstream in(zvtest::FixturePath("math/" + name));
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::vector<double> row(columns);
    for (double& v : row) s >> v;
    // The stream stays good only if every column parsed, so a short or garbled line is dropped
    // whole; text after the last column is ignored.
    if (s) rows.push_back(row);
  }
  return rows;
}

using Geodesy = EarthModel;

// Columns: latitude and longitude of both points, then the expected distance in metres and the
// bearing at the first point.
TEST_F(Geodesy, EllipsoidMatchesGeodSolveInverseTable) {
  earth_model_wgs84 = true;
  const auto rows = ReadTable("geodesic_inverse.txt", 6);
  // Without this check an absent fixture would leave the loop with nothing to do and the test
  // would pass.
  ASSERT_GT(rows.size(), 300u);
  for (const auto& r : rows) {
    double d = -1, b = -1;
    DistanceBearing(r[0], r[1], r[2], r[3], &d, &b);
    EXPECT_NEAR(d, r[4], 1e-3) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    EXPECT_GE(b, 0.0);
    EXPECT_LT(b, 360.0);
    // At very short range the bearing is ill-defined: over one metre, a sideways shift of 1 mm
    // turns it by about 0.06 degree, far beyond the tolerance.
    if (r[4] > 1.0) {
      EXPECT_NEAR(AngleDifference(b, r[5]), 0, 1e-6) << r[0] << " " << r[1];
    }
    // Either output may be null; leaving the bearing out must not change the distance.
    double alone = -1;
    DistanceBearing(r[0], r[1], r[2], r[3], &alone, nullptr);
    EXPECT_DOUBLE_EQ(alone, d);
  }
}

// Columns: start latitude and longitude, bearing, distance, then the expected end point.
TEST_F(Geodesy, EllipsoidMatchesGeodSolveDirectTable) {
  earth_model_wgs84 = true;
  const auto rows = ReadTable("geodesic_direct.txt", 6);
  ASSERT_GE(rows.size(), 200u);
  for (const auto& r : rows) {
    double lat = 0, lon = 0;
    FindLatitudeLongitude(r[0], r[1], r[2], r[3], &lat, &lon);
    // 1e-8 degrees is about a millimetre.
    EXPECT_NEAR(lat, r[4], 1e-8) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    // Compared as angles because 180 and -180 name the same meridian.
    EXPECT_NEAR(AngleDifference(lon, r[5]), 0, 1e-8) << r[0] << " " << r[1];
  }
}

// Against the tool itself, when it is installed, on pairs it has not seen.
TEST_F(Geodesy, EllipsoidMatchesLiveGeodSolve) {
  if (std::system("command -v GeodSolve >/dev/null 2>&1") != 0) GTEST_SKIP() << "GeodSolve absent";
  earth_model_wgs84 = true;
  zvtest::TempDir dir;
  const double pts[][4] = {{47.0, 8.0, 45.0, 6.5},
                           {-20.25, 30.5, 60.75, -150.125},
                           {0.001, 0.001, -0.001, 179.999},
                           {78.2, 15.6, -77.8, 166.7}};
  std::string input;
  for (const auto& p : pts) {
    char line[128];
    // Six decimals carry these points without loss, so the tool and the code under test get the
    // same coordinates.
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f %.6f\n", p[0], p[1], p[2], p[3]);
    input += line;
  }
  zvtest::WriteWholeFile(dir.file("in.txt"), input);
  const std::string cmd = "GeodSolve -i -p 6 < '" + dir.file("in.txt") + "' > '" + dir.file("out.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::istringstream out(zvtest::ReadWholeFile(dir.file("out.txt")));
  for (const auto& p : pts) {
    double azi1 = 0, azi2 = 0, s12 = 0;
    // The second azimuth is the one at the far point; it is read just to reach the distance behind
    // it.
    ASSERT_TRUE(out >> azi1 >> azi2 >> s12);
    double d = 0, b = 0;
    DistanceBearing(p[0], p[1], p[2], p[3], &d, &b);
    EXPECT_NEAR(d, s12, 1e-3);
    EXPECT_NEAR(AngleDifference(b, azi1), 0, 1e-6);
  }
}

TEST_F(Geodesy, SphereDistanceAndBearing) {
  earth_model_wgs84 = false;
  double d = -1, b = -1;
  DistanceBearing(46.0, 7.0, 46.0, 7.0, &d, &b);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(b, 0);
  // One degree of the equator and one of a meridian on the 6,371 km sphere.
  DistanceBearing(0, 0, 0, 1, &d, &b);
  EXPECT_NEAR(d, 6371000.0 * DEG_TO_RAD, 1e-6);
  EXPECT_NEAR(b, 90, 1e-12);
  DistanceBearing(10, 20, 9, 20, &d, &b);
  EXPECT_NEAR(d, 6371000.0 * DEG_TO_RAD, 1e-6);
  EXPECT_NEAR(b, 180, 1e-12);
  DistanceBearing(0, 1, 0, 0, nullptr, &b);
  EXPECT_NEAR(b, 270, 1e-12);
  // Antipodes: half the circumference.
  DistanceBearing(0, 0, 0, 180, &d, nullptr);
  // No bearing is asked for here, since every direction from a point leads to its antipode.
  EXPECT_NEAR(d, 6371000.0 * M_PI, 1e-6);
}

TEST_F(Geodesy, SettingSwitchesTheModel) {
  double ell = 0, sph = 0;
  earth_model_wgs84 = true;
  DistanceBearing(0, 0, 0, 1, &ell, nullptr);
  earth_model_wgs84 = false;
  DistanceBearing(0, 0, 0, 1, &sph, nullptr);
  // One degree of the equator differs by about 125 m between the models, so a flag that had no
  // effect would fail one of these two checks.
  EXPECT_NEAR(ell, 111319.490793, 1e-5);
  EXPECT_NEAR(sph, 111194.926645, 1e-5);
}

TEST_F(Geodesy, DoubleDistanceIsTheSumOfBothLegs) {
  for (bool wgs : {true, false}) {
    earth_model_wgs84 = wgs;
    double d1 = 0, d2 = 0;
    DistanceBearing(46, 7, 46.5, 7.5, &d1, nullptr);
    DistanceBearing(46.5, 7.5, 47, 7, &d2, nullptr);
    EXPECT_NEAR(DoubleDistance(46, 7, 46.5, 7.5, 47, 7), d1 + d2, 1e-6) << wgs;
  }
}

TEST_F(Geodesy, SphereDestinationCrossesTheDateLine) {
  earth_model_wgs84 = false;
  double lat = 99, lon = 99;
  FindLatitudeLongitude(0, -179.9, 270, 50000, &lat, &lon);
  // 50 km is about 0.44966 degree here: -179.9 - 0.44966 = -180.34966, which wraps to 179.65034.
  EXPECT_NEAR(lat, 0, 1e-9);
  EXPECT_NEAR(lon, 179.65033, 1e-4);
  FindLatitudeLongitude(0, 179.9, 90, 50000, nullptr, &lon);
  EXPECT_NEAR(lon, -179.65033, 1e-4);
}

TEST_F(Geodesy, DestinationAndDistanceAgreeBothModels) {
  for (bool wgs : {true, false}) {
    earth_model_wgs84 = wgs;
    const double starts[][2] = {{46.2, 7.1}, {-33.9, 18.4}, {64.1, -21.9}, {0, 179.95}};
    for (const auto& s : starts) {
      for (double brg : {0.0, 45.0, 133.3, 270.0, 359.0}) {
        double lat = 0, lon = 0;
        FindLatitudeLongitude(s[0], s[1], brg, 123456.7, &lat, &lon);
        double d = 0, b = 0;
        DistanceBearing(s[0], s[1], lat, lon, &d, &b);
        EXPECT_NEAR(d, 123456.7, 1e-3) << wgs << " " << brg;
        // For bearing 0 the way back may come out just under 360; the signed difference treats
        // that as a near match.
        EXPECT_NEAR(AngleDifference(b, brg), 0, 1e-7) << wgs << " " << brg;
      }
    }
  }
}

TEST_F(Geodesy, CrossTrackSignAndClosestPoint) {
  for (bool wgs : {true, false}) {
    earth_model_wgs84 = wgs;
    // Course due north along 7E; a point 0.1 degree east lies to the right.
    double lon4 = 0, lat4 = 0;
    // Order is A, B, then the point. A tenth of a degree of longitude at 46.5 north is about 7.65
    // km, and right of the course counts as positive.
    const double xtd = CrossTrackError(7, 46, 7, 47, 7.1, 46.5, &lon4, &lat4);
    EXPECT_GT(xtd, 7000);
    EXPECT_LT(xtd, 8000);
    EXPECT_NEAR(lon4, 7, 1e-6);
    EXPECT_NEAR(lat4, 46.5, 2e-3);
    if (!wgs) {
      // On the sphere: the distance from the meridian, R asin(cos(lat) sin(dlon)).
      EXPECT_NEAR(xtd, 6371000.0 * std::asin(std::cos(46.5 * DEG_TO_RAD) * std::sin(0.1 * DEG_TO_RAD)), 0.01);
    }
    EXPECT_LT(CrossTrackError(7, 46, 7, 47, 6.9, 46.5, nullptr, nullptr), -7000);
    // Beyond B: B.
    CrossTrackError(7, 46, 7, 47, 7.01, 48, &lon4, &lat4);
    EXPECT_NEAR(lat4, 47, 1e-9);
    EXPECT_NEAR(lon4, 7, 1e-9);
    // A equal to B: A.
    CrossTrackError(7, 46, 7, 46, 8, 47, &lon4, &lat4);
    // A leg without length has no course to project on, so A must come back unchanged and the
    // comparison can be exact.
    EXPECT_EQ(lon4, 7);
    EXPECT_EQ(lat4, 46);
    // Behind A: the along-track distance is unsigned, so the point lies
    // that far ahead of A, not on A.
    CrossTrackError(7, 46, 7, 47, 7, 45.8, &lon4, &lat4);
    EXPECT_NEAR(lat4, 46.2, 2e-3);
  }
}

TEST_F(Geodesy, ProjectedDistanceAlongTheSegment) {
  earth_model_wgs84 = true;
  double xtd = 0, crs = -1;
  const double along = ProjectedDistance(7, 46, 7, 47, 7.1, 46.5, &xtd, &crs);
  double half = 0;
  DistanceBearing(46, 7, 46.5, 7, &half, nullptr);
  // Half a degree of latitude is some 55.6 km; the 300 m of slack covers the projection not
  // landing exactly on the parallel of the point.
  EXPECT_NEAR(along, half, 300);
  EXPECT_GT(xtd, 7000);
  EXPECT_NEAR(AngleDifference(crs, 0), 0, 1e-6);
}

// The plane has x to the east and y to the north, with bearings clockwise from north. From the
// origin to (-3, -4) the angle is 180 + atan(3/4), or 216.87, and the range is 5.
TEST(FlatPlane, BearingAndRange) {
  double b = -1, r = -1;
  xXY_Brg_Rng(0, 0, 0, 0, &b, &r);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(r, 0);
  xXY_Brg_Rng(1, 1, 1, 2, &b, &r);
  EXPECT_DOUBLE_EQ(b, 0);
  EXPECT_DOUBLE_EQ(r, 1);
  xXY_Brg_Rng(0, 0, 3, 0, &b, &r);
  EXPECT_DOUBLE_EQ(b, 90);
  xXY_Brg_Rng(0, 0, -3, -4, &b, &r);
  EXPECT_NEAR(b, 180 + 36.869897645844, 1e-9);
  EXPECT_DOUBLE_EQ(r, 5);
}

}  // namespace
