#include "calc/task/Task.h"

#include "core/GlobalsState.h"
#include "core/Locks.h"

// The task engine replaces these; until then there is never a task.
char LastTaskFileName[MAX_PATH];
TASK_POINT Task[MAXTASKPOINTS];

bool ValidTaskPoint(int) { return false; }

void FlyDirectTo(int) {}

void ClearTask() {
  LockTaskData();
  LastTaskFileName[0] = '\0';
  ActiveTaskPoint = -1;
  UnlockTaskData();
}

void SaveDefaultTask() {}
