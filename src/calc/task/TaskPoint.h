// One point of the task. Only the fields other subsystems use are here yet.
#pragma once

struct TASK_POINT {
  int Index = -1;  // WayPointList index, -1 for a free slot
  double AATTargetLat = 0;
  double AATTargetLon = 0;
  double AATTargetAltitude = 0;  // m
  int AATType = 0;               // 0 circle, 1 sector, 2 cone, 3 ESS
  double AATCircleRadius = 0;    // m
  double AATSectorRadius = 0;    // m
  double AATStartRadial = 0;     // degrees
  double AATFinishRadial = 0;    // degrees
};
