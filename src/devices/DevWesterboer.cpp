/*
 * Keeps the program's settings and the instrument's in step while storing its flight data. Each
 * $PWES0 fills the record and may send a changed MacCready or wing loading; $PWES1 brings the
 * instrument's own changes in. Two atomic counters keep the directions from chasing each other: a
 * send skips the next $PWES1, and a change taken in holds back sending for five $PWES0. The
 * announcements made from $PWES0 and $PWES2 share the serial numbers, which ResetState clears with
 * the rest.
 */
#include "devices/DevWesterboer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/DevBase.h"
#include "comm/NMEAChecksum.h"
#include "core/NMEAInfo.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "devices/DevFields.h"
#include "devices/PolarLink.h"
#include "lib/math/Atmosphere.h"

namespace {

// Reached by the put operations (comm lock, the thread that changes a
// setting) and by the parser (receive thread).
std::atomic<int> iReceiveSuppress{0};  // $PWES1 still to ignore (our echo)
std::atomic<int> iWEST_RxUpdateTime{0};  // $PWES0 sending nothing (theirs)

// The parser's own.
double oldMC = 0;
// Differs from any loading of 0 or more, so the first $PWES0 free to send passes the current one
// on.
double fOldWingLoad = -1;
bool initqnh = true;
int SerialNumber = 0;
int oldSerial = 0;
int NoMsgPWES0 = 0;
int NoMsgPWES2 = 0;
int requestCount = 0;  // i
int identityCount = 0;  // j

constexpr int kMaxAnnouncements = 5;

// Counts c down by one when it is above 0; true when it was.
bool CountDown(std::atomic<int>& c) {
  // The put side may arm the counter at the same moment; a failed exchange reloads v, so the new
  // count is lowered instead of being overwritten by an old one.
  int v = c.load();
  while (v > 0 && !c.compare_exchange_weak(v, v - 1)) {
  }
  return v > 0;
}

// A body from WriteSetting has at most 63 characters, so the checksum tail always fits into the
// 80. A sentence that could not get its checksum is dropped.
void WriteSentence(PDeviceDescriptor_t d, const char* body) {
  char text[80];
  snprintf(text, sizeof text, "%s", body);
  if (NMEAddCheckSumStrg(text, sizeof text) < 0) return;
  if (d != nullptr && d->Com != nullptr) d->Com->WriteString(text);
}

// The format carries one %d, and its place among the commas selects the setting. The suppression
// is armed before the write, so that an echo arriving at once is already ignored.
void WriteSetting(PDeviceDescriptor_t d, const char* format, int value) {
  iReceiveSuppress = 1;
  char body[64];
  snprintf(body, sizeof body, format, value);
  WriteSentence(d, body);
}

// The same id 60 is named differently by source: $PWES0 leaves it at the general name, and only
// the identity sentence makes it a VW1150.
const char* ModelName(int id, bool identity) {
  switch (id) {
  case 21:
    return "VW1010";
  case 22:
    return "VW1020";
  case 23:
    return "VW1030";
  case 60:
    return identity ? "VW1150" : "Westerboer";
  default:
    return "Westerboer";
  }
}

void SetName(PDeviceDescriptor_t d, const char* name) {
  if (d != nullptr) snprintf(d->Name, sizeof d->Name, "%s", name);
}

void Announce(const char* text) {
  DoStatusMessage(text);
  StartupStore(". %s\n", text);
}

bool PWES0(PDeviceDescriptor_t d, const char* s, NMEA_INFO* pGPS) {
  // While the hold runs, the old values are not updated either, so the comparison resumes with
  // what was last sent.
  if (!CountDown(iWEST_RxUpdateTime)) {
    if (std::fabs(oldMC - MACCREADY) > static_cast<double>(0.01f)) {
      oldMC = MACCREADY;
      devWesterboerPutMacCready(d, MACCREADY);
    }
    const double wingLoading = DeviceWingLoading();
    if (std::fabs(fOldWingLoad - wingLoading) > static_cast<double>(0.05f)) {
      fOldWingLoad = wingLoading;
      devWesterboerPutWingload(d, wingLoading);
    }
  }
  RequestInfos(d);

  const NmeaField id(s, 0);
  // Until $PWES2 has supplied a serial number this block runs for each $PWES0, at most five times
  // until the next reset. Once both serial numbers agree and are not 0 it stays quiet.
  if (std::strlen(s) < 180 && (pGPS->SerialNumber == 0 || oldSerial != SerialNumber) &&
      NoMsgPWES0 < kMaxAnnouncements) {
    ++NoMsgPWES0;
    pGPS->HardwareId = std::max(0, id.integer());  // a damaged id is no model
    SetName(d, ModelName(pGPS->HardwareId, false));
    StartupStore(". %s\n", id.text());
    char text[64];
    snprintf(text, sizeof text, "%s  DETECTED", d != nullptr ? d->Name : "Westerboer");
    Announce(text);
    oldSerial = pGPS->SerialNumber;
  }

  pGPS->Vario = NmeaField(s, 1).measure() / 10.0;
  pGPS->VarioAvailable = true;
  const NmeaField netto(s, 3);
  if (!netto.empty()) {
    pGPS->NettoVario = netto.measure() / 10.0;
    pGPS->NettoVarioAvailable = true;
  } else {
    pGPS->NettoVarioAvailable = false;
  }

  const double qne = NmeaField(s, 6).measure();
  const double qnhAltitude = NmeaField(s, 7).measure();
  // QNH is derived once, from the first pair of altitudes that differ. Equal altitudes tell
  // nothing; then a program QNH outside 1012 to 1014 ends the search, so that it is not
  // overwritten later, while one such as 1013.25 keeps it open.
  if (initqnh) {
    if (qne != qnhAltitude) {
      // FindQNH reads its first argument as an altitude over the current
      // QNH: the pressure altitude is converted to one first.
      const double found = FindQNH(QNEAltitudeToQNHAltitude(qne), qnhAltitude);
      UpdateQNH(found);
      StartupStore(". Using WESTERBOER QNH %f%s", found, "\r\n");
      initqnh = false;
    } else if (QNH <= 1012 || QNH >= 1014) {
      initqnh = false;
    }
  }
  // Comes after the QNH step, so that this altitude is already converted with a QNH just found.
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(qne));

