/*
 * Turns successive fixes into glide ratios. At most once a second, LD measures the step from its
 * last point, filters it into the current ratio and passes it to the ring, whose running sums
 * CalculateLDRotary later divides without walking the slots. Resets asked for elsewhere are only
 * flags, which the step itself consumes, so the ring is emptied between two insertions and not
 * during one.
 */
#include "calc/LDRotary.h"

#include <cmath>
#include <cstring>

#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/WindRotary.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"

ldrotary_s rotaryLD;
std::atomic<bool> ZVSW_ResetLDRotary{false};
std::atomic<bool> ZVSW_ResetOdometer{false};

namespace {

constexpr double kNoLD = 999;

// LD: the last one-second point.
double LastTime = 0, LastLat = 0, LastLon = 0, LastAlt = 0;
// InsertLDRotary: bad steps in a row.
unsigned short errs = 0;
// GetCurrentEfficiency.
bool haveLastEfficiency = false;
double lastValidValue = 0;

bool CarMode() { return AircraftCategory == umCar; }

// Centimetres of a height or a step, held within what 180 of them can sum
// in an int (100 km either way).
int Cm(double metres) {
  const double cm = metres * 100;
  if (std::isnan(cm)) return 0;
  if (cm < -1e7) return -10000000;
  if (cm > 1e7) return 10000000;
  return int(cm);
}

}  // namespace

double LimitLD(double LD) {
  if (std::fabs(LD) > kNoLD) return kNoLD;
  if (LD >= 0 && LD < 1) return 1;
  if (LD > -1 && LD < 0) return -1;
  return LD;
}

// The inverse is filtered because it passes smoothly through 0 in level flight, where the ratio
// itself jumps from large positive to large negative. The bound is 1/999: anything flatter has no
// meaningful ratio. An LD of 0 cannot be inverted, so filtering starts from 999.
double UpdateLD(double LD, double d, double h, double filter_factor) {
  if (d == 0) return LD;
  if (LD == 0) return kNoLD;
  const double r = LowPassFilter(1 / LD, h / d, filter_factor);
  if (r == 0 || std::fabs(r) <= 0.001001001) return kNoLD;
  return LimitLD(1 / r);
}

void LD(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // When time goes back, LastTime follows it; otherwise no step would be taken until the clock had
  // caught up.
  if (Basic->Time < LastTime) {
    LastTime = Basic->Time;
    Calculated->LDvario = kNoLD;
    Calculated->LD = kNoLD;
  }
  if (Basic->Time >= LastTime + 1) {
    double d = 0;
    // Latitude 0 marks that there is no last point yet.
    if (LastLat != 0) {
      DistanceBearing(LastLat, LastLon, Basic->Latitude, Basic->Longitude, &d, nullptr);
      Calculated->LD = UpdateLD(Calculated->LD, d, LastAlt - Calculated->NavAltitude, 0.1);
      InsertLDRotary(&rotaryLD, d, Basic, Calculated);
    }
    InsertWindRotary(&rotaryWind, Basic->Speed, Basic->TrackBearing, Calculated->NavAltitude, *Basic,
                     *Calculated);

    if (CarMode()) {
      if (d < 300) Calculated->Odometer += d;
    } else if (!Calculated->Circling && d > 3 && d < 300) {
      Calculated->Odometer += d;
    }
    // Cleared after the addition, so this step's distance goes too.
    if (ZVSW_ResetOdometer.exchange(false)) Calculated->Odometer = 0;

    LastLat = Basic->Latitude;
    LastLon = Basic->Longitude;
    LastAlt = Calculated->NavAltitude;
    LastTime = Basic->Time;
  }

  if (Basic->VarioAvailable && Basic->AirspeedAvailable && Calculated->Flying) {
    // Airspeed and sink act as distance and height of one second: 25 m/s with a vario of -1 is a
    // ratio of 25. At zero airspeed the old value stays.
    if (Basic->IndicatedAirspeed != 0)
      Calculated->LDvario = UpdateLD(Calculated->LDvario, Basic->IndicatedAirspeed, -Basic->Vario, 0.3);
  } else {
    Calculated->LDvario = kNoLD;
  }
}

void CruiseLD(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Calculated->Circling) return;
  // A negative start time asks for a new starting point. Later calls measure the straight line
  // from there, not the path flown.
  if (Calculated->CruiseStartTime < 0) {
    Calculated->CruiseStartLat = Basic->Latitude;
    Calculated->CruiseStartLong = Basic->Longitude;
    Calculated->CruiseStartAlt = Calculated->NavAltitude;
    Calculated->CruiseStartTime = Basic->Time;
    return;
  }
  double d = 0;
  DistanceBearing(Basic->Latitude, Basic->Longitude, Calculated->CruiseStartLat, Calculated->CruiseStartLong, &d,
                  nullptr);
  Calculated->CruiseLD =
      UpdateLD(Calculated->CruiseLD, d, Calculated->CruiseStartAlt - Calculated->NavAltitude, 0.5);
}

