// "Condor": the flight simulator's $LXWP0 (airspeed, altitude, vario, wind)
// and $LXWP2 (MacCready). Installing it marks the run as a Condor one.
#pragma once

#include "comm/Device.h"

bool condorRegister();
bool CondorInstall(PDeviceDescriptor_t d);
bool CondorParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
