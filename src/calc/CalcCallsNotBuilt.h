// Computations that built steps call but that are not built yet: their least
// bodies (CalcCallsNotBuilt.cpp) change nothing. Each moves to its own header
// when its computation is built.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Zig-zag wind: true with speed (m/s) and bearing (from) when an estimate is
// released. Not built: false.
bool WindKalmanUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double* windspeed, double* windbearing);
// Feeds a wind (speed m/s, bearing from) to the wind store with a quality;
// takes LockFlightData. Not built: does nothing.
void SetWindEstimate(double speed, double bearing, int quality);

// Assigned areas: the distance within which the target counts as close, and
// the bearing flown when it is. Not built: 0 (never close) and the waypoint
// bearing already in the record.
double AATCloseDistance();
double AATCloseBearing(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Final glide over terrain towards the active task point: the obstacle
// fields and the second glide footprint. Not built: does nothing.
void CheckGlideThroughTerrain(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
