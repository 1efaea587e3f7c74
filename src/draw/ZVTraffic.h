// The traffic pages' copy of the FLARM slots, with distance, bearing, arrival
// altitude, glide ratio and estimated airspeed filled, and the slots in the
// order the traffic list shows them (draw thread). Filled by DoTraffic and
// DoTarget (draw/PageData.h).
#pragma once

#include "core/NMEAInfo.h"

// Slots 0 to 49 mirror the FLARM table; the last record is never filled.
constexpr int ZVTRAFFIC_SIZE = FLARM_MAX_TRAFFIC + 1;
extern FLARM_TRAFFIC ZVTraffic[ZVTRAFFIC_SIZE];
// Slot indexes in display order, -1 in empty positions.
extern int ZVSortedTraffic[ZVTRAFFIC_SIZE];

// The pages' names of FLARM_TRAFFIC::Status: 2 is a target silent past
// ZVTime_Real (drawn as a square, luminosity 251), 3 one silent past
// ZVTime_Ghost (a circle, 207).
constexpr unsigned short PAGE_STATUS_LIVE = 1;
constexpr unsigned short PAGE_STATUS_GHOST = 2;
constexpr unsigned short PAGE_STATUS_ZOMBIE = 3;
