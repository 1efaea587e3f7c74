// A task declaration for a flight recorder, filled by the logger.
#pragma once

struct _WAYPOINT_INFO;

constexpr int MAXDECLWAYPOINTS = 50;

struct Declaration_t {
  char PilotName[64];
  char AircraftType[32];
  char AircraftRego[32];
  char CompetitionClass[32];
  char CompetitionID[32];
  int num_waypoints;
  const _WAYPOINT_INFO* waypoint[MAXDECLWAYPOINTS];
};
