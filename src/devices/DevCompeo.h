// "Brauniger/Compeo 5030": altitudes, vario and airspeed from $VMVABD.
#pragma once

#include "comm/Device.h"

bool compeoRegister();
bool CompeoInstall(PDeviceDescriptor_t d);
bool CompeoParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
