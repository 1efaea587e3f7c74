#include "core/StatusMessage.h"

#include <cstdio>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"

namespace {

void AltitudeText(char (&text)[40], double metres) {
  std::snprintf(text, sizeof text, "%.0f %s", metres * ALTITUDEMODIFY, Units::GetAltitudeName());
}

void TaskSpeedText(char (&text)[40], double ms, const char* format = "%.0f %s") {
  std::snprintf(text, sizeof text, format, ms * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
}

void LocalTimeText(char (&text)[40], double utc) {
  Units::TimeToText(text, TimeLocal(static_cast<int>(utc)));
}

}  // namespace

void TaskStartMessage() {
  char altitude[40], speed[40], time[40], body[300];
  AltitudeText(altitude, CALCULATED_INFO.TaskStartAltitude);
  TaskSpeedText(speed, CALCULATED_INFO.TaskStartSpeed);
  // Shown at the moment of the start: the time of this fix is the start time.
  LocalTimeText(time, GPS_INFO.Time);
  std::snprintf(body, sizeof body, "\r\n%s: %s\r\n%s:%s\r\n%s: %s", MsgToken(89), altitude,
                MsgToken(632), speed, MsgToken(720), time);
  DoStatusMessage(MsgToken(692), body, true);
}

void TaskFinishMessage() {
  char altitude[40], speed[40], time[40], achieved[40], body[400];
  AltitudeText(altitude, CALCULATED_INFO.NavAltitude);
  TaskSpeedText(speed, GPS_INFO.Speed);
  LocalTimeText(time, GPS_INFO.Time);
  TaskSpeedText(achieved, CALCULATED_INFO.TaskSpeedAchieved, "%.2f %s");
  std::snprintf(body, sizeof body, "\r\n%s: %s\r\n%s:%s\r\n%s: %s\r\n%s: %s", MsgToken(89),
                altitude, MsgToken(632), speed, MsgToken(720), time, MsgToken(697), achieved);
  DoStatusMessage(MsgToken(687), body, true);
}

void MasterTimeReset() {
  static int resets = 0;
  if (resets >= 10 || GPS_INFO.NAVWarning) return;
  ++resets;
  char time[40];
  Units::TimeToTextS(time, static_cast<int>(GPS_INFO.Time));
  StartupStore("... Master Time Reset %s", time);
  DoStatusMessage("MASTER TIME RESET", nullptr, true);
}
