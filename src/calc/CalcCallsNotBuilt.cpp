#include "calc/CalcCallsNotBuilt.h"

#include "calc/DerivedInfo.h"

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }
