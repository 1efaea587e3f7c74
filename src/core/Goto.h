// Going to a waypoint, the MacCready towards it, and the marker slots.
#pragma once

// Goes directly to the waypoint, asking first when a task is active.
void GotoWaypoint(int wpnum);
// The MacCready towards a waypoint: 0 for an invalid index, at least the
// safety MacCready for a landable one. wpmode is not used.
double GetMacCready(int wpindex, short wpmode);
// The next reserved marker slot, cycling 9 to 18.
int GetVirtualWaypointMarkerSlot();
