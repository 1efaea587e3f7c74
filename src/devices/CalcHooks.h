// What the instrument drivers ask of the task, which the flight computer
// defines (calc/DevicesHooks.cpp; devices includes nothing of calc).
#pragma once

// The waypoint of the active task point, -1 when it holds none. Task-data
// lock held.
int DevicesActiveTaskWaypoint();
