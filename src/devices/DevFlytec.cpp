// "Flytec/FLYSEN": position, time, pressure altitude, vario, airspeed,
// temperature and two battery charges from one sentence, $FLYSEN, sent with
// or without a leading date field.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"

namespace {

// -1 until the first usable sentence tells whether a date field leads
// (1) or not (0); then kept for the run.
int offset = -1;
int startDay = -1;

bool IsStatus(const NmeaField& f) { return std::strcmp(f.text(), "A") == 0 || std::strcmp(f.text(), "V") == 0; }

// Digits [from, from + count) of text as a number; 0 past its end.
int Digits(const char* text, size_t from, size_t count) {
  const size_t length = std::strlen(text);
  if (from >= length) return 0;
  char part[8] = {};
  std::memcpy(part, text + from, std::min(count, length - from));
  return NmeaField::ToInt(StrToDouble(part));
}

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  offset = -1;
  startDay = -1;
}

}  // namespace

bool FlytecParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$FLYSEN"))
    return false;
  if (d != nullptr) d->nmeaParser.connected = true;
  const char* s = String + 7;
  if (*s == ',') ++s;

  if (offset < 0) {
    if (IsStatus(NmeaField(s, 8))) {
      offset = 0;
    } else if (IsStatus(NmeaField(s, 9))) {
      offset = 1;
    } else {
      return true;  // the layout stays open
    }
  }
  const int o = offset;
  auto field = [s, o](int k) { return NmeaField(s, o + k); };

  if (std::strcmp(field(8).text(), "V") == 0) {
    pGPS->NAVWarning = true;
  } else {
    const double lat = NorthOrSouth(MixedFormatToDegrees(field(1).value()), field(2).text()[0]);
    const double lon = EastOrWest(MixedFormatToDegrees(field(3).value()), field(4).text()[0]);
    // A damaged position (beyond the poles or the date line) is no fix.
    if ((lat != 0 || lon != 0) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
      pGPS->Latitude = lat;
      pGPS->Longitude = lon;
      pGPS->NAVWarning = false;
    }
    pGPS->Speed = field(6).measure() / 10.0;
    if (pGPS->Speed > 1) pGPS->TrackBearing = AngleLimit360(field(5).value());
    pGPS->Altitude = field(7).measure();
  }
  pGPS->SatellitesUsed = field(9).integer();

  if (o == 1) {
    const NmeaField date(s, 0);
    const int day = Digits(date.text(), 0, 2);
    const int month = Digits(date.text(), 2, 2);
    const size_t length = std::strlen(date.text());
    const double year = length > 4 ? StrToDouble(date.text() + 4) : 0;
    if (year >= -19 && year <= 99 && month != 0 && day != 0) {
      pGPS->Year = 2000 + static_cast<int>(year);
      pGPS->Month = month;
      pGPS->Day = day;
    }
  }
  if (pGPS->SatellitesUsed > 0) pGPS->Time = TimeModify(field(0).text(), pGPS, startDay);

  const double qne = field(11).measure();
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));
  pGPS->Vario = field(12).measure() / 100.0;
  pGPS->TrueAirspeed = field(13).measure() / 10.0;
  pGPS->IndicatedAirspeed = pGPS->TrueAirspeed / AirDensityRatio(qne);
  pGPS->AirspeedAvailable = pGPS->IndicatedAirspeed > 0;
  if (field(15).In(-kFieldTemperature, kFieldTemperature, &pGPS->OutsideAirTemperature)) {
    pGPS->TemperatureAvailable = true;
  }
  // Charges in percent.
  double charge = 0;
  if (field(17).In(0, 100, &charge)) pGPS->ExtBatt1_Voltage = charge + 1000;
  if (field(18).In(0, 100, &charge)) pGPS->ExtBatt2_Voltage = charge + 1000;

  pGPS->VarioAvailable = true;
  TriggerVarioUpdate();
  TriggerGPSUpdate();
  return true;
}

extern const DeviceDriver_t FlytecDriver = {
    .Name = "Flytec/FLYSEN",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = FlytecParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
