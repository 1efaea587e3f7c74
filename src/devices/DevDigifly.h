// "Digifly": $PDGFTL1 (altitudes, vario, netto, airspeed, batteries; the
// QNH found once from the instrument's two altitudes) and the short
// sentences beginning "$D".
#pragma once

#include "comm/Device.h"

bool digiflyRegister();
bool DigiflyInstall(PDeviceDescriptor_t d);
bool DigiflyParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
