// The three passes over the thread's copies of the flight records, in their
// fixed order: later steps read what earlier ones wrote.
#include "calc/Calculations.h"

#include "core/DerivedInfo.h"
#include "calc/DisplayLink.h"
#include "calc/GlidePolar.h"
#include "calc/LDRotary.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "calc/LoggerHooks.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

// Reserved waypoints the map may show glide values for.
constexpr int RESWP_THERMAL = 1, RESWP_TEAMMATE = 2, RESWP_FLARMTARGET = 3, RESWP_OPTIMIZED = 4;
// Both ends are inclusive: DoCalculations walks 9 to 18 with <= and asks ValidResWayPoint before
// each one.
constexpr int RESWP_FIRST_MARKER = 9, RESWP_LAST_MARKER = 18;

// The target lies between the active point and the one after it, so the start (ActiveTaskPoint 0)
// and the last valid point give false whatever the settings say.
bool OptimizedTargetShown() {
  return (DoOptimizeRoute() || AATEnabled) && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1);
}

// Passes running on this thread (a pass calls no other pass, but tests run
// passes on their own thread).
thread_local int passDepth = 0;

// A scope object, so that the early return of 0 in DoCalculations lowers the depth as well.
struct InPass {
  InPass() { ++passDepth; }
  ~InPass() { --passDepth; }
  InPass(const InPass&) = delete;
  InPass& operator=(const InPass&) = delete;
};

// The values of the active task point: the distance and bearing to it, the
// height it needs, its glide values and the task's statistics.
void ActivePointValues(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  DistanceToNext(Basic, Calculated);
  AltitudeRequired(Basic, Calculated, MACCREADY);
  // Without a task there is no task point to look at.
  if (ValidTaskPoint(ActiveTaskPoint)) DoAlternates(Basic, Calculated, TaskPointWaypoint(ActiveTaskPoint));
  // The optimised target, where the map or the glide through terrain shows it.
  if (OptimizedTargetShown() && (CalcDisplaySharesMap() || FinalGlideTerrain > 2)) {
    DoAlternates(Basic, Calculated, RESWP_OPTIMIZED);
  }
  // While the target dialog is open these three steps are skipped, and the record keeps the values
  // of an earlier pass.
  if (!CalcTargetDialogOpen()) {
    TaskStatistics(Basic, Calculated, MACCREADY);
    AATStats(Basic, Calculated);
    TaskSpeed(Basic, Calculated, MACCREADY);
  }
}

}  // namespace

// Only DoCalculations raises the depth; during the vario pass and the slow pass this is false.
bool InCalculationPass() { return passDepth > 0; }

void InitCalculations(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  ResetFlightStats(Basic, Calculated);
  DoRangeWaypointList(Basic, Calculated);
  CalcDisplayInitPageLists(Basic, Calculated);
  DoThermalHistory(Basic, Calculated);
  InitAlarms();
  // Circling.cpp tests and uses windanalyser under this same lock, so creating and deleting it
  // must hold it too. The steps above run without it.
  ScopeLock lock(CritSec_FlightData);
  CreateWindAnalyser();
}

void CloseCalculations() {
  ScopeLock lock(CritSec_FlightData);
  DeleteWindAnalyser();
}

void DoCalculationsVario(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  Vario(Basic, Calculated);
  NettoVario(Basic, Calculated);
  SpeedToFly(Basic, Calculated);
}

