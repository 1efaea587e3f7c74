// Sun times of a day at a position: sunrise, noon, sunset and civil twilight,
// in local hours (UTC plus the pilot's offset).
#pragma once

struct SunEphemeris {
  double L = 0;       // mean longitude, radians
  double g = 0;       // mean anomaly, radians
  double daylen = 0;  // length of the day, hours
  double twam = 0;    // start of morning twilight
  double altmax = 0;  // altitude of the sun at noon, degrees
  double noont = 0;   // noon
  double settm = 0;   // sunset
  double riset = 0;   // sunrise
  double twpm = 0;    // end of evening twilight
};

// The last computation (DoSunEphemeris overwrites it).
extern SunEphemeris mysun;

// Sun times at longitude lon and latitude lat (degrees, east and north
// positive) on the date year-month-day, at utc_seconds of that day (whole
// hours count), for a local offset of offset_hours from UTC. In polar night
// the sun neither rises nor sets: the day length is 0 and sunrise and sunset
// fall on noon.
SunEphemeris CalcSunTimes(double lon, double lat, int year, int month, int day,
                          double utc_seconds, double offset_hours);
