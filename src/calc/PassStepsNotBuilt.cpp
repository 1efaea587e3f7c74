// Least bodies of the pass steps whose computations are not built yet: each
// leaves the derived record as it is.
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"

void TaskStatistics(NMEA_INFO*, DERIVED_INFO*, double) {}
void AATStats(NMEA_INFO*, DERIVED_INFO*) {}
void TaskSpeed(NMEA_INFO*, DERIVED_INFO*, double) {}

void LD(NMEA_INFO*, DERIVED_INFO*) {}
void CruiseLD(NMEA_INFO*, DERIVED_INFO*) {}
double CalculateLDRotary(DERIVED_INFO* Calculated) { return Calculated->AverageLD; }
void CalculateOwnTeamCode(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateTeammateBearingRange(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOptimizedTargetPos(NMEA_INFO*, DERIVED_INFO*) {}
void InSector(NMEA_INFO*, DERIVED_INFO*) {}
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
void InitAlarms() {}
void CreateWindAnalyser() {}
void DeleteWindAnalyser() {}

void GetTaskSectorParameter(int, int* SecType, double* SecRadius) {
  if (SecType) *SecType = 0;
  if (SecRadius) *SecRadius = 0;
}
double TaskPointConeSlope(int) { return 0; }
