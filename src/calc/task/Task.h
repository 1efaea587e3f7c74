// The task. Only what the application core uses is here yet.
#pragma once

#include "calc/task/TaskPoint.h"
#include "core/Sizes.h"

// Task points 0 to 49; one spare slot behind them keeps the loops that look
// one slot ahead (the finish test) inside the array.
constexpr int MAXTASKPOINTS = 50;
// Alternative starts 0 to 19, and a spare slot.
constexpr int MAXSTARTPOINTS = 20;
// The task points and the alternative starts; guarded by LockTaskData.
extern TASK_POINT Task[MAXTASKPOINTS + 1];
extern START_POINT StartPoints[MAXSTARTPOINTS + 1];

// True when task point k (0 to 49) holds a waypoint of the list; takes
// LockTaskData.
bool ValidTaskPoint(int k);
// Replaces the task by one waypoint. Called under LockTaskData.
void FlyDirectTo(int index);
// Empties the task; takes LockTaskData.
void ClearTask();
// Saves the current task to the default task file; takes LockTaskData.
void SaveDefaultTask();
// Paraglider with the route optimiser on and task points 0, 1 and the
// active one valid.
bool DoOptimizeRoute();
// The terrain height at the point's target, or its waypoint's altitude where
// that is the better figure.
void UpdateTargetAltitude(TASK_POINT& TskPt);
