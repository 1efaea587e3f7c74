// The drivers without instrument protocol: "DISABLED", "Generic" and
// "Internal" (standard NMEA through the slot's generic parser).
#pragma once

#include "comm/Device.h"

bool disRegister();
bool genRegister();
bool InternalRegister();
