#include "calc/task/AssignedAreas.h"

#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

AATDistance aatdistance;

namespace {

bool InRange(int k) { return k >= 0 && k < MAXTASKPOINTS; }

}  // namespace

void AATDistance::Reset() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  Clear();
}

void AATDistance::Clear() {
  max_achieved_distance = 0;
  for (int i = 0; i < MAXTASKPOINTS; ++i) {
    has_entered[i] = false;
    distancethreshold[i] = 500;
    legdistance_achieved[i] = 0;
  }
}

void AATDistance::AddPoint(double, double, int taskwaypoint) {
  if (!InRange(taskwaypoint)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  has_entered[taskwaypoint] = true;
}

bool AATDistance::HasEntered(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return false;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return has_entered[taskwaypoint];
}

void AATDistance::ResetEnterTrigger(int taskwaypoint) {
  if (!InRange(taskwaypoint)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  has_entered[taskwaypoint] = false;
}

double AATDistance::DistanceCovered(double longitude, double latitude, int) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int active = ActiveTaskPoint;
  if (active <= 0 || !ValidTaskPoint(active) || !ValidTaskPoint(active - 1)) return 0;
  double covered = 0;
  for (int k = 1; k < active; ++k) {
    double d;
    DistanceBearing(Task[k - 1].AATTargetLat, Task[k - 1].AATTargetLon, Task[k].AATTargetLat, Task[k].AATTargetLon,
                    &d, nullptr);
    covered += d;
  }
  const TASK_POINT& from = Task[active - 1];
  const TASK_POINT& to = Task[active];
  return covered + ProjectedDistance(from.AATTargetLon, from.AATTargetLat, to.AATTargetLon, to.AATTargetLat,
                                     longitude, latitude, nullptr, nullptr);
}

double AATDistance::LegDistanceAchieved(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return legdistance_achieved[taskwaypoint];
}

void CalculateAATTaskSectors() {
  if (!AATEnabled || DoOptimizeRoute()) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  for (int k = 0; k < MAXTASKPOINTS && ValidTaskPoint(k); ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    Task[k].AATTargetLat = wp.Latitude;
    Task[k].AATTargetLon = wp.Longitude;
    Task[k].AATTargetAltitude = wp.Altitude;
  }
}
