// The task. Only what the application core uses is here yet.
#pragma once

#include "calc/task/TaskPoint.h"
#include "core/Sizes.h"

constexpr int MAXTASKPOINTS = 50;
// The task points; guarded by LockTaskData.
extern TASK_POINT Task[MAXTASKPOINTS];

// True when task point k (0 to 49) holds a waypoint of the list.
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
