// "XCTracer": date, time, position, speed, course, vario, static pressure
// and battery from one sentence, $XCTRC.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"

namespace XTRC {
// -1 stands for no day yet; TimeModify is given this with each valid sentence.
int startday = -1;
}

namespace {

// A field that is not empty and within [min, max], stored truncated.
bool ReadCheckedRange(const char* text, unsigned& value, double min, double max) {
  // An empty or rejected field leaves value untouched. The range is tested before truncation, so
  // 59.9 seconds fails against 59 while 12.7 is stored as 12.
  if (text == nullptr || text[0] == '\0') return false;
  const double v = StrToDouble(text);
  if (v < min || v > max) return false;
  value = static_cast<unsigned>(v);
  return true;
}

// The value is written even when it is out of range, so only the answer tells whether it may be
// used.
bool ReadCoordinate(const char* text, double& value, double limit) {
  if (text == nullptr || text[0] == '\0') return false;
  value = StrToDouble(text);
  return value >= -limit && value <= limit;
}

// A number beyond the limit, or a NaN, becomes 0 and does not make the sentence invalid.
double Number(const char* text) {
  const double v = StrToDouble(text);
  return std::fabs(v) <= kLargestMeasure ? v : 0;
}

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) { XTRC::startday = -1; }

}  // namespace

bool XCTracerParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr) return false;
  char buffer[NMEA_BUF_SIZE];
  char* params[MAX_NMEA_PARAMS];
  const size_t n = NMEAParser::ValidateAndExtract(String, buffer, sizeof buffer, params, MAX_NMEA_PARAMS);
  // Field 18 is the last one read, so with the tag at least 19 parameters are needed.
  if (n < 19 || std::strcmp(params[0], "$XCTRC") != 0) return false;

  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
  double latitude = 0, longitude = 0;
  // Date, time and position are taken all or none, into locals first, so that one bad field cannot
  // leave the record half changed.
  const bool valid = ReadCheckedRange(params[1], year, 1800, 2500) && ReadCheckedRange(params[2], month, 1, 12) &&
                     ReadCheckedRange(params[3], day, 1, 31) && ReadCheckedRange(params[4], hour, 0, 23) &&
                     ReadCheckedRange(params[5], minute, 0, 59) && ReadCheckedRange(params[6], second, 0, 59) &&
                     ReadCheckedRange(params[7], hundredths, 0, 99) && ReadCoordinate(params[8], latitude, 90) &&
                     ReadCoordinate(params[9], longitude, 180);
  if (!valid) {
    // The sentence still proves the link alive and counts as handled, but its altitude, vario and
    // pressure are not stored.
    pGPS->NAVWarning = true;
    if (d != nullptr) {
      d->nmeaParser.connected = true;
      d->nmeaParser.gpsValid = false;
    }
    return true;
  }

  pGPS->Day = static_cast<int>(day);
  pGPS->Month = static_cast<int>(month);
  pGPS->Year = static_cast<int>(year);
  pGPS->Hour = static_cast<int>(hour);
  pGPS->Minute = static_cast<int>(minute);
  pGPS->Second = static_cast<int>(second);
  // The date and clock fields are set beforehand because TimeModify works on the record; 25
  // hundredths add 0.25 s.
  pGPS->Time = TimeModify(pGPS, XTRC::startday) + hundredths / 100.0;
  pGPS->SatellitesUsed = -1;
  pGPS->Latitude = latitude;
  pGPS->Longitude = longitude;
  // A position of exactly 0, 0 is taken as no fix; the values below are stored all the same.
  pGPS->NAVWarning = latitude == 0 && longitude == 0;
  pGPS->Altitude = Number(params[10]);
  pGPS->Speed = Number(params[11]);
  // At a speed of 1 or less the last bearing is kept.
  if (pGPS->Speed > 1) pGPS->TrackBearing = AngleLimit360(StrToDouble(params[12]));
  pGPS->Vario = Number(params[13]);
  pGPS->VarioAvailable = true;
  // From hectopascals to pascals: 1013.25 becomes 101325.
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, StaticPressureToQNHAltitude(Number(params[17]) * 100));
  pGPS->ExtBatt1_Voltage = NmeaField::ToInt(StrToDouble(params[18])) + 1000;
  if (d != nullptr) {
    d->nmeaParser.connected = true;
    d->nmeaParser.gpsValid = !pGPS->NAVWarning;
  }
  // Comes last, so that whoever is woken finds the record and the parser flags complete.
  if (!pGPS->NAVWarning) TriggerGPSUpdate();
  return true;
}

extern const DeviceDriver_t XCTracerDriver = {
    .Name = "XCTracer",
    .Flags = dfGPS | dfVario | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = XCTracerParseNMEA,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
