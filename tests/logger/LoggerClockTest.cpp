// The GPS clock against the flight log: a fix not after the last logged one
// is left out, midnight UTC goes on, and a date past a week roll-over is
// corrected in the file name, the date header and the log book.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "LoggerTestSupport.h"
#include "core/DerivedInfo.h"
#include "logger/LogBook.h"

namespace {

struct Clock {
  int day, h, m, s;  // day of May 2024
};

struct Case {
  const char* name;
  std::vector<Clock> fixes;
  std::vector<std::string> logged;  // the B times in the file
  bool toldInLog;                   // the run-time log says a fix was left out
};

class LoggerClock : public LoggerTest {};

// The span of the flight in seconds as igc-parser reads it, -1 when it cannot.
long ParsedDuration(const std::string& path, const std::string& scratch) {
  const std::string modules = IgcParserModules();
  if (modules.empty() || !HaveProgram("node")) return -1;
  {
    std::ofstream js(scratch);
    js << "const IGCParser = require('igc-parser');\n"
          "const r = IGCParser.parse(require('fs').readFileSync(process.argv[2], 'utf8'), {lenient: false});\n"
          "console.log((r.fixes[r.fixes.length - 1].timestamp - r.fixes[0].timestamp) / 1000);\n";
  }
  std::string out;
  if (RunCommand("NODE_PATH='" + modules + "' node '" + scratch + "' '" + path + "'", out) != 0) return -2;
  return std::stol(out);
}

TEST_F(LoggerClock, FixesNotAfterTheLastLoggedOneAreLeftOut) {
  const Case cases[] = {
      {"a receiver's glitch", {{17, 12, 2, 28}, {17, 12, 2, 29}, {17, 11, 2, 30}, {17, 11, 2, 31}, {17, 12, 2, 30}},
       {"120228", "120229", "120230"}, true},
      {"midnight UTC", {{17, 23, 59, 58}, {17, 23, 59, 59}, {18, 0, 0, 0}, {18, 0, 0, 1}},
       {"235958", "235959", "000000", "000001"}, false},
      {"the same second twice", {{17, 10, 0, 0}, {17, 10, 0, 0}, {17, 10, 0, 1}}, {"100000", "100001"}, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Clock& first = c.fixes.front();
    SetGpsClock(2024, 5, first.day, first.h, first.m, first.s);
    const size_t logBefore = RuntimeLog().size();
    guiStartLogger(true);
    ASSERT_TRUE(LoggerActive);
    for (const Clock& f : c.fixes) {
      SetGpsClock(2024, 5, f.day, f.h, f.m, f.s);
      LogPoint(46.5, 7.5, 900, 880, f.h, f.m, f.s);
    }
    StopLogger();
    char name[64];
    snprintf(name, sizeof(name), "2024-05-%02d-XZV-DUM-%02d.IGC", first.day, first.day == 17 ? ++k : 1);
    std::vector<std::string> logged;
    for (const auto& l : Lines(zvtest::ReadWholeFile(loggerFile(name))))
      if (l[0] == 'B') logged.push_back(l.substr(1, 6));
    EXPECT_EQ(logged, c.logged);
    const bool told = RuntimeLog().find("not after the last logged", logBefore) != std::string::npos;
    EXPECT_EQ(told, c.toldInLog);
    // Never a flight of a day from a clock that went back.
    const long span = ParsedDuration(loggerFile(name), dir.file("span.js"));
    if (span != -1) {
      EXPECT_EQ(span, static_cast<long>(c.logged.size()) - 1);
    }
  }
}

TEST_F(LoggerClock, AWeekRollOverDateIsCorrectedInTheNameTheHeaderAndTheLogBook) {
  using namespace std::chrono;
  SetEarliestPlausibleDate({2026, 7, 1});
  const year_month_day want{sys_days{year{2006} / 11 / 29} + days{7 * 1024}};
  char date[16], hfdte[16];
  snprintf(date, sizeof(date), "%04d-%02u-%02u", static_cast<int>(want.year()), static_cast<unsigned>(want.month()),
           static_cast<unsigned>(want.day()));
  snprintf(hfdte, sizeof(hfdte), "HFDTE%02u%02u%02d", static_cast<unsigned>(want.day()),
           static_cast<unsigned>(want.month()), static_cast<int>(want.year()) % 100);
  SetGpsClock(2006, 11, 29, 10, 0, 0);
  guiStartLogger(true);
  LogPoint(46.5, 7.5, 900, 880, 10, 0, 0);
  StopLogger();
  const std::string path = loggerFile(std::string(date) + "-XZV-DUM-01.IGC");
  ASSERT_TRUE(zv::filesystem::exist(path.c_str())) << testing::PrintToString(LoggerFiles());
  EXPECT_EQ(Lines(zvtest::ReadWholeFile(path))[1], hfdte);

  NMEA_INFO basic{};
  DERIVED_INFO calc{};
  basic.Year = 2006;
  basic.Month = 11;
  basic.Day = 29;
  calc.TakeOffTime = 10 * 3600;
  calc.FlightTime = 600;
  UpdateLogBook(basic, calc, true);
  const auto csv = zvtest::ReadWholeFile(loggerFile("LOGBOOK.CSV"));
  std::string row(date);
  for (char& ch : row)
    if (ch == '-') ch = ',';
  EXPECT_NE(csv.find("\n" + row + ","), std::string::npos) << csv;
  EXPECT_NE(zvtest::ReadWholeFile(loggerFile("LOGBOOK.TXT")).find(std::string("[") + date), std::string::npos);
}

}  // namespace
