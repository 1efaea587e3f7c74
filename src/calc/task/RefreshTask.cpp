/*
 * Works out what follows from the chosen task points and stores it in the shared task data.
 * RefreshTask first sets legs and bearings point by point, then the leg shares, in-task marks and
 * outlines, and ends with the FAI check and the reset of the optimiser's targets. The public
 * functions that read or write task points take LockTaskData themselves, so the lock nests when
 * one calls another. The FAI results wait in TaskFAIData until CopyTaskFAIValues moves them into a
 * record.
 */
#include "calc/task/RefreshTask.h"

#include "core/DerivedInfo.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/PGTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskSectorOutlines.h"
#include "core/Globals.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"

TaskFAIValues TaskFAIData;

namespace {

// Under LockTaskData, for valid task points.
const WAYPOINT& PointWaypoint(int k) { return WayPointList[Task[k].Index]; }

double DistanceBetween(int from, int to) {
  double d;
  DistanceBearing(PointWaypoint(from).Latitude, PointWaypoint(from).Longitude, PointWaypoint(to).Latitude,
                  PointWaypoint(to).Longitude, &d, nullptr);
  return d;
}

// The bearing is the one at the from end. For the course on arrival at a point the callers measure
// from that point back and add 180, since the two ends of a long leg can have different bearings.
double BearingBetween(int from, int to) {
  double b;
  DistanceBearing(PointWaypoint(from).Latitude, PointWaypoint(from).Longitude, PointWaypoint(to).Latitude,
                  PointWaypoint(to).Longitude, nullptr, &b);
  return b;
}

// The inbound bearing of point k, which stands on the same waypoint as the
// point before it: from the nearest earlier point with another waypoint, or
// else towards the next later one; 0 when every point is the same.
double InBoundOfRepeatedPoint(int k) {
  const int wp = Task[k].Index;
  // With waypoints 7, 9, 9 the third point passes over the second and takes the course from 7.
  // Both searches stop at the first invalid slot, so no bearing spans a gap.
  for (int j = k - 1; j >= 0 && ValidTaskPoint(j); --j) {
    if (Task[j].Index != wp) return AngleLimit360(BearingBetween(k, j) + 180);
  }
  for (int j = k + 1; j < MAXTASKPOINTS && ValidTaskPoint(j); ++j) {
    if (Task[j].Index != wp) return AngleLimit360(BearingBetween(j, k) + 180);
  }
  return 0;
}

// The point's own area kind decides its outline (and its radials are its
// own, kept as set).
bool UsesOwnArea() { return AATEnabled || DoOptimizeRoute(); }

// An index past the end counts as not in the task, so one noted earlier cannot read outside a list
// that has become shorter.
bool IsInTask(size_t i) { return i < WayPointList.size() && WayPointList[i].InTask; }

WaypointNotes inTaskNotes(IsInTask);

}  // namespace

// Call this in rising order of i: the bisector of the point before needs that point's InBound,
// which the call for i - 1 sets. Moving a point also changes the leg to the next one, so i + 1
// must be refreshed too.
void RefreshTaskWaypoint(int i) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(i)) return;
  TASK_POINT& point = Task[i];
  if (i == 0 || !ValidTaskPoint(i - 1)) {
    // A start, or a point behind an empty slot: no leg arrives here.
    point.Leg = 0;
    point.InBound = 0;
    return;
  }
  if (point.Index != Task[i - 1].Index) {
    point.Leg = DistanceBetween(i - 1, i);
    point.InBound = AngleLimit360(BearingBetween(i, i - 1) + 180);
  } else {
    point.Leg = 0;
    point.InBound = InBoundOfRepeatedPoint(i);
  }
  TASK_POINT& previous = Task[i - 1];
  // The last point has no successor to fill in its OutBound and Bisector; its outline uses InBound
  // alone.
  previous.OutBound = point.InBound;
  previous.Bisector = BiSector(previous.InBound, previous.OutBound);

  // The alternative starts all lead to point 1, so their outbound bearings are renewed together
  // with its leg. The start test and the outlines read them.
  if (i == 1 && EnableMultipleStartPoints) {
    for (int s = 0; s < MAXSTARTPOINTS; ++s) {
      START_POINT& sp = StartPoints[s];
      if (!sp.Active || !ValidStartPoint(s)) continue;
      const WAYPOINT& from = WayPointList[sp.Index];
      DistanceBearing(from.Latitude, from.Longitude, PointWaypoint(1).Latitude, PointWaypoint(1).Longitude, nullptr,
                      &sp.OutBound);
    }
  }
}

