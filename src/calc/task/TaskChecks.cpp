/*
 * Answers yes-or-no questions about task points, start and finish limits, safety heights and the
 * end of the task. ValidTaskPoint is the base that other task code builds on too. Functions that
 * read the task or waypoint lists take LockTaskData themselves, and nest because it is recursive.
 */
#include "calc/task/TaskChecks.h"

#include <algorithm>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// Under LockTaskData.
bool IsLandable(int wp) {
  return wp >= 0 && wp < static_cast<int>(WayPointCalc.size()) && WayPointCalc[wp].IsLandable;
}

}  // namespace

bool ValidTaskPoint(int k) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // The range test must come first, as it guards the array access. Slot 50 exists but is never
  // valid.
  return k >= 0 && k < MAXTASKPOINTS && ValidWayPoint(Task[k].Index);
}

int TaskPointWaypoint(int i) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return ValidTaskPoint(i) ? Task[i].Index : -1;
}

bool ValidStartPoint(unsigned k) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return k < static_cast<unsigned>(MAXSTARTPOINTS) && ValidWayPoint(StartPoints[k].Index);
}

bool ValidStartSpeed(NMEA_INFO* Basic, DERIVED_INFO*, unsigned margin) {
  // A limit of 0 means no limit.
  if (StartMaxSpeed == 0) return true;
  const double speed = Basic->AirspeedAvailable ? Basic->IndicatedAirspeed : Basic->Speed;
  // In double: a limit near the top of unsigned plus a margin must not wrap.
  return speed * 1000 <= static_cast<double>(StartMaxSpeed) + margin;
}

bool ValidStartSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated) { return ValidStartSpeed(Basic, Calculated, 0); }

bool ValidFinish(NMEA_INFO*, DERIVED_INFO* Calculated) {
  // A minimum below one whole unit counts as none, and without terrain data the height cannot be
  // judged, so the finish is accepted.
  if (FinishMinHeight < 1000 || !Calculated->TerrainValid) return true;
  return Calculated->AltitudeAGL >= FinishMinHeight / 1000;
}

bool CheckSafetyAltitudeApplies(int wp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(wp)) return false;
  // Any mode but 0 covers every valid waypoint; mode 0 covers landable ones only.
  if (SafetyAltitudeMode != 0) return true;
  return IsLandable(wp);
}

double GetSafetyAltitude(int wp) { return CheckSafetyAltitudeApplies(wp) ? SAFETYALTITUDEARRIVAL / 10 : 0; }

// The setting is in tenths, so 500 here is 50 in GetSafetyAltitude's result.
bool IsSafetyAltitudeInUse(int wp) { return CheckSafetyAltitudeApplies(wp) && SAFETYALTITUDEARRIVAL >= 500; }

bool IsSafetyMacCreadyInUse(int wp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return ValidWayPoint(wp) && IsLandable(wp) && MACCREADY <= GlidePolar::SafetyMacCready;
}

int getFinalWaypoint() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Starts one past the active point and stops at the first empty slot: active 2 with slots 0 to 4
  // filled stops at 5 and gives 4. With no active point the search begins at slot 0.
  int i = std::clamp(ActiveTaskPoint, -1, MAXTASKPOINTS) + 1;
  while (i < MAXTASKPOINTS && Task[i].Index != -1) ++i;
  return i - 1;
}

bool ActiveIsFinalWaypoint() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // An empty task without an active point also gives true, as both sides are -1.
  return getFinalWaypoint() == ActiveTaskPoint;
}

bool IsFinalWaypoint() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // The spare slot behind point 49 makes the look ahead safe.
  return !ValidTaskPoint(ActiveTaskPoint) || Task[ActiveTaskPoint + 1].Index < 0;
}
