#include "logger/Logger.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/FlightState.h"
#include "core/DerivedInfo.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "core/Version.h"
#include "logger/UiHooks.h"
#include "lib/FileReplace.h"
#include "lib/FileSystem.h"
#include "lib/GpsDate.h"
#include "lib/UTF8.h"
#include "logger/IGCRecord.h"
#include "logger/IGCSignature.h"
#include "logger/LogBook.h"
#include "logger/LoggerFiles.h"
#include "logger/LoggerSpace.h"
#include "logger/ReplayLogger.h"
#include "navdb/waypoints/Waypoint.h"
#include "lib/Clock.h"
#include "core/MessageBox.h"

LoggerBuffer_T LoggerBuffer[MAX_LOGGERBUFFER];
int NumLoggerBuffered = 0;
LoggerBuffer_T FirstPoint;


char szLoggerFileName[260];
char szSLoggerFileName[260];
char szFLoggerFileName[260];
char szFLoggerFileNameRoot[260];

bool DeclaredToDevice = false;

namespace {

// The ring is filled by the calculation thread and emptied by the main thread.
Mutex bufferMutex("logger ring");

// A record is being written; tested and set in one step.
std::atomic<bool> bWriting{false};
// The temporary log belongs to a recording: set by StartLogger, cleared by
// StopLogger while it holds bWriting, so no record reaches the file after the
// stop (which would leave a false leftover for the next start).
std::atomic<bool> logOpen{false};

// Guarded by bWriting. The header and the declaration wait in memory and go
// to the card with the first fix (or at the stop) as one block, so the log
// on the card always starts with its whole header.
bool headerPending = false;
std::string pendingHeader;
// Time of day of the last fix on the card, -1 before the first.
int lastLoggedTod = -1;
// Fixes not after the last logged one, not logged since it was said.
int olderFixes = 0;
// The card took nothing since the last failure was told.
bool writeFailing = false;

constexpr unsigned kMinFreeKiB = 750;
constexpr int kMaxTaskPoints = 50;

struct GpsNow {
  bool navWarning;
  int year, month, day, hour, minute, second;
};

GpsNow ReadGpsNow() {
  GpsNow now;
  {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    now = {GPS_INFO.NAVWarning, GPS_INFO.Year,   GPS_INFO.Month, GPS_INFO.Day,
           GPS_INFO.Hour,       GPS_INFO.Minute, GPS_INFO.Second};
  }
  // A receiver past a week roll-over must not date the flight 19.6 years back.
  CorrectGpsWeekRollover(now.year, now.month, now.day);
  return now;
}

// The final name without its folder, for the pilot.
const char* FinalName() {
  const char* slash = strrchr(szFLoggerFileName, '/');
  return slash != nullptr ? slash + 1 : szFLoggerFileName;
}

// "12:34 (2024-05-17-XZV-JOL-01.IGC)": the local time of a fix and the log.
std::string WhenAndWhich(int utcTod) {
  char local[32], out[300];
  Units::TimeToText(local, TimeLocal(utcTod) % 86400);
  snprintf(out, sizeof(out), "%s (%s)", local, FinalName());
  return out;
}

std::string UtcText(int tod) {
  char out[16];
  snprintf(out, sizeof(out), "%02d:%02d:%02d", tod / 3600, tod / 60 % 60, tod % 60);
  return out;
}

// A fix counts as later within twelve hours after the last one: that takes
// midnight UTC and no jump back.
bool IsLater(int tod, int last) {
  if (last < 0) return true;
  const int ahead = ((tod - last) % 86400 + 86400) % 86400;
  return ahead != 0 && ahead < 43200;
}

// What writing a block to the log gave, told once bWriting is free.
struct WriteOutcome {
  bool written = false;
  int error = 0;
  int tod = 0;  // UTC time of day of the block's fix
  bool toldFailure = false, toldResume = false;
};

// Appends text after the header still waiting; inside bWriting.
WriteOutcome AppendToLog(const std::string& text, int tod) {
  WriteOutcome r;
  r.tod = tod;
  const std::string block = headerPending ? pendingHeader + text : text;
  r.written = AppendWhole(szLoggerFileName, block.data(), block.size(), &r.error);
  if (r.written) {
    headerPending = false;
    pendingHeader.clear();
    r.toldResume = writeFailing;
    writeFailing = false;
  } else {
    r.toldFailure = !writeFailing;
    writeFailing = true;
  }
  return r;
}

// The pilot hears of a failing card at once, and again when it takes the log.
void Tell(const WriteOutcome& r) {
  if (r.toldFailure) {
    StartupStore("... Logger: cannot write <%s>: %s, flight log stopped at %s UTC", szLoggerFileName,
                 strerror(r.error), UtcText(r.tod).c_str());
    const bool full = r.error == ENOSPC || r.error == EDQUOT;
    DoStatusMessage(MsgToken(full ? 1580 : 1581), WhenAndWhich(r.tod).c_str());
  }
  if (r.toldResume) {
    StartupStore(". Logger: writing <%s> again at %s UTC", szLoggerFileName, UtcText(r.tod).c_str());
    DoStatusMessage(MsgToken(1582), WhenAndWhich(r.tod).c_str());
  }
}

void TimeText(char* out, size_t size, const GpsNow& now) {
  snprintf(out, size, "%02d:%02d:%02d UTC", now.hour, now.minute, now.second);
}

// Takes bWriting, waiting for a record being written to finish.
void AcquireWriting() {
  bool expected = false;
  while (!bWriting.compare_exchange_weak(expected, true)) {
    expected = false;
    zv::SleepMS(1);
  }
}

bool HomeWaypointRecord(const char* fallback, std::string& rec) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(HomeWaypoint)) {
    rec = fallback;
    return false;
  }
  const WAYPOINT& wp = WayPointList[HomeWaypoint];
  char name[9];
  CopyTruncateString(name, sizeof(name), wp.Name, 8);
  rec = FormatCPoint(wp.Latitude, wp.Longitude, name);
  return true;
}

