// Appending, clearing and the reserved block of the waypoint lists, the reset
// of the computed companion and the choice of the home waypoint. The callers
// hold LockTaskData.
#pragma once

#include <cstddef>

#include "navdb/waypoints/Waypoint.h"

bool AddWaypoint(WAYPOINT& Waypoint);
void CloseWayPoints();
void AddReservedWaypoints();
void InitVirtualWaypoints();
void InitWayPointCalc();
void SetHome(bool reset);

// The characters of a task file waypoint's name that a load keeps.
constexpr size_t kTaskWaypointNameChars = 29;

// A waypoint read from a task file: its name cut to 29 characters; the
// index of a matching airfield (look_for_airfield) or waypoint, else of a
// copy appended to the list that belongs to no file and takes the record's
// comment over (the record no longer holds it). -1 when it cannot be added.
int FindOrAddWaypoint(WAYPOINT* read_waypoint, bool look_for_airfield);

// Copies text into a record's heap text (Comment, Details or FileLine),
// releasing what it held; an empty or null text leaves it null. False when
// memory is short.
bool SetWaypointText(char*& field, const char* text);

// Releases the heap texts of one record.
void FreeWaypointTexts(WAYPOINT& wp);
