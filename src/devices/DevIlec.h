// "Ilec SN10": $PILC,PDA1 (pressure altitude, vario, wind) and $PILC,SET
// (the instrument's QNH).
#pragma once

#include "comm/Device.h"

bool ilecRegister();
bool IlecInstall(PDeviceDescriptor_t d);
bool IlecParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
