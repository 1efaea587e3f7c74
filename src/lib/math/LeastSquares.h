// A running straight-line fit y = m x + b over weighted points, with the
// extremes of the series and its first 1,000 points kept for drawing.
#pragma once

constexpr int MAX_LEAST_SQUARES = 1000;

class LeastSquares {
public:
  // Weighted sums: the weight enters x and y before they are squared or
  // multiplied, so with weights other than 1 the second moments carry w^2.
  double sum_xi = 0;
  double sum_yi = 0;
  double sum_xi_2 = 0;
  double sum_xi_yi = 0;
  int sum_n = 0;
  double m = 0;
  double b = 0;
  double sum_error = 0;
  double rms_error = 0;
  double max_error = 0;
  double sum_weights = 0;
  double y_max = 0;
  double y_min = 0;
  double x_min = 0;
  double x_max = 0;
  double y_ave = 0;  // the fit at the middle of the x range
  float xstore[MAX_LEAST_SQUARES] = {};
  float ystore[MAX_LEAST_SQUARES] = {};
  float weightstore[MAX_LEAST_SQUARES] = {};

  // Empties the series; m and b keep their values until the next fit.
  void Reset();
  void least_squares_add(double x, double y, double weight = 1);
  // Fits the points added so far.
  void least_squares_update();
  // Adds a point, fits, and tracks the point's residual.
  void least_squares_update(double x, double y, double weight = 1);
  // Adds y at x = the series index (1, 2, 3, ...).
  void least_squares_update(double y);
  void least_squares_error_update();
};
