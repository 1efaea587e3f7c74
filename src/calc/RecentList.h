#pragma once

// The history of goto waypoints, saved and read back.
void SaveRecentList();
void LoadRecentList();
