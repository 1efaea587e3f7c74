// "FlyNet": short lines without "$" or checksum, "_PRS " (static pressure in
// Pa, hexadecimal) and "_BAT " (charge in tens of percent, "*" charging).
#pragma once

#include "comm/Device.h"

bool FlyNetParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
