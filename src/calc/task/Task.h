// The task. Only what the application core uses is here yet.
#pragma once

#include "calc/task/TaskPoint.h"
#include "core/Sizes.h"

// The path of the last loaded task file; guarded by LockTaskData.
extern char LastTaskFileName[MAX_PATH];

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
