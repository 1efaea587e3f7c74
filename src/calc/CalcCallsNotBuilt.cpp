#include "calc/CalcCallsNotBuilt.h"

#include "core/DerivedInfo.h"

bool WindKalmanUpdate(NMEA_INFO*, DERIVED_INFO*, double*, double*) { return false; }
void SetWindEstimate(double, double, int) {}

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }

bool InsideStartHeight(NMEA_INFO*, DERIVED_INFO*, unsigned) { return true; }
