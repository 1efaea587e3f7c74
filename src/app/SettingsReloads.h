// The reloads of SettingsLeave that need the databases' own headers (kept
// apart: the waypoint and airspace headers cannot share one unit).
#pragma once

// Saves and clears the task, reads the waypoints again, picks the home and
// loads the default task back; with waypointsChanged also the recent and
// nearest lists.
void ReloadWaypointFiles(bool waypointsChanged);
// Closes, reads and sorts the airspaces.
void ReloadAirspaceFiles();
