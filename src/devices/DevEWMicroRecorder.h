// "EW MicroRecorder", its sentence side: the pressure altitude of $PGRMZ.
// The task declaration is the logger's other side.
#pragma once

#include "comm/Device.h"

bool ewMicroRecorderRegister();
bool EWMicroRecorderInstall(PDeviceDescriptor_t d);
bool EWMicroRecorderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
