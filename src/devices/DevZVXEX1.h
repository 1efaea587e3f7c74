// "ZVXEX1": the system's own external-vario sentence $ZVXEX1 (static
// pressure or pressure altitude, vario, temperature, battery), each field
// with a value that says it is not sent.
#pragma once

#include "comm/Device.h"

bool ZVXEX1ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool ZVXEX1LinkTimeout(PDeviceDescriptor_t d);
bool ZVXEX1IsBaroSource(PDeviceDescriptor_t d);
