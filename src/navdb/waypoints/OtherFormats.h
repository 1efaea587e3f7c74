// The WinPilot (.dat), CompeGPS and OziExplorer waypoint lines.
#pragma once

#include "navdb/waypoints/Waypoint.h"

bool ParseDAT(char* String, WAYPOINT* Temp);
// WinPilot coordinate DD:MM.mmmH or DD:MM:SSH; -9999 when malformed.
double CalculateAngle(const char* temp);
bool ParseCOMPEWayPointString(char* String, WAYPOINT* Temp);
bool ParseOZIWayPointString(char* String, WAYPOINT* Temp);

// WinPilot coordinates DD:MM:SSH / DDD:MM:SSH (buffers of at least 16 bytes).
void WaypointLatitudeToString(double Latitude, char* Buffer);
void WaypointLongitudeToString(double Longitude, char* Buffer);
// Appends the WinPilot flag letters; "T" when no bit is set.
void WaypointFlagsToString(int FlagsNum, char* Flags);
