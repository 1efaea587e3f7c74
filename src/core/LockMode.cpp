/*
 * Answers and changes the screen lock through one mode number; the state lives in the global
 * LockModeStatus, which only modes 2 and 9 write.
 */
#include "core/LockMode.h"

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"

bool LockMode(short lmode) {
  switch (lmode) {
    case 0:
      return true;
    case 1:
      return LockModeStatus;
    case 2:
      LockModeStatus = !LockModeStatus;
      return LockModeStatus;
    case 3:
      // A paraglider on the ground locks the screen before take-off only.
      return AircraftCategory != umParaglider || !CALCULATED_INFO.Flying;
    case 9:
      // At exactly 10 s the lock still holds; the flight must be older than that.
      if (AircraftCategory == umParaglider && CALCULATED_INFO.Flying &&
          GPS_INFO.Time - CALCULATED_INFO.TakeOffTime > 10) {
        LockModeStatus = false;
        return false;
      }
      return LockModeStatus;
    default:
      return false;
  }
}
