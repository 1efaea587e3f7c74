// A task from the first route of a GPX file: each route point becomes a
// task point, matched against the waypoint list or added to it.
#pragma once

// Replaces the task by the route; true on success (a file that cannot be
// opened, or holds no "gpx" element, gives an empty task and true).
bool LoadGpxTask(const char* szFileName);
