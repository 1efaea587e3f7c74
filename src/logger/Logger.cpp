#include "logger/Logger.h"

#include <unistd.h>

#include <atomic>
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
#include "core/Version.h"
#include "logger/UiHooks.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"
#include "logger/IGCRecord.h"
#include "logger/IGCSignature.h"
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

constexpr unsigned kMinFreeKiB = 750;
constexpr int kMaxTaskPoints = 50;

struct GpsNow {
  bool navWarning;
  int year, month, day, hour, minute, second;
};

GpsNow ReadGpsNow() {
  CScopeLock guard(LockFlightData, UnlockFlightData);
  return {GPS_INFO.NAVWarning, GPS_INFO.Year,   GPS_INFO.Month, GPS_INFO.Day,
          GPS_INFO.Hour,       GPS_INFO.Minute, GPS_INFO.Second};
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

bool IGCWriteRecord(const char* szIn) {
  if (bWriting.exchange(true)) return false;  // another record is being written: dropped
  bool written = false;
  if (logOpen && szLoggerFileName[0] != '\0') {
    char rec[IGC_MAX_RECORD + 3];
    size_t len = strnlen(szIn, 254);
    while (len > 0 && (szIn[len - 1] == '\r' || szIn[len - 1] == '\n')) len--;
    if (len > IGC_MAX_RECORD) len = IGC_MAX_RECORD;
    memcpy(rec, szIn, len);
    memcpy(rec + len, "\r\n", 3);
    CleanIGCRecord(rec);
    FILE* f = fopen(szLoggerFileName, "ab");
    if (f != nullptr) {
      written = fwrite(rec, 1, len + 2, f) == len + 2;
      // On the disk before the next fix: a power cut loses only fixes not yet taken.
      if (fflush(f) != 0 || fdatasync(fileno(f)) != 0) written = false;
      if (fclose(f) != 0) written = false;
    }
  }
  bWriting = false;
  return written;
}

void LogPoint(double Latitude, double Longitude, double Altitude, double BaroAltitude, int iHour, int iMin,
              int iSec) {
  if (GPSAltitudeOffset != 0) Altitude = 0;
  const GpsNow now = ReadGpsNow();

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
    const std::string rec = FormatBRecord(b.Hour, b.Minute, b.Second, b.Latitude, b.Longitude,
                                          b.BaroAltitude, b.Altitude);
    if (!rec.empty()) IGCWriteRecord(rec.c_str());
  }
  NumLoggerBuffered = 0;
  const std::string rec = FormatBRecord(iHour, iMin, iSec, Latitude, Longitude, BaroAltitude, Altitude);
  if (!rec.empty()) IGCWriteRecord(rec.c_str());
}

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
  char lost[32];
  if (zv::filesystem::exist(szLoggerFileName)) {
    StartupStore("---- Logger recovery: Existing LOGGER_TMP.IGC found, renamed to LOST");
    snprintf(lost, sizeof(lost), "LOST_%02d%02d%02d.IGC", now.hour, now.minute, now.second);
    if (!SaveLeftover(szLoggerFileName, folder, lost)) return false;
  }
  if (zv::filesystem::exist(szSLoggerFileName)) {
    StartupStore("---- Logger recovery (G): Existing LOGGER_SIG.IGC found, renamed to LOSTG");
    snprintf(lost, sizeof(lost), "LOSTG_%02d%02d%02d.IGC", now.hour, now.minute, now.second);
    if (!SaveLeftover(szSLoggerFileName, folder, lost)) return false;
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
  // Wait for a record being written, then close the log to further records.
  AcquireWriting();
  logOpen = false;
  bWriting = false;

  const GpsNow now = ReadGpsNow();
  char timeText[32];
  TimeText(timeText, sizeof(timeText), now);
  const char* source = szLoggerFileName;
  char message[261];
  if (LoggerClearFreeSpace()) {
    if (RUN_MODE != RUN_SIM) {
      const int code = RunSignature();
      if (code != SIG_OK) {
        StartupStore(".... LOGGER SIGNATURE ERROR, CODE=%d", code);
        if (code == SIG_NO_SOURCE) StartupStore(".... (SOURCE FILE DISAPPEARED)");
        if (code == SIG_OLD_EXISTS) StartupStore(".... (LOGGER_SIG ALREADY EXISTING)");
      } else {
        StartupStore(". Logger OK, IGC signed with G-Record");
        zv::filesystem::deleteFile(szLoggerFileName);
        source = szSLoggerFileName;
      }
    }
    for (int attempt = 0; attempt < 3; attempt++) {
      if (MoveWithoutOverwrite(source, szFLoggerFileName)) {
        StartupStore(". Logger: File saved %s", timeText);
        ResetLoggerBuffer();
        return;
      }
      zv::SleepMS(750);
    }
    if (MoveWithoutOverwrite(source, szFLoggerFileNameRoot))
      snprintf(message, sizeof(message), "--- Logger file not copied.  It is in the root folder of your device");
    else
      // A long path may cut the message: it stays readable.
      if (snprintf(message, sizeof(message), "%.*s%s", 200,
                   "--- Logger file not copied.  It is in the root folder of your device and called ",
                   ShortPath(source)) < 0)
        message[0] = '\0';
  } else {
    if (MoveWithoutOverwrite(source, szFLoggerFileNameRoot))
      snprintf(message, sizeof(message),
               "++++++ Insufficient storage.  Logger file is in the root folder of your device");
    else
      if (snprintf(message, sizeof(message), "%.*s%s", 200,
                   "++++++ Insuff. storage. Logger file in device's root folder, called ", ShortPath(source)) < 0)
        message[0] = '\0';
  }
  MessageBoxX(message, MsgToken(404), mbOk);
  StartupStore("%s", message);
  ResetLoggerBuffer();
}

bool LoggerClearFreeSpace() {
  char folder[MAX_PATH];
  if (!LoggerFolder(folder, sizeof(folder))) return false;
  unsigned kib = LoggerFreeSpace(ZVGetLocalPath());
  for (int deleted = 0; kib != 0xFFFFFFFFu && kib < kMinFreeKiB; deleted++) {
    if (deleted == 100 || !DeleteOldIGCFile(folder)) {
      StartupStore("--- LoggerFreeSpace returned: false");
      return false;
    }
    kib = LoggerFreeSpace(ZVGetLocalPath());
  }
  return true;
}

bool DeleteOldIGCFile(const char* pathname) {
  std::string pattern = std::string(pathname) + "*.igc";
  const char* current = strrchr(szFLoggerFileName, '/');
  current = current ? current + 1 : szFLoggerFileName;
  const int year = ReadGpsNow().year;
  std::string oldest;
  time_t oldestDate = 0;
  for (zv::filesystem::directory_iterator it(pattern.c_str()); it; ++it) {
    const char* name = it.getName();
    // Only flight logs this program named, never the flight being recorded or saved.
    if (it.isDirectory() || !IsOwnFlightLogName(name) || strcmp(name, current) == 0) continue;
    const time_t date = LogFileDate(name, year);
    if (oldest.empty() || date < oldestDate) {
      oldest = name;
      oldestDate = date;
    }
  }
  if (oldest.empty()) return false;
  StartupStore(". LoggerFreeSpace: deleting old flight log <%s>", oldest.c_str());
  return zv::filesystem::deleteFile((std::string(pathname) + oldest).c_str());
}
