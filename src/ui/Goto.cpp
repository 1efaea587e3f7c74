#include "ui/Goto.h"

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/StatusMessage.h"
#include "core/MessageBox.h"

void GotoWaypoint(int wpnum) {
  if (!ValidWayPoint(wpnum)) {
    DoStatusMessage("ERR-639 INVALID GOTO WPT", nullptr, true);
    return;
  }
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
