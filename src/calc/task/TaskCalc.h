// Task restart and the task calculator's figures.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Restarts the task: no valid start or finish, start values and leg start
// cleared (through PostDerivedRequest, so a running pass keeps the restart),
// the start as the active point, and with start gates the gate to wait for.
// With showConfirmMsg a status message says so. Any thread; takes
// LockFlightData then LockTaskData, so a caller holding LockTaskData must
// hold LockFlightData already.
void ResetTask(bool showConfirmMsg);

// The recent-waypoints file's check value of a waypoint; 0 for reserved
// waypoints and (logged) for an index beyond the list.
unsigned GetWpChecksum(unsigned idx);

// The MacCready (0.1 to 9.9, 10 when even that is too slow) and the cruise
// efficiency (0.75 to 1.5) at which the task so far would have been flown in
// the time it took. 0 (0.75 for the efficiency) before a start, after the
// finish or at the first point.
double EffectiveMacCready(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
double EffectiveCruiseEfficiency(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// The largest MacCready (0 to 10 in steps of 0.1) at which time_remaining
// seconds of final glide on bearing use no more than the navigation altitude
// less h_final; 0 when none.
double MacCreadyTimeLimit(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double bearing, double time_remaining,
                          double h_final);
