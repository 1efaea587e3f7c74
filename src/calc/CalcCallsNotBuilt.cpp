/*
 * Neutral answers that leave the course on the waypoint bearing.
 */
#include "calc/CalcCallsNotBuilt.h"

#include "core/DerivedInfo.h"

double AATCloseDistance() { return 0; }
double AATCloseBearing(NMEA_INFO*, DERIVED_INFO* Calculated) { return Calculated->WaypointBearing; }