void WriteDeclaration() {
  struct Point {
    double lat, lon;
    char name[sizeof(WAYPOINT::Name)];
  };
  std::vector<Point> points;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    for (int i = 0; i < kMaxTaskPoints && ValidTaskPoint(i); i++) {
      const int wp = TaskPointWaypoint(i);
      if (!ValidWayPoint(wp)) break;
      Point p{WayPointList[wp].Latitude, WayPointList[wp].Longitude, {}};
      CopyTruncateString(p.name, sizeof(p.name), WayPointList[wp].Name);
      points.push_back(p);
    }
  }
  StartDeclaration(static_cast<int>(points.size()));
  for (const auto& p : points) AddDeclaration(p.lat, p.lon, p.name);
  EndDeclaration();
}

// The last 60 bytes of a path, for a message of at most 260 characters.
const char* ShortPath(const char* path) {
  const size_t len = strlen(path);
  return len > 60 ? path + len - 60 : path;
}

bool LoggerFolder(char* out, size_t size) { return LocalPath(out, size, "_Logger", ""); }

}  // namespace

void ResetLoggerBuffer() {
  ScopeLock guard(bufferMutex);
  NumLoggerBuffered = 0;
}

bool LoggerGActive() { return RUN_MODE != RUN_SIM; }

void LoggerNote(const char*) {}

namespace {

// One record as the log holds it: cut, cleaned, CR LF.
std::string CleanRecord(const char* szIn) {
  char rec[IGC_MAX_RECORD + 3];
  size_t len = strnlen(szIn, 254);
  while (len > 0 && (szIn[len - 1] == '\r' || szIn[len - 1] == '\n')) len--;
  if (len > IGC_MAX_RECORD) len = IGC_MAX_RECORD;
  memcpy(rec, szIn, len);
  memcpy(rec + len, "\r\n", 3);
  CleanIGCRecord(rec);
  return rec;
}

struct PendingFix {
  int tod;
  std::string record;
};

// Writes the fixes later than the last logged one as one block, on the card
// before the next fix: a power cut loses only fixes not yet taken, and a
// failing card loses whole fixes, never a part of one.
void WriteFixes(const std::vector<PendingFix>& fixes) {
  if (fixes.empty() || bWriting.exchange(true)) return;  // another record is being written: dropped
  WriteOutcome r;
  int older = 0, firstOlder = -1, last = lastLoggedTod;
  if (logOpen && szLoggerFileName[0] != '\0') {
    std::string text;
    for (const PendingFix& f : fixes) {
      if (!IsLater(f.tod, last)) {
        if (older++ == 0) firstOlder = f.tod;
        continue;
      }
      text += CleanRecord(f.record.c_str());
      last = f.tod;
    }
    if (!text.empty()) {
      r = AppendToLog(text, last);
      if (r.written) lastLoggedTod = last;
    }
  }
  const int loggedBefore = lastLoggedTod;
  const bool firstOlderEpisode = older > 0 && olderFixes == 0;
  const int olderBefore = olderFixes;
  olderFixes = older > 0 ? olderFixes + older : (r.written ? 0 : olderFixes);
  bWriting = false;

  // A receiver's glitch or a replay: the log never goes back in time.
  if (firstOlderEpisode)
    StartupStore("... Logger: fix of %s UTC is not after the last logged %s UTC, not logged",
                 UtcText(firstOlder).c_str(), UtcText(loggedBefore).c_str());
  if (older == 0 && r.written && olderBefore > 0)
    StartupStore(". Logger: %d fixes not after the last logged one were left out, logging again at %s UTC",
                 olderBefore, UtcText(loggedBefore).c_str());
  Tell(r);
}

}  // namespace

