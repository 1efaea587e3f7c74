// Handlers that move through the task.
#include <cstring>

#include "calc/PassRequests.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/StartPointRotation.h"
#include "calc/task/Task.h"
#include "calc/task/TaskCalc.h"
#include "core/MessageBox.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/Language.h"
#include "core/StatusMessage.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"

namespace {

bool Is(const char* misc, const char* word) { return misc && strcmp(misc, word) == 0; }

bool Confirm(unsigned text, unsigned caption) {
  return MessageBoxX(MsgToken(text), MsgToken(caption), mbYesNo) == IdYes;
}

bool TaskPointValid(int point) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  return ValidTaskPoint(point);
}

}  // namespace

// 1 next, 2 next and wrap to the start, -1 previous, -2 previous.
void InputEvents::NextUpDown(int direction) {
  // The flight data ranks before the task data: the fix time is read first.
  double now;
  {
    CScopeLock flight(LockFlightData, UnlockFlightData);
    now = GPS_INFO.Time;
  }
  // The times go through pass requests: a write straight into the derived
  // record would be undone by the calculation thread's next write-back.
  bool setTaskStart = false, setLegStart = false;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(ActiveTaskPoint)) {
      StartupStore(". DBG-801 activewaypoint%s", "\r\n");
      return;
    }
    if (direction > 0) {
      if (ActiveTaskPoint + 1 < MAXTASKPOINTS && ValidTaskPoint(ActiveTaskPoint + 1)) {
        setTaskStart = ActiveTaskPoint == 0;
        ++ActiveTaskPoint;
        AdvanceArmed = false;
        setLegStart = true;
      } else if (direction == 2 && ValidTaskPoint(0)) {
        ActiveTaskPoint = 0;
        AdvanceArmed = false;
        setLegStart = true;
      }
    } else if (direction < 0) {
      if (ActiveTaskPoint > 0)
        --ActiveTaskPoint;
      else
        RotateStartPoints();
      aatdistance.ResetEnterTrigger(ActiveTaskPoint);
    }
    SelectedWaypoint = Task[ActiveTaskPoint].Index;
  }
  if (setTaskStart || setLegStart) {
    PostDerivedRequest([setTaskStart, setLegStart, now](DERIVED_INFO& d) {
      if (setTaskStart && d.TaskStartTime == 0) d.TaskStartTime = now;
      if (setLegStart) d.LegStartTime = now;
    });
  }
}

void InputEvents::eventAdjustWaypoint(const char* misc) {
  if (Is(misc, "next"))
    NextUpDown(1);
  else if (Is(misc, "nextwrap"))
    NextUpDown(2);
  else if (Is(misc, "previous"))
    NextUpDown(-1);
  else if (Is(misc, "previouswrap"))
    NextUpDown(-2);
}

void InputEvents::eventWaypointDetails(const char* misc) {
  if (Is(misc, "current")) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      if (ValidTaskPoint(ActiveTaskPoint)) SelectedWaypoint = Task[ActiveTaskPoint].Index;
      // A selection left from before a waypoint reload counts as none.
      if (!ValidWayPoint(SelectedWaypoint)) SelectedWaypoint = -1;
    }
    if (SelectedWaypoint < 0) {
      DoStatusMessage(MsgToken(462));
      return;
    }
    PopupWaypointDetails();
  } else if (Is(misc, "select")) {
    const int chosen = dlgWayPointSelect(0, 90, -1, 0);
    if (chosen < 0) return;
    SelectedWaypoint = chosen;
    PopupWaypointDetails();
  }
}

void InputEvents::eventAbortTask(const char*) {
  if (!TaskPointValid(ActiveTaskPoint)) {
    MessageBoxX(MsgToken(468), MsgToken(178), mbOk);
    return;
  }
  if (!Confirm(179, 178)) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  ClearTask();
}

void InputEvents::eventResetTask(const char*) {
  if (!TaskPointValid(ActiveTaskPoint) || !TaskPointValid(1)) {
    MessageBoxX(MsgToken(468), MsgToken(562), mbOk);
    return;
  }
  // ResetTask takes the flight data, then the task data.
  if (Confirm(563, 562)) ResetTask(true);
}
