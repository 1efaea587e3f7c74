// Computations that built steps call but that are not built yet: their least
// bodies (CalcCallsNotBuilt.cpp) change nothing. Each moves to its own header
// when its computation is built.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Assigned areas: the distance within which the target counts as close, and
// the bearing flown when it is. Not built: 0 (never close) and the waypoint
// bearing already in the record.
double AATCloseDistance();
double AATCloseBearing(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

