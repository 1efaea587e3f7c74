/*
 * Declares a task as numbered rows of text, each wrapped in a PLXVC sentence with a checksum.
 * DeclareTask stops the receive thread, asks the logger for its information to see that it
 * answers, checks the number of waypoints and has DeclarationRows build the rows. SendDecl then
 * sends them one at a time and waits for the confirmation of each before the next. Once the thread
 * is stopped, each way out starts it again.
 */
#include "devices/DevLXNano3.h"

#include <cstdio>
#include <cstring>

#include "comm/Declaration.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAChecksum.h"
#include "core/RuntimeLog.h"
#include "devices/DevLXNano.h"
#include "lib/Clock.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr int kRxTimeoutMS = 2000;
// The most characters a row may have, without the terminating zero; longer text is cut.
constexpr int kMaxRow = 255;

// A pilot's or a waypoint's text inside a row: the row is one field of its
// sentence.
std::string RowText(const char* text) {
  char field[kMaxRow + 1];
  lx::FieldText(field, sizeof(field), text);
  return field;
}

std::string Row(const char* format, const char* text) {
  char row[kMaxRow + 1];
  // The format is passed in at run time, so it must hold exactly one %s and no other conversion.
  std::snprintf(row, sizeof(row), format, RowText(text).c_str());
  return row;
}

}  // namespace

bool DevLXNanoIII::Wide2LxAscii(const char* input, int outSize, char* output) {
  return DevLXNano::Wide2LxAscii(input, outSize, output);
}

void DevLXNanoIII::Class::SetName(const char* text) {
  std::memset(name, 0, sizeof(name));
  Wide2LxAscii(text, sizeof(name), name);
}

// Builds one task point row: C, latitude as degrees and thousandths of a minute, longitude
// likewise, then the name. A point "Start" at 47.5 N, 11.25 E gives "C4730000N01115000EStart".
// Without a waypoint, the position is 0, 0 and the name comes from the kind.
std::string DevLXNanoIII::Decl::WpFormat(const _WAYPOINT_INFO* wp, WpType type) {
  static const char* const names[] = {"", "WP", "LANDING", "TAKEOFF"};
  const double latitude = wp ? wp->Latitude : 0;
  const double longitude = wp ? wp->Longitude : 0;
  const std::string name = wp ? RowText(wp->Name) : (type >= tp_undef && type <= tp_takeoff ? names[type] : "");
  // Rounded once as a whole: 47.9999999 N is 48 degrees, never 47 60.000.
  const DegreesMinutes lat = SplitDegreesMinutes(latitude, 1000);
  const DegreesMinutes lon = SplitDegreesMinutes(longitude, 1000);
  char row[kMaxRow + 1];
  // The zero-padded widths are part of the format, as no separators stand between the numbers. The
  // sign is carried by the letter alone, and 0 counts as N and E.
  std::snprintf(row, sizeof(row), "C%02ld%05ld%c%03ld%05ld%c%s", lat.degrees, lat.steps, latitude < 0 ? 'S' : 'N',
                lon.degrees, lon.steps, longitude < 0 ? 'W' : 'E', name.c_str());
  return row;
}

// The order of the rows matters, since they are sent with their position as number: five header
// rows, the task row, takeoff, the waypoints and landing. That makes n + 8 rows, 13 for a task of
// 5 waypoints.
std::vector<std::string> DevLXNanoIII::DeclarationRows(const Declaration_t& decl) {
  std::vector<std::string> rows;
  const int n = decl.num_waypoints;
  rows.push_back(Row("HFPLTPILOT:%s", decl.PilotName));
  rows.push_back(Row("HFGTYGLIDERTYPE:%s", decl.AircraftType));
  rows.push_back(Row("HFGIDGLIDERID:%s", decl.AircraftRego));
  rows.push_back(Row("HFCIDCOMPETITIONID:%s", decl.CompetitionID));
  rows.push_back(Row("HFCCLCOMPETITIONCLASS:%s", decl.CompetitionClass));
  const DeclarationTime t = DeclarationTimeOrNow(decl);
  char row[kMaxRow + 1];
  // Date, time, six zeros, task number 1 and the turn points without start and finish. For 7 June
  // 2024, 09:05:00 and 5 waypoints the row is "C070624090500000000000103".
  std::snprintf(row, sizeof(row), "C%02d%02d%02d%02d%02d%02d000000%04d%02d", t.Day, t.Month, t.Year % 100, t.Hour,
                t.Minute, t.Second, 1, n - 2);
  rows.push_back(row);
  rows.push_back(Decl::WpFormat(decl.home, Decl::tp_takeoff));
  // The second bound ends the loop at MAXDECLWAYPOINTS whatever the count says; DeclareTask lets
  // only 2 to 10 through.
  for (int i = 0; i < n && i < MAXDECLWAYPOINTS; ++i) rows.push_back(Decl::WpFormat(decl.waypoint[i], Decl::tp_regular));
  rows.push_back(Decl::WpFormat(decl.home, Decl::tp_landing));
  return rows;
}