void CalculateTaskSectors(int Idx) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (Idx < 0 || Idx >= MAXTASKPOINTS || !ValidWayPoint(Task[Idx].Index)) return;
  TASK_POINT& point = Task[Idx];
  const WAYPOINT& wp = WayPointList[point.Index];
  const double lat = wp.Latitude, lon = wp.Longitude;
  // The finish is known by the lack of a valid waypoint behind it. A task of one point is drawn as
  // a start, because index 0 is tested first.
  const bool finish = Idx + 1 >= MAXTASKPOINTS || !ValidWayPoint(Task[Idx + 1].Index);

  double r = 0;
  bool storeRadials = true;
  auto startOrFinish = [&](int kind, double radius) {
    switch (kind) {
      case 0: gTaskSectorRenderer.SetCircle(Idx, lat, lon, radius); break;
      case 1: gTaskSectorRenderer.SetLine(Idx, lat, lon, radius, r); break;
      case 2: gTaskSectorRenderer.SetStartSector(Idx, lat, lon, radius, r - 45, r + 45); break;
      default: break;
    }
  };
  if (Idx == 0) {
    // r points back from the start, against the first leg: with OutBound 90 the start sector is
    // centred on 270 and runs from 225 to 315.
    r = point.OutBound + 180;
    startOrFinish(StartLine, StartRadius);
  } else if (finish) {
    r = point.InBound;
    startOrFinish(FinishLine, FinishRadius);
  } else if (UsesOwnArea()) {
    // The area's own radials are the task's data: they stay as they are.
    storeRadials = false;
    switch (point.AATType) {
      case 1:
        gTaskSectorRenderer.SetSector(Idx, lat, lon, point.AATSectorRadius, point.AATStartRadial,
                                      point.AATFinishRadial);
        break;
      case 0:
      case 2:
      case 3: gTaskSectorRenderer.SetCircle(Idx, lat, lon, point.AATCircleRadius); break;
      default: break;
    }
  } else {
    r = point.Bisector;
    switch (SectorType) {
      case 0: gTaskSectorRenderer.SetCircle(Idx, lat, lon, SectorRadius); break;
      case 1: gTaskSectorRenderer.SetSector(Idx, lat, lon, SectorRadius, r - 45, r + 45); break;
      case 2: gTaskSectorRenderer.SetDae(Idx, lat, lon, r - 45, r + 45); break;
      // SetLine gets the direction at right angles to the line, as it gets the course for a start
      // or finish, so this line lies along the bisector.
      case 3: gTaskSectorRenderer.SetLine(Idx, lat, lon, SectorRadius, r + 90); break;
      default: break;
    }
  }
  // With the route optimiser alone, start and finish still store their edges; with assigned areas
  // on, no radials are touched here. An r of 10 gives 325 and 55.
  if (storeRadials && !AATEnabled) {
    point.AATStartRadial = AngleLimit360(r - 45);
    point.AATFinishRadial = AngleLimit360(r + 45);
  }
}

void CalculateTaskSectors() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (EnableMultipleStartPoints) {
    for (int s = 0; s < MAXSTARTPOINTS; ++s) {
      const START_POINT& sp = StartPoints[s];
      if (!sp.Active || !ValidStartPoint(s)) continue;
      const WAYPOINT& wp = WayPointList[sp.Index];
      if (StartLine == 2) {
        gStartSectorRenderer.SetStartSector(s, wp.Latitude, wp.Longitude, StartRadius, sp.OutBound + 135,
                                            sp.OutBound + 225);
      } else {
        gStartSectorRenderer.SetLine(s, wp.Latitude, wp.Longitude, StartRadius, sp.OutBound);
      }
    }
  }
  for (int k = 0; k < MAXTASKPOINTS; ++k) CalculateTaskSectors(k);
}

