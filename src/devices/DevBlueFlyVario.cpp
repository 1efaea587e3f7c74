/*
 * Keeps the settings of a variometer per slot, reads them from its text lines and writes changed
 * values back. Opening a slot lists the known codes and starts a countdown of lines, after which
 * the parser sends the settings request. The answer comes as a BST line of codes and a SET line of
 * values, paired by position, so the codes have to arrive first. BlueFlyConfig opens the dialog
 * only when both lists are held. The settings map is reached under parametersMutex, while the
 * countdown is one atomic shared by all slots.
 */
#include "devices/DevBlueFlyVario.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/ComPort.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "devices/DevFlyNet.h"
#include "devices/DevZVXEX1.h"

namespace {

// Lines still to come before the settings request; set by Open (main
// thread), counted by the lines (receive thread).
std::atomic<unsigned> RequestParamTimer{0};

using Device2Parameters_t = std::map<PDeviceDescriptor_t, CHardwareParameters>;
// Looking up a slot with operator[] creates its entry, with no settings and hardware version 0.
// Only Open fills in the list of codes.
Device2Parameters_t gHardwareParameters;
Mutex parametersMutex{"BlueFly settings", LockRank::Unranked};

int ToInt(double v) { return NmeaField::ToInt(v); }

// A decimal number at the start of text, within the int range.
int DecimalNumber(const char* text) {
  // Reading stops at the first character that is no digit, and text without a number gives 0.
  const long v = std::strtol(text, nullptr, 10);
  return v > 2147483647L || v < -2147483647L ? 0 : static_cast<int>(v);
}

// Ranges are in device units and shown through the factor: BFL from 0 to 1000 at 0.01 appears as 0
// to 10. For BQH the factor is an offset, so 0 to 65535 appears as 80000 to 145535.
void AddSettings(CHardwareParameters& p) {
  p.Add("BQH", 7, TYPE_INTOFFSET, 80000, 0, 65535);
  p.Add("BFL", 6, TYPE_DOUBLE, 0.01, 0, 1000);
  p.Add("BOL", 6, TYPE_DOUBLE, 0.01, 0, 1000);
  p.Add("BFS", 6, TYPE_DOUBLE, 0.01, 0, 1000);
  p.Add("BOS", 6, TYPE_DOUBLE, 0.01, 0, 1000);
  p.Add("BFK", 6, TYPE_DOUBLE, 0.001, 10, 10000);
  p.Add("BFQ", 6, TYPE_INT, 1, 500, 2000);
  p.Add("BFI", 6, TYPE_INT, 1, 0, 1000);
  p.Add("BSQ", 6, TYPE_INT, 1, 250, 1000);
  p.Add("BSI", 6, TYPE_INT, 1, 0, 1000);
  p.Add("BVL", 6, TYPE_DOUBLE, 0.001, 1, 1000);
  p.Add("BRM", 6, TYPE_DOUBLE, 0.01, 10, 100);
  p.Add("BAC", 6, TYPE_BOOLEAN, 1, 0, 1);
  p.Add("BAD", 6, TYPE_BOOLEAN, 1, 0, 1);
  p.Add("BTH", 6, TYPE_INT, 1, 0, 10000);
  p.Add("BOM", 7, TYPE_INTLIST, 1, 0, 3);
  p.Add("BOF", 7, TYPE_INT, 20, 1, 50);
}

// Counts the timer down by one when it is above 1.
void CountDown() {
  // The count stops at 1, which tells the parser that the request is due; 0 means that none is
  // pending. A failed exchange reloads v, so a value stored by Open in the meantime is not
  // overwritten.
  unsigned v = RequestParamTimer.load();
  while (v > 1 && !RequestParamTimer.compare_exchange_weak(v, v - 1)) {
  }
}

}  // namespace

// Must convert the same way as ValueInt and ValueDouble, or a shown value could fall outside its
// own range. A list holds choices, so its limits are not scaled.
double CHardwareParameter::Min() const {
  switch (_Type) {
  case TYPE_INTOFFSET:
    return _MinHWVal + _Factor;
  case TYPE_INTLIST:
    return _MinHWVal;
  case TYPE_INT:
    return ToInt(_MinHWVal * _Factor);
  default:
    return _MinHWVal * _Factor;
  }
}

double CHardwareParameter::Max() const {
  switch (_Type) {
  case TYPE_INTOFFSET:
    return _MaxHWVal + _Factor;
  case TYPE_INTLIST:
    return _MaxHWVal;
  case TYPE_INT:
    return ToInt(_MaxHWVal * _Factor);
  default:
    return _MaxHWVal * _Factor;
  }
}

