// The traffic calculations' copy of the FLARM slots, with distance, bearing,
// arrival altitude, glide ratio and estimated airspeed filled (draw thread).
#pragma once

#include "core/NMEAInfo.h"

extern FLARM_TRAFFIC ZVTraffic[FLARM_MAX_TRAFFIC];
