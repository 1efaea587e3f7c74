// "Digifly": $PDGFTL1 (altitudes, vario, netto, airspeed, batteries; the
// QNH found once from the instrument's two altitudes) and the short
// sentences beginning "$D".
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

namespace {

bool initqnh = true;

// Netto in dm/s; an empty field says there is none.
void Netto(const NmeaField& f, NMEA_INFO* pGPS) {
  if (f.empty()) {
    pGPS->NettoVarioAvailable = false;
    return;
  }
  pGPS->NettoVario = f.measure() / 10.0;
  pGPS->NettoVarioAvailable = true;
}

bool PDGFTL1(PDeviceDescriptor_t d, const char* s, NMEA_INFO* pGPS) {
  const double qne = NmeaField(s, 0).measure();
  const double qnhAltitude = NmeaField(s, 1).measure();
  if (initqnh) {
    if (qne != qnhAltitude) {
      // FindQNH reads its first argument as an altitude over the current
      // QNH: the pressure altitude is converted to one first, so a QNH set
      // away from the standard one does not skew the result.
      const double found = FindQNH(QNEAltitudeToQNHAltitude(qne), qnhAltitude);
      UpdateQNH(found);
      StartupStore(". Using Digifly QNH %f%s", found, "\r\n");
      initqnh = false;
    } else if (QNH <= 1012 || QNH >= 1014) {
      initqnh = false;  // the pilot's own QNH stays
    }
  }
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  pGPS->Vario = NmeaField(s, 2).measure() / 100.0;
  pGPS->VarioAvailable = true;
  Netto(NmeaField(s, 3), pGPS);
  const NmeaField ias(s, 4);
  if (!ias.empty()) {
    const double speed = ias.measure() / 3.6;
    if (speed > 1) {
      pGPS->IndicatedAirspeed = speed;
      pGPS->AirspeedAvailable = true;
      pGPS->TrueAirspeed = speed * AirDensityRatio(qne);
    }
  } else {
    pGPS->AirspeedAvailable = false;
  }
  // Centivolts.
  double centivolts = 0;
  if (NmeaField(s, 8).In(-100 * kFieldVolts, 100 * kFieldVolts, &centivolts)) pGPS->ExtBatt1_Voltage = centivolts / 100.0;
  if (NmeaField(s, 9).In(-100 * kFieldVolts, 100 * kFieldVolts, &centivolts)) pGPS->ExtBatt2_Voltage = centivolts / 100.0;
  TriggerVarioUpdate();
  return true;
}

bool ShortSentence(PDeviceDescriptor_t d, const char* s, NMEA_INFO* pGPS) {
  const NmeaField vario(s, 0);
  if (vario.empty()) {
    pGPS->VarioAvailable = false;
  } else {
    pGPS->Vario = vario.measure() / 100.0;
    pGPS->VarioAvailable = true;
  }
  const NmeaField pressure(s, 1);
  if (!pressure.empty()) UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, StaticPressureToQNHAltitude(pressure.measure()));
  Netto(NmeaField(s, 2), pGPS);
  const NmeaField tas(s, 3);
  if (!tas.empty()) {
    pGPS->TrueAirspeed = tas.measure() / 3.6;
    pGPS->IndicatedAirspeed = pGPS->TrueAirspeed / AirDensityRatio(QNHAltitudeToQNEAltitude(pGPS->Altitude));
  } else {
    pGPS->TrueAirspeed = 0;
    pGPS->IndicatedAirspeed = 0;
  }
  const NmeaField temperature(s, 4);
  if (temperature.In(-kFieldTemperature, kFieldTemperature, &pGPS->OutsideAirTemperature)) {
    pGPS->TemperatureAvailable = true;
  } else {
    pGPS->TemperatureAvailable = false;
  }
  return true;
}

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) { initqnh = true; }

}  // namespace

bool DigiflyParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  if (SentenceIs(String, "$PDGFTL1")) {
    const char* s = String + 8;
    if (*s == ',') ++s;
    return PDGFTL1(d, s, pGPS);
  }
  if (SentenceIs(String, "$D")) return ShortSentence(d, String + 3, pGPS);
  return false;
}

namespace {

void LogInstalled(PDeviceDescriptor_t) { StartupStore(". DIGIFLY device installed%s", "\r\n"); }

}  // namespace

extern const DeviceDriver_t DigiflyDriver = {
    .Name = "Digifly",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = DigiflyParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogInstalled,
};
