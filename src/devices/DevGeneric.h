// The drivers without instrument protocol: "DISABLED", "Generic" and
// "Internal" (standard NMEA through the slot's generic parser).
#pragma once

#include "comm/Device.h"

// Leaves the operations every generic driver leaves unset (ParseNMEA, the
// Put operations, Open, Close, Init, LinkTimeout, Declare, the source
// queries, PutQNH, OnSysTicker) unset; they then do the generic thing.
void devUnsetGenericOperations(PDeviceDescriptor_t d);

bool disRegister();
bool genRegister();
bool InternalRegister();
