#include "calc/WindRotary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/OnDemandValues.h"
#include "calc/PassSteps.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"

windrotary_s rotaryWind;

namespace {

constexpr int kWindRotarySize = 60;
constexpr int kPasses = 10;

short errs = 0;

bool headWindKnown = false;
double CrossBearingLast = 0;
double WindSpeedLast = 0;

void ClearRing(windrotary_s* buf) {
  std::memset(buf, 0, sizeof(*buf));
  buf->start = -1;
  buf->size = kWindRotarySize;
}

struct Narrowed {
  double average = 0;
  int count = 0;      // samples of the last pass
  bool ok = false;    // every pass counted enough
  int altitude = 0;   // average altitude of the last pass, whole metres
};

// Averages the samples within [lo, hi] in ten passes, each narrowing the
// bounds round the last average.
Narrowed Narrow(const int* values, const int* altitudes, const int* slots, int n, double minCount, double lo,
                double hi) {
  Narrowed r;
  for (int k = 1; k <= kPasses; ++k) {
    long sum = 0, altsum = 0;
    int count = 0;
    for (int s = 0; s < n; ++s) {
      const int v = values[slots[s]];
      if (v < lo || v > hi) continue;
      sum += v;
      altsum += altitudes[slots[s]];
      ++count;
    }
    r.count = count;
    if (count < minCount) {
      r.ok = false;
      r.average = 0;
      return r;
    }
    r.average = double(sum) / count;
    r.altitude = int(altsum / count);
    const double tolerance = std::max(r.average / (10 * k), 1.0);
    lo = int(r.average - tolerance);
    hi = int(r.average + tolerance);
  }
  r.ok = true;
  return r;
}

bool InRange(double t, double from, double to) { return t >= from && t <= to; }

// The compass heading of set wmode whose range holds track t; false when none.
bool CompassHeading(int wmode, double t, double* heading) {
  struct Range {
    double heading, from, to;
  };
  // A range whose from lies above its to wraps through north.
  static const Range sets[3][4] = {
      {{0, 325, 35}, {90, 55, 125}, {180, 145, 215}, {270, 235, 305}},
      {{30, 355, 65}, {120, 85, 155}, {210, 175, 245}, {300, 265, 335}},
      {{60, 25, 95}, {150, 115, 185}, {240, 205, 275}, {330, 295, 5}},
  };
  for (const Range& r : sets[wmode]) {
    const bool in = r.from <= r.to ? InRange(t, r.from, r.to) : (t >= r.from || t <= r.to);
    if (in) {
      *heading = r.heading;
      return true;
    }
  }
  return false;
}

}  // namespace

void InitWindRotary(windrotary_s* buf) {
  ScopeLock lock(CritSec_FlightData);
  ClearRing(buf);
}

void InsertWindRotary(windrotary_s* buf, double speed, double track, double altitude, const NMEA_INFO& Basic,
                      const DERIVED_INFO& Calculated) {
  if (Calculated.OnGround || Calculated.Circling) return;
  ScopeLock lock(CritSec_FlightData);
  if (!(speed >= 1 && speed <= 100) || !(altitude >= 1 && altitude <= 10000)) {
    if (++errs > 3) {
      ClearRing(buf);
      errs = 0;
    }
    return;
  }
  errs = 0;
  if (++buf->start >= buf->size) buf->start = 0;
  // Rounded, not cut: cut values would pull every average half a unit down
  // (up to 2 km/h of wind from a degree of track at 110 km/h).
  const int i = buf->start;
  buf->speed[i] = int(std::lround(speed * 3.6));
  buf->track[i] = int(std::lround(AngleLimit360(track))) % 360 + 180;
  buf->altitude[i] = int(std::lround(altitude));
  const bool ias = Basic.AirspeedAvailable && Basic.IndicatedAirspeed > 0 && Basic.IndicatedAirspeed < 1000;
  buf->ias[i] = ias ? int(std::lround(Basic.IndicatedAirspeed)) : 0;
}

