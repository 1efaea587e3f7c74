/*
 * Reads the LX sentences and supplies the helpers for fields, checksums and time-outs that related
 * drivers use. ParseNMEA verifies the checksum, picks the reader by tag and hands it the text
 * behind the tag; the readers store into the caller's NMEA_INFO. The identity reader works on a
 * state passed in by its caller, so each driver keeps its own count and last serial number.
 */
#include "devices/DevLX.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/NMEAChecksum.h"
#include "comm/NMEAParser.h"
#include "core/CheckSet.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/UTF8.h"
#include "lib/math/Atmosphere.h"

namespace lx {

// Seven characters are the tag and its comma. A shorter sentence yields its terminator, so the
// readers see empty fields and never run past the end.
const char* Fields(const char* sentence) {
  if (sentence == nullptr) return "";
  const size_t length = strnlen(sentence, 7);
  return length < 7 ? sentence + length : sentence + 7;
}

bool IsTag(const char* sentence, const char* tag) { return sentence && std::strncmp(sentence, tag, 6) == 0; }

// The value is written even when the answer is false, so a caller that must keep its old reading
// has to test the result first.
bool Field(const char* fields, unsigned n, double* value) {
  double v = 0;
  bool ok = DevBase::ParToDouble(fields, n, &v);
  if (!std::isfinite(v) || std::fabs(v) > kLargestMeasure) {  // "nan", "inf", 1e999: no reading
    v = 0;
    ok = false;
  }
  if (value != nullptr) *value = v;
  return ok;
}

// Both limits are included. A number outside them is stored as 0, not clamped to the nearer limit.
bool FieldIn(const char* fields, unsigned n, double lo, double hi, double* value) {
  double v = 0;
  const bool ok = Field(fields, n, &v) && v >= lo && v <= hi;
  if (value != nullptr) *value = ok ? v : 0;
  return ok;
}

int AddCheckSum(char* text, size_t size) { return NMEAAppendChecksumLine(text, size); }

// The check value is appended in place, hence the copy. A text that leaves no room for it in the
// buffer is not sent at all, rather than sent cut.
void WriteSentence(PDeviceDescriptor_t d, const char* text) {
  if (d == nullptr || d->Com == nullptr || text == nullptr) return;
  char sentence[160];
  CopyTruncateString(sentence, sizeof(sentence), text);
  if (AddCheckSum(sentence, sizeof(sentence)) < 0) return;
  d->Com->WriteString(sentence);
}

void FieldText(char* dst, size_t size, const char* text) {
  if (dst == nullptr || size == 0) return;
  CopyTruncateString(dst, size, text ? text : "");
  for (char* p = dst; *p; ++p) {
    // As a signed char, the bytes of UTF-8 letters would be negative and fall under the 0x20 test;
    // unsigned, they are kept.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F || std::strchr(",*$!\\^~", c)) *p = ' ';
  }
}

bool CountDown(std::atomic<int>& counter) {
  int v = counter.load();
  // A failed exchange loads the current value into v, so a counter re-armed in between is not
  // overwritten by an old one. From 2, two calls answer true and the third false.
  while (v > 0 && !counter.compare_exchange_weak(v, v - 1)) {
  }
  return v > 0;
}

bool LXWP1(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info, Identity& state) {
  if (strnlen(fields, 180) >= 180) return true;
  // Serial number 0 stands for none read and never matches, so such a unit is read again until the
  // count of five is used up.
  if (info->SerialNumber != 0 && info->SerialNumber == state.oldSerial) return true;
  if (state.NoMsg > 4) return true;
  state.NoMsg++;

  char name[NMEA_BUF_SIZE];
  NMEAParser::ExtractParameter(fields, name, 0);
  // A name of 32 characters or more leaves the slot's name as it was, though the log still gets
  // it.
  if (std::strlen(name) < 32) CopyTruncateString(d->Name, sizeof(d->Name), name);
  StartupStore(". %s", name);

  double value = 0;
  // The upper limit is the largest int, which keeps the conversion below from overflowing.
  FieldIn(fields, 1, 0, 2147483647.0, &value);
  info->SerialNumber = static_cast<int>(value);
  state.oldSerial = info->SerialNumber;
  char text[200];
  std::snprintf(text, sizeof(text), "%s Serial Number %i", d->Name, info->SerialNumber);
  StartupStore(". %s", text);

  Field(fields, 2, &value);
  info->SoftwareVer = value;
  std::snprintf(text, sizeof(text), "%s Software Vers.: %3.2f", d->Name, info->SoftwareVer);
  StartupStore(". %s", text);

  FieldIn(fields, 3, 0, 100000, &value);
  // The hardware version is kept in tenths: 2.5 becomes 25, and the texts divide it by 10 again.
  info->HardwareId = static_cast<int>(value * 10);
  std::snprintf(text, sizeof(text), "%s Hardware Vers.: %3.2f", d->Name, info->HardwareId / 10.0);
  StartupStore(". %s", text);

  std::snprintf(text, sizeof(text), "%s (#%i) DETECTED", d->Name, info->SerialNumber);
  DoStatusMessage(text);
  std::snprintf(text, sizeof(text), "SW Ver: %3.2f HW Ver: %3.2f ", info->SoftwareVer, info->HardwareId / 10.0);
  DoStatusMessage(text);
  return true;
}

}  // namespace lx

