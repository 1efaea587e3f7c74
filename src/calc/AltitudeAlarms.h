// The three altitude alarms.
#pragma once

struct zvalarms_s {
  int triggervalue;     // alarm altitude in metres, 0 = off
  int lastvalue;        // navigation altitude in whole metres at the last check
  double lasttriggertime;
  short triggerscount;
};

extern zvalarms_s ZValarms[3];
