#include "devices/DevCompeo.h"

#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "devices/DevFields.h"
#include "devices/DevGeneric.h"
#include "lib/math/Atmosphere.h"

bool CompeoParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$VMVABD"))
    return false;
  const char* s = String + 7;
  if (*s == ',') ++s;
  pGPS->Altitude = NmeaField(s, 0).measure();
  const double qne = NmeaField(s, 2).measure();
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  pGPS->Vario = NmeaField(s, 4).measure();
  pGPS->VarioAvailable = true;
  const NmeaField ias(s, 8);
  if (!ias.empty()) {
    pGPS->IndicatedAirspeed = ias.measure() / 3.6;
    pGPS->TrueAirspeed = pGPS->IndicatedAirspeed * AirDensityRatio(qne);
    pGPS->AirspeedAvailable = pGPS->IndicatedAirspeed > 0;
  } else {
    pGPS->AirspeedAvailable = false;
  }
  TriggerVarioUpdate();
  return true;
}

bool CompeoInstall(PDeviceDescriptor_t d) {
  StartupStore(". FLYTEC/COMPEO device installed%s", "\r\n");
  snprintf(d->Name, sizeof d->Name, "%s", "Brauniger/Compeo 5030");
  devUnsetGenericOperations(d);
  d->ParseNMEA = CompeoParseNMEA;
  d->LinkTimeout = DevBase::GetTrue;
  d->IsGPSSource = DevBase::GetTrue;
  d->IsBaroSource = DevBase::GetTrue;
  return true;
}

bool compeoRegister() {
  return devRegister("Brauniger/Compeo 5030", dfGPS | dfSpeed | dfVario | dfBaroAlt, CompeoInstall);
}
