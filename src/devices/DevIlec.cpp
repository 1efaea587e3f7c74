// "Ilec SN10": $PILC,PDA1 (pressure altitude, vario, wind) and $PILC,SET
// (the instrument's QNH).
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

// A sentence with a bad checksum or another tag is refused with false. A $PILC sentence of a kind
// not handled below still answers true and changes nothing.
bool IlecParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$PILC"))
    return false;
  const char* s = String + 5;
  if (*s == ',') ++s;
  const NmeaField kind(s, 0);
  if (std::strcmp(kind.text(), "PDA1") == 0) {
    // The field is an altitude on the standard pressure setting, so it is converted to the
    // program's QNH before it is offered as the baro altitude.
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(NmeaField(s, 1).measure()));
    pGPS->Vario = NmeaField(s, 2).measure();
    const NmeaField speed(s, 4);
    if (!speed.empty()) {
      pGPS->ExternalWindAvailable = true;
      // A wind of no quality keeps the last one.
      if (NmeaField(s, 5).value() >= 1 && NmeaField(s, 3).In(0, 360, &pGPS->ExternalWindDirection)) {
        // The speed arrives in km/h and is kept in m/s: 36 gives 10.
        pGPS->ExternalWindSpeed = speed.measure() / 3.6;
      }
    } else {
      // An empty speed field means the instrument has no wind, so the flag is cleared.
      pGPS->ExternalWindAvailable = false;
    }
    pGPS->VarioAvailable = true;
    TriggerVarioUpdate();
    return true;
  }
  if (std::strcmp(kind.text(), "SET") == 0) UpdateQNH(NmeaField(s, 1).value());
  return true;
}

extern const DeviceDriver_t IlecDriver = {
    .Name = "Ilec SN10",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = IlecParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
