/*
 * Keeps the one shared set of series; a reset and a copy each hold the lock from start to end, so
 * a copy never catches a reset half done.
 */
#include "calc/FlightStatistics.h"

Statistics flightstats;
Mutex CritSec_FlightStats("flight statistics", LockRank::FlightStats);

void Statistics::Reset() {
  ThermalAverage.Reset();
  Wind_x.Reset();
  Wind_y.Reset();
  Altitude.Reset();
  Altitude_Base.Reset();
  Altitude_Ceiling.Reset();
  Task_Speed.Reset();
  Altitude_Terrain.Reset();
  for (double& t : LegStartTime) t = -1;
}

void ResetFlightStatistics() {
  ScopeLock lock(CritSec_FlightStats);
  flightstats.Reset();
}

void CopyFlightStatistics(Statistics& copy) {
  ScopeLock lock(CritSec_FlightStats);
  copy = flightstats;
}
