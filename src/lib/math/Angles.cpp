/*
 * Wraps angles in degrees and combines them into differences, sector tests and middles, with two
 * small numeric helpers at the end. AngleDifference, AngleInRange and HalfAngle first bring their
 * angles into [0, 360) with AngleLimit360, so a sector that passes north shows as an end smaller
 * than its start. BiSector uses OutBound as it is given.
 */
#include "lib/math/Angles.h"

#include <cmath>

namespace {

// Beyond this magnitude adding 360 at a time no longer terminates in useful
// time (or at all, once 360 is below the spacing of doubles).
constexpr double kLoopLimit = 360.0 * 1024;

}  // namespace

double AngleLimit360(double theta) {
  if (!std::isfinite(theta)) return 0;
  if (std::fabs(theta) > kLoopLimit) theta = std::fmod(theta, 360.0);
  while (theta >= 360.0) theta -= 360.0;
  while (theta < 0.0) theta += 360.0;
  // A tiny negative angle plus 360 rounds to 360 itself.
  if (theta >= 360.0) theta = 0.0;
  return theta;
}

double AngleLimit180(double theta) {
  if (!std::isfinite(theta)) return 0;
  if (std::fabs(theta) > kLoopLimit) theta = std::fmod(theta, 360.0);
  while (theta > 180.0) theta -= 360.0;
  while (theta < -180.0) theta += 360.0;
  return theta;
}

double Reciprocal(double InBound) { return AngleLimit360(InBound + 180.0); }

double AngleDifference(double angle1, double angle0) {
  const double d = AngleLimit360(angle1) - AngleLimit360(angle0) + 180.0;
  // fmod keeps the sign of d, so a negative remainder needs one more turn. For angle1 = 10 and
  // angle0 = 350, d is -160, r becomes 200 and the result is 20.
  double r = std::fmod(d, 360.0);
  if (r < 0) r += 360.0;
  return r - 180.0;
}

bool AngleInRange(double Angle0, double Angle1, double x, bool /*is_signed*/) {
  Angle0 = AngleLimit360(Angle0);
  Angle1 = AngleLimit360(Angle1);
  x = AngleLimit360(x);
  if (Angle1 >= Angle0) return x >= Angle0 && x <= Angle1;
  return x >= Angle0 || x <= Angle1;
}

double HalfAngle(double Angle0, double Angle1) {
  Angle0 = AngleLimit360(Angle0);
  Angle1 = AngleLimit360(Angle1);
  if (Angle1 >= Angle0) return (Angle0 + Angle1) / 2;
  // A sector from 350 to 10 passes north, so a full turn is added before halving: the result is
  // 360, not 180.
  return (Angle0 + Angle1 + 360) / 2;
}

double BiSector(double InBound, double OutBound) {
  const double r = Reciprocal(InBound);
  if (OutBound == r) return AngleLimit360(r + 180);
  if (std::fabs(OutBound - r) < 180.0) return AngleLimit360((OutBound + r) / 2 + 180);
  return (OutBound + r) / 2;
}

int roundupdivision(int a, int b) {
  const int q = a / b;
  return (a % b > 0) ? q + 1 : q;
}

double LowPassFilter(double y_last, double x_in, double fact) {
  return fact * x_in + (1.0 - fact) * y_last;
}
