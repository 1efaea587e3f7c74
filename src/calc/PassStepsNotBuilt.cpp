// Least bodies of the pass steps whose computations are not built yet: each
// leaves the derived record as it is.
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"

bool DetectFreeFlying(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->FreeFlying; }
void DoLogging(NMEA_INFO*, DERIVED_INFO*) {}
void TaskStatistics(NMEA_INFO*, DERIVED_INFO*, double) {}
void AATStats(NMEA_INFO*, DERIVED_INFO*) {}
void TaskSpeed(NMEA_INFO*, DERIVED_INFO*, double) {}

// Only the time test of the flight times: a fix whose time does not advance
// ends the pass half-way.
int FlightTimes(NMEA_INFO* Basic, DERIVED_INFO*) {
  static double LastTime = 0;
  const bool advanced = Basic->Time > LastTime;
  LastTime = Basic->Time;
  return advanced ? 1 : 0;
}

void Turning(NMEA_INFO*, DERIVED_INFO*) {}
void Average30s(NMEA_INFO*, DERIVED_INFO*) {}
void AverageThermal(NMEA_INFO*, DERIVED_INFO*) {}
void AverageClimbRate(NMEA_INFO*, DERIVED_INFO*) {}
void ThermalGain(NMEA_INFO*, DERIVED_INFO*) {}
void LastThermalStats(NMEA_INFO*, DERIVED_INFO*) {}
void MaxHeightGain(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOwnTeamCode(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateTeammateBearingRange(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOptimizedTargetPos(NMEA_INFO*, DERIVED_INFO*) {}
void InSector(NMEA_INFO*, DERIVED_INFO*) {}
void DoAutoMacCready(NMEA_INFO*, DERIVED_INFO*) {}
void DoCommon(NMEA_INFO*, DERIVED_INFO*) {}
void DoRecent(NMEA_INFO*, DERIVED_INFO*) {}
void DoNearest(NMEA_INFO*, DERIVED_INFO*) {}
void ConditionMonitorsUpdate(NMEA_INFO*, DERIVED_INFO*) {}

void TerrainFootprint(NMEA_INFO*, DERIVED_INFO*) {}
bool DoRangeWaypointList(NMEA_INFO*, DERIVED_INFO*) { return false; }
void SearchBestAlternate(NMEA_INFO*, DERIVED_INFO*) {}

void CheckAltitudeAlarms(const NMEA_INFO&, const DERIVED_INFO&) {}
void DoThermalHistory(NMEA_INFO*, DERIVED_INFO*) {}
void InitAlarms() {}
void InitThermalHistory() {}

void GetTaskSectorParameter(int, int* SecType, double* SecRadius) {
  if (SecType) *SecType = 0;
  if (SecRadius) *SecRadius = 0;
}
double TaskPointConeSlope(int) { return 0; }
