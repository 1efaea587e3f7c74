/*
 * Computes sun times from a short series for the sun's position. The date becomes days since noon
 * of 1 January 2000, which yield the sun's ecliptic longitude, its declination and the equation of
 * time. HalfArc turns declination and latitude into half the daily arc, and sunrise and sunset are
 * laid symmetrically around noon from it. The result is returned, leaving mysun untouched.
 */
#include "lib/math/SunEphemeris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/math/Angles.h"

SunEphemeris mysun;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSunRadiusAndRefraction = 0.014515321612419507;  // 0.8317 degrees
constexpr double kTwilight = 0.10471975511965978;                 // 6 degrees

// Into [0, 2 pi).
double Range2Pi(double x) {
  const double twoPi = 2 * kPi;
  double r = x - twoPi * std::trunc(x / twoPi);
  if (r < 0) r += twoPi;
  return r;
}

// Half of the arc the sun runs above the horizon lowered by h (radians).
double HalfArc(double lat, double delta, double h) {
  // The sign of h follows the hemisphere, so that lowering the horizon lengthens the arc on both.
  // At the equator fo is 0 and the arc pi / 2, a 12-hour day.
  double fo = std::tan(lat) * std::tan(lat >= 0 ? delta + h : delta - h);
  if (fo > 0.99999) fo = 1.0;
  // Polar night: below -1 the sun stays under the horizon all day.
  fo = std::max(fo, -1.0);
  return std::asin(fo) + kPi / 2;
}

}  // namespace

SunEphemeris CalcSunTimes(double lon, double lat, int year, int month, int day,
                          double utc_seconds, double offset_hours) {
  SunEphemeris s;
  double secondsOfDay = std::isfinite(utc_seconds) ? std::fmod(utc_seconds, 86400.0) : 0;
  if (secondsOfDay < 0) secondsOfDay += 86400.0;
  const int h = static_cast<int>(secondsOfDay / 3600);
  const int y = year, m = month;
  // The integer divisions must stay: 2000, 1, 1 gives 734000 - 3500 + 30, and at 12 hours d is 0.
  const double d = static_cast<double>(367 * y - 7 * (y + (m + 9) / 12) / 4 + 275 * m / 9) +
                   day - 730531.5 + h / 24.0;

  s.L = Range2Pi((280.461 + 0.9856474 * d) * DEG_TO_RAD);
  s.g = Range2Pi((357.528 + 0.9856003 * d) * DEG_TO_RAD);
  const double lambda =
      Range2Pi(s.L + 1.915 * DEG_TO_RAD * std::sin(s.g) + 0.02 * DEG_TO_RAD * std::sin(2 * s.g));

  const double obliq = (23.439 - 0.0000004 * d) * DEG_TO_RAD;
  const double alpha = std::atan2(std::cos(obliq) * std::sin(lambda), std::cos(lambda));
  const double delta = std::asin(std::sin(obliq) * std::sin(lambda));

  double ll = s.L - alpha;
  // alpha lies within -pi to pi but L within 0 to 2 pi; the added turn keeps ll near 2 pi. Each
  // degree it falls short counts as 4 minutes.
  if (s.L < kPi) ll += 2 * kPi;
  const double equation = 1440.0 * (1.0 - ll / (2 * kPi));

  const double latr = lat * DEG_TO_RAD;
  const double ha = HalfArc(latr, delta, kSunRadiusAndRefraction);
  const double hb = HalfArc(latr, delta, kTwilight);
  const double twx = (hb - ha) * 12 / kPi;

  s.daylen = ha * RAD_TO_DEG / 7.5;
  if (s.daylen < 0.0001) s.daylen = 0;
  const double base = offset_hours - lon / 15 + equation / 60;
  s.riset = 12 - 12 * ha / kPi + base;
  s.settm = 12 + 12 * ha / kPi + base;
  // Derived, like the twilight times, before riset and settm are wrapped at 24.
  s.noont = s.riset + 12 * ha / kPi;
  s.altmax = 90 + delta * RAD_TO_DEG - lat;
  // The noon sun stands on the poleward side: latitude 10 and declination 23.4 turn 103.4 into
  // 76.6.
  if (lat < delta * RAD_TO_DEG) s.altmax = 180 - s.altmax;
  s.twam = s.riset - twx;
  s.twpm = s.settm + twx;
  if (s.riset > 24) s.riset -= 24;
  if (s.settm > 24) s.settm -= 24;
  return s;
}
