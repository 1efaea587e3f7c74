// "Flytec/FLYSEN": position, time, pressure altitude, vario, airspeed,
// temperature and two battery charges from one sentence, $FLYSEN, sent with
// or without a leading date field.
#pragma once

#include "comm/Device.h"

bool flytecRegister();
bool FlytecInstall(PDeviceDescriptor_t d);
bool FlytecParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
