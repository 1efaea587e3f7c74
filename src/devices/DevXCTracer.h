// "XCTracer": date, time, position, speed, course, vario, static pressure
// and battery from one sentence, $XCTRC.
#pragma once

#include "comm/Device.h"

bool xcTracerRegister();
bool XCTracerInstall(PDeviceDescriptor_t d);
bool XCTracerParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