int DoCalculations(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  InPass inPass;
  EnergyHeightNavAltitude(Basic, Calculated);

  // Mode 4 takes the external wind only strictly between 0 and 35; otherwise the record's wind
  // stays as it was. It is set this early so that every later step of the pass works with one
  // wind.
  if (Basic->ExternalWindAvailable && AutoWindMode == 4 && Basic->ExternalWindSpeed > 0 &&
      Basic->ExternalWindSpeed < 35) {
    Calculated->WindSpeed = Basic->ExternalWindSpeed;
    Calculated->WindBearing = Basic->ExternalWindDirection;
  }

  Heading(Basic, Calculated);
  DistanceToHome(Basic, Calculated);
  DetectFreeFlying(Basic, Calculated);
  DoLogging(Basic, Calculated);
  TerrainHeight(Basic, Calculated);
  if (CalcDisplaySharesMap()) {
    DoAlternates(Basic, Calculated, RESWP_THERMAL);
    DoAlternates(Basic, Calculated, RESWP_TEAMMATE);
    DoAlternates(Basic, Calculated, RESWP_FLARMTARGET);
    DoAlternates(Basic, Calculated, HomeWaypoint);
    for (int i = RESWP_FIRST_MARKER; i <= RESWP_LAST_MARKER; ++i)
      if (ValidResWayPoint(i)) DoAlternates(Basic, Calculated, i);
  }
  // Done before the time check, so the values for the active point are fresh even when the pass
  // stops at the next line.
  ActivePointValues(Basic, Calculated);

  // Everything above runs on each call; the steps below work on differences between fixes and need
  // the time to have moved on. The 0 also keeps the thread from setting the flight mode.
  if (!FlightTimes(Basic, Calculated)) return 0;

  // Turning comes first because it writes Circling and the climb and cruise start points which
  // AverageThermal, ThermalGain and LastThermalStats read. In return it sees ThermalGain and
  // Average30s as the pass before left them.
  Turning(Basic, Calculated);
  LD(Basic, Calculated);
  CruiseLD(Basic, Calculated);
  if (GlidePolar::FlapsPosCount > 0) Flaps(Basic, Calculated);
  Calculated->AverageLD = CalculateLDRotary(&rotaryLD, Basic, Calculated);
  Average30s(Basic, Calculated);
  AverageThermal(Basic, Calculated);
  AverageClimbRate(Basic, Calculated);
  ThermalGain(Basic, Calculated);
  LastThermalStats(Basic, Calculated);
  MaxHeightGain(Basic, Calculated);
  PredictNextPosition(Basic, Calculated);
  if (Orbiter) CalculateOrbiter(Basic, Calculated);
  CalculateOwnTeamCode(Basic, Calculated);
  CalculateTeammateBearingRange(Basic, Calculated);
  BallastDump(Basic, Calculated);
  CalculateOptimizedTargetPos(Basic, Calculated);
  // Point 1 must exist as well: a task of a single point gets no sector check and so no advance.
  if (ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1)) {
    const int before = ActiveTaskPoint;
    InSector(Basic, Calculated);
    // An advance shows the next point's values at this fix already, not the
    // point just left.
    if (ActiveTaskPoint != before) {
      CalculateOptimizedTargetPos(Basic, Calculated);
      ActivePointValues(Basic, Calculated);
    }
  }
  DoAutoMacCready(Basic, Calculated);
  DoAlternates(Basic, Calculated, Alternate1);
  DoAlternates(Basic, Calculated, Alternate2);
  // The best alternate is chosen in the slow pass, so this values the one found in an earlier
  // cycle.
  DoAlternates(Basic, Calculated, BestAlternate);

  // These lists are worked out only for the page on view, and not while the map is being panned.
  if (!CalcDisplayPanning() && DrawBottom) {
    switch (CalcDisplayPage()) {
      case 4: DoCommon(Basic, Calculated); break;
      case 5: DoRecent(Basic, Calculated); break;
      case 2:
      case 3:
      case 11: DoNearest(Basic, Calculated); break;
      case 22:
        if (CalcDisplayMultimapSizeY() < 100) DoNearest(Basic, Calculated);
        break;
      default: break;
    }
  }

  CalculateHeadWind(Basic, Calculated);
  ConditionMonitorsUpdate(Basic, Calculated);
  return 1;
}

void DoCalculationsSlow(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  // These outlive the call; the DoInit flag puts them back. LastDoRangeWaypointListTime is a
  // global and is not reset with them.
  static double LastSearchBestTime = 0;
  static bool validHomeWaypoint = false;
  static bool gotValidFix = false;
  const double T = Basic->Time;

  if (DoInit[MDI_DOCALCULATIONSSLOW]) {
    DoInit[MDI_DOCALCULATIONSSLOW] = false;
    LastSearchBestTime = 0;
    validHomeWaypoint = false;
    gotValidFix = false;
  }

  CAirspaceManager::Instance().AirspaceWarning(Basic, Calculated);
  if (FinalGlideTerrain) TerrainFootprint(Basic, Calculated);

  // A replay may start earlier than the last rebuild. With the last at 50000 and T at 36000, since
  // would be -14000 and no rebuild would fall due; from 0 it is 36000 and one is due at once.
  if (CalcReplayRunning() && T < LastDoRangeWaypointListTime) LastDoRangeWaypointListTime = 0;

  const double since = T - LastDoRangeWaypointListTime;
  // The wait is 3 s while both lists are empty, 15 s until a home waypoint has been seen, and 180
  // s after that.
  const bool due = (RangeLandableNumber <= 0 && RangeTurnpointNumber <= 0 && since > 3) || since > 180 ||
                   (!validHomeWaypoint && since > 15);
  // The first fix without a NAV warning forces one rebuild regardless of the timer, since earlier
  // lists may have been built around no real position.
  if (due || (!gotValidFix && !Basic->NAVWarning)) {
    if (HomeWaypoint != -1) validHomeWaypoint = true;
    // A false return leaves the old time, so a rebuild that is due is tried again on the next slow
    // pass.
    if (DoRangeWaypointList(Basic, Calculated)) LastDoRangeWaypointListTime = T;
    if (!Basic->NAVWarning) gotValidFix = true;
  }

  // After the clock went back, T - 70 is more than 60 s ago, so the search below runs in this very
  // pass.
  if (LastSearchBestTime > T) LastSearchBestTime = T - 70;
  if (LastSearchBestTime + 60 < T) {
    LastSearchBestTime = T;
    SearchBestAlternate(Basic, Calculated);
  }
}

void TriggerRedraws(NMEA_INFO*, DERIVED_INFO*) {
  if (CalcDisplayIsRunning()) CalcDisplayRefresh();
}
