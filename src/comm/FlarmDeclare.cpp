// The task declaration to a FLARM unit: every setting is sent as
// "$PFLAC,S,..." and counts only once the unit echoes it with "A" for "S".
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/DeviceSend.h"
#include "navdb/waypoints/Waypoint.h"
#include "lib/Clock.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kAnswerTries = 20;

// Bytes one try reads at most (half a second of a 19200 baud line): a port
// that streams without a pause (noise, a busy link) cannot hold the
// declaration, and the comm lock, for ever.
constexpr int kBytesPerTry = 1024;

// Reads until a read brings nothing; true when the text arrived. The matcher
// carries over from try to try, so an answer cut by a pause is still found.
bool ExpectString(PDeviceDescriptor_t d, ExpectMatcher& matcher) {
  int c;
  for (int n = 0; n < kBytesPerTry && (c = d->Com->GetChar()) >= 0; ++n) {
    if (matcher.Feed(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

bool FlarmDeclareSetGet(PDeviceDescriptor_t d, const char* text) {
  char line[300];
  std::snprintf(line, sizeof(line), "$%s\r\n", text);
  if (!d->Com->WriteString(line)) return false;

  char answer[300];
  std::snprintf(answer, sizeof(answer), "%s", text);
  if (std::strlen(answer) > 6 && answer[6] == 'S') answer[6] = 'A';
  ExpectMatcher matcher(answer, std::strlen(answer));
  for (int i = 0; i < kAnswerTries; ++i) {
    if (ExpectString(d, matcher)) return true;
    zv::SleepMS(20);
  }
  return false;
}

// A pilot's text must stay one field of one sentence: separators, sentence
// marks and control characters become blanks.
void FieldText(char* dst, size_t size, const char* value) {
  std::snprintf(dst, size, "%s", value ? value : "");
  for (char* p = dst; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F || std::strchr(",*$!\\^~", c)) *p = ' ';
  }
}

bool SendSetting(PDeviceDescriptor_t d, const char* format, const char* value) {
  char field[100];
  FieldText(field, sizeof(field), value);
  char text[200];
  std::snprintf(text, sizeof(text), format, field);
  return FlarmDeclareSetGet(d, text);
}

bool DeclareAttempt(PDeviceDescriptor_t d, const Declaration_t* decl) {
  if (!SendSetting(d, "PFLAC,S,PILOT,%s", decl->PilotName)) return false;
  if (!SendSetting(d, "PFLAC,S,GLIDERID,%s", decl->AircraftRego)) return false;
  if (!SendSetting(d, "PFLAC,S,GLIDERTYPE,%s", decl->AircraftType)) return false;
  if (!SendSetting(d, "PFLAC,S,COMPID,%s", decl->CompetitionID)) return false;
  if (!SendSetting(d, "PFLAC,S,COMPCLASS,%s", decl->CompetitionClass)) return false;
  if (!FlarmDeclareSetGet(d, "PFLAC,S,NEWTASK,Task")) return false;
  if (!FlarmDeclareSetGet(d, "PFLAC,S,ADDWP,0000000N,00000000E,TAKEOFF")) return false;

  bool ok = true;
  const int count = decl->num_waypoints < MAXDECLWAYPOINTS ? decl->num_waypoints : MAXDECLWAYPOINTS;
  for (int k = 0; k < count; ++k) {
    const WAYPOINT* wp = decl->waypoint[k];
    if (wp == nullptr) {
      ok = false;
      continue;
    }
    char text[100];
    FormatFlarmWaypoint(text, sizeof(text), wp->Latitude, wp->Longitude, k);
    if (!FlarmDeclareSetGet(d, text)) ok = false;  // every point is still sent
  }
  if (!ok) return false;
  return FlarmDeclareSetGet(d, "PFLAC,S,ADDWP,0000000N,00000000E,LANDING");
}

}  // namespace

// Degrees and thousandths of minutes are rounded together, so that no
// coordinate ever reads 60 minutes.
void FormatFlarmWaypoint(char* dst, size_t size, double latitude, double longitude, int index) {
  const DegreesMinutes lat = SplitDegreesMinutes(latitude, 1000);
  const DegreesMinutes lon = SplitDegreesMinutes(longitude, 1000);
  std::snprintf(dst, size, "PFLAC,S,ADDWP,%02ld%05ld%c,%03ld%05ld%c,P%02d", lat.degrees, lat.steps,
                latitude < 0 ? 'S' : 'N', lon.degrees, lon.steps, longitude < 0 ? 'W' : 'E', index);
}

DegreesMinutes SplitDegreesMinutes(double coordinate, long stepsPerMinute) {
  const double stepsPerDegree = 60.0 * static_cast<double>(stepsPerMinute);
  const double size = std::fabs(coordinate);
  // A coordinate that is no number, or none on the globe, is no position.
  if (!(size <= 360.0) || stepsPerMinute <= 0) return {0, 0};
  const long steps = std::lround(size * stepsPerDegree);
  const long perDegree = 60 * stepsPerMinute;
  return {steps / perDegree, steps % perDegree};
}

bool FlarmDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    DevBase::StopRxThread(d, errBufferLen, errBuffer);
    int previous = 0;
    DevBase::SetRxTimeout(d, 100, previous, errBufferLen, errBuffer);
    if (DeclareAttempt(d, decl)) {
      zv::SleepMS(100);
      devWriteNMEAString(d, "PFLAR,0");
      zv::SleepMS(100);
      DevBase::SetRxTimeout(d, 10, previous, errBufferLen, errBuffer);
      DevBase::StartRxThread(d, errBufferLen, errBuffer);
      return true;
    }
    zv::SleepMS(100);
    zv::SleepMS(100);
    DevBase::SetRxTimeout(d, 10, previous, errBufferLen, errBuffer);
    DevBase::StartRxThread(d, errBufferLen, errBuffer);
    zv::SleepMS(100);
  }
  return false;
}
