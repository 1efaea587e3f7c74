#include "calc/task/PGTask.h"

#include <algorithm>

#include "calc/task/Task.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

double PGConeTaskPt::ConeRadius(double Alt, double AltBase, double Slope, double RadiusBase) {
  return std::max(0.0, RadiusBase + (Alt - AltBase) * Slope);
}

void ClearOptimizedTargetPos() {
  if (!DoOptimizeRoute()) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (static_cast<int>(WayPointList.size()) > RESWP_OPTIMIZED) {
    WAYPOINT& optimized = WayPointList[RESWP_OPTIMIZED];
    CopyTruncateString(optimized.Name, "OPTIMIZED");
    optimized.Latitude = RESWP_INVALIDNUMBER;
    optimized.Longitude = RESWP_INVALIDNUMBER;
    optimized.Altitude = RESWP_INVALIDNUMBER;
  }
  for (int k = 0; k < MAXTASKPOINTS && ValidTaskPoint(k); ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    Task[k].AATTargetLat = wp.Latitude;
    Task[k].AATTargetLon = wp.Longitude;
    Task[k].AATTargetAltitude = wp.Altitude;
    Task[k].AATTargetLocked = false;
  }
}
