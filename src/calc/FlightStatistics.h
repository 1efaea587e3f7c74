// The flight's statistical series, global flightstats: filled by the per-fix
// pass (and the task engine), reset with the flight statistics, drawn by the
// analysis charts. Every fill and every copy holds CritSec_FlightStats, which
// ranks above the data locks (so a fill may happen under them) and has
// nothing taken inside it.
#pragma once

#include "core/Locks.h"
#include "lib/math/LeastSquares.h"

constexpr int STATISTICS_LEGS = 50;

class Statistics {
public:
  LeastSquares ThermalAverage;    // x: ordinal of the thermal, y: its climb, m/s
  LeastSquares Wind_x;            // not filled
  LeastSquares Wind_y;            // not filled
  LeastSquares Altitude;          // x: hours since take-off, y: navigation altitude
  LeastSquares Altitude_Base;     // x: hours since take-off, y: altitude at a climb start
  LeastSquares Altitude_Ceiling;  // x: hours since take-off, y: altitude at a cruise start
  LeastSquares Task_Speed;        // x: hours since the task start, y: task speed
  double LegStartTime[STATISTICS_LEGS];  // s; -1 while not reached
  LeastSquares Altitude_Terrain;  // x: hours since take-off, y: terrain height

  Statistics() { Reset(); }
  // Empties every series and unsets every leg start time; the caller holds
  // CritSec_FlightStats.
  void Reset();
};

extern Statistics flightstats;
extern Mutex CritSec_FlightStats;

// flightstats.Reset() under its lock.
void ResetFlightStatistics();