bool IGCWriteRecord(const char* szIn) {
  if (bWriting.exchange(true)) return false;  // another record is being written: dropped
  WriteOutcome r;
  if (logOpen && szLoggerFileName[0] != '\0') {
    const std::string rec = CleanRecord(szIn);
    if (headerPending) {
      pendingHeader += rec;
      r.written = true;
    } else {
      r = AppendToLog(rec, lastLoggedTod < 0 ? 0 : lastLoggedTod);
    }
  }
  bWriting = false;
  Tell(r);
  return r.written;
}

void LogPoint(double Latitude, double Longitude, double Altitude, double BaroAltitude, int iHour, int iMin,
              int iSec) {
  if (GPSAltitudeOffset != 0) Altitude = 0;
  const GpsNow now = ReadGpsNow();

  std::vector<PendingFix> fixes;
  {
    ScopeLock guard(bufferMutex);
    if (!LoggerActive) {
      if (now.navWarning) return;
      if (NumLoggerBuffered == MAX_LOGGERBUFFER) {
        memmove(LoggerBuffer, LoggerBuffer + 1, sizeof(LoggerBuffer[0]) * (MAX_LOGGERBUFFER - 1));
        NumLoggerBuffered--;
      }
      LoggerBuffer_T& b = LoggerBuffer[NumLoggerBuffered++];
      b.Latitude = Latitude;
      b.Longitude = Longitude;
      b.Altitude = Altitude;
      b.BaroAltitude = BaroAltitude;
      b.Day = static_cast<short>(now.day);
      b.Month = static_cast<short>(now.month);
      b.Year = static_cast<short>(now.year);
      b.Hour = static_cast<short>(iHour);
      b.Minute = static_cast<short>(iMin);
      b.Second = static_cast<short>(iSec);
      FirstPoint = LoggerBuffer[0];
      return;
    }
    if (now.navWarning) return;  // an invalid fix neither writes nor empties the ring
    for (int i = 0; i < NumLoggerBuffered; i++) {
      const LoggerBuffer_T& b = LoggerBuffer[i];
      std::string rec = FormatBRecord(b.Hour, b.Minute, b.Second, b.Latitude, b.Longitude, b.BaroAltitude, b.Altitude);
      if (!rec.empty()) fixes.push_back({b.Hour * 3600 + b.Minute * 60 + b.Second, std::move(rec)});
    }
    NumLoggerBuffered = 0;
    std::string rec = FormatBRecord(iHour, iMin, iSec, Latitude, Longitude, BaroAltitude, Altitude);
    if (!rec.empty()) fixes.push_back({iHour * 3600 + iMin * 60 + iSec, std::move(rec)});
  }
  // The card's answer and the pilot's message need no ring.
  WriteFixes(fixes);
}

