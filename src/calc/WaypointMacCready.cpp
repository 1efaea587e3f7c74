/*
 * Picks the MacCready for a glide to a waypoint, the larger of two settings for landables.
 */
#include "calc/WaypointMacCready.h"

#include "calc/GlidePolar.h"
#include "calc/ValidWayPoint.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "navdb/waypoints/Waypoint.h"

double GetMacCready(int wpindex, short /*wpmode*/) {
  if (!ValidWayPoint(wpindex)) return 0;
  bool landable;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // ValidWayPoint ran before the lock was taken, so the index is checked again here.
    landable = wpindex < static_cast<int>(WayPointCalc.size()) && WayPointCalc[wpindex].IsLandable;
  }
  if (landable && GlidePolar::SafetyMacCready > MACCREADY) return GlidePolar::SafetyMacCready;
  return MACCREADY;
}
