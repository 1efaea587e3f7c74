// The lowest altitude at which a task point is to be reached.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Metres above mean sea level at task point twp (-1: the finish): its
// altitude (the target's with the route optimiser) plus the arrival safety
// height where that applies to its waypoint; 0 without a valid finish.
// Takes LockTaskData.
double FAIFinishHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int twp);