  // From tenths of km/h to m/s: 900 becomes 25. At 1 or below, the stored speeds stay and only the
  // flag drops.
  const double ias = NmeaField(s, 8).measure() / 36.0;
  if (ias > 1) {
    pGPS->IndicatedAirspeed = ias;
    pGPS->TrueAirspeed = NmeaField(s, 9).measure() / 36.0;
    pGPS->AirspeedAvailable = true;
  } else {
    pGPS->AirspeedAvailable = false;
  }
  // Tenths of volts and of degrees.
  double tenths = 0;
  if (NmeaField(s, 10).In(-10 * kFieldVolts, 10 * kFieldVolts, &tenths)) pGPS->ExtBatt1_Voltage = tenths / 10.0;
  if (NmeaField(s, 11).In(-10 * kFieldTemperature, 10 * kFieldTemperature, &tenths)) {
    pGPS->OutsideAirTemperature = tenths / 10.0;
    pGPS->TemperatureAvailable = true;
  }
  TriggerVarioUpdate();
  return true;
}

bool PWES1(const char* s) {
  if (CountDown(iReceiveSuppress)) return false;  // the echo of what we sent
  const double mc = NmeaField(s, 1).integer() / 10.0;
  // The field has steps of 0.1, so half a step separates a real change from rounding: 15 is read
  // as 1.5 and leaves a program value of 1.52 alone.
  if (std::fabs(mc - MACCREADY) > 0.05) {
    CheckSetMACCREADY(mc);
    // The next five $PWES0 send nothing, so the value just taken does not go straight back.
    iWEST_RxUpdateTime = 5;
  }
  // Tenths of kg/m2; a damaged field must not reach the polar.
  double tenths = 0;
  const bool haveWingLoading = NmeaField(s, 6).In(0, 3000, &tenths);
  const double wingLoading = tenths / 10.0;
  if (haveWingLoading && std::fabs(wingLoading - DeviceWingLoading()) > 0.05) {
    DeviceSetWingLoading(wingLoading);
    iWEST_RxUpdateTime = 5;
  }
  // The instrument counts the loss in percent, the program the part that remains: 5 is read as
  // 0.95. devWesterboerPutBugs converts the other way.
  const double bugs = (100 - NmeaField(s, 7).integer()) / 100.0;
  if (std::fabs(bugs - BUGS) > 0.005) {
    CheckSetBugs(bugs);
    iWEST_RxUpdateTime = 5;
  }
  return true;
}

