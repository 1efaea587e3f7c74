// Going to a waypoint.
#pragma once

// Goes directly to the waypoint, asking first when a task is active.
void GotoWaypoint(int wpnum);
