// One point of the task, one alternative start and the statistics of one
// task point.
#pragma once

#include "lib/PixelTypes.h"

constexpr int MAXISOLINES = 32;

struct TASK_POINT {
  int Index = -1;         // WayPointList index, -1 for a free slot
  double InBound = 0;     // degrees true, the leg arriving here; 0 at the start
  double OutBound = 0;    // degrees true, the leg leaving here
  double Bisector = 0;    // degrees true, away from both legs
  double Leg = 0;         // m, the leg arriving here; 0 at the start
  int AATType = 0;        // 0 circle, 1 sector, 2 cone, 3 end-of-speed-section circle
  double AATCircleRadius = 0;  // m; half length of a paraglider line; a cone's radius now
  double AATSectorRadius = 0;  // m
  double AATStartRadial = 0;   // degrees; the sector runs clockwise to the finish radial
  double AATFinishRadial = 0;  // degrees
  double AATTargetOffsetRadius = 0;  // -1 to +1
  double AATTargetOffsetRadial = 0;  // degrees from the bisector, -90 to +90
  double AATTargetLat = 0;
  double AATTargetLon = 0;
  RasterPoint Target{};           // written by the map
  bool AATTargetLocked = false;
  bool OutCircle = false;         // the cylinder is left, not entered
  double AATTargetAltitude = 0;   // m
  double PGConeSlope = 2.5;       // m of radius per m of height above the base
  double PGConeBase = 0;          // m above mean sea level
  double PGConeBaseRadius = 0;    // m
};

struct START_POINT {
  int Index = -1;       // WayPointList index, -1 for a free slot
  double OutBound = 0;  // degrees, towards task point 1
  bool Active = false;
  bool InSector = false;  // inside its zone at the last test
};

struct TASKSTATS_POINT {
  double LengthPercent = 0;  // the point's Leg over the task length
  double IsoLine_Latitude[MAXISOLINES] = {};
  double IsoLine_Longitude[MAXISOLINES] = {};
  bool IsoLine_valid[MAXISOLINES] = {};
  RasterPoint IsoLine_Screen[MAXISOLINES] = {};  // written by the map
};
