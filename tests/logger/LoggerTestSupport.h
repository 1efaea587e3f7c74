// A user data directory of its own and a GPS clock for the logger tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "lib/FileSystem.h"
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
    SetGpsClock(2024, 5, 17, 10, 0, 0);
    GPS_INFO.NAVWarning = false;
  }
  void TearDown() override {
    if (LoggerActive) StopLogger();
    SetLoggerFreeSpaceProbe(nullptr);
    unsetenv("ZEVARO_DATA");
  }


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
