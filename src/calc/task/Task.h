// The task. Only what the application core uses is here yet.
#pragma once

#include "calc/task/TaskPoint.h"
#include "core/Sizes.h"

// The path of the last loaded task file; guarded by LockTaskData.
extern char LastTaskFileName[MAX_PATH];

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
