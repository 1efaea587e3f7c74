#include "lib/math/ScreenMath.h"

#include <gtest/gtest.h>

#include "lib/PixelTypes.h"

namespace {

class ScreenMath : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitSineTable(); }
};

RasterPoint Closest(RasterPoint a, RasterPoint b, RasterPoint p, int offset) {
  RasterPoint r{-1, -1};
  ScreenClosestPoint(a, b, p, &r, offset);
  return r;
}

TEST_F(ScreenMath, ClosestPoint) {
  EXPECT_EQ(Closest({5, 5}, {5, 5}, {50, 50}, 0), (RasterPoint{5, 5}));
  EXPECT_EQ(Closest({5, 5}, {6, 5}, {50, 50}, 0), (RasterPoint{5, 5}));  // shorter than 2
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {30, 40}, 0), (RasterPoint{30, 0}));
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {-30, 40}, 0), (RasterPoint{0, 0}));
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {130, 40}, 0), (RasterPoint{100, 0}));
  // Kept 10 pixels from both ends.
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {-30, 40}, 10), (RasterPoint{10, 0}));
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {130, 40}, 10), (RasterPoint{90, 0}));
  // A clamped projection gains the offset before the far end limits it.
  EXPECT_EQ(Closest({0, 0}, {100, 0}, {50, 9}, 10), (RasterPoint{60, 0}));
  // Twice the offset is not below the length: the middle, wherever p3 lies.
  for (RasterPoint p : {RasterPoint{0, 0}, RasterPoint{16, 9}, RasterPoint{-100, 3}}) {
    EXPECT_EQ(Closest({0, 0}, {16, 0}, p, 10), (RasterPoint{8, 0}));
  }
  // Halves round away from zero.
  EXPECT_EQ(Closest({0, 0}, {-3, -3}, {-3, -3}, 0), (RasterPoint{-3, -3}));
  EXPECT_EQ(Closest({0, 0}, {-1, -2}, {0, -1}, 0), (RasterPoint{-1, -1}));  // -0.5 -> -1
  // A segment shorter than twice the offset: the middle by whole pixels.
  EXPECT_EQ(Closest({0, 0}, {-5, 0}, {-2, 0}, 4), (RasterPoint{-2, 0}));
  // Far off-screen coordinates do not overflow.
  EXPECT_EQ(Closest({-60000, 0}, {60000, 0}, {0, 50000}, 0), (RasterPoint{0, 0}));
}

TEST_F(ScreenMath, IntegerRotations) {
  RasterPoint p{100, 50};
  protate(p, 90.0);
  EXPECT_EQ(p, (RasterPoint{-49, 100}));  // (-51200 + 512) / 1024 toward zero
  RasterPoint q{100, 50};
  protateshift(q, 0.0, 10, -20);
  EXPECT_EQ(q, (RasterPoint{110, 30}));

  RasterPoint poly[] = {{10, 0}, {0, 10}, {-10, -10}};
  RasterPoint same[] = {{10, 0}, {0, 10}, {-10, -10}};
  PolygonRotateShift(poly, 3, 100, 200, 90.0, 2048);  // twice the size
  threadsafePolygonRotateShift(same, 3, 100, 200, 90.0, 2048);
  EXPECT_EQ(poly[0], (RasterPoint{100, 220}));
  EXPECT_EQ(poly[1], (RasterPoint{80, 200}));
  EXPECT_EQ(poly[2], (RasterPoint{120, 180}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(poly[i], same[i]);
  // Same angle, another scale: not the remembered factors.
  RasterPoint one[] = {{10, 0}};
  PolygonRotateShift(one, 1, 0, 0, 90.0, 1024);
  EXPECT_EQ(one[0], (RasterPoint{0, 10}));
}

TEST_F(ScreenMath, Angle) {
  EXPECT_DOUBLE_EQ(ScreenAngle(0, 0, 10, 0), 0);
  EXPECT_DOUBLE_EQ(ScreenAngle(0, 0, 0, 10), 90);
  EXPECT_DOUBLE_EQ(ScreenAngle(5, 5, 0, 5), 180);
}

}  // namespace
