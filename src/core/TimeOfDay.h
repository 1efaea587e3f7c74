// Local time of day in seconds since midnight, from the pilot's UTC offset.
#pragma once

#include <cstddef>

// localtime + the UTC offset, plus a day when negative (no wrap above).
int TimeLocal(int localtime);
// The local time of the last fix (GPS_INFO.Time), plus a day when negative.
int DetectCurrentTime();
// The same, kept within 0 to 86,400.
int LocalTime();

// "h<local hh:mm:ss> (UTC <hh:mm>)", or "h<local> (NO FIX)" without a fix
// or satellites: the time stamp of log lines. Each caller has its own text.
void WhatTimeIsIt(char* buffer, size_t size);
template <size_t N>
const char* WhatTimeIsIt(char (&buffer)[N]) {
  WhatTimeIsIt(buffer, N);
  return buffer;
}

// Local time of sunset, hours, at a position on the date of the last fix;
// fills mysun (lib/math/SunEphemeris.h).
double DoSunEphemeris(double lon, double lat);
