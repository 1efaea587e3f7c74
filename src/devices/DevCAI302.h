// "CAI 302": air data in $PCAID and !w, MacCready, bugs and ballast sent as
// !g commands, and the task declared through the instrument's prompt
// dialogue ("cmd>", "up>", "dn>"). The record formats below are shared with
// "CAI GPS-NAV".
#pragma once

#include <cstddef>

#include "comm/Device.h"

bool cai302ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool cai302PutMacCready(PDeviceDescriptor_t d, double MacCready);
bool cai302PutBugs(PDeviceDescriptor_t d, double Bugs);
bool cai302PutBallast(PDeviceDescriptor_t d, double Ballast);
bool cai302Open(PDeviceDescriptor_t d);
bool cai302Close(PDeviceDescriptor_t d);
bool cai302Declare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char* errBuf);

// "ddmm.mmmmN" (latitude) or "dddmm.mmmmE" (longitude): whole degrees and
// minutes with four decimals, rounded as a whole so that the minutes never
// read 60.0000.
void CAICoordinate(char* dst, size_t size, double value, bool latitude);
