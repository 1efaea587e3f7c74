// Ageing of the FLARM traffic slots, once per calculation pass.
#pragma once

struct NMEA_INFO;

// Ages the slots by their last-fix time, frees expired ones and records the
// traces; the caller holds LockFlightData.
void FLARM_RefreshSlots(NMEA_INFO* pGPS);