// A total of 0 fails before the division. The bounds themselves are excluded: shares of 30, 35 and
// 35% pass under either rule, while 26, 37 and 37% pass only from FAI28_45Threshold upwards.
bool CheckFAILeg(double leg, double total) {
  if (total <= 0) return false;
  const double q = leg / total;
  if (total < FAI28_45Threshold) return q > 0.28;
  return q > 0.25 && q < 0.45;
}

bool IsFAI_Task() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Adds up to the first gap. The start's Leg is 0, so the sum holds flown legs only, as
  // RefreshTaskWaypoint last set them.
  int n = 0;
  double sum = 0;
  while (n < MAXTASKPOINTS && ValidTaskPoint(n)) sum += Task[n++].Leg;
  TaskFAIValues v;
  v.TaskTotalDistance = v.TaskFAIDistance = sum;
  // Only a closed triangle, three legs back to the start's waypoint: a
  // longer task shown with the mark would claim its whole length as one.
  if (n == 4) {
    v.TaskFAI = Task[3].Index == Task[0].Index && sum > 0 && CheckFAILeg(Task[1].Leg, sum) &&
                CheckFAILeg(Task[2].Leg, sum) && CheckFAILeg(Task[3].Leg, sum);
  }
  // Stored whatever the outcome, so a task that no longer qualifies loses an earlier flag.
  TaskFAIData = v;
  return v.TaskFAI;
}

void CopyTaskFAIValues(DERIVED_INFO& record) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  record.TaskFAI = TaskFAIData.TaskFAI;
  record.TaskTotalDistance = TaskFAIData.TaskTotalDistance;
  record.TaskFAIDistance = TaskFAIData.TaskFAIDistance;
}

WaypointNotes& InTaskWaypointNotes() { return inTaskNotes; }

void RefreshTask() {
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (ActiveTaskPoint < 0 && ValidTaskPoint(0)) ActiveTaskPoint = 0;

    double total = 0;
    for (int k = 0; k < MAXTASKPOINTS; ++k) {
      if (ValidTaskPoint(k)) {
        RefreshTaskWaypoint(k);
        total += Task[k].Leg;
      } else {
        Task[k].Index = -1;
      }
    }
    // A task without length would divide by 0. Legs of 0, 20 and 30 km give shares of 0, 0.4 and
    // 0.6.
    if (total > 0) {
      for (int k = 0; k < MAXTASKPOINTS; ++k) {
        if (!ValidTaskPoint(k)) continue;
        TaskStats[k].LengthPercent = Task[k].Leg / total;
        if (!ValidTaskPoint(k + 1)) {
          // The finish's target is the finish itself.
          Task[k].AATTargetOffsetRadius = 0;
          Task[k].AATTargetOffsetRadial = 0;
          Task[k].AATTargetLat = PointWaypoint(k).Latitude;
          Task[k].AATTargetLon = PointWaypoint(k).Longitude;
        }
      }
    }

    const int count = static_cast<int>(WayPointList.size());
    auto mark = [](int i) {
      WayPointList[i].InTask = true;
      inTaskNotes.Note(size_t(i));
    };
    // Clearing has to be finished for a waypoint before the task marks it, or its mark would be
    // lost again. Reserved waypoints, below NUMRESWP, are not cleared here.
    for (int i = NUMRESWP; i < count; ++i) {
      WayPointList[i].InTask = false;
      if ((WayPointList[i].Flags & HOME) != 0) mark(i);
    }
    if (HomeWaypoint >= 0 && HomeWaypoint < count) mark(HomeWaypoint);
    for (int k = 0; k < MAXTASKPOINTS; ++k) {
      if (ValidTaskPoint(k)) mark(Task[k].Index);
    }
    if (EnableMultipleStartPoints) {
      for (int s = 0; s < MAXSTARTPOINTS; ++s) {
        if (StartPoints[s].Active && ValidStartPoint(s)) mark(StartPoints[s].Index);
      }
    }

    // The outlines read the bearings and bisectors of the first loop, so they must come after it.
    CalculateTaskSectors();
    CalculateAATTaskSectors();
  }
  IsFAI_Task();
  // With the route optimiser active this rebuilds its list from the task, so it has to follow the
  // emptying of invalid slots above.
  ClearOptimizedTargetPos();
}
