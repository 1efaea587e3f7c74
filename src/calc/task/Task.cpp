#include "calc/task/Task.h"

#include "core/GlobalsState.h"
#include "core/Locks.h"

// The task engine fills these; until then the task stays empty.
char LastTaskFileName[MAX_PATH];
TASK_POINT Task[MAXTASKPOINTS + 1];
START_POINT StartPoints[MAXSTARTPOINTS + 1];

void FlyDirectTo(int) {}

void ClearTask() {
  LockTaskData();
  LastTaskFileName[0] = '\0';
  ActiveTaskPoint = -1;
  UnlockTaskData();
}

void SaveDefaultTask() {}
