// The lowest altitude at which a task point is to be reached.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Metres above mean sea level at task point twp (-1: the finish): the
// point's altitude plus the arrival safety height where it applies; at the
// finish at least the finish minimum height above it and, under the FAI
// finish rule, no lower than the start altitude less 1 % of the task distance
// (at most 1000 m less). 0 without a valid finish. Takes LockTaskData.
double FAIFinishHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int twp);
