// A user data directory of its own and a GPS clock for the logger tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "lib/FileReplace.h"
#include "lib/FileSystem.h"
#include "lib/GpsDate.h"
#include "logger/Logger.h"
#include "logger/LoggerSpace.h"

inline void SetGpsClock(int y, int mo, int d, int h, int mi, int s) {
  GPS_INFO.Year = y;
  GPS_INFO.Month = mo;
  GPS_INFO.Day = d;
  GPS_INFO.Hour = h;
  GPS_INFO.Minute = mi;
  GPS_INFO.Second = s;
  GPS_INFO.Time = h * 3600 + mi * 60 + s;
}

using zvtest::RunCommand;

inline bool HaveProgram(const char* name) {
  std::string out;
  return RunCommand(std::string("command -v ") + name, out) == 0;
}

using zvtest::IgcParserModules;

// What igc-parser in strict mode says against the file, "" when it reads it
// (and "absent" when it cannot be run).
inline std::string StrictIgcProblem(const std::string& path, const std::string& scratch) {
  const std::string modules = IgcParserModules();
  if (modules.empty() || !HaveProgram("node")) return "absent";
  {
    std::ofstream js(scratch);
    js << "const IGCParser = require('igc-parser');\n"
          "const fs = require('fs');\n"
          "const r = IGCParser.parse(fs.readFileSync(process.argv[2], 'utf8'), {lenient: false});\n"
          "if (r.fixes.length === 0) throw new Error('no fixes');\n";
  }
  std::string out;
  const int rc = RunCommand("NODE_PATH='" + modules + "' node '" + scratch + "' '" + path + "'", out);
  return rc == 0 ? std::string() : out.empty() ? "failed" : out;
}

// What gpsbabel says against the file, "" when it reads a track from it.
inline std::string GpsbabelProblem(const std::string& path) {
  std::string out;
  if (RunCommand("gpsbabel -i igc -f '" + path + "' -o gpx -F -", out) != 0) return out.empty() ? "failed" : out;
  return out.find("<trkpt") == std::string::npos ? "no track: " + out : std::string();
}

// The shipped English texts, so messages and log book lines carry their words.
inline void LoadEnglishTexts() {
  setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
}
inline void UnloadTexts() {
  ZVUnloadMessage();
  unsetenv("ZEVARO_SHARE");
}

// A card of a given size, filled by the files of one folder (the run-time log
// aside): a write past its end writes what fits and then fails as a full
// card's does, and the free space is what is left.
namespace fakecard {
inline std::string root;
inline long long capacity = 0;
inline long long Used() {
  long long used = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
    if (e.is_regular_file(ec) && e.path().filename() != "RUNTIME.log") used += static_cast<long long>(e.file_size(ec));
  return used;
}
inline long long Room() { return std::max(0LL, capacity - Used()); }
inline ssize_t Write(int fd, const void* data, size_t size) {
  const long long room = Room();
  if (room == 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, std::min<size_t>(size, static_cast<size_t>(room)));
}
inline unsigned FreeKiB(const char*) { return static_cast<unsigned>(Room() / 1024); }
}  // namespace fakecard

class LoggerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", (dir.path() + "/").c_str(), 1);
    zv::filesystem::createDirectory(loggerDir().c_str());
    RUN_MODE = RUN_FLY;
    LoggerActive = false;
    LoggerShortName = false;
    GPSAltitudeOffset = 0;
    HomeWaypoint = -1;
    PilotName_Config[0] = AircraftType_Config[0] = AircraftRego_Config[0] = '\0';
    CompetitionClass_Config[0] = CompetitionID_Config[0] = '\0';
    ResetLoggerBuffer();
    SetLoggerFreeSpaceProbe(nullptr);
    // The tests' flights are dated before the build: no week roll-over.
    SetEarliestPlausibleDate({2020, 1, 1});
    SetGpsClock(2024, 5, 17, 10, 0, 0);
    GPS_INFO.NAVWarning = false;
  }
  void TearDown() override {
    SetFileWriteFunction(nullptr);
    if (LoggerActive) StopLogger();
    SetLoggerFreeSpaceProbe(nullptr);
    SetEarliestPlausibleDate({});
    unsetenv("ZEVARO_DATA");
  }


  // The user data directory becomes a card with this much room left.
  void InsertCard(long long room) {
    fakecard::root = dir.path();
    fakecard::capacity = fakecard::Used() + room;
    SetFileWriteFunction(fakecard::Write);
    SetLoggerFreeSpaceProbe(fakecard::FreeKiB);
  }
  static void SetCardRoom(long long room) { fakecard::capacity = fakecard::Used() + room; }
  std::string RuntimeLog() const { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  std::string loggerDir() const { return dir.path() + "/_Logger/"; }
  std::string loggerFile(const std::string& name) const { return loggerDir() + name; }

  // The names in the logger folder, sorted.
  std::vector<std::string> LoggerFiles() const {
    std::vector<std::string> names;
    for (zv::filesystem::directory_iterator it((loggerDir() + "*").c_str()); it; ++it) names.push_back(it.getName());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  zvtest::TempDir dir;
};
