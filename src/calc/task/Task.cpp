/*
 * Empties, fills, reverses and queries the task kept in the arrays below. A new task flows from
 * DefaultTask through FlyDirectTo to ClearTask, which leaves no active point, so the destination
 * and the active point are set after it and RefreshTask comes last. An Index of -1 marks a slot as
 * empty, and the queries find the finish by looking for a slot that is not valid. LockTaskData is
 * recursive, which lets these functions call one another with it held, but a question to the pilot
 * has to come before it is taken.
 */
#include "calc/task/Task.h"

#include <algorithm>
#include <utility>

#include "calc/RecentList.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/TaskCalc.h"
#include "calc/task/TaskLinks.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"

TASK_POINT Task[MAXTASKPOINTS + 1];
START_POINT StartPoints[MAXSTARTPOINTS + 1];
TASKSTATS_POINT TaskStats[MAXTASKPOINTS + 1];
bool TaskModified = false;
bool TargetModified = false;

namespace {

// The sector codes of the start and finish kinds: circle, line, sector.
int StartFinishCode(int kind) {
  // The setting's numbers are not the sector codes: kind 1 is a line (code 3) and kind 2 a sector
  // (code 1), so a setting must pass through here. Unknown kinds count as circles.
  switch (kind) {
    case 1: return TSK_LINE;
    case 2: return TSK_SECTOR;
    default: return TSK_CIRCLE;
  }
}

// Area types 0 and 1 equal their codes, but 2 becomes 4 and 3 becomes 5. Callers must be ready for
// -1.
int AreaCode(int aatType) {
  switch (aatType) {
    case 0: return TSK_CIRCLE;
    case 1: return TSK_SECTOR;
    case 2: return TSK_CONE;
    case 3: return TSK_ESS_CIRCLE;
    default: return -1;
  }
}

}  // namespace

void ResetTaskWpt(TASK_POINT& point) {
  // This alone makes the slot empty; the rest are defaults for the next waypoint put here. The
  // target's position and altitude are not touched.
  point.Index = -1;
  // The turnpoint setting's kind in the area kinds' table: a sector stays a
  // sector; keyhole and line have no area of their own and become circles.
  point.AATType = SectorType == 1 ? 1 : 0;
  point.AATCircleRadius = SectorRadius;
  point.AATSectorRadius = SectorRadius;
  // Radials 0 to 360 open the sector to the full turn.
  point.AATStartRadial = 0;
  point.AATFinishRadial = 360;
  point.AATTargetOffsetRadius = 0;
  point.AATTargetOffsetRadial = 0;
  point.AATTargetLocked = false;
  point.OutCircle = false;
  point.PGConeSlope = 2.5;
  point.PGConeBase = 0;
  point.PGConeBaseRadius = 0;
}

void ResetTaskStat(TASKSTATS_POINT& stat) { std::fill(std::begin(stat.IsoLine_valid), std::end(stat.IsoLine_valid), false); }

void ResetTaskWaypoint(int j) {
  // The spare slot 50 is refused here; ClearTask resets it along with the others.
  if (j < 0 || j >= MAXTASKPOINTS) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  ResetTaskWpt(Task[j]);
  ResetTaskStat(TaskStats[j]);
}

void ResetStartPoint(START_POINT& point) { point.Index = -1; }

void ClearTask() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  TaskModified = true;
  TargetModified = true;
  if (AircraftCategory == umParaglider) PGOptimizeRoute = PGOptimizeRoute_Config;
  LastTaskFileName[0] = '\0';
  EnableMultipleStartPoints = false;
  ActiveTaskPoint = -1;
  // The loops cover the spare slots too. Task[50] must keep Index -1, because the look one slot
  // ahead from point 49 ends there.
  for (TASK_POINT& p : Task) ResetTaskWpt(p);
  for (TASKSTATS_POINT& s : TaskStats) ResetTaskStat(s);
  for (START_POINT& s : StartPoints) ResetStartPoint(s);
}

void FlyDirectTo(int index) {
  if (!ValidWayPoint(index)) return;
  // The pilot is asked before any lock is taken: a question left open must
  // not hold up the calculation thread.
  if (!CalcCheckDeclaration()) return;
  // Held until RefreshTask is done, so no other thread that takes the lock sees the emptied task
  // in between.
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // ClearTask keeps AATEnabled, so a go-to has to switch it off itself.
  AATEnabled = false;
  InsertRecentList(index);
  ClearTask();
  Task[0].Index = index;
  ActiveTaskPoint = 0;
  RefreshTask();
}

