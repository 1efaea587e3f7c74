/*
 * Restarts the task and works out check values and MacCready figures. The two effective figures
 * share SolveEffective, which measures the legs flown and then tries rising settings until the
 * calculated time fits the time taken. MacCreadyTimeLimit instead keeps the last setting whose
 * height loss is affordable. ResetTask changes the derived record by a posted request, whereas the
 * solvers read the record they are handed.
 */
#include "calc/task/TaskCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/PassRequests.h"
#include "calc/TimeGates.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

void ResetTask(bool showConfirmMsg) {
  // Taken before LockTaskData and held to the end, which fixes the lock order for callers too.
  ScopeLock flight(CritSec_FlightData);
  PostDerivedRequest([](DERIVED_INFO& c) {
    c.ValidFinish = false;
    c.ValidStart = false;
    c.TaskStartTime = 0;
    c.TaskStartSpeed = 0;
    c.TaskStartAltitude = 0;
    c.LegStartTime = 0;
  });
  {
    CScopeLock task(LockTaskData, UnlockTaskData);
    ActiveTaskPoint = 0;
    if (UseGates()) {
      // When no next gate is in range, the running gate is used, and failing that the last one:
      // gate 4 of 5.
      ActiveGate = NextGate();
      if (ActiveGate < 0 || ActiveGate >= PGNumberOfGates) {
        ActiveGate = RunningGate();
        if (ActiveGate < 0) ActiveGate = PGNumberOfGates - 1;
      }
    }
  }
  if (showConfirmMsg) DoStatusMessage(MsgToken(676));
}