bool PWES2(PDeviceDescriptor_t d, const char* s, NMEA_INFO* pGPS) {
  // A known unit, a used-up announcement limit or an overlong line leaves the record alone, yet
  // the sentence counts as handled.
  if (std::strlen(s) >= 180 || (pGPS->SerialNumber != 0 && oldSerial == SerialNumber) ||
      NoMsgPWES2 >= kMaxAnnouncements)
    return true;
  ++NoMsgPWES2;
  pGPS->HardwareId = std::max(0, NmeaField(s, 0).integer());
  SetName(d, ModelName(pGPS->HardwareId, true));
  SerialNumber = NmeaField(s, 1).integer();
  pGPS->SerialNumber = SerialNumber;
  const int hardwareVersion = NmeaField(s, 2).integer();
  // Sent in hundredths: 215 is version 2.15.
  pGPS->SoftwareVer = NmeaField(s, 3).value() / 100.0;
  char text[80];
  snprintf(text, sizeof text, "%s (#%i) DETECTED", d != nullptr ? d->Name : "Westerboer", SerialNumber);
  Announce(text);
  snprintf(text, sizeof text, "SW Ver:%3.2f  HW Ver:%i ", pGPS->SoftwareVer, hardwareVersion);
  Announce(text);
  // Equal serial numbers that are not 0 close the announcement here and in PWES0.
  oldSerial = SerialNumber;
  return true;
}

}  // namespace

// One hexadecimal digit where the value is below 16, as the instrument sends.
int NMEAddCheckSumStrg(char* text, size_t size) { return NMEAAppendChecksumLine(text, size, false); }

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  iReceiveSuppress = 0;
  iWEST_RxUpdateTime = 0;
  oldMC = 0;
  fOldWingLoad = -1;
  initqnh = true;
  SerialNumber = 0;
  oldSerial = 0;
  NoMsgPWES0 = 0;
  NoMsgPWES2 = 0;
  requestCount = 0;
  identityCount = 0;
}

}  // namespace

bool devWesterboerPutMacCready(PDeviceDescriptor_t d, double MacCready) {
  // Sent in tenths: 1.5 goes out as 15.
  WriteSetting(d, "$PWES4,,%d,,,,,,,", NmeaField::ToInt(MacCready * 10 + static_cast<double>(0.49f)));
  return true;
}

bool devWesterboerPutBugs(PDeviceDescriptor_t d, double Bugs) {
  WriteSetting(d, "$PWES4,,,,,%d,,,,", NmeaField::ToInt((1 - Bugs) * 100 + 0.5));
  return true;
}

// Nothing is sent for ballast itself; PWES0 sends the wing loading when it has moved.
bool devWesterboerPutBallast(PDeviceDescriptor_t, double) { return true; }

bool devWesterboerPutWingload(PDeviceDescriptor_t d, double WingLoad) {
  WriteSetting(d, "$PWES4,,,,%d,,,,,", NmeaField::ToInt(WingLoad * 10 + 0.5));
  return true;
}

// Every seventh call sends request 1. While no serial number is known, every twelfth of the other
// calls sends request 2, so the two never go out in the same call. A serial number from $PWES2
// ends the second kind.
bool RequestInfos(PDeviceDescriptor_t d) {
  if (requestCount > 5) {
    requestCount = 0;
    WriteSentence(d, "$PWES4,1,,,,,,,,");
  } else {
    ++requestCount;
    if (SerialNumber == 0) {
      if (identityCount <= 10) {
        ++identityCount;
      } else {
        identityCount = 0;
        WriteSentence(d, "$PWES4,2,,,,,,,,");
      }
    }
  }
  return true;
}

bool WesterboerParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  if (SentenceIs(String, "$PWES0")) return PWES0(d, s, pGPS);
  if (SentenceIs(String, "$PWES1")) return PWES1(s);
  if (SentenceIs(String, "$PWES2")) return PWES2(d, s, pGPS);
  return false;
}

namespace {

void LogInstalled(PDeviceDescriptor_t) { StartupStore(". WESTERBOER device installed%s", "\r\n"); }

}  // namespace

extern const DeviceDriver_t WesterboerDriver = {
    .Name = "Westerboer VW1150",
    .SlotName = "Westerboer",
    .Flags = dfSpeed | dfVario | dfBaroAlt,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = WesterboerParseNMEA,
            .PutMacCready = devWesterboerPutMacCready,
            .PutBugs = devWesterboerPutBugs,
            .PutBallast = devWesterboerPutBallast,
            .LinkTimeout = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogInstalled,
};