int CalculateWindRotary(windrotary_s* buf, double iaspeed, double* wfrom, double* wspeed, int windcalctime,
                        int wmode) {
  if (windcalctime < 3) {
    StartupStore("------ TrueWind: calctime=%d too low!%s", windcalctime, "\r\n");
    return 0;
  }
  if (!(iaspeed >= 2 && iaspeed <= 180)) {
    StartupStore("------ TrueWind: Invalid target speed=%f in Wind Calculation%s", iaspeed, "\r\n");
    return 0;
  }

  windrotary_s r;
  bool airspeed;
  {
    ScopeLock lock(CritSec_FlightData);
    r = *buf;
    airspeed = GPS_INFO.AirspeedAvailable && !DevIsCondor;
  }
  if (r.size < 1 || r.size > MAXWINDROTARYSIZE) return 0;

  // The last N samples before the newest.
  const int N = std::min(windcalctime, r.size);
  int slots[MAXWINDROTARYSIZE];
  int slot = r.start;
  for (int s = 0; s < N; ++s) {
    if (--slot < 0) slot = r.size - 1;
    slots[s] = slot;
  }
  const double minCount = 1 + 0.6 * N;

  const Narrowed speed = Narrow(r.speed, r.altitude, slots, N, minCount, 10, 300);
  const Narrowed track = Narrow(r.track, r.altitude, slots, N, minCount, 145, 540);

  int used = speed.count + track.count;
  int parts = 2;
  if (airspeed) {
    const Narrowed ias = Narrow(r.ias, r.altitude, slots, N, minCount, 2, 60);
    if (!ias.ok) return ias.count > 0 ? WINDROTARY_FEW_AIRSPEEDS : WINDROTARY_NO_AIRSPEED;
    if (ias.average <= 2) return WINDROTARY_NO_AIRSPEED;
    iaspeed = ias.average;
    used += ias.count;
    parts = 3;
  }

  if (!speed.ok && !track.ok) return WINDROTARY_NO_SPEED_TRACK;
  if (!speed.ok) return WINDROTARY_NO_SPEED;
  if (!track.ok) return WINDROTARY_NO_TRACK;

  const double T = track.average - 180;
  if (wmode < 0 || wmode > 2) {
    StartupStore("... INVALID WMODE WINDCALC: %d%s", wmode, "\r\n");
    return 0;
  }
  double compass;
  if (!CompassHeading(wmode, T, &compass)) return WINDROTARY_NO_HEADING;

  // Km/h, true airspeed rising 2% per 1000 ft.
  const double V = iaspeed * 3.6 * (1 + 0.02 * track.altitude / 0.328 / 1000);
  // The variation is east positive: true heading = compass + variation.
  const double heading = AngleLimit360(compass + CalculateMagneticVariation());

  const double S = speed.average;
  const double east = S * std::sin(T * DEG_TO_RAD) - V * std::sin(heading * DEG_TO_RAD);
  const double north = S * std::cos(T * DEG_TO_RAD) - V * std::cos(heading * DEG_TO_RAD);
  *wspeed = std::hypot(east, north);
  *wfrom = AngleLimit360(std::atan2(east, north) * RAD_TO_DEG + 180);

  return used * 100 / (parts * N);
}

void CalculateHeadWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // Whenever the first two rules set the value, the inputs of the third are
  // forgotten, so the next computation from the wind runs whatever they are.
  if (Basic->NAVWarning) {
    Calculated->HeadWind = -999;
    headWindKnown = false;
    return;
  }
  if (Basic->AirspeedAvailable) {
    Calculated->HeadWind = Basic->TrueAirspeed - Basic->Speed;
    headWindKnown = false;
    return;
  }
  const double CrossBearing = AngleLimit360(Calculated->Heading - Calculated->WindBearing);
  if (headWindKnown && CrossBearing == CrossBearingLast && Calculated->WindSpeed == WindSpeedLast) return;
  Calculated->HeadWind = Calculated->WindSpeed * fastcosine(CrossBearing);
  CrossBearingLast = CrossBearing;
  WindSpeedLast = Calculated->WindSpeed;
  headWindKnown = true;
}

void ResetWindRotaryState() {
  errs = 0;
  headWindKnown = false;
  CrossBearingLast = 0;
  WindSpeedLast = 0;
}
