/*
 * Puts together the messages shown at task start, at task finish and when the master time is
 * reset. The start and finish messages copy their numbers from the shared flight records, turn
 * them into text in the user's units and hand the finished body to DoStatusMessage.
 */
#include "core/StatusMessage.h"

#include <cstdio>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"

namespace {

// Taking the array by reference keeps sizeof at 40; with a plain pointer it would be the pointer's
// size.
void AltitudeText(char (&text)[40], double metres) {
  std::snprintf(text, sizeof text, "%.0f %s", metres * ALTITUDEMODIFY, Units::GetAltitudeName());
}

// A caller's format must take a double and then a string, in that order. The finish message passes
// two decimals, so a converted 27.456 reads 27.46 instead of 27.
void TaskSpeedText(char (&text)[40], double ms, const char* format = "%.0f %s") {
  std::snprintf(text, sizeof text, format, ms * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
}

void LocalTimeText(char (&text)[40], double utc) {
  Units::TimeToText(text, TimeLocal(static_cast<int>(utc)));
}

}  // namespace

// The values are read under the flight-data lock and shown after it, since
// the message plays a sound on the instruments' ports.
void TaskStartMessage() {
  double startAltitude, startSpeed, now;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    startAltitude = CALCULATED_INFO.TaskStartAltitude;
    startSpeed = CALCULATED_INFO.TaskStartSpeed;
    now = GPS_INFO.Time;
  }
  char altitude[40], speed[40], time[40], body[300];
  AltitudeText(altitude, startAltitude);
  TaskSpeedText(speed, startSpeed);
  // Shown at the moment of the start: the time of this fix is the start time.
  LocalTimeText(time, now);
  // Three texts of at most 39 characters leave 182 of the 299 for labels and separators; anything
  // longer is cut.
  std::snprintf(body, sizeof body, "\r\n%s: %s\r\n%s:%s\r\n%s: %s", MsgToken(89), altitude,
                MsgToken(632), speed, MsgToken(720), time);
  DoStatusMessage(MsgToken(692), body, true);
}

// Altitude, speed and time are the current ones, not values kept from the finish, so a late call
// would report a later moment.
void TaskFinishMessage() {
  double navAltitude, groundSpeed, now, speedAchieved;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    navAltitude = CALCULATED_INFO.NavAltitude;
    groundSpeed = GPS_INFO.Speed;
    now = GPS_INFO.Time;
    speedAchieved = CALCULATED_INFO.TaskSpeedAchieved;
  }
  char altitude[40], speed[40], time[40], achieved[40], body[400];
  AltitudeText(altitude, navAltitude);
  TaskSpeedText(speed, groundSpeed);
  LocalTimeText(time, now);
  TaskSpeedText(achieved, speedAchieved, "%.2f %s");
  std::snprintf(body, sizeof body, "\r\n%s: %s\r\n%s:%s\r\n%s: %s\r\n%s: %s", MsgToken(89),
                altitude, MsgToken(632), speed, MsgToken(720), time, MsgToken(697), achieved);
  DoStatusMessage(MsgToken(687), body, true);
}

void MasterTimeReset() {
  static int resets = 0;
  // A call during a navigation warning returns before the count, so it uses up none of the ten
  // messages allowed per run.
  if (resets >= 10 || GPS_INFO.NAVWarning) return;
  ++resets;
  char time[40];
  // Not shifted to local time, unlike the task messages.
  Units::TimeToTextS(time, static_cast<int>(GPS_INFO.Time));
  StartupStore("... Master Time Reset %s", time);
  DoStatusMessage("MASTER TIME RESET", nullptr, true);
}
