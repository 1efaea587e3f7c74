// "Borgelt B50": airspeeds, vario, MacCready and temperature from $PBB50;
// the pressure altitude of the Volkslogger inside it from $PGCS.
#pragma once

#include "comm/Device.h"

bool b50Register();
bool B50Install(PDeviceDescriptor_t d);
bool B50ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
// Whether a $PGCS sentence was seen.
bool B50IsBaroSource(PDeviceDescriptor_t d);
