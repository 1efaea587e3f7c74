/*
 * Starts a direct flight to a waypoint, picks the MacCready value towards one and hands out marker
 * slots. These are independent entry points over shared globals. Task data is locked only around
 * short accesses, never across a dialog.
 */
#include "core/Goto.h"

#include "calc/GlidePolar.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/StatusMessage.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/MessageBox.h"

void GotoWaypoint(int wpnum) {
  if (!ValidWayPoint(wpnum)) {
    DoStatusMessage("ERR-639 INVALID GOTO WPT", nullptr, true);
    return;
  }
  // A task with nothing valid at index 1 is replaced without a question.
  if (ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1)) {
    if (MessageBoxX(MsgToken(158), MsgToken(40), mbYesNo) == IdNo) return;
  }
  // The go-to may ask the pilot about a declared task: no lock is held
  // while the question is open.
  FlyDirectTo(wpnum);
  LockTaskData();
  OvertargetMode = 0;
  UnlockTaskData();
}

double GetMacCready(int wpindex, short /*wpmode*/) {
  if (!ValidWayPoint(wpindex)) return 0;
  bool landable;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The index is compared again under the lock, because the list may have changed since
    // ValidWayPoint answered.
    landable = wpindex < static_cast<int>(WayPointCalc.size()) && WayPointCalc[wpindex].IsLandable;
  }
  // With MACCREADY 0.5 and a safety value of 1.0, a landable waypoint gives 1.0 and another one
  // 0.5.
  if (landable && GlidePolar::SafetyMacCready > MACCREADY) return GlidePolar::SafetyMacCready;
  return MACCREADY;
}

int GetVirtualWaypointMarkerSlot() {
  // So 17 gives 18, while 18 or a value below 9 restarts at 9.
  if (CurrentMarker < 9 || CurrentMarker >= 18) {
    CurrentMarker = 9;
  } else {
    ++CurrentMarker;
  }
  return CurrentMarker;
}
