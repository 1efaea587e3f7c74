#include "calc/task/Task.h"

#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"

// The task engine fills these; until then the task stays empty.
TASK_POINT Task[MAXTASKPOINTS + 1];
START_POINT StartPoints[MAXSTARTPOINTS + 1];

void FlyDirectTo(int) {}

void ClearTask() {
  LockTaskData();
  LastTaskFileName[0] = '\0';
  ActiveTaskPoint = -1;
  UnlockTaskData();
}

void SaveDefaultTask() {}

bool DoOptimizeRoute() {
  return AircraftCategory == umParaglider && PGOptimizeRoute && ValidTaskPoint(0) &&
         ValidTaskPoint(1) && ValidTaskPoint(ActiveTaskPoint);
}

void UpdateTargetAltitude(TASK_POINT& TskPt) {
  TskPt.AATTargetAltitude = AltitudeFromTerrain(TskPt.AATTargetLat, TskPt.AATTargetLon);
  const bool haveWaypoint = TskPt.Index >= 0 && TskPt.Index < static_cast<int>(WayPointList.size());
  const double wpAltitude = haveWaypoint ? WayPointList[TskPt.Index].Altitude : 0;
  if (!DoOptimizeRoute() && AATEnabled && haveWaypoint && wpAltitude > TskPt.AATTargetAltitude) {
    TskPt.AATTargetAltitude = wpAltitude;
  }
  if (TskPt.AATTargetAltitude <= 0 && haveWaypoint) {
    TskPt.AATTargetAltitude = wpAltitude;
  }
}
