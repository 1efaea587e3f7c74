// "Westerboer VW1150" (slot name "Westerboer", later the detected model):
// flight data ($PWES0), the instrument's MacCready, wing loading and bugs
// ($PWES1) and its identity ($PWES2); MacCready, bugs and wing loading go
// back in $PWES4, and each direction ignores the other's echo for a while.
#pragma once

#include <cstddef>

#include "comm/Device.h"

bool WesterboerParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool devWesterboerPutMacCready(PDeviceDescriptor_t d, double MacCready);
bool devWesterboerPutBugs(PDeviceDescriptor_t d, double Bugs);
bool devWesterboerPutBallast(PDeviceDescriptor_t d, double Ballast);
bool devWesterboerPutWingload(PDeviceDescriptor_t d, double WingLoad);
// Asks for the identity now and then, once per $PWES0.
bool RequestInfos(PDeviceDescriptor_t d);

// Appends "*X\r\n" (hexadecimal without leading zero) of the characters
// after the "$" to text of size characters and answers the value; -1, text
// unchanged, when it does not begin with "$" or the tail does not fit.
int NMEAddCheckSumStrg(char* text, size_t size);
