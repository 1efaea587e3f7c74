// Arrival altitudes and glide values of single waypoints, beside the pass
// steps DistanceToNext, DistanceToHome, AltitudeRequired and DoAlternates
// (calc/PassSteps.h). Values go into the waypoint's WayPointCalc record; each
// operation takes LockTaskData for its whole work, so a waypoint reload never
// moves the lists under it.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;
class WaypointNotes;

// Distance and bearing from the glider, the arrival altitude above the
// waypoint's safety height, the altitude required and the time to reach it, at
// the waypoint's MacCready in final glide; returns the arrival altitude. In a
// car: the GPS altitude less the waypoint's, only distance and bearing stored.
double CalculateWaypointArrivalAltitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int wpindex);
// NextETE from the stored distance and the ground speed, while flying straight
// at 1 m/s or more.
void simpleETE(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int i);
// DoAlternates for a waypoint of a nearest list, whose Distance that list's
// pass stored already.
void DoNearestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int AltWaypoint);
// A cheap distance in hundredths of a degree between the glider's flat
// coordinates (LatLon2Flat) and waypoint k's; INT_MAX for an invalid k,
// so that it is never the nearest.
int CalculateWaypointApproxDistance(int scx_aircraft, int scy_aircraft, int k);
// The waypoints whose arrival altitude (of any mode) may be 0 or more: those
// CalculateWaypointArrivalAltitude set so. Under LockTaskData.
WaypointNotes& ArrivalWaypointNotes();