namespace {

// Saves a log an interrupted run left behind, named after its own first fix
// (the start's time when it has none), and tells the pilot; entered in the
// log books when entry is set (the landing or the shutdown that would have
// entered it never came).
bool RecoverFlightLog(const char* leftover, const char* folder, const char* prefix, int nowTod, bool entry) {
  CutToWholeRecords(leftover);
  const int first = FirstFixTime(leftover);
  const int tod = first >= 0 ? first : nowTod;
  char name[40];
  snprintf(name, sizeof(name), "%s%02d%02d%02d.IGC", prefix, tod / 3600, tod / 60 % 60, tod % 60);
  std::string saved;
  if (!SaveLeftover(leftover, folder, name, &saved)) return false;
  StartupStore(". Logger recovery: saved as <%s>", saved.c_str());
  if (entry && first >= 0) AddRecoveredFlightToLogBook(saved.c_str());
  const char* slash = strrchr(saved.c_str(), '/');
  DoStatusMessage(MsgToken(1586), slash != nullptr ? slash + 1 : saved.c_str());
  return true;
}

}  // namespace

bool StartLogger() {
  BuildAssetCode(PilotName_Config, AircraftType_Config, strAssetNumber);
  SaveDefaultTask();  // the task engine saves only a modified task

  char folder[MAX_PATH];
  if (!LoggerFolder(folder, sizeof(folder))) return false;
  zv::filesystem::createDirectory(folder);
  if (!LocalPath(szLoggerFileName, "_Logger", "LOGGER_TMP.IGC") ||
      !LocalPath(szSLoggerFileName, "_Logger", "LOGGER_SIG.IGC"))
    return false;

  const GpsNow now = ReadGpsNow();
  const int nowTod = now.hour * 3600 + now.minute * 60 + now.second;
  const bool tmpLeft = zv::filesystem::exist(szLoggerFileName);
  if (tmpLeft) {
    StartupStore("---- Logger recovery: Existing LOGGER_TMP.IGC found, renamed to LOST");
    if (!RecoverFlightLog(szLoggerFileName, folder, "LOST_", nowTod, true)) return false;
  }
  if (zv::filesystem::exist(szSLoggerFileName)) {
    StartupStore("---- Logger recovery (G): Existing LOGGER_SIG.IGC found, renamed to LOSTG");
    // With the temporary log beside it, it is the same flight signed: one entry.
    if (!RecoverFlightLog(szSLoggerFileName, folder, "LOSTG_", nowTod, !tmpLeft)) return false;
  }

  // The short form holds the flight number in one character.
  const int maxFlight = LoggerShortName ? 35 : 98;
  for (int k = 1; k <= maxFlight; k++) {
    const std::string name = LogFileName(LoggerShortName, now.year, now.month, now.day, strAssetNumber, k);
    LocalPath(szFLoggerFileName, "_Logger", name.c_str());
    LocalPath(szFLoggerFileNameRoot, name.c_str());
    if (!zv::filesystem::exist(szFLoggerFileName)) break;
  }
  char timeText[32];
  TimeText(timeText, sizeof(timeText), now);
  StartupStore(". Logger Started %s  File <%s>", timeText, szFLoggerFileName);
  headerPending = true;
  pendingHeader.clear();
  lastLoggedTod = -1;
  olderFixes = 0;
  writeFailing = false;
  logOpen = true;
  return true;
}

void LoggerHeader() {
  const GpsNow now = ReadGpsNow();
  char line[101];
  auto write = [&](const char* format, auto... args) {
    // A header longer than the buffer is cut here and again to the record length.
    if (snprintf(line, sizeof(line), format, args...) < 0) line[0] = '\0';
    IGCWriteRecord(line);
  };
  write("A%s%c%c%c", "XZV", strAssetNumber[0], strAssetNumber[1], strAssetNumber[2]);
  write("HFDTE%02d%02d%02d", now.day, now.month, ((now.year % 100) + 100) % 100);
  write("HFPLTPILOT:%s", PilotName_Config);
  write("HFGTYGLIDERTYPE:%s", AircraftType_Config);
  write("HFGIDGLIDERID:%s", AircraftRego_Config);
  write("HFCCLCOMPETITIONCLASS:%s", CompetitionClass_Config);
  write("HFCIDCOMPETITIONID:%s", CompetitionID_Config);
  write("HFFTYFRTYPE:%s KOBO", "ZEVARO");
  write("HFRFWFIRMWAREVERSION:%s.%s", ZEVARO_VERSION_MAJOR, ZEVARO_VERSION_MINOR);
  write("HFDTM100GPSDATUM:WGS-84");
  // GPS altitudes are above the geoid (mean sea level), as NMEA reports them.
  write("HFALGALTGPS:GEO");
  // The offset setting is kept in thousandths of a metre.
  if (GPSAltitudeOffset != 0) write("HFGPSALTITUDEOFFSET: %+.0f", GPSAltitudeOffset / 1000.0);
  AdditionalHeaders();
}

