#include "draw/ZVTraffic.h"

// Not filled yet: the traffic calculations are not built.
FLARM_TRAFFIC ZVTraffic[FLARM_MAX_TRAFFIC];
