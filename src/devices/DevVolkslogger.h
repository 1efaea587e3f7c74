// "Volkslogger": the recorder's pressure altitude ($PGCS) and the task
// declared through its link protocol as a database image.
#pragma once

#include "comm/Device.h"

class VLAPI;
struct _WAYPOINT_INFO;

// The checksum and tag checks, then vl_PGCS1 on the fields after "$PGCS,";
// false, so the line still reaches the generic parser.
bool VLParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool VLDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer);
bool VLDeclAddWayPoint(PDeviceDescriptor_t d, const _WAYPOINT_INFO* wp);

// The one connection object of every Volkslogger slot (tests read its data).
VLAPI& VolksloggerLink();
