#include "calc/WindAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/Calculations.h"
#include "calc/PassRequests.h"
#include "calc/PassSteps.h"
#include "core/DerivedInfo.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"

WindAnalyser* windanalyser = nullptr;

namespace {

// A circle flown slower than this gives no wind.
constexpr double kMaxCircleTime = 50;
// Mean spacing of the fixes up to which a circle is read from its fastest
// sample; sparser circles are fitted, given enough fixes.
constexpr double kMaxSampleSpacing = 2;
constexpr int kMinFitSamples = 5;
constexpr double kMaxWind = 30;

}  // namespace

void WindAnalyser::slot_newFlightMode(NMEA_INFO*, DERIVED_INFO* Calculated, bool left, int) {
  circleLeft = left;
  active = false;
  circleCount = 0;
  circleDeg = 0;
  // lastHeading stays: the first sample of a climb adds the turn since the
  // last sample of the one before.
  if (Calculated->Circling) {
    active = true;
    windsamples.clear();
  }
}

void WindAnalyser::slot_newSample(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!active) return;

  const int track = int(AngleLimit360(Basic->TrackBearing));
  if (lastHeading) {
    int diff = track - lastHeading;
    while (diff > 180) diff -= 360;
    while (diff < -180) diff += 360;
    circleDeg += std::abs(diff);
  }
  lastHeading = track;

  bool fullCircle = false;
  if (circleDeg >= 360) {
    circleDeg = 0;
    ++circleCount;
    fullCircle = true;
  }

  const double rad = Basic->TrackBearing * 3.14159 / 180;
  WindSample sample;
  sample.v = Vector{Basic->Speed * std::cos(rad), Basic->Speed * std::sin(rad)};
  sample.t = Basic->Time;
  sample.mag = std::hypot(sample.v.x, sample.v.y);
  windsamples.push_back(sample);

  if (fullCircle) {
    _calcWind(Basic, Calculated);
    windsamples.clear();
  }
  windstore.slot_Altitude(Basic, Calculated);
}

namespace {

// The wind of a circle sampled sparsely: the ground velocities of a circle
// flown at a steady airspeed lie on a circle whose centre is the drift, so
// fit one (algebraic least squares). Velocities averaged over the time
// between fixes shrink the radius but keep the centre. The rms distance from
// the circle counts only the points beyond the three the fit uses up. False
// when the points fix no circle.
bool FitVelocityCircle(const std::vector<WindSample>& samples, Vector* drift, double* rms) {
  const int n = int(samples.size());
  if (n < kMinFitSamples) return false;
  // About the mean velocity, so that the sums stay well scaled.
  Vector m;
  for (const WindSample& s : samples) {
    m.x += s.v.x;
    m.y += s.v.y;
  }
  m.x /= n;
  m.y /= n;
  // x^2 + y^2 = 2 a x + 2 b y + c, solved in the least-squares sense.
  double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0, sz = 0;
  for (const WindSample& s : samples) {
    const double x = s.v.x - m.x, y = s.v.y - m.y, z = x * x + y * y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
    sxz += x * z;
    syz += y * z;
    sz += z;
  }
  // The x and y sums of the centred points are 0, so c separates out.
  const double det = sxx * syy - sxy * sxy;
  if (!(det > 1e-9 * (sxx + syy) * (sxx + syy))) return false;
  const double a = (sxz * syy - syz * sxy) / (2 * det);
  const double b = (syz * sxx - sxz * sxy) / (2 * det);
  const double r2 = a * a + b * b + sz / n;
  if (!(r2 > 0)) return false;
  const double radius = std::sqrt(r2);
  double e = 0;
  for (const WindSample& s : samples) {
    const double d = std::hypot(s.v.x - m.x - a, s.v.y - m.y - b) - radius;
    e += d * d;
  }
  drift->x = m.x + a;
  drift->y = m.y + b;
  *rms = std::sqrt(e / (n - 3));
  return true;
}

}  // namespace

