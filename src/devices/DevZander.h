// "Zander": $PZAN1 (pressure altitude), $PZAN2 (airspeed, vario), $PZAN3
// (wind) and $PZAN4 (MacCready).
#pragma once

#include "comm/Device.h"

bool zanderRegister();
bool ZanderInstall(PDeviceDescriptor_t d);
bool ZanderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
