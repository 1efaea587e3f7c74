// A task declaration for a flight recorder, filled by the logger.
#pragma once

struct _WAYPOINT_INFO;
struct NMEA_INFO;

constexpr int MAXDECLWAYPOINTS = 50;

// A UTC date and time; Month 0 while not known.
struct DeclarationTime {
  int Year;  // full year
  int Month;
  int Day;
  int Hour;
  int Minute;
  int Second;
};

struct Declaration_t {
  char PilotName[64];
  char AircraftType[32];
  char AircraftRego[32];
  char CompetitionClass[32];
  char CompetitionID[32];
  int num_waypoints;
  const _WAYPOINT_INFO* waypoint[MAXDECLWAYPOINTS];
  // The home waypoint, null when there is no valid one. Like the task's
  // points a copy, made with them under the task-data lock: a declaration
  // runs under the comm lock, where that lock may not be taken.
  const _WAYPOINT_INFO* home;
  // When the declaration is made, copied under the flight-data lock for the
  // same reason (DeclarationTimeOf); Month 0: the drivers take the system
  // clock's (DeclarationTimeOrNow).
  DeclarationTime time;
};

// The GPS's date and time while it has a fix (no warning, satellites in use)
// and a plausible date, else the system clock's UTC. Flight-data lock held.
DeclarationTime DeclarationTimeOf(const NMEA_INFO& info);
// decl.time, or the system clock's UTC when it was never set.
DeclarationTime DeclarationTimeOrNow(const Declaration_t& decl);
