#include "devices/VolksloggerPGCS.h"

#include "comm/BaroSource.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "lib/TextParse.h"
#include "lib/math/Atmosphere.h"

bool vl_PGCS1(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (String == nullptr || pGPS == nullptr) return false;
  char field[NMEA_BUF_SIZE];
  NMEAParser::ExtractParameter(String, field, 2);
  // A signed 16-bit value: FFF6 is 10 m below sea level.
  double altitude = HexStrToDouble(field);
  // More than 16 bits (or a sign) is a damaged field: no altitude.
  if (!(altitude >= 0 && altitude < 65536)) return false;
  if (altitude >= 32768) altitude -= 65536;
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(altitude));
  if (pGPS->SatellitesUsed <= 0) pGPS->SatellitesUsed = 4;
  return false;
}
