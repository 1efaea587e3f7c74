#include "comm/FlarmRefreshSlots.h"

// The FLARM input is not built yet: the slots stay as they are.
void FLARM_RefreshSlots(NMEA_INFO*) {}
