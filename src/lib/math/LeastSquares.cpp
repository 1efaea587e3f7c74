/*
 * Keeps running weighted sums from which slope and intercept are solved without going over the
 * points again. Adding a point changes only the sums, extremes and stored samples; m, b and y_ave
 * follow in least_squares_update, and rms_error waits for least_squares_error_update. Points past
 * the storage limit still count in the fit.
 */
#include "lib/math/LeastSquares.h"

#include <cmath>

void LeastSquares::Reset() {
  sum_xi = sum_yi = sum_xi_2 = sum_xi_yi = 0;
  sum_n = 0;
  sum_error = rms_error = max_error = 0;
  sum_weights = 0;
  y_max = y_min = x_min = x_max = 0;
  y_ave = 0;
}

void LeastSquares::least_squares_add(double x, double y, double weight) {
  if (sum_n == 0) {
    y_max = y_min = y;
    x_max = x_min = x;
  } else {
    if (y > y_max) y_max = y;
    if (y < y_min) y_min = y;
    if (x > x_max) x_max = x;
    if (x < x_min) x_min = x;
  }
  if (sum_n < MAX_LEAST_SQUARES) {
    xstore[sum_n] = static_cast<float>(x);
    ystore[sum_n] = static_cast<float>(y);
    weightstore[sum_n] = static_cast<float>(weight);
  }
  ++sum_n;
  const double wx = weight * x, wy = weight * y;
  sum_xi += wx;
  sum_yi += wy;
  sum_xi_2 += wx * wx;
  sum_xi_yi += wx * wy;
  sum_weights += weight;
}

void LeastSquares::least_squares_update() {
  // A single point of weight 1 makes d zero: the slope becomes 0 and b the point's y.
  const double d = sum_weights * sum_xi_2 - sum_xi * sum_xi;
  m = (std::fabs(d) > 0) ? (sum_weights * sum_xi_yi - sum_xi * sum_yi) / d : 0;
  // An empty (or weightless) series has no intercept to divide out.
  b = (sum_weights != 0) ? (sum_yi - m * sum_xi) / sum_weights : 0;
  y_ave = m * (x_max + x_min) / 2 + b;
}

void LeastSquares::least_squares_update(double x, double y, double weight) {
  least_squares_add(x, y, weight);
  least_squares_update();
  // The residual is taken against the fit that already includes this point; earlier residuals are
  // not recomputed when the line moves.
  const double r = y - (b + m * x);
  sum_error += r * r * weight;
  if (std::fabs(r) > max_error) max_error = std::fabs(r);
}

void LeastSquares::least_squares_update(double y) { least_squares_update(sum_n + 1, y, 1); }

void LeastSquares::least_squares_error_update() {
  rms_error = (sum_weights > 0) ? std::sqrt(sum_error / sum_weights) : 0;
}
