// Appending, clearing and the reserved block of the waypoint lists, the reset
// of the computed companion and the choice of the home waypoint. The callers
// hold LockTaskData.
#pragma once

#include "navdb/waypoints/Waypoint.h"

bool AddWaypoint(WAYPOINT& Waypoint);
void CloseWayPoints();
void AddReservedWaypoints();
void InitVirtualWaypoints();
void InitWayPointCalc();
void SetHome(bool reset);

// Copies text into a record's heap text (Comment, Details or FileLine),
// releasing what it held; an empty or null text leaves it null. False when
// memory is short.
bool SetWaypointText(char*& field, const char* text);

// Releases the heap texts of one record.
void FreeWaypointTexts(WAYPOINT& wp);
