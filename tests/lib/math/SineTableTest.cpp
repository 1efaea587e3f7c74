/*
 * Checks the sine tables and the fast rotations built on them. A full turn is divided into 4096
 * entries: AngleToSineIndex maps an angle in degrees to an entry, and the sine, cosine and
 * rotation helpers work from such entries. ISINETABLE holds the sines times 1024 for integer work.
 * InitSineTable has to fill the tables first, which the fixture does once for the suite.
 */
#include "lib/math/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class SineTable : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitSineTable(); }
};

TEST_F(SineTable, IndexRule) {
  struct Case { double angle; int index; };
  // The index is angle * 4096 / 360 rounded down, after whole turns are removed: 0.0879 gives
  // 1.0001 and so 1, while -1 gives -11.4, then -12, which wraps to 4084.
  const Case cases[] = {
      {0, 0},        {90, 1024},     {180, 2048}, {270, 3072},  {359.99, 4095},
      {360, 0},      {-1, 4084},     {0.05, 0},   {0.0878, 0},  {0.0879, 1},
      {0.17578125, 2}, {-0.01, 4095}, {450, 1024}, {-360, 0},   {720.1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AngleToSineIndex(c.angle), c.index) << c.angle;
  // The fast cosine of 90 reads entry 2048.
  EXPECT_EQ(fastcosine(90), SINETABLE[2048]);
  EXPECT_EQ(fastsine(-1), SINETABLE[4084]);
}

TEST_F(SineTable, IndexOfAnAngleBeyondIntRangeStaysInTheTable) {
  // Converting a double outside the int range, or a NaN, to int is undefined in C++, so such
  // angles must be reduced or replaced before the conversion.
  const double inputs[] = {1e12, -1e12, 1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (double a : inputs) {
    const int i = AngleToSineIndex(a);
    EXPECT_GE(i, 0) << a;
    EXPECT_LT(i, SINETABLE_SIZE) << a;
  }
  EXPECT_EQ(AngleToSineIndex(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(AngleToSineIndex(-std::numeric_limits<double>::infinity()), 0);
  // Ten billion whole turns drop out exactly in a double, leaving 90 degrees.
  EXPECT_EQ(AngleToSineIndex(360.0 * 1e10 + 90), 1024);
}

TEST_F(SineTable, Entries) {
  EXPECT_EQ(SINETABLE[0], 0);
  EXPECT_DOUBLE_EQ(SINETABLE[1024], 1);
  EXPECT_NEAR(SINETABLE[512], std::sqrt(0.5), 1e-15);
  EXPECT_EQ(ISINETABLE[1024], 1024);
  EXPECT_EQ(ISINETABLE[3072], -1024);
  EXPECT_EQ(ISINETABLE[512], 724);  // 724.077 rounded
  EXPECT_EQ(INVCOSINETABLE[0], 1);
  // cos(90) and cos(270) computed in doubles are tiny, not 0.
  EXPECT_EQ(INVCOSINETABLE[1024], 1e8);
  // The reciprocal would be near 1e16 in size; the entry is held at 1e8 and keeps the sign of the
  // tiny cosine.
  EXPECT_EQ(INVCOSINETABLE[3072], -1e8);
  EXPECT_DOUBLE_EQ(INVCOSINETABLE[2048], -1);
}

TEST_F(SineTable, Rotations) {
  double x = 10, y = 0;
  rotate(x, y, 90);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 10, 1e-12);
  rotate(x, y, 90);  // the remembered angle again
  EXPECT_NEAR(x, -10, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);

  double sx = 1, sy = 0;
  rotatescale(sx, sy, 0, 3);
  EXPECT_DOUBLE_EQ(sx, 3);
  rotatescale(sx, sy, 0, 2);  // a new scale is not the remembered one
  EXPECT_DOUBLE_EQ(sx, 6);

  int ix = 100, iy = 50;
  irotate(ix, iy, 90);
  EXPECT_EQ(ix, -49);  // (-50 * 1024 + 512) / 1024 toward zero
  EXPECT_EQ(iy, 100);

  double dx = 0, dy = 0;
  int jx = 2, jy = 0;
  irotatescale(jx, jy, 0, 0.5, dx, dy);
  // The half unit of 512 is added before scaling and stays in the result, as nothing is cut to
  // int: 2560 * 0.5 / 1024 = 1.25.
  EXPECT_DOUBLE_EQ(dx, (2 * 1024 + 512) * 0.5 / 1024);
  EXPECT_DOUBLE_EQ(dy, 512 * 0.5 / 1024);

  float fx = 1, fy = 0;
  frotate(fx, fy, 180.0f);
  EXPECT_NEAR(fx, -1, 1e-6);
}

TEST_F(SineTable, LatLon2Flat) {
  int x = 0, y = 0;
  LatLon2Flat(10.5, 60, &x, &y);
  EXPECT_EQ(y, 6000);
  // Both axes are in hundredths of a degree, with x shrunk by the cosine of the latitude: 10.5 *
  // 0.5 * 100 = 525.
  EXPECT_EQ(x, static_cast<int>(10.5 * fastcosine(60) * 100));
  EXPECT_NEAR(x, 525, 1);
}

}  // namespace
