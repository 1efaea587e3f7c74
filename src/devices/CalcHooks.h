// What the instrument drivers ask of the flight computer, which defines
// these (calc/DevicesHooks.cpp; devices includes nothing of calc).
#pragma once

// The mass the polar adds to meet the pilot's wing loading, kg.
double DevicesPolarWeightOffset();
// The waypoint of the active task point, -1 when it holds none. Task-data
// lock held.
int DevicesActiveTaskWaypoint();
