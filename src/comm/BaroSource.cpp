// Until the connection watchdog with its source ranking exists, every offered
// altitude is taken.
#include "comm/BaroSource.h"

#include "comm/NMEAInfo.h"

double trackbearingminspeed = 0;
unsigned LastRMZHB = 0;

bool UpdateBaroSource(NMEA_INFO* pGPS, int kind, DeviceDescriptor_t*, double fAlt) {
  if (!pGPS) return false;
  pGPS->haveRMZfromFlarm = kind == BARO__RMZ_FLARM;
  pGPS->BaroAltitude = fAlt;
  pGPS->BaroAltitudeAvailable = true;
  return true;
}
