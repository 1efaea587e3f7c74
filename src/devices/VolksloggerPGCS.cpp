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
  double altitude = HexStrToDouble(field);
  if (altitude > 60000) altitude -= 65535;
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(altitude));
  if (pGPS->SatellitesUsed <= 0) pGPS->SatellitesUsed = 4;
  return false;
}
