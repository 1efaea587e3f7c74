// The dialog engine's side of the task engine's events (calc/task/TaskLinks.h).
#include "calc/task/TaskLinks.h"
#include "ui/InputEvents.h"

// The listed events each become one glide computer input event, so the task engine needs no
// knowledge of the input layer. The switch has no default: a value without a case raises nothing
// here, so a new event needs its own line.
void CalcTaskEvent(TaskEvent event) {
  switch (event) {
    case TaskEvent::FlightModeCruise: InputEvents::processGlideComputer(GCE_FLIGHTMODE_CRUISE); break;
    case TaskEvent::FlightModeFinalGlide: InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE); break;
    case TaskEvent::NextWaypoint: InputEvents::processGlideComputer(GCE_TASK_NEXTWAYPOINT); break;
    case TaskEvent::Start: InputEvents::processGlideComputer(GCE_TASK_START); break;
    case TaskEvent::Finish: InputEvents::processGlideComputer(GCE_TASK_FINISH); break;
    case TaskEvent::ArmReady: InputEvents::processGlideComputer(GCE_ARM_READY); break;
    case TaskEvent::ConfirmStart: InputEvents::processGlideComputer(GCE_TASK_CONFIRMSTART); break;
  }
}
