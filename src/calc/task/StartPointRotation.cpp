#include "calc/task/StartPointRotation.h"

#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"

namespace {

bool Usable(int i) { return StartPoints[i].Active && ValidWayPoint(StartPoints[i].Index); }

}  // namespace

void RotateStartPoints() {
  if (ActiveTaskPoint > 0 || !EnableMultipleStartPoints) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  int first = -1, found = -1;
  for (int i = 0; i < MAXSTARTPOINTS; ++i) {
    if (!Usable(i)) continue;
    if (first < 0) first = i;
    if (StartPoints[i].Index == Task[0].Index) found = i;
  }
  // The next usable slot after the current start, round to the first: an
  // empty or switched-off slot between them is stepped over.
  int next = first;
  for (int i = found + 1; found >= 0 && i < MAXSTARTPOINTS; ++i) {
    if (Usable(i)) {
      next = i;
      break;
    }
  }
  if (next >= 0) Task[0].Index = StartPoints[next].Index;
  RefreshTask();
}
