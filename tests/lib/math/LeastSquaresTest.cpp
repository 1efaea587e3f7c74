/*
 * Exercises a running straight-line fit: points are added to weighted sums, an update turns the
 * sums into slope and intercept, and an error update derives the RMS from the summed squared
 * residuals. Update overloads that take a point add it and refit in one call, while after plain
 * adds the line is read only once an update has run.
 */
#include "lib/math/LeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LeastSquares, SinglePointAndTwoPoints) {
  LeastSquares ls;
  ls.least_squares_update(5.0, 7.0, 1);
  // One point gives a zero denominator, 1 * 25 - 5 * 5, so the slope falls back to 0 and the
  // intercept to the mean of y.
  EXPECT_EQ(ls.m, 0);
  EXPECT_EQ(ls.b, 7);
  EXPECT_EQ(ls.y_ave, 7);

  LeastSquares two;
  two.least_squares_update(1, 2, 1);
  two.least_squares_update(3, 6, 1);
  EXPECT_DOUBLE_EQ(two.m, 2);
  EXPECT_DOUBLE_EQ(two.b, 0);
  EXPECT_DOUBLE_EQ(two.y_ave, 4);
  EXPECT_NEAR(two.max_error, 0, 1e-12);
}

TEST(LeastSquares, EmptySeriesHasAFiniteFit) {
  LeastSquares ls;
  ls.least_squares_update();
  EXPECT_EQ(ls.m, 0);
  EXPECT_EQ(ls.b, 0);
  EXPECT_FALSE(std::isnan(ls.y_ave));
  ls.least_squares_error_update();
  EXPECT_EQ(ls.rms_error, 0);
}

// The weight multiplies x and y before they are squared, so the second
// moments carry w^2; the analysis charts were drawn with this fit.
TEST(LeastSquares, WeightsEnterXAndYBeforeSquaring) {
  LeastSquares ls;
  ls.least_squares_add(1, 1, 2);
  ls.least_squares_add(2, 3, 1);
  EXPECT_DOUBLE_EQ(ls.sum_xi, 4);
  EXPECT_DOUBLE_EQ(ls.sum_yi, 5);
  EXPECT_DOUBLE_EQ(ls.sum_xi_2, 8);
  EXPECT_DOUBLE_EQ(ls.sum_xi_yi, 10);
  EXPECT_DOUBLE_EQ(ls.sum_weights, 3);
  ls.least_squares_update();
  // d = 3 * 8 - 16 = 8; m = (3 * 10 - 4 * 5) / 8; b = (5 - m * 4) / 3
  EXPECT_DOUBLE_EQ(ls.m, 1.25);
  EXPECT_DOUBLE_EQ(ls.b, 0);
}

TEST(LeastSquares, ResidualsAndSeriesIndex) {
  LeastSquares ls;
  // With y alone, x is the running count from 1, so the points are (1, 1), (2, 3) and (3, 2).
  ls.least_squares_update(1.0);
  ls.least_squares_update(3.0);
  ls.least_squares_update(2.0);
  EXPECT_EQ(ls.sum_n, 3);
  EXPECT_EQ(ls.xstore[2], 3.0f);
  EXPECT_DOUBLE_EQ(ls.m, 0.5);
  EXPECT_DOUBLE_EQ(ls.b, 1);
  // Two points fit exactly; the third lies 0.5 below its fit, as a magnitude.
  EXPECT_DOUBLE_EQ(ls.max_error, 0.5);
  // Each residual is taken against the fit at the time its point arrives and is not revisited: 0 +
  // 0 + 0.5 squared.
  EXPECT_DOUBLE_EQ(ls.sum_error, 0.25);
  ls.least_squares_error_update();
  EXPECT_DOUBLE_EQ(ls.rms_error, std::sqrt(ls.sum_error / 3));
}

TEST(LeastSquares, StoresTheFirstThousandAndResetRestartsExtremes) {
  LeastSquares ls;
  // One point more than the store holds: the sums, count and extremes must still take it in.
  for (int i = 0; i < 1001; ++i) ls.least_squares_add(i, -i, 1);
  EXPECT_EQ(ls.sum_n, 1001);
  EXPECT_EQ(ls.x_max, 1000);
  EXPECT_EQ(ls.y_min, -1000);
  EXPECT_EQ(ls.xstore[999], 999.0f);
  EXPECT_DOUBLE_EQ(ls.sum_xi, 1000.0 * 1001 / 2);

  ls.least_squares_update();
  const double m = ls.m;
  ls.Reset();
  // The old slope stays readable after a reset, until the next update.
  EXPECT_EQ(ls.m, m);
  ls.least_squares_add(5000, 7000, 1);
  EXPECT_EQ(ls.x_min, 5000);
  EXPECT_EQ(ls.x_max, 5000);
  EXPECT_EQ(ls.y_min, 7000);
  EXPECT_EQ(ls.y_max, 7000);
}

}  // namespace
