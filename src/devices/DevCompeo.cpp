// "Brauniger/Compeo 5030": altitudes, vario and airspeed from $VMVABD.
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

// The null tests come first because the checksum reads the string. Field 0 is the one right after
// the sentence name, whose seven characters and comma are skipped.
bool CompeoParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$VMVABD"))
    return false;
  const char* s = String + 7;
  if (*s == ',') ++s;
  pGPS->Altitude = NmeaField(s, 0).measure();
  const double qne = NmeaField(s, 2).measure();
  // The baro source gets the altitude converted to QNH; the unconverted value is kept for the air
  // density below.
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  pGPS->Vario = NmeaField(s, 4).measure();
  pGPS->VarioAvailable = true;
  const NmeaField ias(s, 8);
  if (!ias.empty()) {
    // From km/h to m/s: 90 becomes 25.
    pGPS->IndicatedAirspeed = ias.measure() / 3.6;
    pGPS->TrueAirspeed = pGPS->IndicatedAirspeed * AirDensityRatio(qne);
    // A speed of zero is stored but not reported as available; an empty field leaves the old
    // speeds and only withdraws the flag.
    pGPS->AirspeedAvailable = pGPS->IndicatedAirspeed > 0;
  } else {
    pGPS->AirspeedAvailable = false;
  }
  // Comes last, when vario and airspeed are already stored.
  TriggerVarioUpdate();
  return true;
}

namespace {

void LogInstalled(PDeviceDescriptor_t) { StartupStore(". FLYTEC/COMPEO device installed%s", "\r\n"); }

}  // namespace

extern const DeviceDriver_t CompeoDriver = {
    .Name = "Brauniger/Compeo 5030",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = CompeoParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogInstalled,
};
