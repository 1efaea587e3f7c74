/*
 * Decodes one checksummed sentence into the shared NMEA_INFO and exports the driver's table. The
 * parser refuses a null argument, a bad checksum or another sentence before it writes anything.
 * After that each field is stored on its own, so one that is not sent does not hold back the rest.
 */
#include "devices/DevZVXEX1.h"

#include <cstdio>

#include "comm/BaroSource.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

namespace {

// The field carries a value: not empty and not its "not sent" mark.
bool Sent(const NmeaField& f, double notSent) { return !f.empty() && f.value() != notSent; }

}  // namespace

bool ZVXEX1ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$ZVXEX1"))
    return false;
  const char* s = String + 7;
  if (*s == ',') ++s;
  const NmeaField pressure(s, 0), qne(s, 1), vario(s, 2), temperature(s, 3), battery(s, 4);
  // Static pressure wins over pressure altitude when both are sent. With neither, the baro source
  // gets no update.
  if (Sent(pressure, 999999)) {
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, StaticPressureToQNHAltitude(pressure.measure()));
  } else if (Sent(qne, 99999)) {
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne.measure()));
  }
  // A field of 150 gives 1.5. An unsent vario clears its flag, whereas an unsent temperature
  // leaves its flag as it was.
  if (Sent(vario, 9999)) {
    pGPS->Vario = vario.measure() / 100.0;
    pGPS->VarioAvailable = true;
  } else {
    pGPS->VarioAvailable = false;
  }
  if (Sent(temperature, 99) &&
      temperature.In(-kFieldTemperature, kFieldTemperature, &pGPS->OutsideAirTemperature)) {
    pGPS->TemperatureAvailable = true;
  }
  if (Sent(battery, 999)) battery.In(-kFieldVolts, kFieldVolts, &pGPS->ExtBatt1_Voltage);
  TriggerVarioUpdate();
  return true;
}

bool ZVXEX1LinkTimeout(PDeviceDescriptor_t) { return true; }
bool ZVXEX1IsBaroSource(PDeviceDescriptor_t) { return true; }

extern const DeviceDriver_t ZVXEX1Driver = {
    .Name = "ZVXEX1",
    .Flags = dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = ZVXEX1ParseNMEA,
            .LinkTimeout = ZVXEX1LinkTimeout,
            .IsBaroSource = ZVXEX1IsBaroSource,
        },
};