bool DevLXNanoIII::SendNmea(PDeviceDescriptor_t d, const char* text, unsigned errBufSize, char errBuf[]) {
  char ascii[kMaxRow + 1];
  // Converted before the checksum is formed, because the checksum must match the bytes that really
  // go out, with any "?" put in.
  Wide2LxAscii(text, sizeof(ascii), ascii);
  const size_t length = std::strlen(ascii);
  char tail[8];
  // The checksum covers the text between "$" and "*", with neither of them included. Callers
  // therefore pass the bare text.
  std::snprintf(tail, sizeof(tail), "*%02X\r\n", NMEAChecksumOf(ascii, length));
  if (!ComWrite(d, '$', errBufSize, errBuf)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (!ComWrite(d, static_cast<uint8_t>(ascii[i]), errBufSize, errBuf)) return false;
  }
  for (const char* p = tail; *p; ++p) {
    if (!ComWrite(d, static_cast<uint8_t>(*p), errBufSize, errBuf)) return false;
  }
  return true;
}

bool DevLXNanoIII::SendDecl(PDeviceDescriptor_t d, unsigned row, unsigned n_rows, const char* content,
                            unsigned errBufSize, char errBuf[]) {
  char text[kMaxRow + 40];
  // Row 3 of 13 goes out as "PLXVC,DECL,W,3,13," followed by its content and a comma.
  std::snprintf(text, sizeof(text), "PLXVC,DECL,W,%u,%u,%s,", row, n_rows, content);
  if (!SendNmea(d, text, errBufSize, errBuf)) return false;
  char confirmation[40];
  std::snprintf(confirmation, sizeof(confirmation), "$PLXVC,DECL,C,%u", row);
  // Waits for the answer carrying this row's number, so a confirmation for a different row kind or
  // step does not count.
  return ComExpect(d, confirmation, 512, nullptr, errBufSize, errBuf);
}

bool DevLXNanoIII::DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize,
                               char* errBuf) {
  // The null test comes first, so that without a declaration the receive thread keeps running.
  if (decl == nullptr || !StopRxThread(d, errBufSize, errBuf)) return false;
  int oldTimeout = 0;
  int ignored = 0;
  if (!SetRxTimeout(d, kRxTimeoutMS, oldTimeout, errBufSize, errBuf)) {
    zv::SleepMS(300);
    StartRxThread(d, 0, nullptr);
    return false;
  }
  ShowProgress(decl_enable);
  // A logger that does not answer this question ends the attempt before any row is sent.
  if (!SendNmea(d, "PLXVC,INFO,R", errBufSize, errBuf) ||
      !ComExpect(d, "$PLXVC,INFO,A,", 256, nullptr, errBufSize, errBuf)) {
    zv::SleepMS(300);
    ShowProgress(decl_disable);
    zv::SleepMS(300);
    SetRxTimeout(d, oldTimeout, ignored, 0, nullptr);
    StartRxThread(d, 0, nullptr);
    return false;
  }
  zv::SleepMS(300);
  ShowProgress(decl_send);
  // By now the line is in use, so a wrong count must also restore the time-out and start the
  // thread before returning.
  if (!CheckWPCount(*decl, 2, 10, errBufSize, errBuf)) {
    SetRxTimeout(d, oldTimeout, ignored, errBufSize, errBuf);
    StartRxThread(d, errBufSize, errBuf);
    return false;
  }

  const std::vector<std::string> rows = DeclarationRows(*decl);
  const unsigned count = static_cast<unsigned>(rows.size());
  bool ok = true;
  for (unsigned row = 1; row <= count; ++row) {
    // Rows are numbered from 1 and the vector from 0. After a failed row nothing more is sent,
    // though the loop runs on through its pauses.
    if (ok) ok = SendDecl(d, row, count, rows[row - 1].c_str(), errBufSize, errBuf);
    zv::SleepMS(50);
  }
  ShowProgress(decl_disable);
  zv::SleepMS(300);

  if (!ok) {
    // No error buffer here, which keeps the text of the row that failed.
    SetRxTimeout(d, oldTimeout, ignored, 0, nullptr);
    StartRxThread(d, 0, nullptr);
    return false;
  }
  // Success is reported only when the time-out is restored and the receive thread runs again.
  if (!SetRxTimeout(d, oldTimeout, ignored, errBufSize, errBuf)) {
    StartRxThread(d, 0, nullptr);
    return false;
  }
  return StartRxThread(d, errBufSize, errBuf);
}

namespace {

// The byte order the declaration's records are written in, for the log.
void LogInstalled(PDeviceDescriptor_t) {
  StartupStore(". %s installed (platform=%s test=%u)%s", DevLXNanoIII::GetName(), PlatfEndian::IsLittle() ? "le" : "be",
               PlatfEndian::To32BE(1u << 24), "\r\n");
}

}  // namespace

// Shares parser and state reset with DevLX and differs in how it declares; extern makes the
// constant visible outside this file.
extern const DeviceDriver_t LXNano3Driver = {
    .Name = DevLXNanoIII::GetName(),
    .Flags = dfGPS | dfLogger | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevLX::ResetState,
    .Ops =
        {
            .ParseNMEA = DevLX::ParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .Declare = DevLXNanoIII::DeclareTask,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogInstalled,
};
