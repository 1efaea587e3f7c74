/*
 * Checks the geoid height lookup on a raster with 2 degree steps: grid points, blending between
 * them, wrapping in longitude, and the answers at and beyond the poles. The raster is opened and
 * closed through global calls, so the fixture opens it before each of its tests and closes it
 * afterwards. Heights are in metres.
 */
#include "navdb/Geoid.h"

#include <gtest/gtest.h>

namespace {

class Geoid : public ::testing::Test {
protected:
  void SetUp() override { OpenGeoid(); }
  void TearDown() override { CloseGeoid(); }
};

// Grid points of the published EGM96 model, rounded to metres.
TEST_F(Geoid, GridPointsAreEgm96) {
  struct {
    double lat, lon, metres;
  } const points[] = {
      {0, 0, 17},      // Gulf of Guinea
      {0, 80, -103},   // Indian Ocean low (EGM96 -102.7)
      {46, 8, 52},     // Alps (EGM96 51.9)
      {90, 0, 14},     // North Pole (EGM96 13.6)
      {-88, 0, -25},   // last row (EGM96 -24.9)
  };
  for (const auto& p : points) {
    EXPECT_NEAR(LookupGeoidSeparation(p.lat, p.lon), p.metres, 1.0) << p.lat << "," << p.lon;
    // Rows run south from 90N and columns east from 0E, 180 to a row, and the stored value is the
    // height plus 127. For 46N 8E that is row 22, column 4, index 3964.
    EXPECT_DOUBLE_EQ(LookupGeoidSeparation(p.lat, p.lon), IDR_RASTER_EGM96S[static_cast<int>((90 - p.lat) / 2) * 180 + static_cast<int>(p.lon / 2)] - 127.0);
  }
}

TEST_F(Geoid, LongitudesWrapAndStayInTheGrid) {
  EXPECT_DOUBLE_EQ(LookupGeoidSeparation(46.5, -10), LookupGeoidSeparation(46.5, 350));
  EXPECT_DOUBLE_EQ(LookupGeoidSeparation(10, 360), LookupGeoidSeparation(10, 0));
  EXPECT_DOUBLE_EQ(LookupGeoidSeparation(10, 720.5), LookupGeoidSeparation(10, 0.5));
  // Between column 179 and column 0 the values blend across 0E.
  const double a = LookupGeoidSeparation(20, 358), b = LookupGeoidSeparation(20, 0);
  EXPECT_NEAR(LookupGeoidSeparation(20, 359), (a + b) / 2, 1e-9);
  EXPECT_NEAR(LookupGeoidSeparation(20, -1), (a + b) / 2, 1e-9);
}

TEST_F(Geoid, PolesAndBadPositions) {
  // The row at 88S is the last, so positions further south take its values.
  EXPECT_DOUBLE_EQ(LookupGeoidSeparation(-90, 30), LookupGeoidSeparation(-88, 30));
  EXPECT_DOUBLE_EQ(LookupGeoidSeparation(-89, 30), LookupGeoidSeparation(-88, 30));
  EXPECT_NEAR(LookupGeoidSeparation(90, 123), 14, 1.0);
  EXPECT_EQ(LookupGeoidSeparation(91, 0), 0);
  EXPECT_EQ(LookupGeoidSeparation(-91, 0), 0);
  // 0.0 / 0.0 is NaN, which fails every ordered comparison, so a plain test for too large or too
  // small would let it through.
  EXPECT_EQ(LookupGeoidSeparation(0.0 / 0.0, 0), 0);
}

TEST_F(Geoid, InterpolatesBetweenGridPoints) {
  const double v00 = LookupGeoidSeparation(46, 8), v01 = LookupGeoidSeparation(46, 10);
  const double v10 = LookupGeoidSeparation(44, 8), v11 = LookupGeoidSeparation(44, 10);
  EXPECT_NEAR(LookupGeoidSeparation(45, 9), (v00 + v01 + v10 + v11) / 4, 1e-9);
  EXPECT_NEAR(LookupGeoidSeparation(46, 9), (v00 + v01) / 2, 1e-9);
}

// Does without the fixture because the raster has to be closed at the start; googletest wants a
// separate suite name when TEST and TEST_F are mixed.
TEST(GeoidClosed, AnswersZero) {
  CloseGeoid();
  EXPECT_EQ(LookupGeoidSeparation(0, 80), 0);
  OpenGeoid();
  EXPECT_NE(LookupGeoidSeparation(0, 80), 0);
  CloseGeoid();
}

}  // namespace
