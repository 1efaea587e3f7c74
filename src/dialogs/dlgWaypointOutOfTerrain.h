// The question about a waypoint outside the loaded terrain.
#pragma once

// Returns 100 yes, 101 yes to all, 102 no, 103 no to all; 0 when the form
// cannot be loaded.
int dlgWaypointOutOfTerrain(char* message);
