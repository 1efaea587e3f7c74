// Least bodies of the pass steps whose computations are not built yet: each
// leaves the derived record as it is.
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "core/NMEAInfo.h"

void AATStats(NMEA_INFO*, DERIVED_INFO*) {}

void CalculateOptimizedTargetPos(NMEA_INFO*, DERIVED_INFO*) {}
