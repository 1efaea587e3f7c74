// The Volkslogger's pressure altitude sentence $PGCS, shared by the
// Volkslogger and the Borgelt B50 drivers.
#pragma once

#include "comm/Device.h"

// Reads the fields after "$PGCS,": field 2 is the pressure altitude in
// metres, a signed 16-bit hexadecimal number (FFF6 is -10 m; a damaged field
// beyond 16 bits gives no altitude). Offers
// it as a baro altitude of slot d and gives a fix without a satellite count
// 4 satellites. False, so the line still reaches the generic parser.
bool vl_PGCS1(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