unsigned GetWpChecksum(unsigned idx) {
  if (idx < static_cast<unsigned>(NUMRESWP)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (idx >= WayPointList.size()) {
    StartupStore("...... Impossible waypoint number=%u for Checksum%s", idx, "\n");
    return 0;
  }
  const WAYPOINT& wp = WayPointList[idx];
  // Whole degrees and metres; what no file holds is held to the int range
  // before the conversions, which would be undefined beyond it.
  auto whole = [](double v) -> int64_t {
    return std::isfinite(v) ? static_cast<int64_t>(std::clamp(std::trunc(v), -2e9, 2e9)) : 0;
  };
  const auto lon = static_cast<uint32_t>(std::llabs(whole(wp.Longitude)));
  // The sign of latitude and longitude is dropped, so 7.6 east and 7.6 west give the same value.
  const auto lat = static_cast<uint32_t>(std::llabs(whole(wp.Latitude)));
  const auto alt = static_cast<uint32_t>(whole(wp.Altitude));
  // Going through signed char makes letters beyond ASCII count alike whether the platform's char
  // is signed or not.
  const auto first = static_cast<uint32_t>(static_cast<int>(static_cast<signed char>(wp.Name[0])));
  // Unsigned arithmetic, so large products wrap without undefined behaviour. Longitude 7.6,
  // latitude 51.2, altitude 100 and a name starting with "A" give 357000 + 10000 + 65 = 367065.
  return lon * lat * 1000u + alt * 100u + first;
}

namespace {

// Which figure is searched for: MacCready varies with the efficiency held at 1, or the efficiency
// varies with MacCready held at the climb value.
enum class Solve { MacCready, Efficiency };

// The legs flown so far, for the effective MacCready search; under LockTaskData.
struct FlownLegs {
  // Entry k is the leg from point k to k + 1; entries from the active point on stay 0.
  double distance[MAXTASKPOINTS] = {};
  double bearing[MAXTASKPOINTS] = {};
};

void PointPosition(int k, bool target, double* lat, double* lon) {
  if (target) {
    *lat = Task[k].AATTargetLat;
    *lon = Task[k].AATTargetLon;
  } else {
    *lat = WayPointList[Task[k].Index].Latitude;
    *lon = WayPointList[Task[k].Index].Longitude;
  }
}

void MeasureFlownLegs(NMEA_INFO* Basic, FlownLegs& legs) {
  for (int k = 0; k < ActiveTaskPoint; ++k) {
    double lat1, lon1, lat2, lon2;
    // With assigned areas the legs run between targets, but the start is measured from its
    // waypoint.
    PointPosition(k, AATEnabled && k > 0, &lat1, &lon1);
    PointPosition(k + 1, AATEnabled && ValidTaskPoint(k + 1), &lat2, &lon2);
    DistanceBearing(lat1, lon1, lat2, lon2, &legs.distance[k], &legs.bearing[k]);
    if (k == ActiveTaskPoint - 1) {
      // The current leg only as far as the aircraft has come along it.
      legs.distance[k] = ProjectedDistance(lon1, lat1, lon2, lat2, Basic->Longitude, Basic->Latitude, nullptr, nullptr);
    }
    // A start circle is left at its edge, so its radius comes off the first leg: 5000 less 3000
    // leaves 2000. The floor of 0.1 keeps the leg positive while the aircraft is nearer than that.
    // This must follow the projection, which would overwrite it on the first leg.
    if (k == 0 && StartLine == 0) legs.distance[0] = std::max(0.1, legs.distance[0] - StartRadius);
  }
}

// The smallest setting at which the legs flown take no longer than the time
// they took; the upper end when none does.
double SolveEffective(NMEA_INFO* Basic, DERIVED_INFO* Calculated, Solve mode) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (Calculated->ValidFinish || ActiveTaskPoint <= 0 || !Calculated->ValidStart || Calculated->TaskStartTime < 0 ||
      !ValidTaskPoint(ActiveTaskPoint) || !ValidTaskPoint(ActiveTaskPoint - 1) || Calculated->TaskDistanceToGo <= 0) {
    return 0;
  }

  const double vb = GlidePolar::Vbestld();
  // Speed above best glide at the start, turned into height by v²/2g: 40 m/s against 30 gives 700
  // / 19.62, about 36 m. A slower start counts as 0.
  const double startSurplus = std::max(0.0, (Calculated->TaskStartSpeed * Calculated->TaskStartSpeed - vb * vb) / 19.62);
  // Height spent since the start; negative when the aircraft now has more than it started with.
  const double used = startSurplus + Calculated->TaskStartAltitude - Calculated->NavAltitude - Calculated->EnergyHeight;
  const double elapsed = Basic->Time - Calculated->TaskStartTime;

  FlownLegs legs;
  MeasureFlownLegs(Basic, legs);

  // The pass's own record: the flight's average climb, read without taking
  // the flight-data lock inside the task-data lock.
  const double climb = Calculated->FinalGlide && Calculated->timeCircling > 0
                           ? Calculated->TotalHeightClimb / Calculated->timeCircling
                           : MACCREADY;
  // MacCready is tried from 0.1 to 9.9 and the efficiency from 0.51 to 1.49; the first that fits
  // is returned.
  for (int i = 1; i <= 99; ++i) {
    const double x = i / 100.0;
    const double mc = mode == Solve::MacCready ? 10 * x : climb;
    const double efficiency = mode == Solve::MacCready ? 1 : x + 0.5;
    double time = 0;
    double h = used;
    bool failed = false;
    // Backwards from the current leg: the height spent is credited to the latest legs first, and
    // each earlier leg gets what remains in h.
    for (int k = ActiveTaskPoint - 1; k >= 0; --k) {
      double legTime = 0;
      const double alt = GlidePolar::MacCreadyAltitude(mc, legs.distance[k], legs.bearing[k], Calculated->WindSpeed,
                                                       Calculated->WindBearing, nullptr, nullptr, h > 0, &legTime,
                                                       h, efficiency);
      if (legTime < 0) {
        failed = true;
        break;
      }
      h -= alt;
      time += legTime;
    }
    if (failed || time < 0 || elapsed < time) continue;
    // Height gained had to be climbed, which costs time at mc: 200 m gained at 2 m/s adds 100 s.
    // The 0.1 prevents a division by zero.
    const bool inTime = used < 0 ? elapsed > time - used / (mc == 0 ? 0.1 : mc) : elapsed > time;
    if (inTime) return mode == Solve::MacCready ? mc : efficiency;
  }
  return mode == Solve::MacCready ? 10 : 1.5;
}

}  // namespace

double EffectiveMacCready(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  return SolveEffective(Basic, Calculated, Solve::MacCready);
}

double EffectiveCruiseEfficiency(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // The floor turns the solver's 0 for "no result" into 0.75, and also raises efficiencies found
  // below it.
  return std::max(0.75, SolveEffective(Basic, Calculated, Solve::Efficiency));
}

double MacCreadyTimeLimit(NMEA_INFO*, DERIVED_INFO* Calculated, double bearing, double time_remaining,
                          double h_final) {
  double best = 0;
  for (int i = 0; i <= 100; ++i) {
    const double mc = i / 10.0;
    double t = 0;
    const double h = GlidePolar::MacCreadyAltitude(mc, 1.0, bearing, Calculated->WindSpeed, Calculated->WindBearing,
                                                   nullptr, nullptr, true, &t, 1.0e6, 1.0);
    // h / t is the sink rate, so the product is the height lost in the time left. At 0.75 m/s, 600
    // s cost 450 m; from 1000 m with h_final 500 that fits with 50 m to spare. The t > 0 test
    // comes first to protect the division.
    if (t > 0 && Calculated->NavAltitude - h * time_remaining / t - h_final >= 0) best = mc;
  }
  return best;
}
