// The flight computer's answers to the instrument drivers about the task.
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "devices/CalcHooks.h"

int DevicesActiveTaskWaypoint() { return ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1; }
