// The task: its three arrays, its state and the operations that empty,
// default, reverse and redirect it. Everything here is guarded by
// LockTaskData (recursive: the operations may be called with it held).
#pragma once

#include <cstddef>

#include "calc/task/TaskPoint.h"
#include "core/Sizes.h"

struct _WAYPOINT_INFO;
using WAYPOINT = _WAYPOINT_INFO;

// Task points 0 to 49; one spare slot behind them keeps the loops that look
// one slot ahead (the finish test) inside the array.
constexpr int MAXTASKPOINTS = 50;
// Alternative starts 0 to 19, and a spare slot.
constexpr int MAXSTARTPOINTS = 20;
extern TASK_POINT Task[MAXTASKPOINTS + 1];
extern START_POINT StartPoints[MAXSTARTPOINTS + 1];
extern TASKSTATS_POINT TaskStats[MAXTASKPOINTS + 1];

// The task changed since it was saved; a target changed.
extern bool TaskModified;
extern bool TargetModified;

// Sector codes of GetTaskSectorParameter, one code for every kind of point.
enum : int {
  TSK_CIRCLE = 0,
  TSK_SECTOR = 1,
  TSK_DAE = 2,  // keyhole: 500 m circle and a 10 km sector
  TSK_LINE = 3,
  TSK_CONE = 4,
  TSK_ESS_CIRCLE = 5,
};

// Auto-advance modes (AutoAdvance).
enum : int {
  ADVANCE_MANUAL = 0,
  ADVANCE_AUTO = 1,
  ADVANCE_ARM = 2,
  ADVANCE_ARM_START = 3,
  ADVANCE_ARM_TPS = 4,
};

// True when task point k (0 to 49) holds a waypoint of the list.
bool ValidTaskPoint(int k);

// Empties the task: every point, statistic and start point reset, no active
// point, no alternative starts, no file name. AATEnabled stays.
void ClearTask();
void ResetTaskWpt(TASK_POINT& point);
void ResetTaskStat(TASKSTATS_POINT& stat);
// ResetTaskWpt and ResetTaskStat of slot j; nothing outside 0 to 49.
void ResetTaskWaypoint(int j);
void ResetStartPoint(START_POINT& point);
// Without a task, home (above the reserved slots) becomes a go-to.
void DefaultTask();
// Go-to to waypoint index: asks first whether a declared task may be
// dropped (never under LockTaskData), then makes a one-point task of it.
void FlyDirectTo(int index);
// Reverses the points from the start to the finish and restarts the task.
// Takes LockFlightData then LockTaskData: a caller that holds LockTaskData
// must hold LockFlightData already.
void ReverseTask();
// The waypoint of task point idx, null when it is not a valid task point;
// the pointer holds while the caller holds LockTaskData.
const WAYPOINT* TaskWayPoint(unsigned idx);
// Sector code (TSK_...) and radius (m; may be null) of task point TskIdx:
// the start and finish kinds for the first and last point, the point's own
// area with assigned areas or the route optimiser, else the turnpoint
// setting. An area kind without a code gives -1; an index outside 0 to 49
// a circle of 0 m.
void GetTaskSectorParameter(int TskIdx, int* SecType, double* SecRadius);
// The cone slope of task point TskIdx, 0 when it is not a valid point.
double TaskPointConeSlope(int TskIdx);
// Saves the current task to "Default.zvt" in "_Tasks" (calc/task/TaskFile.cpp),
// the task the "Default task" event brings back. An empty task is never
// saved there: start-up and shutdown empty the task whatever the pilot made.
// True when a task was saved.
bool SaveDefaultTask();
// The path of "Default.zvt"; false when there is no user data folder.
bool DefaultTaskPath(char* path, size_t size);
// Paraglider with the route optimiser on and task points 0, 1 and the
// active one valid.
bool DoOptimizeRoute();
// The terrain height at the point's target, or its waypoint's altitude where
// that is the better figure.
void UpdateTargetAltitude(TASK_POINT& TskPt);
