/*
 * Measures the direction of a line between integer screen points; coincident points give 0.
 */
#include "lib/math/ScreenMath.h"

#include "lib/math/Angles.h"

double ScreenAngle(int x1, int y1, int x2, int y2) {
  return std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1)) * RAD_TO_DEG;
}
