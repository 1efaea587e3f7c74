// Small predicates over the task and the waypoints that the calculation
// steps, the task engine, the map and the dialogs ask many times per pass.
// Each takes LockTaskData itself where it reads task or waypoint data (the
// lock is recursive: callers may hold it already).
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Start point k (0 to 19) holds a waypoint of the list.
bool ValidStartPoint(unsigned k);

// The start speed (instrument airspeed when there is one, else ground speed)
// is within StartMaxSpeed plus margin (both mm/s); always true without a limit.
bool ValidStartSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated, unsigned margin);
bool ValidStartSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The height above terrain meets FinishMinHeight (whole metres); true without
// a limit (below 1000 mm) or without terrain.
bool ValidFinish(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// The arrival safety height applies to waypoint wp: to every waypoint when
// SafetyAltitudeMode is not 0, else to landables only; false for an invalid wp.
bool CheckSafetyAltitudeApplies(int wp);
// The arrival safety height in metres where it applies to wp, else 0.
double GetSafetyAltitude(int wp);
// The arrival safety height applies to wp and is at least 50 m.
bool IsSafetyAltitudeInUse(int wp);
// wp is landable and the MacCready setting is not above the safety MacCready.
bool IsSafetyMacCreadyInUse(int wp);

// The last task point before the first empty slot after the active one
// (the active one itself when it is followed by an empty slot); 50 when the
// active point is beyond the task.
int getFinalWaypoint();
bool ActiveIsFinalWaypoint();
// The active point is not valid, or the slot after it is empty.
bool IsFinalWaypoint();
