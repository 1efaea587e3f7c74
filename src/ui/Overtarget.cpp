#include "ui/Overtarget.h"

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "navdb/waypoints/Waypoint.h"

// Least body until the secondary targets' texts are built.
const char* GetOvertargetHeader() { return ""; }

namespace {

// Whether the kind can be stepped to now; the task data lock is held.
bool Usable(int mode, int from, bool flarm) {
  switch (mode) {
    case 1:
      // The centre only differs from the task target when the target moves.
      return from == 0 && ValidTaskPoint(ActiveTaskPoint) &&
             ((AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) || DoOptimizeRoute());
    case 2: return AircraftCategory != 1 || ValidWayPoint(BestAlternate);
    case 3: return ValidWayPoint(Alternate1);
    case 4: return ValidWayPoint(Alternate2);
    case 6: return ValidResWayPoint(RESWP_LASTTHERMAL);
    case 7: return ValidResWayPoint(RESWP_TEAMMATE);
    case 8: return flarm && ValidResWayPoint(RESWP_FLARMTARGET);
    default: return true;
  }
}

}  // namespace

void RotateOvertarget() {
  bool flarm;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    flarm = GPS_INFO.FLARM_Available;
  }
  int mode;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int from = OvertargetMode;
    mode = from + 1;
    while (mode <= 8 && !Usable(mode, from, flarm)) ++mode;
    if (mode > 8) mode = 0;
    OvertargetMode = mode;
  }
  static const char* const sounds[9] = {"IDR_WAV_OVERTONE7", "IDR_WAV_OVERTONE0", "IDR_WAV_OVERTONE1",
                                        "IDR_WAV_OVERTONE2", "IDR_WAV_OVERTONE3", "IDR_WAV_OVERTONE4",
                                        "IDR_WAV_OVERTONE5", "IDR_WAV_OVERTONE6", "IDR_WAV_OVERTONE7"};
  PlayResource(sounds[mode]);
}
