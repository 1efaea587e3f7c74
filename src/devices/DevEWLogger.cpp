/*
 * Declares a task to the recorder by switching it to command mode and sending records that it must
 * acknowledge one by one. EWDeclare takes the port over, runs DeclareSteps, then asks for NMEA
 * output again and restores the port, also after a failed step. A pending flag keeps EWLinkTimeout
 * from writing into that exchange. The slot counter and error code are shared by the whole file,
 * so it handles one declaration at a time.
 */
#include "devices/DevEWLogger.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "devices/DeclarePort.h"
#include "lib/Clock.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The recorder's turn-point slots.
constexpr int kMaxTurnPoints = 7;

// Raised for the whole of a declaration: an "NMEA" request from EWLinkTimeout in the middle would
// disturb the exchange. Atomic, so another thread may read it.
std::atomic<bool> fDeclarationPending{false};
int nDeclErrorCode = 0;
// The next turn-point slot to fill, from 0. EWDeclare resets it, and it moves on only after the
// recorder's "OK".
int ewDecelTpIndex = 0;

bool Send(PDeviceDescriptor_t d, const char* text) { return d->Com->WriteString(text); }

// A record with its checksum, then the recorder's "OK".
bool SendRecord(PDeviceDescriptor_t d, const char* record) {
  // Copied because the checksum is appended in place and the caller's record is const.
  char text[120];
  std::snprintf(text, sizeof text, "%s", record);
  appendCheckSum(text, sizeof text);
  Send(d, text);
  return ExpectString(d, "OK\r");
}

// Makes up to nine attempts, reading away other output between them.
bool EWTryConnect(PDeviceDescriptor_t d) {
  for (int i = 0; i < 9; ++i) {
    Send(d, "##\r\n");
    if (ExpectString(d, "IO Mode.\r")) return true;
    ExpectString(d, "$$$");  // reads away what the recorder sent
  }
  return false;
}

// Whole degrees and the minutes in hundredths (thousandths truncated).
void DegreesMinutes(double value, int& degrees, int& hundredths) {
  const double size = std::fabs(value);
  // Written as a negated test so that a NaN is caught too; such values become 0 degrees 0 minutes.
  if (!(size <= 360)) {
    degrees = hundredths = 0;
    return;
  }
  degrees = static_cast<int>(size);
  // 47.5625 degrees leave 0.5625, which is 33750 thousandths of a minute and gives 3375. The sign
  // is dropped here and travels in the hemisphere byte.
  hundredths = static_cast<int>((size - degrees) * 60 * 1000) / 10;
}

bool EWDeclAddWayPoint(PDeviceDescriptor_t d, const WAYPOINT* wp) {
  if (wp == nullptr) return false;
  // The recorder keeps three letters of the name and three blanks.
  char name[7] = "      ";
  for (int i = 0; i < 3 && wp->Name[i] != '\0'; ++i) name[i] = wp->Name[i];
  int latDeg, latMin, lonDeg, lonMin;
  DegreesMinutes(wp->Latitude, latDeg, latMin);
  DegreesMinutes(wp->Longitude, lonDeg, lonMin);
  // One bit each for north 1, south 2, east 4 and west 8: a point in the north-west gives 1 + 8 =
  // 9.
  const int hemispheres = (wp->Latitude < 0 ? 2 : 1) + (wp->Longitude < 0 ? 8 : 4);
  char record[80];
  // All numbers go out in hexadecimal with fixed widths and no separators: 47 degrees and 3375
  // hundredths become 2F and 0D2F.
  std::snprintf(record, sizeof record, "#STP%02X%02X%02X%02X%02X%02X%02X%02X%02X%04X%02X%04X", ewDecelTpIndex,
                static_cast<unsigned char>(name[0]), static_cast<unsigned char>(name[1]),
                static_cast<unsigned char>(name[2]), static_cast<unsigned char>(name[3]),
                static_cast<unsigned char>(name[4]), static_cast<unsigned char>(name[5]), hemispheres, latDeg,
                latMin, lonDeg, lonMin);
  if (!SendRecord(d, record)) return false;
  ++ewDecelTpIndex;
  return true;
}

