// Least bodies of the pass steps whose computations are not built yet: each
// leaves the derived record as it is.
#include "calc/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "comm/NMEAInfo.h"

bool DetectFreeFlying(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->FreeFlying; }
void DoLogging(NMEA_INFO*, DERIVED_INFO*) {}
void AATStats(NMEA_INFO*, DERIVED_INFO*) {}

// Only the time test of the flight times: a fix whose time does not advance
// ends the pass half-way.
int FlightTimes(NMEA_INFO* Basic, DERIVED_INFO*) {
  static double LastTime = 0;
  const bool advanced = Basic->Time > LastTime;
  LastTime = Basic->Time;
  return advanced ? 1 : 0;
}

void Turning(NMEA_INFO*, DERIVED_INFO*) {}
void LD(NMEA_INFO*, DERIVED_INFO*) {}
void CruiseLD(NMEA_INFO*, DERIVED_INFO*) {}
double CalculateLDRotary(DERIVED_INFO* Calculated) { return Calculated->AverageLD; }
void Average30s(NMEA_INFO*, DERIVED_INFO*) {}
void AverageThermal(NMEA_INFO*, DERIVED_INFO*) {}
void AverageClimbRate(NMEA_INFO*, DERIVED_INFO*) {}
void ThermalGain(NMEA_INFO*, DERIVED_INFO*) {}
void LastThermalStats(NMEA_INFO*, DERIVED_INFO*) {}
void MaxHeightGain(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOwnTeamCode(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateTeammateBearingRange(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOptimizedTargetPos(NMEA_INFO*, DERIVED_INFO*) {}
void DoAutoMacCready(NMEA_INFO*, DERIVED_INFO*) {}
void DoCommon(NMEA_INFO*, DERIVED_INFO*) {}
void DoRecent(NMEA_INFO*, DERIVED_INFO*) {}
void DoNearest(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateHeadWind(NMEA_INFO*, DERIVED_INFO*) {}
void ConditionMonitorsUpdate(NMEA_INFO*, DERIVED_INFO*) {}

void TerrainFootprint(NMEA_INFO*, DERIVED_INFO*) {}
bool DoRangeWaypointList(NMEA_INFO*, DERIVED_INFO*) { return false; }
void SearchBestAlternate(NMEA_INFO*, DERIVED_INFO*) {}

void CheckAltitudeAlarms(const NMEA_INFO&, const DERIVED_INFO&) {}
void DoThermalHistory(NMEA_INFO*, DERIVED_INFO*) {}
void InitAlarms() {}
void InitThermalHistory() {}
void CreateWindAnalyser() {}
void DeleteWindAnalyser() {}
