#include "calc/BestAlternate.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "calc/ArrivalAltitude.h"
#include "calc/GlidePolar.h"
#include "calc/GlideThroughTerrain.h"
#include "calc/UiHooks.h"
#include "calc/ValidWayPoint.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr int MAXNEARCANDIDATES = 20;
constexpr int MAXARRIVALCANDIDATES = 10;
// Seconds of GPS time between two alerts, and the extra wait after "none safe".
constexpr double ALERT_INTERVAL = 120;
constexpr double ALERT_UNSAFE_EXTRA = 180;

constexpr int NONE_SAID = std::numeric_limits<int>::min();

struct BestAlternateState {
  double LastAlertTime = 0;
  // The best alternate last reported as not safe, while it stays the best.
  int UnsafeSaidFor = NONE_SAID;
} state;

int ArrivalMode() { return std::clamp<int>(AltArrivMode, 0, 3); }

struct Near {
  int distance = 0;
  int index = -1;
};
struct Arrival {
  int index = -1;
  double arrival = 0;
};

// The landables of the range list within range, nearest first by the flat
// distance; a tie goes behind the one already listed.
void NearestCandidates(NMEA_INFO* Basic, double range, Near (&nearest)[MAXNEARCANDIDATES]) {
  int scx, scy;
  LatLon2Flat(Basic->Longitude, Basic->Latitude, &scx, &scy);
  const int count = std::clamp(RangeLandableNumber, 0, MAXRANGELANDABLE);
  for (int i = 0; i < count; ++i) {
    const int wp = RangeLandableIndex[i];
    if (!ValidWayPoint(wp)) continue;  // a list older than a reload
    const int d = CalculateWaypointApproxDistance(scx, scy, wp);
    if (d > range) continue;
    for (int j = 0; j < MAXNEARCANDIDATES; ++j) {
      if (nearest[j].index >= 0 && nearest[j].distance <= d) continue;
      std::copy_backward(nearest + j, nearest + MAXNEARCANDIDATES - 1, nearest + MAXNEARCANDIDATES);
      nearest[j] = Near{d, wp};
      break;
    }
  }
}

// The candidates by arrival altitude, highest first; a candidate whose glide
// the terrain cuts short never enters.
void ArrivalCandidates(NMEA_INFO* Basic, DERIVED_INFO* Calculated, const Near (&nearest)[MAXNEARCANDIDATES],
                       Arrival (&best)[MAXARRIVALCANDIDATES]) {
  for (int scan = 0; scan < 2; ++scan) {
    for (const Near& n : nearest) {
      const int wp = n.index;
      if (wp < 0) break;
      WAYPOINT_CALCULATED& calc = WayPointCalc[wp];
      // First the airports within reach, then everything.
      if (scan == 0 && !calc.IsAirport) continue;
      const double arrival = CalculateWaypointArrivalAltitude(Basic, Calculated, wp);
      if (scan == 0 && arrival < 0) continue;
      for (int j = 0; j < MAXARRIVALCANDIDATES; ++j) {
        if (best[j].index >= 0 && !(best[j].arrival < arrival && best[j].index != wp)) continue;
        const WAYPOINT& w = WayPointList[wp];
        DistanceBearing(Basic->Latitude, Basic->Longitude, w.Latitude, w.Longitude, &calc.Distance,
                        &calc.Bearing);
        bool out_of_range = false;
        const double reach = FinalGlideThroughTerrain(calc.Bearing, Basic->Latitude, Basic->Longitude,
                                                      Calculated->NavAltitude, Calculated, nullptr, nullptr,
                                                      calc.Distance, &out_of_range, nullptr);
        // Blocked here is blocked at every later slot too.
        if (reach < calc.Distance) break;
        std::copy_backward(best + j, best + MAXARRIVALCANDIDATES - 1, best + MAXARRIVALCANDIDATES);
        best[j] = Arrival{wp, arrival};
        break;
      }
    }
  }
}

// Home within reach, else the preferred, the airport or the outlanding field
// with the best glide ratio within 0.7 of the best L/D; -1 when none.
int Choose(const Arrival (&best)[MAXARRIVALCANDIDATES], double safecalc) {
  const double limit = 0.7 * GlidePolar::bestld;
  double bestPreferred = 999, bestAirport = 999, bestOutlanding = 999;
  int preferred = -1, airport = -1, outlanding = -1;
  for (const Arrival& a : best) {
    const int wp = a.index;
    if (!ValidWayPoint(wp)) continue;
    const double height = safecalc - WayPointList[wp].Altitude;
    if (!(height > 0)) continue;
    WAYPOINT_CALCULATED& calc = WayPointCalc[wp];
    calc.GR = calc.Distance / height;
    if (!(calc.GR <= limit)) continue;
    if (wp == HomeWaypoint) return wp;
    if (calc.Preferred) {
      if (calc.GR < bestPreferred) {
        preferred = wp;
        bestPreferred = calc.GR;
      }
    } else if (preferred < 0 && calc.GR < bestAirport) {
      if (calc.IsAirport) {
        airport = wp;
        bestAirport = calc.GR;
      } else if (calc.GR < bestOutlanding) {
        outlanding = wp;
        bestOutlanding = calc.GR;
      }
    }
  }
  return preferred >= 0 ? preferred : airport >= 0 ? airport : outlanding;
}