namespace {

lx::Identity identity;

}  // namespace

// Also restarts the count of identity sentences, so a newly opened unit is announced again.
void DevLX::ResetState(PDeviceDescriptor_t) { identity = lx::Identity{}; }

bool DevLX::ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  if (info == nullptr || !NMEAParser::NMEAChecksum(sentence)) return false;
  const char* fields = lx::Fields(sentence);
  if (lx::IsTag(sentence, "$LXWP0")) return LXWP0(d, fields, info);
  if (lx::IsTag(sentence, "$LXWP1")) return lx::LXWP1(d, fields, info, identity);
  if (lx::IsTag(sentence, "$LXWP2")) {
    lx::Field(fields, 0, &info->MacReady);
    CheckSetMACCREADY(info->MacReady);
    return true;
  }
  return lx::IsTag(sentence, "$LXWP3");
}

bool DevLX::LXWP0(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info) {
  double airspeed = 0;
  if (lx::Field(fields, 1, &airspeed)) info->AirspeedAvailable = true;
  info->TrueAirspeed = airspeed / 3.6;

  double altitude = 0;
  const bool haveAltitude = lx::FieldIn(fields, 2, lx::kLowestAltitude, lx::kHighestAltitude, &altitude);
  // Without a usable altitude the density ratio is taken at 0 m.
  if (info->TrueAirspeed > 0) info->IndicatedAirspeed = info->TrueAirspeed / AirDensityRatio(altitude);
  // An empty altitude is no altitude of 0 m.
  if (haveAltitude) UpdateBaroSource(info, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(altitude));

  if (lx::Field(fields, 8, &info->Vario)) info->VarioAvailable = true;
  // Nor is an empty heading a heading of 0.
  double heading = 0;
  if (lx::FieldIn(fields, 9, 0, 360, &heading)) {
    info->MagneticHeading = heading;
    info->MagneticHeadingAvailable = true;
  }

  double direction = 0, speed = 0;
  // Direction and speed must both be valid before either is stored, so a half-empty wind leaves
  // the last one whole. Speed goes from km/h to m/s.
  if (lx::FieldIn(fields, 10, 0, 360, &direction) && lx::FieldIn(fields, 11, 0, 1000, &speed)) {
    info->ExternalWindDirection = direction;
    info->ExternalWindSpeed = speed / 3.6;
    info->ExternalWindAvailable = true;
  }
  // Comes last, so that whoever it wakes finds the whole sentence stored.
  TriggerVarioUpdate();
  return true;
}

extern const DeviceDriver_t LXDriver = {
    .Name = "LX",
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevLX::ResetState,
    .Ops =
        {
            .ParseNMEA = DevLX::ParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
