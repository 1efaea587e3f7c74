#pragma once

// The history of goto waypoints, saved and read back.
void SaveRecentList();
void LoadRecentList();
// Puts waypoint newwp first in the recently used list (go-to); under
// LockTaskData. Not built: does nothing.
void InsertRecentList(int newwp);