// "Not safe" is said once for each best alternate: over flat land the
// fallback stands for the whole glide and would repeat it every 300 s.
void AlertUnsafe(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int alternate) {
  if (alternate == state.UnsafeSaidFor) return;
  if (AlertBestAlternate(Basic, Calculated, 2)) state.UnsafeSaidFor = alternate;
}

}  // namespace

void ResetBestAlternateState() { state = BestAlternateState{}; }

void SearchBestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (static_cast<int>(WayPointList.size()) <= NUMRESWP) return;
  if (DisableBestAlternate) {
    BestAlternate = ValidWayPoint(HomeWaypoint) ? HomeWaypoint : 0;
    return;
  }

  // In the hundredths of a degree of the flat distance.
  double range = Calculated->NavAltitude * 1.2 * GlidePolar::bestld / 1000;
  if (!(range > 0)) range = 2;
  range = std::min(range, 100.0);
  const int entry = BestAlternate;
  if (entry != state.UnsafeSaidFor) state.UnsafeSaidFor = NONE_SAID;  // changed since

  Near nearest[MAXNEARCANDIDATES];
  NearestCandidates(Basic, range, nearest);
  Arrival best[MAXARRIVALCANDIDATES];
  ArrivalCandidates(Basic, Calculated, nearest, best);

  const double safecalc = Calculated->NavAltitude - SAFETYALTITUDEARRIVAL / 10;
  int result = safecalc > 0 ? Choose(best, safecalc) : -1;
  bool report = true;
  if (result < 0) {
    // Nothing qualifies: the highest arrival, else what the last choice
    // suggests, else home.
    if (ValidWayPoint(best[0].index)) {
      result = best[0].index;
    } else if (ValidWayPoint(entry)) {
      const int near0 = nearest[0].index;
      if (WayPointCalc[entry].AltArriv[ArrivalMode()] < 0) {
        result = ValidWayPoint(near0) ? near0 : entry;
      } else {
        result = ValidWayPoint(near0) && WayPointList[near0].Reachable ? near0 : entry;
      }
    } else {
      result = ValidWayPoint(HomeWaypoint) ? HomeWaypoint : -1;
      report = false;
    }
    if (report && result > 0 && safecalc - WayPointList[result].Altitude > 200 &&
        WayPointList[result].AltArivalAGL < 100) {
      AlertUnsafe(Basic, Calculated, result);
    }
  }
  if (report && !ValidWayPoint(result)) {
    AlertUnsafe(Basic, Calculated, result);
    DoStatusMessage("ERR-051 invalid bestalternate", nullptr, true);
    StartupStore("------ ERR-051 invalid bestalternate <%d>%s", result, "\r\n");
  }
  if (result != entry) {
    BestAlternate = result;
    if (result > 0 && ValidWayPoint(result) && safecalc - WayPointList[result].Altitude > 200) {
      AlertBestAlternate(Basic, Calculated, 1);
    }
  }
}

bool AlertBestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, short soundmode) {
  if (!BestWarning || !Calculated->Flying) return false;
  const double t = Basic->Time;
  if (t < state.LastAlertTime - 60) state.LastAlertTime = t;  // the clock went back
  if (!(t > state.LastAlertTime + ALERT_INTERVAL)) return false;
  state.LastAlertTime = t;

  char text[256], message[150];
  switch (soundmode) {
    case 1: {
      ZVSound("ZV_GREEN.WAV");
      CScopeLock guard(LockTaskData, UnlockTaskData);
      if (!ValidWayPoint(BestAlternate)) break;
      std::snprintf(text, sizeof(text), "%s %s  @%.0f%s", MsgToken(1840), WayPointList[BestAlternate].Name,
                    WayPointCalc[BestAlternate].Distance * DISTANCEMODIFY, Units::GetDistanceName());
      CopyTruncateString(message, text);
      CalcGlideComputerMessage(2000, message);
      break;
    }
    case 2:
      ZVSound("ZV_RED.WAV");
      std::snprintf(text, sizeof(text), "%s %s", MsgToken(1840), MsgToken(916));
      CopyTruncateString(message, text);
      CalcGlideComputerMessage(2000, message);
      state.LastAlertTime += ALERT_UNSAFE_EXTRA;
      break;
    case 11:
      ZVSound("ZV_GREEN.WAV");
      ZVSound("ZV_GREEN.WAV");
      break;
    default: return false;
  }
  return true;
}