void AdditionalHeaders() {
  char path[MAX_PATH];
  if (!LocalPath(path, "_Logger", "COMPE.CNF") || !zv::filesystem::exist(path)) return;
  FILE* f = fopen(path, "rb");
  if (f == nullptr) {
    StartupStore("... ERROR, extHFILE <%s> not found!", path);
    return;
  }
  char piece[101];
  long offset = 0;
  for (;;) {
    if (fseek(f, offset, SEEK_SET) != 0) break;
    const size_t n = fread(piece, 1, 100, f);
    if (n == 0) break;
    size_t end = 0;
    while (end < n && piece[end] != '\r' && piece[end] != '\n') end++;
    size_t next = end;
    while (next < n && (piece[next] == '\r' || piece[next] == '\n')) next++;
    piece[end] = '\0';
    offset += static_cast<long>(next);
    if (end >= 2 && piece[0] == '$') {
      char rec[120];
      snprintf(rec, sizeof(rec), "HFREMARK:%s", piece + 1);
      IGCWriteRecord(rec);
    }
  }
  fclose(f);
}

void StartDeclaration(int ntp) {
  LoggerBuffer_T fp;
  {
    ScopeLock guard(bufferMutex);
    if (NumLoggerBuffered == 0) {
      const GpsNow now = ReadGpsNow();
      FirstPoint.Year = static_cast<short>(now.year);
      FirstPoint.Month = static_cast<short>(now.month);
      FirstPoint.Day = static_cast<short>(now.day);
      FirstPoint.Hour = static_cast<short>(now.hour);
      FirstPoint.Minute = static_cast<short>(now.minute);
      FirstPoint.Second = static_cast<short>(now.second);
    }
    fp = FirstPoint;
  }
  // A date or time the GPS has not given yet is written as zeros, never as an
  // impossible value.
  if (fp.Hour < 0 || fp.Hour > 23 || fp.Minute < 0 || fp.Minute > 59 || fp.Second < 0 || fp.Second > 59)
    fp.Hour = fp.Minute = fp.Second = 0;
  if (fp.Day < 0 || fp.Day > 31 || fp.Month < 0 || fp.Month > 12) fp.Day = fp.Month = 0;
  // Turn points only: a task of fewer than two points declares none.
  const int turnpoints = ntp > 2 ? ntp - 2 : 0;
  char rec[64];
  snprintf(rec, sizeof(rec), "C%02d%02d%02d%02d%02d%02d0000000000%02d", fp.Day, fp.Month,
           ((fp.Year % 100) + 100) % 100, fp.Hour, fp.Minute, fp.Second, turnpoints % 100);
  IGCWriteRecord(rec);
  std::string home;
  HomeWaypointRecord("C0000000N00000000ETAKEOFF", home);
  IGCWriteRecord(home.c_str());
}

void AddDeclaration(double Latitude, double Longitude, const char* ID) {
  IGCWriteRecord(FormatCPoint(Latitude, Longitude, ID).c_str());
}

void EndDeclaration() {
  std::string home;
  HomeWaypointRecord("C0000000N00000000ELANDING", home);
  IGCWriteRecord(home.c_str());
}

void guiStartLogger(bool noAsk) {
  if (LoggerActive || ReplayLogger::IsEnabled()) return;
  if (!noAsk) {
    std::string question = std::string(MsgToken(876)) + "\n";
    {
      CScopeLock guard(LockTaskData, UnlockTaskData);
      if (ValidTaskPoint(0)) {
        const int wp0 = TaskPointWaypoint(0);
        if (ValidWayPoint(wp0)) question += std::string(WayPointList[wp0].Name) + " - ";
        if (ValidTaskPoint(1)) {
          const int wp1 = TaskPointWaypoint(1);
          if (ValidWayPoint(wp1)) question += std::string(WayPointList[wp1].Name) + " - \n ...";
        }
      } else {
        question += MsgToken(479);
      }
    }
    if (MessageBoxX(question.c_str(), MsgToken(637), mbYesNo) != IdYes) {
      LoggerRefreshMap();
      return;
    }
  }
  IGCWriteLock = true;
  if (!LoggerClearFreeSpace()) {
    MessageBoxX(MsgToken(408), MsgToken(404), mbOk);
    StartupStore("------ Logger not started: Insufficient Storage");
  } else if (StartLogger()) {
    LoggerHeader();
    WriteDeclaration();
    LoggerActive = true;
  } else {
    StartupStore("------ Logger not started: leftover log could not be saved");
  }
  IGCWriteLock = false;
  LoggerRefreshMap();
}

