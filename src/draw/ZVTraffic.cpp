/*
 * Storage for the traffic pages' slots and their display order, which starts with no slot listed.
 */
#include "draw/ZVTraffic.h"

FLARM_TRAFFIC ZVTraffic[ZVTRAFFIC_SIZE];
// Written out in full because an omitted initializer would become 0, a valid slot index.
int ZVSortedTraffic[ZVTRAFFIC_SIZE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