bool CHardwareParameter::ValueBool() const { return DecimalNumber(_Value.c_str()) * _Factor != 0; }

// For BQH the text 21325 becomes 21325 + 80000 = 101325; for BOF the text 20 becomes 20 * 20 =
// 400.
int CHardwareParameter::ValueInt() const {
  const int v = DecimalNumber(_Value.c_str());
  return _Type == TYPE_INTOFFSET ? ToInt(v + _Factor) : ToInt(v * _Factor);
}

// Read as a real number, so a fraction in the text counts too: 29 at a factor of 0.01 gives 0.29.
double CHardwareParameter::ValueDouble() const { return std::strtod(_Value.c_str(), nullptr) * _Factor; }

// Only the argument that fits the type is read; the other two are ignored. This is the inverse of
// the Value functions: BQH shown as 101325 goes back to 21325.
int CHardwareParameter::DeviceValue(bool shownBool, int shownInt, double shownDouble) const {
  switch (_Type) {
  case TYPE_BOOLEAN:
    return shownBool ? 1 : 0;
  case TYPE_DOUBLE:
    // Rounded: 0.29 / 0.01 is 28.999..., and the pilot set 29.
    return ToInt(std::round(shownDouble / _Factor));
  case TYPE_INTOFFSET:
    return ToInt(shownInt - _Factor);
  default:
    // The factor is a divisor here, so a setting must not be added with a factor of 0. BOF shown
    // as 400 gives 400 / 20 = 20.
    return ToInt(shownInt / _Factor);
  }
}

void CHardwareParameters::Add(const char* code, int minHWVersion, ValueType type, double factor, int minHWVal,
                              int maxHWVal) {
  _ParameterList.emplace(code, CHardwareParameter(code, minHWVersion, type, factor, minHWVal, maxHWVal));
}

const CHardwareParameter& CHardwareParameters::GetParameter(const std::string& code) const {
  // Static, so that the reference returned for an unknown code stays valid after the call.
  static const CHardwareParameter none;
  const auto it = _ParameterList.find(code);
  return it != _ParameterList.end() ? it->second : none;
}

// The pointer leads into the list and is invalid after Clear or once the entry is erased, so use
// it only while the lock that guards the entry is held.
CHardwareParameter* CHardwareParameters::FindParameter(const std::string& code) {
  const auto it = _ParameterList.find(code);
  return it != _ParameterList.end() ? &it->second : nullptr;
}

void CHardwareParameters::updateHardwareSettingsValues(const char* text) {
  _Values = text != nullptr ? text : "";
  // Values that come before the codes are stored but given to no setting, and a later BST line
  // does not hand them out.
  if (_Keys.empty() || _Values.empty()) return;
  // The lists go in step; a token counts only with a blank or a line feed
  // after it. The first value stands before the first code.
  const char* separators = " \n";
  size_t vp = _Values.find_first_of(separators);
  if (vp == std::string::npos) return;
  ++vp;
  size_t kp = 0;
  for (;;) {
    const size_t ke = _Keys.find_first_of(separators, kp);
    const size_t ve = _Values.find_first_of(separators, vp);
    if (ke == std::string::npos || ve == std::string::npos) break;
    // With the codes "BVL BOM\n" and the values "0 500 1\n" the leading 0 is skipped, BVL gets 500
    // and BOM gets 1. An unknown code drops its value, but both positions still move on, so the
    // pairs after it stay aligned.
    if (CHardwareParameter* p = FindParameter(_Keys.substr(kp, ke - kp))) p->Value(_Values.substr(vp, ve - vp));
    kp = ke + 1;
    vp = ve + 1;
  }
}

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again. A unit on
// another slot keeps its parameters.
void ResetState(PDeviceDescriptor_t d) {
  // No request goes out until Open starts the countdown again.
  RequestParamTimer = 0;
  ScopeLock lock(parametersMutex);
  gHardwareParameters.erase(d);
}

}  // namespace

// Returns a copy, so the caller can work on it without the lock. A slot not seen before gives
// empty settings, which test false.
CHardwareParameters BlueFlyParameters(PDeviceDescriptor_t d) {
  ScopeLock lock(parametersMutex);
  return gHardwareParameters[d];
}