void guiStopLogger(bool noAsk) {
  if (!LoggerActive) return;
  if (noAsk) {
    StopLogger();
    return;
  }
  if (MessageBoxX(MsgToken(669), MsgToken(669), mbYesNo) == IdYes) {
    StopLogger();
    // A paraglider standing (or without a fix) is not flying any more, however
    // long its flight count would take to run down.
    bool standing;
    {
      ScopeLock lock(CritSec_FlightData);
      standing = AircraftCategory == umParaglider && CALCULATED_INFO.Flying &&
                 (GPS_INFO.Speed <= TakeOffSpeedThreshold || GPS_INFO.NAVWarning);
    }
    if (standing) {
      ZVSW_ForceLanding = true;
      StartupStore(". Logger stopped manually, landing is forced");
    }
  }
  LoggerRefreshMap();
}

void guiToggleLogger(bool noAsk) {
  if (LoggerActive)
    guiStopLogger(noAsk);
  else
    guiStartLogger(noAsk);
}

int RunSignature() {
  char folder[MAX_PATH];
  if (!LocalPath(folder, "_Logger", "")) return SIG_NO_SOURCE;
  size_t len = strlen(folder);
  if (len > 0 && folder[len - 1] == '/') folder[len - 1] = '\0';
  return DoSignature(folder);
}

void StopLogger() {
  if (!LoggerActive) return;
  LoggerActive = false;
  // Wait for a record being written, put a header that never met a fix on
  // the card, then close the log to further records.
  const GpsNow now = ReadGpsNow();
  AcquireWriting();
  WriteOutcome header;
  if (headerPending) header = AppendToLog(std::string(), now.hour * 3600 + now.minute * 60 + now.second);
  logOpen = false;
  bWriting = false;
  Tell(header);

  char timeText[32];
  TimeText(timeText, sizeof(timeText), now);
  const char* source = szLoggerFileName;
  // Nothing is deleted at the stop: a rename needs no room, and a log that
  // has no room for its signed copy is signed where it lies.
  bool unsignedForRoom = false;
  if (RUN_MODE != RUN_SIM) {
    int code = RunSignature();
    if (code == SIG_NO_ROOM || code == SIG_WRITE_FAILED) {
      const int inPlace = SignInPlace(szLoggerFileName);
      if (inPlace == SIG_OK) {
        StartupStore(". Logger OK, IGC signed with G-Record where it lies (no room for a signed copy)");
        code = SIG_OK;
      } else {
        unsignedForRoom = true;
      }
    }
    if (code != SIG_OK && !unsignedForRoom) {
      StartupStore(".... LOGGER SIGNATURE ERROR, CODE=%d", code);
      if (code == SIG_NO_SOURCE) StartupStore(".... (SOURCE FILE DISAPPEARED)");
      if (code == SIG_OLD_EXISTS) StartupStore(".... (LOGGER_SIG ALREADY EXISTING)");
    } else if (unsignedForRoom) {
      StartupStore(".... LOGGER SIGNATURE ERROR, no room on the card: the log is saved unsigned");
    } else if (zv::filesystem::exist(szSLoggerFileName)) {
      StartupStore(". Logger OK, IGC signed with G-Record");
      zv::filesystem::deleteFile(szLoggerFileName);
      source = szSLoggerFileName;
    }
  }
  if (!zv::filesystem::exist(source)) {
    // The card took not even the header: the pilot was told when it failed.
    StartupStore("--- Logger: no flight log was written to <%s>", source);
    ResetLoggerBuffer();
    return;
  }
  char message[261];
  message[0] = '\0';
  bool saved = false;
  for (int attempt = 0; attempt < 3 && !saved; attempt++) {
    saved = MoveWithoutOverwrite(source, szFLoggerFileName);
    if (!saved) zv::SleepMS(750);
  }
  if (saved) {
    StartupStore(". Logger: File saved %s", timeText);
    if (unsignedForRoom) snprintf(message, sizeof(message), "%s %s", MsgToken(1584), FinalName());
  } else if (MoveWithoutOverwrite(source, szFLoggerFileNameRoot)) {
    snprintf(message, sizeof(message), "--- Logger file not copied.  It is in the root folder of your device");
  } else if (snprintf(message, sizeof(message), "%.*s%s", 200,
                      "--- Logger file not copied.  It is in the root folder of your device and called ",
                      ShortPath(source)) < 0) {
    // A long path may cut the message: it stays readable.
    message[0] = '\0';
  }
  if (message[0] != '\0') {
    MessageBoxX(message, MsgToken(404), mbOk);
    StartupStore("%s", message);
  }
  ResetLoggerBuffer();
}

