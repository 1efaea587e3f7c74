// Writing the waypoints of the two file slots back into their files, in the
// format each was read in, and the day's marker file.
#pragma once

#include <cstdio>

#include "navdb/waypoints/Waypoint.h"

// Writes both slots; false when a file could not be written completely (it
// is then left as it was, and the failure is logged and shown).
bool WaypointWriteFiles();
void WriteWayPointFile(FILE* fp);
void WriteWayPointFileWayPoint(FILE* fp, WAYPOINT* wpt);

// The next reserved marker slot, cycling 9 to 18.
int GetVirtualWaypointMarkerSlot();
// Drops a marker at the position; takes LockFlightData for the fix time,
// so the caller must not hold it.
void MarkLocation(double lon, double lat, double altitude);
