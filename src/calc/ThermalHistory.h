// The last 100 thermals of the flight, for the thermals page and the thermal
// multitarget. The calculation thread (at the end of a climb) and the
// simulator write ThermalHistory under LockFlightData; DoThermalHistory
// copies it under that lock and sorts the copy for the page.
#pragma once

#include <atomic>

struct NMEA_INFO;
struct DERIVED_INFO;

constexpr int MAX_THERMAL_HISTORY = 100;
constexpr int MAX_THERMAL_SORTED = 50;

struct THERMAL_HISTORY {
  bool Valid = false;
  char Name[10] = {};  // "th" and the local time of the climb start, hhmm
  char Near[20] = {};  // the nearest far-visible waypoint within 15 km, "" when none
  double Time = 0;     // climb start
  double Latitude = 0;
  double Longitude = 0;
  double HBase = 0;     // altitude at the climb start, energy height included
  double HTop = 0;      // navigation altitude at the end of the climb
  double Lift = 0;      // average climb, m/s
  double Distance = 0;  // from the glider, set by DoThermalHistory
  double Bearing = 0;   // from the glider
  double Arrival = 0;   // arrival height over HBase at the MacCready setting
};

// Slots 0 to 99 used.
extern THERMAL_HISTORY ThermalHistory[MAX_THERMAL_HISTORY + 1];
// The page's copy and its order (indices into the copy, -1 for none).
extern THERMAL_HISTORY CopyThermalHistory[MAX_THERMAL_HISTORY + 1];
extern int ZVSortedThermals[MAX_THERMAL_HISTORY + 1];

// Records a thermal in the first free slot, else over the oldest; makes it
// the last-thermal waypoint and the selected multitarget. Takes
// LockFlightData, then LockTaskData.
void InsertThermalHistory(double ThTime, double ThLat, double ThLon, double ThBase, double ThTop, double ThAvg);

bool IsThermalMultitarget(int idx);
void SetThermalMultitarget(int idx);
int GetThermalMultitarget();

// The build timer of DoThermalHistory back to program start (tests).
void ResetThermalHistoryTimer();
