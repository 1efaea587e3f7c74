/*
 * Tests waypoint indexes against the shared list; the lock ends with each call, so an answer holds
 * only while the list is unchanged.
 */
#include "calc/ValidWayPoint.h"

#include "core/Locks.h"
#include "navdb/waypoints/Waypoint.h"

bool ValidWayPoint(int k) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return k >= 0 && k < static_cast<int>(WayPointList.size());
}

bool ValidNotResWayPoint(int index) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return IsRealWaypoint(index);
}

bool ValidResWayPoint(int index) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Bounds come first, as the slot is read below.
  if (index < 0 || index >= NUMRESWP || index >= static_cast<int>(WayPointList.size())) {
    return false;
  }
  return WayPointList[index].Latitude != RESWP_INVALIDNUMBER;
}
