// "Condor": the flight simulator's $LXWP0 (airspeed, altitude, vario, wind)
// and $LXWP2 (MacCready). Installing it marks the run as a Condor one.
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

bool CondorParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  if (SentenceIs(String, "$LXWP0")) {
    DevIsCondor = true;
    const double qne = NmeaField(s, 2).measure();
    pGPS->TrueAirspeed = NmeaField(s, 1).measure() / 3.6;
    pGPS->IndicatedAirspeed = pGPS->TrueAirspeed / AirDensityRatio(qne);
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
    pGPS->Vario = NmeaField(s, 3).measure();
    pGPS->AirspeedAvailable = true;
    pGPS->VarioAvailable = true;
    // Condor sends where the wind blows to.
    double direction = 0;
    if (NmeaField(s, 10).In(0, 360, &direction)) {
      direction += 180;
      if (direction >= 360) direction -= 360;
      pGPS->ExternalWindDirection = direction;
      pGPS->ExternalWindSpeed = NmeaField(s, 11).measure() / 3.6;
      pGPS->ExternalWindAvailable = true;
    }
    return true;
  }
  if (SentenceIs(String, "$LXWP1")) return true;
  if (SentenceIs(String, "$LXWP2")) {
    CheckSetMACCREADY(NmeaField(s, 0).value());
    return true;
  }
  return false;
}

namespace {

// The simulator's fixes: the computer knows its data come from no flight.
void CondorInstalled(PDeviceDescriptor_t) {
  StartupStore(". Condor device installed%s", "\r\n");
  DevIsCondor = true;
}

}  // namespace

extern const DeviceDriver_t CondorDriver = {
    .Name = "Condor",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = CondorParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = CondorInstalled,
};
