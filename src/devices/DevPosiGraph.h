// "PosiGraph Logger": the pressure altitude of $GPWIN; its GGA and RMC go on
// to the generic parser.
#pragma once

#include "comm/Device.h"

bool pgRegister();
bool PGInstall(PDeviceDescriptor_t d);
bool PGParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
