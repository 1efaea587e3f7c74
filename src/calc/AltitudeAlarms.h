// The three altitude alarms: a message and a sound when the aircraft climbs
// through an altitude of the configuration. InitAlarms and
// CheckAltitudeAlarms are steps of the passes (calc/PassSteps.h).
#pragma once

#include "platform/PeriodClock.h"

struct zvalarms_s {
  int triggervalue;     // alarm altitude in metres, 0 = off
  int lastvalue;        // navigation altitude in whole metres at the last check, 0 = none
  double lasttriggertime;
  short triggerscount;
};

extern zvalarms_s ZValarms[3];
// The monotonic clock at the last evaluation.
extern PeriodClock ZVAlarmTick;
