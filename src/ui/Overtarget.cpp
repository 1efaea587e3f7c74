/*
 * Produces the label of the currently selected overtarget and steps the selection on.
 * OvertargetMode is the shared state: the header and name functions read it, and RotateOvertarget
 * replaces it with the next mode that has something to show. Waypoint and task data are read under
 * the task lock, flight data under its own lock, which is released before the task lock is taken.
 */
#include "ui/Overtarget.h"

#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr int kModes = 11;
// Header token of each mode; MARK and PASS have none.
constexpr int kHeaderToken[kModes] = {1323, 1323, 1324, 1325, 1326, 1327, 1328, 1329, 1330, 0, 0};

// The task target can differ from the point's centre (mode 0 answers the
// moved target then).
bool TaskTargetMoves() {
  // In the AAT case the active point needs one before it and a valid one after it: with points 0
  // to 3, only 1 and 2 qualify. With route optimisation a valid active point is enough.
  return ValidTaskPoint(ActiveTaskPoint) &&
         ((AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) || DoOptimizeRoute());
}

}  // namespace

const char* GetOvertargetHeader() {
  static char targetheader[kModes][12];
  // The table is filled on the first call after the flag is set, so translations are looked up
  // once and setting the flag again rebuilds them.
  if (DoInit[MDI_GETOVERTARGETHEADER]) {
    for (int i = 0; i < kModes; ++i) {
      // Three characters, not three bytes: a translated header stays whole.
      CopyTruncateString(targetheader[i], sizeof targetheader[i], kHeaderToken[i] ? MsgToken(kHeaderToken[i]) : "", 3);
    }
    DoInit[MDI_GETOVERTARGETHEADER] = false;
  }
  if (OvertargetMode < 0 || OvertargetMode >= kModes) return "";
  return targetheader[OvertargetMode];
}

void GetOvertargetName(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  const char* header = GetOvertargetHeader();
  char text[80];
  if (OvertargetMode == 7) {
    char own[10];
    {
      // The code is copied out so that this lock need not be held together with the task lock.
      ScopeLock lock(CritSec_FlightData);
      CopyTruncateString(own, CALCULATED_INFO.OwnTeamCode);
    }
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (ValidWayPoint(TeamCodeRefWaypoint)) {
      snprintf(text, sizeof text, TeammateCodeValid ? "%s> %s" : "%s: %s", header, own);
    } else {
      snprintf(text, sizeof text, "%s ---", header);
    }
  } else {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The index and the name it selects are read under one lock, so they belong together. A
    // negative index means no target and gives dashes.
    const int index = GetOvertargetIndex();
    if (index < 0) snprintf(text, sizeof text, "%s ---", header);
    else snprintf(text, sizeof text, "%s %s", header, WayPointList[index].Name);
  }
  CopyTruncateString(buffer, size, text);
}

int NextOvertargetMode(int mode) {
  bool flarm;
  {
    ScopeLock lock(CritSec_FlightData);
    flarm = GPS_INFO.FLARM_Available;
  }
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int from = mode;
  for (;;) {
    ++mode;
    // Wraps to mode 0, so modes 9 and 10 are never returned. From 5 with no thermal, teammate or
    // FLARM target, the loop passes 6, 7 and 8 and ends here.
    if (mode > 8 || mode < 0) return 0;
    switch (mode) {
      case 1:
        if (from == 0 && TaskTargetMoves()) return mode;
        break;
      case 2:
        // Only category 1 needs a valid best alternate; the others stop here regardless.
        if (AircraftCategory != 1 || ValidWayPoint(BestAlternate)) return mode;
        break;
      case 3:
        if (ValidWayPoint(Alternate1)) return mode;
        break;
      case 4:
        if (ValidWayPoint(Alternate2)) return mode;
        break;
      case 5:
        // Needs no condition, so a search starting from modes 0 to 4 ends here at the latest.
        return mode;
      case 6:
        if (ValidResWayPoint(RESWP_LASTTHERMAL)) return mode;
        break;
      case 7:
        if (ValidResWayPoint(RESWP_TEAMMATE)) return mode;
        break;
      case 8:
        if (flarm && ValidResWayPoint(RESWP_FLARMTARGET)) return mode;
        break;
      default:
        break;
    }
  }
}

void RotateOvertarget() {
  OvertargetMode = NextOvertargetMode(OvertargetMode);
  static const char* const kSound[9] = {"IDR_WAV_OVERTONE7", "IDR_WAV_OVERTONE0", "IDR_WAV_OVERTONE1",
                                        "IDR_WAV_OVERTONE2", "IDR_WAV_OVERTONE3", "IDR_WAV_OVERTONE4",
                                        "IDR_WAV_OVERTONE5", "IDR_WAV_OVERTONE6", "IDR_WAV_OVERTONE7"};
  // The table has nine entries because the next mode lies in 0 to 8. Mode 3 plays OVERTONE2, and
  // mode 0 shares OVERTONE7 with mode 8.
  PlayResource(kSound[OvertargetMode]);
}
