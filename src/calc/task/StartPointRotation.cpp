#include "calc/task/StartPointRotation.h"

#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"

void RotateStartPoints() {
  if (ActiveTaskPoint > 0 || !EnableMultipleStartPoints) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  int last = 0, found = -1;
  for (int i = 0; i < MAXSTARTPOINTS; ++i) {
    if (!StartPoints[i].Active || !ValidWayPoint(StartPoints[i].Index)) continue;
    last = i;
    if (StartPoints[i].Index == Task[0].Index) found = i;
  }
  int next = found + 1;
  if (next > last) next = 0;
  if (ValidWayPoint(StartPoints[next].Index)) Task[0].Index = StartPoints[next].Index;
  RefreshTask();
}
