// "FlymasterF1" and "Flymaster GPS": static pressure, vario and batteries of
// $VARIO; the GPS model is also asked for its navigation sentences on open
// and told to stop on close.
#pragma once

#include "comm/Device.h"

bool FlymasterF1ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool FlymasterGPSOpen(PDeviceDescriptor_t d);
bool FlymasterGPSClose(PDeviceDescriptor_t d);
