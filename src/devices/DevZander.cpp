// "Zander": $PZAN1 (pressure altitude), $PZAN2 (airspeed, vario), $PZAN3
// (wind) and $PZAN4 (MacCready).
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/CheckSet.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

// The character after the common prefix picks the sentence, and an unknown one returns false with
// pGPS untouched. The field index then counts from the first comma.
bool ZanderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$PZAN"))
    return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  switch (String[5]) {
  case '1':
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(NmeaField(s, 0).measure()));
    return true;
  case '2':
    // Vertical speed as m/s x 100 + 10000.
    pGPS->Vario = (NmeaField(s, 1).measure() - 10000) / 100.0;
    // From km/h to m/s: 180 gives 50.
    pGPS->TrueAirspeed = NmeaField(s, 0).measure() / 3.6;
    // Derived from the true airspeed just stored and the air density at the latest baro altitude,
    // so that altitude has to be known. Without one the value is 0.
    pGPS->IndicatedAirspeed = pGPS->BaroAltitudeAvailable
                                  ? pGPS->TrueAirspeed / AirDensityRatio(QNHAltitudeToQNEAltitude(pGPS->BaroAltitude))
                                  : 0;
    pGPS->AirspeedAvailable = true;
    pGPS->VarioAvailable = true;
    TriggerVarioUpdate();
    return true;
  case '3':
    // The status letter is tested first, so the direction is stored only for 'A' and a value In
    // accepts as 0 to 360. The flag and the speed follow only then; a speed of 36 km/h is stored
    // as 10 m/s.
    if (NmeaField(s, 5).text()[0] == 'A' && NmeaField(s, 3).In(0, 360, &pGPS->ExternalWindDirection)) {
      pGPS->ExternalWindAvailable = true;
      pGPS->ExternalWindSpeed = NmeaField(s, 4).measure() / 3.6;
    }
    return true;
  case '4':
    // Clamped like every other MacCready the system takes.
    CheckSetMACCREADY(NmeaField(s, 0).value());
    return true;
  default:
    return false;
  }
}

extern const DeviceDriver_t ZanderDriver = {
    .Name = "Zander",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = ZanderParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
