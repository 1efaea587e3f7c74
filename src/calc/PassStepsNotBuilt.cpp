// Least bodies of the pass steps whose computations are not built yet: each
// leaves the derived record as it is.
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"

void DoLogging(NMEA_INFO*, DERIVED_INFO*) {}
void AATStats(NMEA_INFO*, DERIVED_INFO*) {}

void CalculateOwnTeamCode(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateTeammateBearingRange(NMEA_INFO*, DERIVED_INFO*) {}
void CalculateOptimizedTargetPos(NMEA_INFO*, DERIVED_INFO*) {}
void ConditionMonitorsUpdate(NMEA_INFO*, DERIVED_INFO*) {}

void CheckAltitudeAlarms(const NMEA_INFO&, const DERIVED_INFO&) {}
void InitAlarms() {}