void DefaultTask() {
  int home = -1;
  {
    // This lock ends with the block, before FlyDirectTo puts its question to the pilot. Only the
    // index found is carried out of it.
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // Both a first point and an active point are needed to count as a task; if either is missing,
    // home takes over.
    if (Task[0].Index != -1 && ActiveTaskPoint != -1) return;
    if (HomeWaypoint > 8 && ValidWayPoint(HomeWaypoint)) home = HomeWaypoint;
  }
  if (home < 0) {
    StartupStore(". DefaultTask: no task, no active waypoint and no Home%s", "\n");
    return;
  }
  StartupStore(". DefaultTask assigning Home (wp=%d) as default destination%s", home, "\n");
  FlyDirectTo(home);
  CScopeLock guard(LockTaskData, UnlockTaskData);
  TaskModified = true;
  TargetModified = true;
  RefreshTask();
}

void ReverseTask() {
  {
    // ResetTask below takes the flight-data lock as well. Taking it first keeps the order flight
    // data, then task data; the reverse could deadlock with a thread that follows that order.
    ScopeLock flight(CritSec_FlightData);
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(0)) return;
    // The finish: the last valid slot from the active point on (from the
    // start when the active point is none), never beyond point 49.
    int last = std::clamp(ActiveTaskPoint, 0, MAXTASKPOINTS - 1);
    // An empty active slot sends the search back to the start, which the check above found valid.
    if (!ValidTaskPoint(last)) last = 0;
    while (last + 1 < MAXTASKPOINTS && ValidTaskPoint(last + 1)) ++last;
    // Whole points are swapped, so area and target settings move with their waypoint. With points
    // 0 to 4, 0 changes with 4 and 1 with 3, while 2 stays.
    for (int i = 0, j = last; i < j; ++i, --j) std::swap(Task[i], Task[j]);
    // The active point still has its old number, so the task restarts at point 0. No message here,
    // as this function shows its own after the locks are released.
    ResetTask(false);
    RefreshTask();
  }
  DoStatusMessage(MsgToken(1853));
}

const WAYPOINT* TaskWayPoint(unsigned idx) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (idx >= static_cast<unsigned>(MAXTASKPOINTS) || !ValidTaskPoint(static_cast<int>(idx))) return nullptr;
  return &WayPointList[Task[idx].Index];
}

void GetTaskSectorParameter(int TskIdx, int* SecType, double* SecRadius) {
  int type = TSK_CIRCLE;
  double radius = 0;
  if (TskIdx >= 0 && TskIdx < MAXTASKPOINTS) {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The start is tested first, so the single point of a go-to gets the start's kind, not the
    // finish's. Point 49 counts as the finish because ValidTaskPoint(50) is false.
    if (TskIdx == 0) {
      type = StartFinishCode(StartLine);
      radius = StartRadius;
    } else if (!ValidTaskPoint(TskIdx + 1)) {
      type = StartFinishCode(FinishLine);
      radius = FinishRadius;
    } else if (AATEnabled || DoOptimizeRoute()) {
      const TASK_POINT& point = Task[TskIdx];
      type = AreaCode(point.AATType);
      // Only type 1 has its radius in the sector field; the other types share the circle radius.
      radius = point.AATType == 1 ? point.AATSectorRadius : point.AATCircleRadius;
    } else {
      // The turnpoint setting is passed on unconverted, so its numbers must agree with the TSK_
      // codes.
      type = SectorType;
      radius = SectorRadius;
    }
  }
  if (SecType) *SecType = type;
  if (SecRadius) *SecRadius = radius;
}

double TaskPointConeSlope(int TskIdx) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return ValidTaskPoint(TskIdx) ? Task[TskIdx].PGConeSlope : 0;
}

bool DoOptimizeRoute() {
  return AircraftCategory == umParaglider && PGOptimizeRoute && ValidTaskPoint(0) &&
         ValidTaskPoint(1) && ValidTaskPoint(ActiveTaskPoint);
}

void UpdateTargetAltitude(TASK_POINT& TskPt) {
  TskPt.AATTargetAltitude = AltitudeFromTerrain(TskPt.AATTargetLat, TskPt.AATTargetLon);
  const bool haveWaypoint = TskPt.Index >= 0 && TskPt.Index < static_cast<int>(WayPointList.size());
  const double wpAltitude = haveWaypoint ? WayPointList[TskPt.Index].Altitude : 0;
  // With assigned areas and no optimiser the higher figure wins: terrain 300 and waypoint 450 give
  // 450. Otherwise the terrain's 300 stays.
  if (!DoOptimizeRoute() && AATEnabled && haveWaypoint && wpAltitude > TskPt.AATTargetAltitude) {
    TskPt.AATTargetAltitude = wpAltitude;
  }
  // A terrain height of zero or less gives way to the waypoint's altitude in every mode; without a
  // waypoint it stays.
  if (TskPt.AATTargetAltitude <= 0 && haveWaypoint) {
    TskPt.AATTargetAltitude = wpAltitude;
  }
}
