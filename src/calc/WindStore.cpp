/*
 * Keeps wind measurements and publishes their weighted mean for the current time and altitude. A
 * new measurement or a height change leads to recalculateWind, which asks the list for the mean
 * and passes it to newWind when it moved enough or the updated flag demands it. That flag stays
 * set while the list has no usable wind.
 */
#include "calc/WindStore.h"

#include <cmath>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"

namespace {

// Winds at or above this speed are never published.
constexpr double kMaxWind = 30;

}  // namespace

Vector WindMeasurementList::getWind(double Time, double altitude, bool* found) const {
  unsigned total = 0;
  Vector sum;
  bool seen = false;
  long youngest = 0;
  bool overridden = false;

  for (int i = 0; i < nummeasurementlist; ++i) {
    const WindMeasurement& m = *measurementlist[i];
    const double altdiff = altitude - m.altitude;
    const double age = Time - m.time;
    if (!(std::fabs(altdiff) < 1000) || !(std::fabs(age) < 3600)) continue;

    const double h = altdiff / 1000;
    const double a = std::fabs(age) / 3600;
    // 100 at the same height, 60 at 500 m apart, falling to 0 at 1000 m.
    const long altweight = std::lround((2 / (1 + h * h) - 1) * 100);
    // 200 for a fresh measurement, 95 after three minutes; from about 37 minutes on it rounds to
    // 0, well inside the hour's limit.
    const long timeweight = std::lround((1 - a) * 0.0025 / (0.0025 + a * a) * 200);
    const long qualityweight = m.quality * 20 < 100 ? m.quality * 20 : 100;
    // At most 100 * 200 * 100 = 2,000,000, so even 200 full weights sum to 400 million and fit an
    // unsigned.
    const unsigned weight = unsigned(altweight * timeweight * (qualityweight > 0 ? qualityweight : 0));

    const bool younger = !seen || m.time > youngest;
    // Uses overridden as the previous youngest left it, so it must come before the update below.
    // With qualities 3, 6, 4 at times 100, 200, 300, the sum restarts at the second and again at
    // the third, leaving only the last.
    const bool restart = younger && (m.quality == 6 || overridden);
    if (restart) {
      total = 0;
      sum = Vector{};
    }
    if (younger) overridden = m.quality == 6;
    total += weight;
    sum.x += weight * m.vector.x;
    sum.y += weight * m.vector.y;

    if (younger) youngest = m.time;
    seen = true;
  }

  // Measurements in range may still all weigh 0; this also keeps the division below from dividing
  // by zero.
  if (total == 0) {
    if (found) *found = false;
    return Vector{};
  }
  if (found) *found = true;
  return Vector{sum.x / total, sum.y / total};
}

void WindMeasurementList::addMeasurement(double Time, Vector vector, double alt, int quality) {
  auto m = std::make_unique<WindMeasurement>();
  m->vector = vector;
  m->quality = quality;
  m->altitude = alt;
  m->time = long(Time);
  if (nummeasurementlist == MAX_MEASUREMENTS) {
    measurementlist[getLeastImportantItem(Time)] = std::move(m);
  } else {
    measurementlist[nummeasurementlist++] = std::move(m);
  }
}

int WindMeasurementList::getLeastImportantItem(double Time) {
  long maxscore = 0;
  int found = nummeasurementlist - 1;
  for (int i = nummeasurementlist - 1; i >= 0; --i) {
    const WindMeasurement& m = *measurementlist[i];
    // One step of quality counts as much as ten minutes of age: a fresh quality 1 scores 3000 and
    // is dropped before a half-hour-old quality 6 with 1800.
    const long score = 600 * (6 - m.quality) + (long(Time) - m.time);
    if (score > maxscore) {
      maxscore = score;
      found = i;
    }
  }
  return found;
}

WindStore::WindStore() : windlist(std::make_unique<WindMeasurementList>()) {}

void WindStore::slot_measurement(NMEA_INFO* Basic, DERIVED_INFO* Calculated, Vector windvector, int quality) {
  // Set before recalculating, so a new measurement is published even when the mean moves by less
  // than 1 m/s.
  updated = true;
  windlist->addMeasurement(Basic->Time, windvector, Basic->Altitude, quality);
  recalculateWind(Basic, Calculated);
}

void WindStore::slot_Altitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (std::fabs(Basic->Altitude - _lastAltitude) > 100 || updated) {
    recalculateWind(Basic, Calculated);
    updated = false;
    _lastAltitude = Basic->Altitude;
  }
}

Vector WindStore::getWind(double Time, double Height, bool* found) const {
  return windlist->getWind(Time, Height, found);
}

void WindStore::recalculateWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  bool found = false;
  const Vector a = windlist->getWind(Basic->Time, Basic->Altitude, &found);
  if (!found) return;
  if (std::fabs(a.x - _lastWind.x) > 1 || std::fabs(a.y - _lastWind.y) > 1 || updated) {
    updated = false;
    _lastAltitude = Basic->Altitude;
    // Remembered even if newWind then refuses the wind as too strong.
    _lastWind = a;
    newWind(Basic, Calculated, a);
  }
}

void WindStore::newWind(NMEA_INFO*, DERIVED_INFO* Calculated, const Vector& wind) {
  const double speed = std::hypot(wind.x, wind.y);
  if (!(speed < kMaxWind)) return;
  // With x north and y east, atan2(y, x) is already a compass bearing: (0, 5) gives 90.
  const double bearing = (wind.x != 0 || wind.y != 0) ? AngleLimit360(std::atan2(wind.y, wind.x) * RAD_TO_DEG) : 0;
  Calculated->WindSpeed = speed;
  Calculated->WindBearing = bearing;
  ++published_;
}

double Magnitude(Vector v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double angleDiff(Vector a, Vector b) {
  constexpr double kPi = 3.141592;
  const double da = std::atan2(a.y, a.x) * 180.0 / kPi;
  const double db = std::atan2(b.y, b.x) * 180.0 / kPi;
  // Directions of 170 and -170 differ by 340 here, which folds to -20.
  double d = da - db;
  while (d > 180.0) d -= 360.0;
  while (d < -180.0) d += 360.0;
  return d;
}
