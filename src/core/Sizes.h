// Buffer sizes shared by the settings and the files that store them.
#pragma once

#include "core/DataPath.h"  // MAX_PATH

// Device slots A to F.
constexpr int NUMDEV = 6;
// A driver name holds at most this many characters (33 with the terminator).
constexpr int DEVNAMESIZE = 32;
// Pilot name and live-tracking texts.
constexpr int PROFILE_TEXT_LONG = 100;
// Aircraft type, registration, class and competition sign.
constexpr int PROFILE_TEXT_SHORT = 50;
// An IPv4 address in dotted form with its terminator.
constexpr int IPADDRESS_SIZE = 16;
