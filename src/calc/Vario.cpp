// Vertical speeds, navigation altitude, energy height and the speeds to fly:
// the first computations of every pass.
#include <algorithm>
#include <cmath>

#include "core/DerivedInfo.h"
#include "calc/Circling.h"
#include "calc/GlidePolar.h"
#include "calc/LDRotary.h"
#include "calc/PassSteps.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "calc/LoggerHooks.h"

namespace {

bool NavOnBaro(const NMEA_INFO* Basic) { return EnableNavBaroAltitude && Basic->BaroAltitudeAvailable; }

double NavAltitudeOf(const NMEA_INFO* Basic) { return NavOnBaro(Basic) ? Basic->BaroAltitude : Basic->Altitude; }

double LoadFactor(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  return Basic->AccelerationAvailable ? std::fabs(Basic->AccelZ) : std::fabs(Calculated->Gload);
}

struct VarioState {
  bool have = false;  // a sample to differentiate against
  double time = 0;
  double alt = 0;
  unsigned setCount = 0;  // the GPS record's AltitudeSetCount last seen
};
VarioState varioState;

// An altitude set by hand (a replay's start too): every climb measured from
// an altitude before it starts again, and the references of the climb and
// the cruise move with the altitude, so no climb is shown that was not flown.
void RestartAltitudeSamples(DERIVED_INFO* Calculated, double step) {
  Calculated->GPSVario = 0;
  Calculated->Average30s = 0;
  Calculated->ClimbStartAlt += step;
  Calculated->CruiseStartAlt += step;
  RestartClimbSamples(step);
  RestartGlideRatios(Calculated);
}

}  // namespace

void ResetVarioState() { varioState = VarioState{}; }

void Vario(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Basic->AltitudeSetCount != varioState.setCount) {
    varioState.setCount = Basic->AltitudeSetCount;
    if (varioState.have) {
      RestartAltitudeSamples(Calculated, NavAltitudeOf(Basic) - varioState.alt);
      varioState.have = false;
    }
  }
  // The altitude step is taken between the altitudes of the same two fixes
  // whose times divide it. Without a valid fix a GPS altitude means nothing.
  if (NavOnBaro(Basic) || !Basic->NAVWarning) {
    const double alt = NavAltitudeOf(Basic);
    if (!varioState.have || Basic->Time < varioState.time) {
      // First sample, or the clock went back (a new replay): start again.
      varioState = {true, Basic->Time, alt, varioState.setCount};
    } else if (Basic->Time > varioState.time) {
      Calculated->GPSVario = (alt - varioState.alt) / (Basic->Time - varioState.time);
      varioState.time = Basic->Time;
      varioState.alt = alt;
    }
  }
  if (Basic->VarioAvailable && !CalcReplayRunning())
    Calculated->Vario = Basic->Vario;
  else
    Calculated->Vario = Calculated->GPSVario;
}

void NettoVario(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const double g = LoadFactor(Basic, Calculated);
  const bool replay = CalcReplayRunning();
  double ias = Basic->AirspeedAvailable && !replay ? Basic->IndicatedAirspeed
                                                   : Calculated->IndicatedAirspeedEstimated;
  ias = std::max(ias, GlidePolar::Vminsink());
  Calculated->GliderSinkRate = AirDensitySinkRate(ias, Basic->Altitude, g);
  if (Basic->NettoVarioAvailable && !replay)
    Calculated->NettoVario = Basic->NettoVario;
  else if (Basic->VarioAvailable && !replay)
    Calculated->NettoVario = Basic->Vario - Calculated->GliderSinkRate;
  else
    Calculated->NettoVario = Calculated->Vario - Calculated->GliderSinkRate;
}

void EnergyHeightNavAltitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  Calculated->NavAltitude = NavAltitudeOf(Basic);
  if (!UseTotalEnergy) {
    Calculated->EnergyHeight = 0;
    return;
  }
  double V, ratio, k;
  if (Basic->AirspeedAvailable && Basic->IndicatedAirspeed > 0) {
    V = Basic->TrueAirspeed;
    ratio = Basic->TrueAirspeed / Basic->IndicatedAirspeed;
    k = 0.8;
  } else {
    V = Calculated->TrueAirspeedEstimated;
    ratio = 1;
    k = 0.7;
  }
  const double V0 = (GlidePolar::Vminsink() + (GlidePolar::Vbestld() - GlidePolar::Vminsink()) / 2) * ratio;
  const double v = std::max(V, V0);
  Calculated->EnergyHeight = std::max(0.0, k * (v * v - V0 * V0) / 19.62);
}

void SpeedToFly(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const double vmax = std::max(SAFTEYSPEED, GlidePolar::Vminsink());
  if ((AutoMcMode == 0 || AutoMcMode == 2) && DoOptimizeRoute() && Calculated->NextAltitude > 0) {
    int type = -1;
    double slope = 0;
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      if (ValidTaskPoint(ActiveTaskPoint)) {
        GetTaskSectorParameter(ActiveTaskPoint, &type, nullptr);
        slope = TaskPointConeSlope(ActiveTaskPoint);
      }
    }
    if (type == 4 && slope > 0) {
      const double speed = std::min(GlidePolar::FindSpeedForSlope(slope), vmax);
      // EquMC's -1 says the speed is out of its range, not a MacCready value.
      const double mc = GlidePolar::EquMC(speed);
      if (mc >= 0 && mc <= MACCREADY) {
        Calculated->VOpt = speed;
        return;
      }
    }
  }
  const double N = Basic->NettoVarioAvailable ? Basic->NettoVario : Calculated->NettoVario;
  const double H = Calculated->HeadWind == -999 ? 0 : Calculated->HeadWind;
  Calculated->Vme = LowPassFilter(Calculated->Vme, GlidePolar::STF(0, N, H), 0.6);

  const double hw = Calculated->FinalGlide && ValidTaskPoint(ActiveTaskPoint) && Calculated->HeadWind != -999
                        ? Calculated->HeadWind
                        : 0;
  const double S = GlidePolar::STF(MACCREADY, N, hw) * CRUISE_EFFICIENCY;
  const double floor =
      N > MACCREADY ? GlidePolar::Vminsink() * std::sqrt(LoadFactor(Basic, Calculated)) : GlidePolar::Vminsink();
  // The cruise efficiency and the load floor must not push it past the
  // aircraft's safety speed either.
  Calculated->VOpt = LowPassFilter(Calculated->VOpt, std::min(std::max(S, floor), vmax), 0.6);
}
