// Searches over the waypoint lists and the terrain heights of waypoints.
// Positions in degrees, distances in metres. The two nearest searches take the
// longitude first. Callers hold LockTaskData where the lists may change
// meanwhile; the three nearest searches take it too (for the spatial index of
// navdb/waypoints/WaypointIndex.h).
#pragma once

#include "navdb/waypoints/Waypoint.h"

int FindNearestWayPoint(double X, double Y, double MaxRange);
int FindNearestFarVisibleWayPoint(double X, double Y, double maxRange, short wpType);
// The nearest waypoint of the loaded files whether the map drew it or not
// (the far-visible flags are only set once the map has been shown).
int FindNearestLoadedWayPoint(double X, double Y, double maxRange);
int FindMatchingWaypoint(WAYPOINT* waypoint);
int FindMatchingAirfield(WAYPOINT* waypoint);

// Whether a waypoint just read is to be loaded; may ask the pilot (main
// thread only).
bool WaypointInTerrainRange(WAYPOINT* List);

// Terrain height at a position, 0 where none is known.
double AltitudeFromTerrain(double Lat, double Lon);
void WaypointAltitudeFromTerrain(WAYPOINT* Temp);
// The last step of the line parsers: an altitude of 0 or below is taken from
// the terrain where it has one, and any details text is released.
void FinishParsedWaypoint(WAYPOINT* Temp);
