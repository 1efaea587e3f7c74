// A task declaration for a flight recorder, filled by the logger.
#pragma once

struct _WAYPOINT_INFO;
struct NMEA_INFO;

constexpr int MAXDECLWAYPOINTS = 50;

// What of a task point a declaration needs beside its waypoint.
struct DeclarationPoint {
  int Index;               // in WayPointList: the same index is the same waypoint
  int AATType;             // 0 circle, 1 sector (assigned areas)
  double AATCircleRadius;  // m
  double AATSectorRadius;  // m
  double AATStartRadial;   // degrees; the sector runs clockwise to the finish radial
  double AATFinishRadial;  // degrees
};

// The task's zone settings and its file name.
struct DeclarationZones {
  int StartLine;        // 0 circle, 1 line, 2 sector
  double StartRadius;   // m
  int FinishLine;       // as StartLine
  double FinishRadius;  // m
  int SectorType;       // turn points: 0 circle, 1 sector, 2 keyhole (500 m circle, 10 km sector)
  double SectorRadius;  // m
  bool AATEnabled;
  char TaskName[65];  // base name of the last loaded task file
};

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
  // Copied with the points, for the same reason.
  DeclarationPoint point[MAXDECLWAYPOINTS];
  DeclarationZones zones;
};

// The GPS's date and time while it has a fix (no warning, satellites in use)
// and a plausible date, else the system clock's UTC. Flight-data lock held.
DeclarationTime DeclarationTimeOf(const NMEA_INFO& info);
// decl.time, or the system clock's UTC when it was never set.
DeclarationTime DeclarationTimeOrNow(const Declaration_t& decl);