namespace {

struct OwnLog {
  std::string name;
  time_t date;
  unsigned kib;  // whole KiB its deletion frees at least
};

// The folder's flight logs this program named, oldest first (on equal dates
// in the order listed), never the flight being recorded or saved.
std::vector<OwnLog> OwnFlightLogs(const char* folder) {
  const std::string pattern = std::string(folder) + "*.igc";
  const char* current = FinalName();
  const int year = ReadGpsNow().year;
  std::vector<OwnLog> logs;
  for (zv::filesystem::directory_iterator it(pattern.c_str()); it; ++it) {
    const char* name = it.getName();
    if (it.isDirectory() || !IsOwnFlightLogName(name) || strcmp(name, current) == 0) continue;
    struct stat st;
    const std::string path = std::string(folder) + name;
    const unsigned kib = stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_size / 1024) : 0;
    logs.push_back({name, LogFileDate(name, year), kib});
  }
  std::stable_sort(logs.begin(), logs.end(), [](const OwnLog& a, const OwnLog& b) { return a.date < b.date; });
  return logs;
}

}  // namespace

bool LoggerClearFreeSpace() {
  char folder[MAX_PATH];
  if (!LoggerFolder(folder, sizeof(folder))) return false;
  const unsigned kib = LoggerFreeSpace(ZVGetLocalPath());
  if (kib == 0xFFFFFFFFu || kib >= kMinFreeKiB) return true;
  // Which old logs would make the room, oldest first: none is deleted
  // unless together they do.
  const std::vector<OwnLog> logs = OwnFlightLogs(folder);
  unsigned freed = 0;
  size_t needed = 0;
  while (needed < logs.size() && needed < 100 && kib + freed < kMinFreeKiB) freed += logs[needed++].kib;
  if (kib + freed < kMinFreeKiB) {
    StartupStore("--- LoggerFreeSpace: %u KiB free, deleting %zu old flight logs would free %u KiB: none deleted",
                 kib, needed, freed);
    StartupStore("--- LoggerFreeSpace returned: false");
    return false;
  }
  std::string deleted;
  for (size_t i = 0; i < needed; i++) {
    StartupStore(". LoggerFreeSpace: deleting old flight log <%s>", logs[i].name.c_str());
    if (!zv::filesystem::deleteFile((std::string(folder) + logs[i].name).c_str())) continue;
    deleted += (deleted.empty() ? "" : " ") + logs[i].name;
  }
  // The pilot learns which flights are gone.
  if (!deleted.empty()) DoStatusMessage(MsgToken(1583), deleted.c_str());
  const unsigned after = LoggerFreeSpace(ZVGetLocalPath());
  if (after != 0xFFFFFFFFu && after < kMinFreeKiB) {
    StartupStore("--- LoggerFreeSpace returned: false");
    return false;
  }
  return true;
}

bool DeleteOldIGCFile(const char* pathname) {
  const std::vector<OwnLog> logs = OwnFlightLogs(pathname);
  if (logs.empty()) return false;
  StartupStore(". LoggerFreeSpace: deleting old flight log <%s>", logs.front().name.c_str());
  return zv::filesystem::deleteFile((std::string(pathname) + logs.front().name).c_str());
}
