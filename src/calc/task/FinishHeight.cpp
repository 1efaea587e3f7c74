/*
 * Adds the arrival safety height to a task point's altitude and, for the finish, raises the result
 * to the floors set by the minimum height and the FAI start-height rule.
 */
#include "calc/task/FinishHeight.h"

#include <algorithm>

#include "core/DerivedInfo.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "navdb/waypoints/Waypoint.h"

double FAIFinishHeight(NMEA_INFO*, DERIVED_INFO* Calculated, int twp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int finish = getFinalWaypoint();
  if (!ValidTaskPoint(finish)) return 0;
  double safety = SAFETYALTITUDEARRIVAL / 10;
  if (twp == -1) twp = finish;

  double base = 0;
  if (ValidTaskPoint(twp)) {
    const int wp = Task[twp].Index;
    base = DoOptimizeRoute() ? Task[twp].AATTargetAltitude : WayPointList[wp].Altitude;
    if (!CheckSafetyAltitudeApplies(wp)) safety = 0;
  }
  if (twp != finish) return base + safety;

  // The larger margin counts, not the sum: 300 m of safety and a FinishMinHeight of 500000 (500 m)
  // put the finish 500 m above base.
  const double finishHeight = base + std::max(FinishMinHeight / 1000.0, safety);
  if (!EnableFAIFinishHeight || AATEnabled) return finishHeight;
  const double taskDistance = Calculated->TaskDistanceCovered + Calculated->TaskDistanceToGo;
  return std::max(finishHeight, Calculated->TaskStartAltitude - std::min(0.01 * taskDistance, 1000.0));
}
