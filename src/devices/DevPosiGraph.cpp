#include "devices/DevPosiGraph.h"

#include <cmath>
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "core/NMEAInfo.h"
#include "devices/DevFields.h"
#include "devices/DevGeneric.h"
#include "lib/math/Atmosphere.h"

// Always false: the logger's standard sentences must reach the slot's parser.
bool PGParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$GPWIN"))
    return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  const double decimetres = NmeaField(s, 2).measure();
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(std::round(decimetres / 10.0)));
  return false;
}

bool PGInstall(PDeviceDescriptor_t d) {
  snprintf(d->Name, sizeof d->Name, "%s", "PosiGraph Logger");
  devUnsetGenericOperations(d);
  d->ParseNMEA = PGParseNMEA;
  d->LinkTimeout = DevBase::GetTrue;
  d->IsLogger = DevBase::GetTrue;
  d->IsGPSSource = DevBase::GetTrue;
  d->IsBaroSource = DevBase::GetTrue;
  return true;
}

bool pgRegister() { return devRegister("PosiGraph Logger", dfGPS | dfLogger | dfBaroAlt, PGInstall); }