// The value is stored before the hardware version and the port are checked, so false does not mean
// that the stored setting is unchanged. Code BOM with value 2 is sent as "$BOM 2*".
bool BlueFlyUpdateDevice(PDeviceDescriptor_t d, const std::string& code, int deviceValue) {
  char value[16];
  snprintf(value, sizeof value, "%d", deviceValue);
  bool allowed = false;
  {
    ScopeLock lock(parametersMutex);
    CHardwareParameters& entry = gHardwareParameters[d];
    CHardwareParameter* p = entry.FindParameter(code);
    if (p == nullptr) return false;
    p->Value(value);
    // The version is 0 until a BFV line is read, and every listed setting needs 6 or 7, so nothing
    // is sent before that.
    allowed = entry.HardwareVersion() >= p->MinHwVersion();
  }
  // The port is written after the lock is released, so the receive thread does not wait for the
  // lock during output.
  if (!allowed || d == nullptr || d->Com == nullptr) return false;
  char text[32];
  snprintf(text, sizeof text, "$%s %s*", code.c_str(), value);
  return d->Com->WriteString(text);
}

bool RequestConfig(PDeviceDescriptor_t d) {
  // The request and its terminating zero byte.
  static const char request[] = "$BST*";
  return d != nullptr && d->Com != nullptr && d->Com->Write(request, sizeof request);
}

bool BlueFlyVarioOpen(PDeviceDescriptor_t d) {
  // Nine lines bring the count down to 1, and the tenth sends the request.
  RequestParamTimer = 10;
  {
    ScopeLock lock(parametersMutex);
    CHardwareParameters& entry = gHardwareParameters[d];
    // Add leaves an existing code untouched, so without this step a second Open would keep the old
    // values.
    entry.Clear();
    AddSettings(entry);
  }
  if (d == nullptr || d->Com == nullptr) return true;
  char buffer[129];
  // One read takes up to 128 bytes that are waiting, in case they start with the version line. If
  // not, the parser picks the version up later.
  const size_t n = d->Com->Read(buffer, sizeof buffer - 1);
  buffer[n] = '\0';  // the number is read within the bytes that came
  if (n > 4 && std::strncmp(buffer, "BFV ", 4) == 0) {
    if (char* lf = std::strchr(buffer, '\n')) *lf = '\0';
    const int version = DecimalNumber(buffer + 4);
    ScopeLock lock(parametersMutex);
    gHardwareParameters[d].SetHardwareVersion(version);
  }
  return true;
}

// With the entry gone, BlueFlyConfig refuses until the codes and values have been reported again.
bool BlueFlyVarioClose(PDeviceDescriptor_t d) {
  ScopeLock lock(parametersMutex);
  gHardwareParameters.erase(d);
  return true;
}

bool BlueFlyVarioParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (String == nullptr) return false;
  // The countdown runs on each line received, whatever its sentence, so it needs no timer of its
  // own.
  if (RequestParamTimer.load() == 1) {
    // Asked again after eight more lines when the port refused.
    RequestParamTimer = RequestConfig(d) ? 0 : 9;
  } else {
    CountDown();
  }
  // The two shared parsers come first; the variometer's own lines are looked at only when neither
  // takes the sentence.
  if (ZVXEX1ParseNMEA(d, String, pGPS) || FlyNetParseNMEA(d, String, pGPS)) return true;

  if (SentenceIs(String, "BFV ")) {
    const int version = DecimalNumber(String + 4);
    ScopeLock lock(parametersMutex);
    gHardwareParameters[d].SetHardwareVersion(version);
    return true;
  }
  if (SentenceIs(String, "BST ")) {
    ScopeLock lock(parametersMutex);
    gHardwareParameters[d].updateHardwareSettingsKeys(String + 4);
    return true;
  }
  if (SentenceIs(String, "SET ")) {
    ScopeLock lock(parametersMutex);
    gHardwareParameters[d].updateHardwareSettingsValues(String + 4);
    return true;
  }
  return false;
}

bool BlueFlyConfig(PDeviceDescriptor_t d) {
  if (!BlueFlyParameters(d)) return false;  // no settings reported yet
  return dlgBlueFlyConfig::Show(d) == 1;
}

extern const DeviceDriver_t BlueFlyDriver = {
    .Name = "BlueFlyVario",
    .Flags = dfVario | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = BlueFlyVarioParseNMEA,
            .Open = BlueFlyVarioOpen,
            .Close = BlueFlyVarioClose,
            .LinkTimeout = ZVXEX1LinkTimeout,
            .IsBaroSource = ZVXEX1IsBaroSource,
            .Config = BlueFlyConfig,
        },
};
