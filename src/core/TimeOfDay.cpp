#include "core/TimeOfDay.h"

#include <cstdio>

#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "lib/math/SunEphemeris.h"

namespace {

constexpr int kDay = 86400;

// GPS_INFO.Time is read without the flight-data lock, as every reader of the
// time of day does: a caller may hold a lock ranked above it.
int FixSecondsOfDay() { return static_cast<int>(GPS_INFO.Time); }

}  // namespace

int TimeLocal(int localtime) {
  localtime += UTCOffset;
  if (localtime < 0) localtime += kDay;
  return localtime;
}

int DetectCurrentTime() {
  int t = FixSecondsOfDay() + UTCOffset;
  if (t < 0) t += kDay;
  return t;
}

int LocalTime() {
  int t = FixSecondsOfDay() + UTCOffset;
  if (t < 0) t += kDay;
  if (t > kDay) t -= kDay;
  return t;
}

void WhatTimeIsIt(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  const int utc = FixSecondsOfDay();
  const bool fix = !GPS_INFO.NAVWarning && GPS_INFO.SatellitesUsed != 0;
  const int local = ((TimeLocal(utc) % kDay) + kDay) % kDay;
  char localText[16];
  snprintf(localText, sizeof localText, "%02d:%02d:%02d", local / 3600, (local / 60) % 60, local % 60);
  if (!fix) {
    snprintf(buffer, size, "h%s (NO FIX)", localText);
    return;
  }
  const int u = ((utc % kDay) + kDay) % kDay;
  snprintf(buffer, size, "h%s (UTC %02d:%02d)", localText, u / 3600, (u / 60) % 60);
}

double DoSunEphemeris(double lon, double lat) {
  double seconds;
  int year, month, day;
  LockFlightData();
  seconds = GPS_INFO.Time;
  year = GPS_INFO.Year;
  month = GPS_INFO.Month;
  day = GPS_INFO.Day;
  UnlockFlightData();
  // The result comes from this call's own copy: another thread may be
  // writing mysun meanwhile.
  const SunEphemeris sun = CalcSunTimes(static_cast<float>(lon), static_cast<float>(lat), year,
                                        month, day, seconds, UTCOffset / 3600.0);
  mysun = sun;
  return sun.settm;
}
