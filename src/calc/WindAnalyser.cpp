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

// A circle flown slower than this, or sampled sparser, gives no wind.
constexpr double kMaxCircleTime = 50;
constexpr double kMaxSampleSpacing = 2;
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

void WindAnalyser::_calcWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const int n = int(windsamples.size());
  if (n < 2) return;
  const double span = windsamples.back().t - windsamples.front().t;
  if (span > kMaxCircleTime || span / (n - 1) > kMaxSampleSpacing) return;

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

  const double mag = (windsamples[jmax].mag - windsamples[jmin].mag) / 2;

  // How far the circle lies from a constant airspeed in a constant wind: each
  // sample against the model at its own angle from the fastest one.
  double rthis = 0;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592 * ((i - jmax + n) % n) / n;
    const double wx = std::cos(a) * av + mag;
    const double wy = std::sin(a) * av;
    const double e = std::sqrt(wx * wx + wy * wy) - windsamples[i].mag;
    rthis += e * e;
  }
  rthis = std::sqrt(rthis / n);

  int quality = mag > 1 ? 5 - int(std::lround(3 * rthis / mag)) : 5 - int(std::lround(rthis));
  if (circleCount < 1) return;
  if (circleCount == 1) quality -= 2;
  if (circleCount == 2) quality -= 1;
  if (quality < 1) return;
  if (windsamples[jmax].mag == 0) return;

  const double f = -mag / windsamples[jmax].mag;
  const Vector a{f * maxVector.x, f * maxVector.y};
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
