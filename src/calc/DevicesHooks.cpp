// The flight computer's answers to the instrument drivers.
#include "calc/GlidePolar.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "devices/CalcHooks.h"

double DevicesPolarWeightOffset() { return GlidePolar::WeightOffset; }

int DevicesActiveTaskWaypoint() { return ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1; }
