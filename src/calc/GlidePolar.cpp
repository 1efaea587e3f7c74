/*
 * Turns the stored polar, weight and bugs into a quadratic sink curve and a table of it in half
 * metres per second, then answers speed and sink questions from either. SetBallast has to run
 * first and again after a change of weight, ballast, bugs, polar or safety speed, because the
 * other methods read only what it derived.
 */
#include "calc/GlidePolar.h"

#include <algorithm>
#include <cmath>

#include "calc/MacCreadyCache.h"
#include "core/CheckSet.h"
#include "core/Globals.h"
#include "core/Locks.h"

unsigned iSAFETYSPEED = 198;
double CRUISE_EFFICIENCY = 1;

double GlidePolar::SafetyMacCready = 0.5;
double GlidePolar::polar_a = 0;
double GlidePolar::polar_b = 0;
double GlidePolar::polar_c = 0;
double GlidePolar::bestld = 1;
double GlidePolar::minsink = 10000;
double GlidePolar::BallastLitres = 0;
double GlidePolar::WingArea = 0;
double GlidePolar::WingLoading = 0;
double GlidePolar::WeightOffset = 0;
double GlidePolar::FlapsPos[FLAPS_MAX] = {};
char GlidePolar::FlapsName[FLAPS_MAX][FLAPS_NAME_SIZE] = {};
int GlidePolar::FlapsPosCount = 0;
double GlidePolar::FlapsMass = 0;
double GlidePolar::_sinkratecache[202] = {};
unsigned GlidePolar::_Vminsink = 2;
unsigned GlidePolar::_Vbestld = 2;

double GlidePolar::GetAUW() { return WEIGHTS[0] + BallastLitres + WEIGHTS[1] + WeightOffset; }

void GlidePolar::SetBallast() {
  {
    ScopeLock lock(CritSec_FlightData);
    BallastLitres = WEIGHTS[2] * BALLAST;
    const double W = GetAUW();
    // The root of a negative weight is no number, so the previous polar and table stay in force.
    if (W < 0) return;
    WingLoading = WingArea > 0.1 ? W / WingArea : 0;

    const double bugfactor = 1.0 / CheckSetBugs(BUGS);

    // Four times the weight halves a, keeps b and doubles c: twice the speed at twice the sink,
    // hence the same best glide.
    double r = std::sqrt(W);
    if (r == 0) r = 1;
    polar_a = POLAR[0] / r * bugfactor;
    polar_b = POLAR[1] * bugfactor;
    polar_c = POLAR[2] * r * bugfactor;

    if (SAFTEYSPEED < 1 || SAFTEYSPEED >= 100 || std::isnan(SAFTEYSPEED)) {
      SAFTEYSPEED = 99;
      iSAFETYSPEED = 198;
    } else {
      iSAFETYSPEED = static_cast<unsigned>(std::clamp<long>(std::lround(2 * SAFTEYSPEED), 8, 200));
    }

    double best = 0, lowest = 10000;
    unsigned ibest = 2, ilowest = 2;
    {
      // The table and the speeds change together for every MacCready caller.
      ScopeLock cache(MacCreadyCacheMutex());
      for (unsigned i = 8; i <= 200; ++i) {
        const double V = i / 2.0;
        double s = -(polar_a * V * V + polar_b * V + polar_c);
        // A curve that would climb is cut to a tiny sink, which keeps V / s finite and positive.
        if (s <= 0) s = 0.001;
        _sinkratecache[i] = -s;
        // On a tie the faster speed wins, here and for the minimum sink.
        if (V / s >= best) {
          best = V / s;
          ibest = i;
        }
        if (s <= lowest) {
          lowest = s;
          ilowest = i;
        }
      }
      bestld = best > 0 ? best : 1;
      _Vbestld = ibest;
      minsink = lowest;
      _Vminsink = ilowest;
      // Heights cached for the old polar would be wrong now.
      ClearMacCreadyCache();
    }
  }
}

// Adds the extra sink of a load factor; n = 1 adds nothing. With best glide 40 at 30 m/s, flying
// 30 m/s at n = 2 costs 30 / 80 * 3 = 1.125 m/s more. The floor of vb / 2 limits q to 2 at low
// speed.
double GlidePolar::SinkRate(double V, double n) {
  const double w0 = SinkRate(V);
  const double nn = std::max(std::fabs(n), 0.1);
  if (bestld <= 0) bestld = 1;
  const double vb = Vbestld();
  const double denom = std::max(vb / 2, V);
  const double q = denom > 0 ? vb / denom : 0;
  return w0 - (V / (2 * bestld)) * (nn * nn - 1) * q * q;
}

double GlidePolar::SinkRateFast(double MC, double V) {
  const long k = std::clamp<long>(std::lround(2 * V), 8, static_cast<long>(iSAFETYSPEED));
  return _sinkratecache[k] - MC;
}

// Returns the table step just below the last one that still sinks less than w (negative): if that
// is index 60, the result is 29.5 m/s.
double GlidePolar::FindSpeedForSinkRate(double w) {
  double v = Vminsink();
  for (unsigned i = _Vminsink + 1; i <= iSAFETYSPEED; ++i) {
    if (_sinkratecache[i] > w) v = (i - 1) / 2.0;
  }
  return v;
}

// Walks the curve itself in whole km/h and returns the last matching speed, not the step below it.
double GlidePolar::FindSpeedForSinkRateAccurate(double w) {
  double found = Vminsink();
  for (int kmh = static_cast<int>(Vminsink() * 3.6); kmh < SAFTEYSPEED * 3.6; ++kmh) {
    const double v = kmh / 3.6;
    if (SinkRate(v) > w) found = v;
  }
  return found;
}

double GlidePolar::FindSpeedForSlope(double s) {
  if (s == 0 || polar_a == 0) return Vminsink();
  const double v = -(1 + s * polar_b) / (2 * polar_a * s);
  return std::min(v, SAFTEYSPEED);
}

// With a = -0.002 and c = -1.5, 30 m/s gives -1.5 + 1.8 = 0.3; STF turns 0.3 back into 30 in still
// air.
double GlidePolar::EquMC(double V) {
  if (V < 1 || V > 70) return -1;
  return polar_c - polar_a * V * V;
}

double GlidePolar::STF(double MC, double Vario, double HeadWind) {
  const double a = polar_a;
  if (a == 0) return Vminsink();
  const double under = a * (Vario - MC + a * HeadWind * HeadWind + polar_b * HeadWind + polar_c);
  if (!(under > 0)) return Vminsink();
  // polar_a is negative, so subtracting the quotient picks the faster root.
  const double v = HeadWind - std::sqrt(under) / a;
  // Never slower than minimum sink, never faster than the aircraft may fly.
  return std::min(std::max(v, Vminsink()), std::max(SAFTEYSPEED, Vminsink()));
}