void InitLDRotary(ldrotary_s* buf) {
  static const short sizes[9] = {5, 10, 15, 30, 45, 60, 90, 120, 180};
  std::memset(buf, 0, sizeof(*buf));
  buf->size = (AverEffTime >= 1 && AverEffTime <= 9) ? sizes[AverEffTime - 1] : 3;
  Rotary_Speed = 0;
  Rotary_Distance = 0;
  buf->valid = false;
  // From -2 the next sample only supplies an altitude, as a height difference needs two.
  buf->start = -2;
}

void InsertLDRotary(ldrotary_s* buf, double distance, NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (ZVSW_ResetLDRotary.exchange(false)) InitLDRotary(buf);
  if (Calculated->OnGround) return;
  if (!CarMode()) {
    if (Calculated->Circling) return;
    if (!(distance >= 3 && distance <= 150)) {
      // The count stops at 10, so a long run of bad steps empties the ring once and not at each
      // further step.
      if (errs < 10 && ++errs == 10) InitLDRotary(buf);
      return;
    }
    errs = 0;
  }
  const int altitude = Cm(Calculated->NavAltitude);
  if (buf->start < -1) {
    buf->start = -1;
    buf->prevaltitude = altitude;
    return;
  }
  // Coming back to slot 0 means that every slot is filled: with size 3 the fourth step does so.
  if (++buf->start >= buf->size) {
    buf->start = 0;
    buf->valid = true;
  }
  const int i = buf->start;
  // The oldest step leaves the sums before its slot is overwritten, which keeps them equal to the
  // ring's content.
  if (buf->valid) {
    buf->totaldistance -= buf->distance[i];
    buf->totalaltitude -= buf->altitude[i];
    buf->totalias -= buf->ias[i];
  }
  double ias;
  if (Basic->AirspeedAvailable)
    ias = Basic->IndicatedAirspeed;
  else if (CarMode())
    ias = Basic->Speed;
  else
    ias = Calculated->IndicatedAirspeedEstimated;

  buf->distance[i] = Cm(distance);
  buf->altitude[i] = Cm((double(buf->prevaltitude) - altitude) / 100);
  // Whole numbers add and subtract exactly in a double, so totalias gathers no rounding error.
  buf->ias[i] = std::trunc(ias * 100);
  buf->totaldistance += buf->distance[i];
  buf->totalaltitude += buf->altitude[i];
  buf->totalias += buf->ias[i];
  buf->prevaltitude = altitude;
}

double CalculateLDRotary(ldrotary_s* buf, NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Calculated->Circling || Calculated->OnGround || !Calculated->Flying || buf->start < 0) {
    Calculated->EqMc = -1;
    return 0;
  }
  // A partly filled ring already gives a ratio from its second step on, but no equivalent
  // MacCready.
  if (!buf->valid) {
    Calculated->EqMc = -1;
    if (buf->start == 0) return 0;
  } else {
    const double average = buf->totalias / buf->size / 100;
    if (CarMode()) Rotary_Speed = average;
    const double air = average * AirDensityRatio(QNHAltitudeToQNEAltitude(Basic->Altitude));
    if (air > 0 && air > GlidePolar::Vminsink() - 8.3) {
      const double mc = GlidePolar::EquMC(average);
      Calculated->EqMc = mc > 20 ? -1 : mc;
    } else {
      Calculated->EqMc = -1;
    }
  }
  Rotary_Distance = buf->totaldistance;
  // Level over the whole ring: there is nothing to divide by. Otherwise 300000 cm over 10000 cm
  // gives 30, and above 200 counts as level.
  if (buf->totalaltitude == 0) return kNoLD;
  const double ld = double(buf->totaldistance) / buf->totalaltitude;
  return ld > 200 ? kNoLD : ld;
}

double GetCurrentEfficiency(DERIVED_INFO* Calculated, short) {
  if (!haveLastEfficiency) {
    lastValidValue = GlidePolar::bestld;
    haveLastEfficiency = true;
  }
  const double ld = Calculated->AverageLD;
  // No meaningful ratio: the best glide is returned, but the remembered value stays for a later 0.
  if (ld == kNoLD) return GlidePolar::bestld;
  if (ld == 0) return lastValidValue;
  if (ld > 0 && ld < 1) return 1;
  if (ld < 0) {
    lastValidValue = GlidePolar::bestld;
    return lastValidValue;
  }
  lastValidValue = ld < GlidePolar::bestld ? ld : GlidePolar::bestld;
  return lastValidValue;
}

void RestartGlideRatios(DERIVED_INFO* Calculated) {
  // The next step only records a point, so the altitude change is not taken for height lost; the
  // ring is emptied at the first insertion after it.
  LastLat = LastLon = 0;
  Calculated->LD = kNoLD;
  ZVSW_ResetLDRotary = true;
}

void ResetGlideRatioState() {
  LastTime = LastLat = LastLon = LastAlt = 0;
  errs = 0;
  haveLastEfficiency = false;
  lastValidValue = 0;
  // This also cancels a pending emptying of rotaryLD, whose content is left as it is.
  ZVSW_ResetLDRotary = false;
  ZVSW_ResetOdometer = false;
}
