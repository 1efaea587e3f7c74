// One point of the task and one alternative start. Only the fields other
// subsystems use are here yet.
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

struct START_POINT {
  int Index = -1;  // WayPointList index, -1 for a free slot
  double OutBound = 0;  // degrees, towards task point 1
  bool Active = false;
  bool InSector = false;
};
