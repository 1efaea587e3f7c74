/*
 * Raises a message and a sound when the navigation altitude climbs through one of three set
 * altitudes. Each evaluation compares the present altitude with the one the alarm kept, so a
 * firing needs two of them. Alarms are visited from the highest number down, so of several firing
 * together the lowest-numbered is announced. InitAlarms clears the trigger altitudes too, so they
 * must be set after it.
 */
#include "calc/AltitudeAlarms.h"

#include <cmath>
#include <cstdio>

#include "calc/PassSteps.h"
#include "calc/UiHooks.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"

zvalarms_s ZValarms[3] = {};
PeriodClock ZVAlarmTick;

namespace {

constexpr int kMaxTriggers = 30;
constexpr double kRepeatSeconds = 60;
constexpr unsigned kMessageMS = 12000;

// Within the minute after the alarm's last firing. A fix time before that
// firing (a new replay, midnight without a date) counts as the minute passed.
bool Resting(const zvalarms_s& alarm, double t) {
  return alarm.triggerscount > 0 && t >= alarm.lasttriggertime && t < alarm.lasttriggertime + kRepeatSeconds;
}

}  // namespace

void InitAlarms() {
  for (zvalarms_s& alarm : ZValarms) alarm = zvalarms_s{};
}

void CheckAltitudeAlarms(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  if (ZVAlarmTick.IsDefined() && !ZVAlarmTick.Check(1000)) return;
  ZVAlarmTick.Update();
  if (Basic.NAVWarning) return;

  // A damaged altitude is no evaluation (and no integer).
  if (!std::isfinite(Calculated.NavAltitude) || std::fabs(Calculated.NavAltitude) > 1e6) return;
  const int altitude = static_cast<int>(Calculated.NavAltitude);
  int fired = -1;
  for (int i = 2; i >= 0; --i) {
    zvalarms_s& alarm = ZValarms[i];
    if (alarm.triggervalue == 0) continue;
    bool lowerTwin = false;
    // Among alarms of equal altitude only the lowest-numbered is evaluated.
    for (int j = 0; j < i; ++j) lowerTwin = lowerTwin || ZValarms[j].triggervalue == alarm.triggervalue;
    if (lowerTwin) continue;
    // Skipping here also leaves lastvalue at the altitude of the firing.
    if (alarm.triggerscount >= kMaxTriggers || Resting(alarm, Basic.Time)) continue;
    // For 1000 m, 995 followed by 1003 fires; 1003 followed by 1010 does not.
    if (alarm.lastvalue != 0 && alarm.lastvalue < alarm.triggervalue && altitude >= alarm.triggervalue) {
      alarm.lasttriggertime = Basic.Time;
      ++alarm.triggerscount;
      fired = i;
    }
    alarm.lastvalue = altitude;
  }
  if (fired < 0) return;

  char text[100];
  std::snprintf(text, sizeof text, "%s %d: %s %d", MsgToken(1650), fired + 1, MsgToken(1651),
                static_cast<int>(ZValarms[fired].triggervalue * ALTITUDEMODIFY));
  CalcAlarmMessage(kMessageMS, text);
  char sound[32];
  std::snprintf(sound, sizeof sound, "ZV_ALARM_ALT%d.WAV", fired + 1);
  ZVSound(sound);
}
