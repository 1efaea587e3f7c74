#include "devices/DevEWMicroRecorder.h"

#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "devices/DevGeneric.h"
#include "lib/math/Atmosphere.h"

bool EWMicroRecorderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr) return false;
  char buffer[80];
  char* params[5];
  const size_t n = NMEAParser::ValidateAndExtract(String, buffer, sizeof buffer, params, 5);
  if (n <= 2 || std::strcmp(params[0], "$PGRMZ") != 0) return false;
  // A receiver without an altitude sends the field empty: no altitude
  // rather than sea level.
  if (params[1][0] != '\0') {
    const double qne = NMEAParser::ParseAltitude(params[1], params[2]);
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  }
  return true;
}

bool EWMicroRecorderInstall(PDeviceDescriptor_t d) {
  snprintf(d->Name, sizeof d->Name, "%s", "EW MicroRecorder");
  devUnsetGenericOperations(d);
  d->ParseNMEA = EWMicroRecorderParseNMEA;
  d->IsLogger = DevBase::GetTrue;
  d->IsGPSSource = DevBase::GetTrue;
  d->IsBaroSource = DevBase::GetTrue;
  return true;
}

bool ewMicroRecorderRegister() {
  return devRegister("EW MicroRecorder", dfGPS | dfLogger | dfBaroAlt, EWMicroRecorderInstall);
}
