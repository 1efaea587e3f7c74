#include "calc/task/FinishHeight.h"

#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/InfoBoxes.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The last task point of an unbroken run from point 0.
int FinishPoint() {
  int k = 0;
  while (k + 1 < MAXTASKPOINTS && ValidTaskPoint(k + 1)) ++k;
  return k;
}

// The arrival safety height applies to every waypoint, or to landables only.
bool SafetyApplies(int wp) {
  if (!ValidWayPoint(wp)) return false;
  return SafetyAltitudeMode != 0 || WayPointCalc[wp].IsLandable;
}

}  // namespace

// The finish's own rules (minimum finish height, the FAI start-height rule)
// come with the task engine; until then the finish is a point like the others.
double FAIFinishHeight(NMEA_INFO*, DERIVED_INFO*, int twp) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int finish = FinishPoint();
  if (!ValidTaskPoint(finish)) return 0;
  double safety = SAFETYALTITUDEARRIVAL / 10;
  const int k = twp == -1 ? finish : twp;
  double base = 0;
  if (ValidTaskPoint(k)) {
    const int wp = TaskPointWaypoint(k);
    if (DoOptimizeRoute())
      base = Task[k].AATTargetAltitude;
    else if (ValidWayPoint(wp))
      base = WayPointList[wp].Altitude;
    if (!SafetyApplies(wp)) safety = 0;
  }
  return base + safety;
}
