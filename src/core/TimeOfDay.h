// Local time of day in seconds since midnight, from the pilot's UTC offset.
#pragma once

// localtime + the UTC offset, plus a day when negative (no wrap above).
int TimeLocal(int localtime);
// The local time of the last fix (GPS_INFO.Time), plus a day when negative.
int DetectCurrentTime();
// The same, kept within 0 to 86,400.
int LocalTime();

// Local time of sunset, hours, at a position on the date of the last fix;
// fills mysun (lib/math/SunEphemeris.h).
double DoSunEphemeris(double lon, double lat);