// The recorder holds seven turn points: the pilot and the log learn which
// task points it does not hold.
void ReportPointsLeftOut(const Declaration_t& decl) {
  std::string names;
  // Starts at index 7, the first point without a slot, and names it as point 8.
  for (int k = kMaxTurnPoints; k < decl.num_waypoints && k < MAXDECLWAYPOINTS; ++k) {
    if (!names.empty()) names += ", ";
    names += std::to_string(k + 1);
    if (decl.waypoint[k] != nullptr) names += std::string(" ") + decl.waypoint[k]->Name;
  }
  StartupStore(". EW Logger: task of %d points, the first %d declared, not declared: %s", decl.num_waypoints,
               kMaxTurnPoints, names.c_str());
  DoStatusMessage(MsgToken(1416), names.c_str());
}

bool DeclareSteps(PDeviceDescriptor_t d, const Declaration_t& decl) {
  if (!EWTryConnect(d)) return false;

  char text[200];
  std::snprintf(text, sizeof text, "#SPI");
  appendCheckSum(text, sizeof text);
  // No "OK" is awaited here, only a short pause; the first one checked answers the pilot line
  // below.
  Send(d, text);
  zv::SleepMS(50);

  char pilot[13], type[9], id[9];
  DeclareFieldText(pilot, sizeof pilot, decl.PilotName, 12, "");
  DeclareFieldText(type, sizeof type, decl.AircraftType, 8, "");
  DeclareFieldText(id, sizeof id, decl.AircraftRego, 8, "");
  // A line of fixed columns, the last three blank, sent without a checksum.
  std::snprintf(text, sizeof text, "%-12s%-8s%-8s%-12s%-12s%-6s\r", pilot, type, id, "", "", "");
  Send(d, text);
  if (!ExpectString(d, "OK\r")) return false;

  for (int k = 0; k < 6; ++k) {
    char record[20];
    std::snprintf(record, sizeof record, "#CTP%02d", k);
    if (!SendRecord(d, record)) return false;
  }

  const int count = decl.num_waypoints < MAXDECLWAYPOINTS ? decl.num_waypoints : MAXDECLWAYPOINTS;
  // Bounded twice: by the size of the declaration's array and by the recorder's slots.
  for (int k = 0; k < count && ewDecelTpIndex < kMaxTurnPoints; ++k) {
    if (!EWDeclAddWayPoint(d, decl.waypoint[k])) return false;
  }
  // Reached only when the points that fit were accepted, so a failed declaration does not report
  // points left out.
  if (decl.num_waypoints > kMaxTurnPoints) ReportPointsLeftOut(decl);
  return true;
}

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  fDeclarationPending = false;
  nDeclErrorCode = 0;
  ewDecelTpIndex = 0;
}

}  // namespace

// The leading "#" stays out of the sum: "#AB" gives 41 XOR 42 = 03 and becomes "#AB03" with the
// line end. The buffer needs five spare bytes, the terminating null included; with fewer the
// ending is cut short.
void appendCheckSum(char* text, size_t size) {
  const size_t length = std::strlen(text);
  unsigned char sum = 0;
  for (size_t i = 1; i < length; ++i) sum ^= static_cast<unsigned char>(text[i]);
  std::snprintf(text + length, size > length ? size - length : 0, "%02X\r\n", sum);
}

bool EWParseNMEA(PDeviceDescriptor_t, const char*, NMEA_INFO*) { return false; }

bool EWLinkTimeout(PDeviceDescriptor_t d) {
  if (d != nullptr && d->Com != nullptr && !fDeclarationPending) d->Com->WriteString("NMEA\r\n");
  return true;
}

// The error buffer is not used: a failure shows only in the result.
bool EWDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned, char*) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  nDeclErrorCode = 0;
  ewDecelTpIndex = 0;
  // Set before the port is touched, and cleared on each way out below.
  fDeclarationPending = true;
  DeclarePort port(d);
  if (!port.Stop(0, nullptr)) {
    fDeclarationPending = false;
    return false;
  }
  port.SetBaudrate(9600);
  if (!port.SetTimeout(500) || !DeclareSteps(d, *decl)) nDeclErrorCode = 1;
  // Sent after a failed declaration too, so that the recorder is not left in command mode, and
  // before Restore gives up the settings used for the exchange.
  Send(d, "NMEA\r\n");
  if (!port.Restore(0, nullptr)) nDeclErrorCode = 1;
  fDeclarationPending = false;
  return nDeclErrorCode == 0;
}

extern const DeviceDriver_t EWLoggerDriver = {
    .Name = "EW Logger",
    .Flags = dfGPS | dfLogger,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = EWParseNMEA,
            .LinkTimeout = EWLinkTimeout,
            .Declare = EWDeclare,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
        },
};
