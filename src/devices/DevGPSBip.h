// "GPSBip": a combined instrument read by two drivers at once, "ZVXEX1" and
// "C-Probe", each installed into a private slot of its own.
#pragma once

#include "comm/Device.h"

// The line goes to the first private slot's parser, then to the second's,
// each with the real slot d; the first to take it answers.
bool GPSBipParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);

// The private slots (never opened, not among the six device slots).
constexpr int GPSBIP_SLOTS = 2;
extern DeviceDescriptor_t DeviceDesciptorList[GPSBIP_SLOTS];
