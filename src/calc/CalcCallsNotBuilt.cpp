#include "calc/CalcCallsNotBuilt.h"

#include "calc/DerivedInfo.h"

bool WindKalmanUpdate(NMEA_INFO*, DERIVED_INFO*, double*, double*) { return false; }
void SetWindEstimate(double, double, int) {}

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }
void CheckGlideThroughTerrain(NMEA_INFO*, DERIVED_INFO*) {}