bool WindAnalyser::_windFromFastest(Vector* wind, double* mag, double* rms) {
  const int n = int(windsamples.size());
  double av = 0;
  for (const WindSample& s : windsamples) av += s.mag;
  av /= n;

  // The fastest sample is the one whose far side (weighted by distance round
  // the circle) is slowest. Every sample counts; the one at j itself weighs 0.
  int jmax = -1, jmin = -1;
  double rmin = 0, rmax = 0;
  for (int j = 0; j < n; ++j) {
    double r = 0;
    for (int i = 0; i < n; ++i) {
      const int w = i <= n / 2 ? i : n - i;
      r += w * windsamples[(i + j) % n].mag;
    }
    if (jmax < 0 || r < rmin) {
      rmin = r;
      jmax = j;
    }
    if (jmin < 0 || r > rmax) {
      rmax = r;
      jmin = j;
    }
  }
  maxVector = windsamples[jmax].v;
  minVector = windsamples[jmin].v;

  *mag = (windsamples[jmax].mag - windsamples[jmin].mag) / 2;

  // How far the circle lies from a constant airspeed in a constant wind: each
  // sample against the model at its own angle from the fastest one.
  double rthis = 0;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592 * ((i - jmax + n) % n) / n;
    const double wx = std::cos(a) * av + *mag;
    const double wy = std::sin(a) * av;
    const double e = std::sqrt(wx * wx + wy * wy) - windsamples[i].mag;
    rthis += e * e;
  }
  *rms = std::sqrt(rthis / n);

  if (windsamples[jmax].mag == 0) return false;
  const double f = -*mag / windsamples[jmax].mag;
  *wind = Vector{f * maxVector.x, f * maxVector.y};
  return true;
}

void WindAnalyser::_calcWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const int n = int(windsamples.size());
  if (n < 2) return;
  const double span = windsamples.back().t - windsamples.front().t;
  if (span > kMaxCircleTime) return;

  // Fixes 1-2 s apart: the wind against the fastest sample. Sparser ones
  // (many loggers give a fix every 3-5 s) leave too few samples for that to
  // find the fastest: fit the circle of ground velocities instead.
  Vector a;
  double mag = 0, rms = 0;
  if (span / (n - 1) <= kMaxSampleSpacing) {
    if (!_windFromFastest(&a, &mag, &rms)) return;
  } else {
    Vector drift;
    if (!FitVelocityCircle(windsamples, &drift, &rms)) return;
    a = Vector{-drift.x, -drift.y};
    mag = std::hypot(a.x, a.y);
  }

  int quality = mag > 1 ? 5 - int(std::lround(3 * rms / mag)) : 5 - int(std::lround(rms));
  if (circleCount < 1) return;
  if (circleCount == 1) quality -= 2;
  if (circleCount == 2) quality -= 1;
  if (quality < 1) return;
  if (!(std::hypot(a.x, a.y) < kMaxWind)) return;
  windstore.slot_measurement(Basic, Calculated, a, std::min(quality, 5));
}

void WindAnalyser::slot_Altitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  windstore.slot_Altitude(Basic, Calculated);
}

void WindAnalyser::slot_newEstimate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, Vector a, int quality) {
  windstore.slot_measurement(Basic, Calculated, a, quality);
}

void CreateWindAnalyser() {
  ScopeLock lock(CritSec_FlightData);
  if (!windanalyser) windanalyser = new WindAnalyser();
}

void DeleteWindAnalyser() {
  ScopeLock lock(CritSec_FlightData);
  delete windanalyser;
  windanalyser = nullptr;
}

void SetWindEstimate(double speed, double bearing, int quality) {
  const double rad = bearing * 3.1415926 / 180;
  const Vector v{speed * std::cos(rad), speed * std::sin(rad)};
  ScopeLock lock(CritSec_FlightData);
  if (!windanalyser) return;
  const unsigned published = windanalyser->windstore.published();
  windanalyser->slot_newEstimate(&GPS_INFO, &CALCULATED_INFO, v, quality);
  // Inside a pass (the zig-zag estimate) the step writes the pass's copy
  // itself. From another thread, the wind must also reach the copy of a pass
  // running meanwhile, whose write-back would otherwise undo it: the store
  // does not publish it again, its last wind being this one. What the store
  // published, else (no wind of 30 m/s or more is published) the wind as
  // entered, which the pilot's callers write into the record anyway.
  if (InCalculationPass()) return;
  double s = speed, b = bearing;
  if (windanalyser->windstore.published() != published) {
    s = CALCULATED_INFO.WindSpeed;
    b = CALCULATED_INFO.WindBearing;
  }
  PostDerivedRequest([s, b](DERIVED_INFO& c) {
    c.WindSpeed = s;
    c.WindBearing = b;
  });
}
