/*
 * Holds the degree helpers to hand-worked values: folding an angle into one turn, signed
 * differences, sector checks and bisectors. The limiters also get tiny, huge and non-finite input,
 * where rounding matters more than the arithmetic. The tests share only constants, so they can run
 * in any order.
 */
#include "lib/math/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The half turn keeps its sign in the 180 form: 540 folds to 180 but -540 to -180, so both ends
// belong to that range. The 360 form leaves its upper end out, and 360 becomes 0.
TEST(Angles, LimitsKeepTheirRanges) {
  struct Case { double in, to360, to180; };
  const Case cases[] = {
      {0, 0, 0},         {360, 0, 0},      {-360, 0, 0},     {180, 180, 180},
      {-180, 180, -180}, {190, 190, -170}, {-190, 170, 170}, {725, 5, 5},
      {-725, 355, -5},   {540, 180, 180},  {-540, 180, -180},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(AngleLimit360(c.in), c.to360) << c.in;
    EXPECT_DOUBLE_EQ(AngleLimit180(c.in), c.to180) << c.in;
  }
}

TEST(Angles, TinyNegativeAngleStaysBelow360) {
  // Doubles near 360 lie about 6e-14 apart, so -1e-20 + 360 rounds to exactly 360; adding a turn
  // alone would leave the half-open range.
  const double r = AngleLimit360(-1e-20);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 360.0);
}

// Huge and non-finite angles reach the limiters from bad sentences; the
// limiters must come back, and with an angle in range.
TEST(Angles, LimitsTerminateOnAnyInput) {
  // Near 1e300 taking 360 away changes nothing, so a loop of subtractions would never end. NaN
  // fails every ordered comparison, so the bounds below also demand a real number for it.
  const double inputs[] = {kInf, -kInf, kNaN, 1e300, -1e300, 1e17, -1e17, 4.5e15 + 0.5};
  for (double in : inputs) {
    const double r360 = AngleLimit360(in);
    EXPECT_GE(r360, 0.0) << in;
    EXPECT_LT(r360, 360.0) << in;
    const double r180 = AngleLimit180(in);
    EXPECT_GE(r180, -180.0) << in;
    EXPECT_LE(r180, 180.0) << in;
  }
  EXPECT_DOUBLE_EQ(AngleLimit360(360.0 * 1e6 + 10), 10);
  EXPECT_NEAR(AngleLimit180(-360.0 * 1e9 - 10), -10, 1e-5);
}

TEST(Angles, Difference) {
  EXPECT_DOUBLE_EQ(AngleDifference(10, 350), 20);
  EXPECT_DOUBLE_EQ(AngleDifference(350, 10), -20);
  // Exactly half a turn comes out as -180 whichever angle is first.
  EXPECT_DOUBLE_EQ(AngleDifference(190, 10), -180);
  EXPECT_DOUBLE_EQ(AngleDifference(10, 190), -180);
  EXPECT_DOUBLE_EQ(AngleDifference(-10, 710), 0);
}

TEST(Angles, InRangeIncludesEndsAndWraps) {
  EXPECT_TRUE(AngleInRange(300, 60, 0, true));
  EXPECT_FALSE(AngleInRange(300, 60, 200, true));
  EXPECT_TRUE(AngleInRange(300, 60, 300, true));
  EXPECT_TRUE(AngleInRange(300, 60, 60, true));
  EXPECT_TRUE(AngleInRange(10, 20, 15, true));
  EXPECT_FALSE(AngleInRange(10, 20, 25, true));
  EXPECT_TRUE(AngleInRange(-60, 60, 359, true));
}

TEST(Angles, HalfAngleAndBiSector) {
  // The start lies past the end, so the end gains a turn: (300 + 460) / 2 = 380, left unfolded.
  EXPECT_DOUBLE_EQ(HalfAngle(300, 100), 380);
  EXPECT_DOUBLE_EQ(HalfAngle(100, 300), 200);
  EXPECT_DOUBLE_EQ(Reciprocal(270), 90);
  EXPECT_DOUBLE_EQ(Reciprocal(-90), 90);
  // Straight on: the bisector is square to the course.
  EXPECT_DOUBLE_EQ(BiSector(0, 0), 90);
  // Arriving on 0, leaving on 90: the bisector of the corner points outside.
  EXPECT_DOUBLE_EQ(BiSector(0, 90), 315);
  // Turning back on oneself: pointing ahead, the reciprocal's reciprocal.
  EXPECT_DOUBLE_EQ(BiSector(0, 180), 0);
}

TEST(Angles, SmallHelpers) {
  EXPECT_EQ(roundupdivision(10, 5), 2);
  EXPECT_EQ(roundupdivision(11, 5), 3);
  // Up means towards plus infinity: -2.2 becomes -2, not -3.
  EXPECT_EQ(roundupdivision(-11, 5), -2);
  EXPECT_DOUBLE_EQ(LowPassFilter(10, 20, 0.25), 12.5);
}

}  // namespace
