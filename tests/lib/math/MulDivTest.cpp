// a * b / c of coordinate differences exactly in 64 bits, as the polygon fill
// and the clipper need on targets without a 128-bit integer; the expected
// values are exact big-integer quotients rounded toward zero.
#include <gtest/gtest.h>

#include <cstdint>

#include "lib/math/MulDiv.h"

namespace {

constexpr int64_t kMax = 4294967295;  // the largest difference of two ints

TEST(MulDiv, ExactForTheLargestCoordinateDifferences) {
  struct Case {
    int64_t a, b, c, quotient;
  } cases[] = {
      {kMax, kMax, kMax, 4294967295},
      {kMax, -kMax, 3, -6148914688373205675},
      {-kMax, -kMax, -7, -2635249152159945289},
      {-kMax, 1, 2, -2147483647},
      {123456789, -987654321, 1234567, -98765503300},
      {1, 1, -1, -1},
      {0, kMax, 5, 0},
      {-3, 1, 2, -1},  // toward zero, not down
  };
  for (const Case& c : cases) EXPECT_EQ(MulDivTrunc(c.a, c.b, c.c), c.quotient) << c.a << " " << c.b << " " << c.c;
}

TEST(MulDiv, FixedPointKeepsSixteenBitsOfTheFraction) {
  struct Case {
    int64_t a, b, c, fixed;  // |a| <= |c|, as a row within its edge
  } cases[] = {
      {kMax, kMax, kMax, 281474976645120},
      {4294967295, 4294967294, 4294967295, 281474976579584},
      {1, 1, -1, -65536},
      {0, kMax, 5, 0},
      {1, 1, 3, 21845},
      {-1, 1, 3, -21845},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDivTrunc16(c.a, c.b, c.c), c.fixed) << c.a << " " << c.b << " " << c.c;
}

}  // namespace
