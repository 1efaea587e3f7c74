/*
 * Drives the flight logger from start to stop with scripted fixes and checks the IGC files it
 * leaves. Fixes logged before the start collect in a ring buffer, the first valid fix after the
 * start writes them out, and the stop turns the temporary log into a signed file under its final
 * name. Two tests hand the result to gpsbabel and igc-parser as independent readers, and are
 * skipped where those are absent. Others cover leftovers, name clashes, low space and fixes
 * arriving from another thread during a stop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LoggerTestSupport.h"
#include "logger/IGCRecord.h"
#include "logger/IGCSignature.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// A fix of the scripted flight: second i after 10:00:00 UTC, climbing east.
struct Fix {
  int h, m, s;
  double lat, lon, baro, gps;
};

// Each field follows from i alone, so a test can rebuild the expected record later. For i = 75, t
// is 36075, which gives 10:01:15, latitude 46.5075, longitude -0.485, 475 m pressure altitude and
// 525 m GPS altitude.
Fix FlightFix(int i) {
  const int t = 10 * 3600 + i;
  return {t / 3600, (t / 60) % 60, t % 60, 46.5 + i * 0.0001, -0.5 + i * 0.0002, 400.0 + i, 450.0 + i};
}

// The clock is set before the fix so that both agree. LogPoint takes the GPS altitude before the
// pressure altitude, the reverse of their order in Fix and in FormatBRecord.
void Log(LoggerTest&, const Fix& f) {
  SetGpsClock(2024, 5, 17, f.h, f.m, f.s);
  LogPoint(f.lat, f.lon, f.gps, f.baro, f.h, f.m, f.s);
}

class LoggerFlow : public LoggerTest {
protected:
  // Take-off: 40 fixes before the start, 100 while recording, then the stop.
  std::string FlyScriptedFlight(bool declareTask) {
    strcpy(PilotName_Config, "jo");
    strcpy(AircraftType_Config, "ls8");
    strcpy(AircraftRego_Config, "D-1234");
    strcpy(CompetitionID_Config, "J0");
    // Forty fixes fit into the ring of sixty, so none is lost before the start.
    for (int i = 0; i < 40; i++) Log(*this, FlightFix(i));
    if (declareTask) {
      // The declaration of a four-point task, as the start writes it.
      IGCWriteLock = true;
      EXPECT_TRUE(LoggerClearFreeSpace());
      EXPECT_TRUE(StartLogger());
      LoggerHeader();
      // The count must match the four AddDeclaration calls below. The header record gives turn
      // points without start and finish, so 4 appears there as 02.
      StartDeclaration(4);
      AddDeclaration(46.5, -0.5, "Start");
      // Degrees become degrees and thousandths of a minute: 47.25 is 47 degrees 15.000 minutes,
      // written 4715000N, and 1.125 is 1 degree 7.500 minutes, written 00107500E. Names come out
      // in capitals.
      AddDeclaration(47.25, 1.125, "tp one");
      AddDeclaration(-45, 7.5, "Tp2");
      AddDeclaration(46.5, -0.5, "Finish");
      EndDeclaration();
      LoggerActive = true;
      IGCWriteLock = false;
    } else {
      guiStartLogger(true);
    }
    EXPECT_TRUE(LoggerActive);
    for (int i = 40; i < 140; i++) Log(*this, FlightFix(i));
    guiStopLogger(true);
    EXPECT_FALSE(LoggerActive);
    // Pilot jo and type ls8 give the JOL in the name; tests that leave these settings alone get
    // DUM.
    return loggerFile("2024-05-17-XZV-JOL-01.IGC");
  }
};

}  // namespace

TEST_F(LoggerFlow, ScriptedFlightGivesASignedLogWithEveryFix) {
  const std::string path = FlyScriptedFlight(true);
  EXPECT_EQ(LoggerFiles(), std::vector<std::string>{"2024-05-17-XZV-JOL-01.IGC"});
  EXPECT_TRUE(VerifyIGCSignature(path.c_str()));
  const auto lines = Lines(zvtest::ReadWholeFile(path));
  const std::vector<std::string> head = {
      "AXZVJOL",
      "HFDTE170524",
      "HFPLTPILOT:jo",
      "HFGTYGLIDERTYPE:ls8",
      "HFGIDGLIDERID:D-1234",
      "HFCCLCOMPETITIONCLASS:",
      "HFCIDCOMPETITIONID:J0",
      "HFFTYFRTYPE:ZEVARO KOBO",
      "HFRFWFIRMWAREVERSION:6.1s0",
      "HFDTM100GPSDATUM:WGS-84",
      "HFALGALTGPS:GEO",
      // The oldest buffered fix, 10:00:00, and two turn points.
      "C170524100000000000000002",
      "C0000000N00000000ETAKEOFF",
      "C4630000N00030000WSTART",
      "C4715000N00107500ETP ONE",
      "C4500000S00730000ETP2",
      "C4630000N00030000WFINISH",
      "C0000000N00000000ELANDING",
  };
  // 18 head lines, 140 fixes and at least 8 signature lines. Asserted first, because the loops
  // below index into the vector.
  ASSERT_GE(lines.size(), head.size() + 140 + 8);
  for (size_t i = 0; i < head.size(); i++) EXPECT_EQ(lines[i], head[i]);
  // The 40 buffered fixes and the 100 live ones must follow each other without a gap, a repeat or
  // a change of order at the start.
  for (int i = 0; i < 140; i++) {
    const Fix f = FlightFix(i);
    EXPECT_EQ(lines[head.size() + i], FormatBRecord(f.h, f.m, f.s, f.lat, f.lon, f.baro, f.gps)) << i;
  }
  for (size_t i = head.size() + 140; i < lines.size(); i++) EXPECT_EQ(lines[i][0], 'G');
  for (const auto& l : lines) EXPECT_LE(l.size(), IGC_MAX_RECORD);
}

TEST_F(LoggerFlow, GpsbabelReadsTheLog) {
  if (!HaveProgram("gpsbabel")) GTEST_SKIP() << "gpsbabel absent";
  const std::string path = FlyScriptedFlight(true);
  std::string out;
  ASSERT_EQ(RunCommand("gpsbabel -t -i igc -f '" + path + "' -o unicsv -F -", out), 0) << out;
  // A head line, then one line per fix.
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(line);
  // Row 0 holds the column names, so 140 fixes need 141 rows and the first fix is row 1.
  ASSERT_GE(rows.size(), 141u) << out;
  EXPECT_NE(rows[1].find("46.500000"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("-0.500000"), std::string::npos) << rows[1];
  EXPECT_NE(rows.back().find("2024/05/17"), std::string::npos) << rows.back();
}

TEST_F(LoggerFlow, IgcParserParsesEveryBRecord) {
  if (!HaveProgram("node")) GTEST_SKIP() << "node absent";
  const std::string modules = IgcParserModules();
  if (modules.empty()) GTEST_SKIP() << "npm package igc-parser absent";
  const std::string path = FlyScriptedFlight(true);
  const std::string script = dir.file("check.js");
  {
    // The inner scope closes the stream, which flushes the script to disk before node reads it.
    std::ofstream js(script);
    js << "const IGCParser = require('igc-parser');\n"
          "const fs = require('fs');\n"
          "const r = IGCParser.parse(fs.readFileSync(process.argv[2], 'utf8'), {lenient: false});\n"
          "console.log(r.date + ' ' + r.pilot + ' ' + r.gliderType + ' ' + r.task.points.length);\n"
          "for (const f of r.fixes) console.log(f.time + ' ' + f.latitude.toFixed(5) + ' ' +\n"
          "  f.longitude.toFixed(5) + ' ' + f.pressureAltitude + ' ' + f.gpsAltitude);\n";
  }
  std::string out;
  ASSERT_EQ(RunCommand("NODE_PATH='" + modules + "' node '" + script + "' '" + path + "'", out), 0) << out;
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  // Take-off, four points, landing.
  EXPECT_EQ(line, "2024-05-17 jo ls8 6");
  for (int i = 0; i < 140; i++) {
    ASSERT_TRUE(std::getline(in, line)) << i;
    // The steps of 0.0001 and 0.0002 degrees are 0.006 and 0.012 minutes, whole thousandths as the
    // B record stores them. Five decimals therefore compare exactly, and the altitudes are whole
    // metres, so the casts lose nothing.
    const Fix f = FlightFix(i);
    char expected[128];
    snprintf(expected, sizeof(expected), "%02d:%02d:%02d %.5f %.5f %d %d", f.h, f.m, f.s, f.lat, f.lon,
             static_cast<int>(f.baro), static_cast<int>(f.gps));
    EXPECT_EQ(line, expected);
  }
  // Nothing may follow the 140th fix, which shows that no record was written twice.
  EXPECT_FALSE(std::getline(in, line)) << line;
}

TEST_F(LoggerFlow, StartWithoutTaskDeclaresNoTurnPointsAndAskedStartRuns) {
  for (int i = 0; i < 3; i++) Log(*this, FlightFix(i));
  guiStartLogger(false);  // the message box answers yes
  ASSERT_TRUE(LoggerActive);
  Log(*this, FlightFix(3));
  guiStopLogger(false);
  ASSERT_FALSE(LoggerActive);
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")));
  ASSERT_GT(lines.size(), 14u);
  // The closing 00 means no turn points, so take-off and landing follow directly. The time is that
  // of the oldest buffered fix.
  EXPECT_EQ(lines[11], "C170524100000000000000000");
  EXPECT_EQ(lines[12], "C0000000N00000000ETAKEOFF");
  EXPECT_EQ(lines[13], "C0000000N00000000ELANDING");
  // The first B record is fix 0, logged before the start.
  EXPECT_EQ(lines[14].substr(0, 7), "B100000");
}

TEST_F(LoggerFlow, RingKeepsTheLastSixtyFixesAndInvalidFixesChangeNothing) {
  for (int i = 0; i < 100; i++) Log(*this, FlightFix(i));
  EXPECT_EQ(NumLoggerBuffered, MAX_LOGGERBUFFER);
  // Of fixes 0 to 99 the ring keeps 40 to 99, so the oldest is at 10:00:40.
  EXPECT_EQ(FirstPoint.Minute * 60 + FirstPoint.Second, 40);
  GPS_INFO.NAVWarning = true;
  Log(*this, FlightFix(100));
  // The newest fix sits in the last slot. It is still number 99, at second 39; the invalid number
  // 100 would have brought second 40.
  EXPECT_EQ(LoggerBuffer[MAX_LOGGERBUFFER - 1].Second, FlightFix(99).s);
  GPS_INFO.NAVWarning = false;
  guiStartLogger(true);
  GPS_INFO.NAVWarning = true;
  Log(*this, FlightFix(101));  // invalid: neither writes nor empties the ring
  EXPECT_EQ(NumLoggerBuffered, MAX_LOGGERBUFFER);
  GPS_INFO.NAVWarning = false;
  Log(*this, FlightFix(102));
  // The first valid fix after the start writes the buffered fixes and itself, then leaves the ring
  // empty.
  EXPECT_EQ(NumLoggerBuffered, 0);
  // A fix whose second is 60 is not written.
  LogPoint(46, 7, 100, 100, 10, 1, 60);
  StopLogger();
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")));
  int b = 0;
  for (const auto& l : lines) b += l[0] == 'B';
  // 60 buffered fixes plus number 102. Number 101 was invalid and the last one had second 60.
  EXPECT_EQ(b, 61);
}

TEST_F(LoggerFlow, NoRecordReachesTheDiskAfterTheStop) {
  guiStartLogger(true);
  Log(*this, FlightFix(0));
  StopLogger();
  Log(*this, FlightFix(1));
  // The record is well formed, so its refusal comes from the logger being stopped and not from its
  // text.
  EXPECT_FALSE(IGCWriteRecord("B1000024630000N00030000WA0040000450"));
  EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGGER_TMP.IGC").c_str()));
  EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGGER_SIG.IGC").c_str()));
}

TEST_F(LoggerFlow, AltitudeOffsetHeaderAndZeroGpsAltitudes) {
  GPSAltitudeOffset = 10000;  // thousandths of a metre
  guiStartLogger(true);
  Log(*this, FlightFix(0));
  StopLogger();
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")));
  // 10000 thousandths are 10 metres, written with a sign.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "HFGPSALTITUDEOFFSET: +10"), lines.end());
  for (const auto& l : lines) {
    if (l[0] == 'B') {
      // In a B record characters 25 to 29 are the pressure altitude and 30 to 34 the GPS altitude.
      // With an offset set the latter is zero, although the fix had 450 m.
      EXPECT_EQ(l.substr(30), "00000") << l;
    }
  }
}

TEST_F(LoggerFlow, HeaderTextsAreCleanedAndCut) {
  strcpy(PilotName_Config, "Jo*Smith, the ~pilot~ with a very long name that goes on and on and on beyond");
  guiStartLogger(true);
  StopLogger();
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-JOM-01.IGC")));
  ASSERT_GT(lines.size(), 2u);
  // Each rejected character becomes one space, so a comma before a space leaves two. The prefix
  // takes 11 characters and 65 of the name remain, which makes 76.
  EXPECT_EQ(lines[2], std::string("HFPLTPILOT:Jo Smith  the  pilot  with a very long name that goes on and on a"));
  EXPECT_EQ(lines[2].size(), IGC_MAX_RECORD);
}

TEST_F(LoggerFlow, RemarksFromTheCompetitionFile) {
  // Only a line with text after its dollar sign becomes a remark: the line without the sign and
  // the bare sign give none. Both kinds of line end occur here.
  zvtest::WriteWholeFile(loggerFile("COMPE.CNF"), "$Pilot seat 1\r\nClub\r\n$\n");
  guiStartLogger(true);
  StopLogger();
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")));
  int remarks = 0;
  // Searching backwards from position 0 can match only at the start of the line.
  for (const auto& l : lines) remarks += l.rfind("HFREMARK:", 0) == 0;
  EXPECT_EQ(remarks, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "HFREMARK:Pilot seat 1"), lines.end());
}

TEST_F(LoggerFlow, LeftoversAreSavedAndNothingIsOverwritten) {
  zvtest::WriteWholeFile(loggerFile("LOGGER_TMP.IGC"), "old flight\r\n");
  zvtest::WriteWholeFile(loggerFile("LOGGER_SIG.IGC"), "old signed\r\n");
  // Takes the name the first leftover would get, so that one must move on to the suffix _1. The
  // leftovers hold no B record to take a time from, and 100000 is the clock's time.
  zvtest::WriteWholeFile(loggerFile("LOST_100000.IGC"), "older leftover\r\n");
  zvtest::WriteWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC"), "earlier flight\r\n");
  guiStartLogger(true);
  ASSERT_TRUE(LoggerActive);
  Log(*this, FlightFix(0));
  StopLogger();
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("LOST_100000.IGC")), "older leftover\r\n");
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("LOST_100000_1.IGC")), "old flight\r\n");
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("LOSTG_100000.IGC")), "old signed\r\n");
  EXPECT_EQ(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")), "earlier flight\r\n");
  const std::string second = zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-02.IGC"));
  // The new flight must start an empty temporary file and not append to the leftover.
  EXPECT_EQ(second.find("old flight"), std::string::npos);
  EXPECT_TRUE(VerifyIGCSignature(loggerFile("2024-05-17-XZV-DUM-02.IGC").c_str()));
}

TEST_F(LoggerFlow, SimulatorSavesTheUnsignedLog) {
  RUN_MODE = RUN_SIM;
  EXPECT_FALSE(LoggerGActive());
  guiStartLogger(true);
  Log(*this, FlightFix(0));
  StopLogger();
  const std::string text = zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC"));
  // Signature records begin with G, so a line end followed by G would show that the log had been
  // signed.
  EXPECT_EQ(text.find("\r\nG"), std::string::npos);
  EXPECT_NE(text.find("\r\nB100000"), std::string::npos);
}

TEST_F(LoggerFlow, ShortNames) {
  LoggerShortName = true;
  guiStartLogger(true);
  StopLogger();
  // 4 is the last digit of 2024, 5 is May and H is day 17, counting A as 10. X, the logger id DUM
  // and flight number 1 follow.
  EXPECT_TRUE(zv::filesystem::exist(loggerFile("45HXDUM1.IGC").c_str()));
}

TEST_F(LoggerFlow, SpaceCleanUpDeletesOnlyOwnOldestFlightLogs) {
  // One deletion of 200 KiB lifts the 600 KiB free to 800, past the 750 wanted, so exactly one
  // file may go.
  const std::string big(200 * 1024, 'x');
  for (const char* name : {"2023-01-02-XZV-JOL-01.IGC", "2022-06-01-XZV-JOL-03.IGC", "2024-01-01-XZV-JOL-01.IGC",
                           "notes.igc", "LOST_101010.IGC", "2020-01-01-LXN-ABC-01.IGC"})
    zvtest::WriteWholeFile(loggerFile(name), big);
  zvtest::WriteWholeFile(dir.file("2019-01-01-XZV-JOL-01.IGC"), big);
  // 600 KiB free: the oldest own log makes the 750.
  InsertCard(600 * 1024);
  EXPECT_TRUE(LoggerClearFreeSpace());
  // Only the log of 2022-06-01 is gone, chosen by the date in its name, as it was not written
  // first. The older LXN log belongs to another maker, and the leftover and the notes are not
  // flight logs by name.
  EXPECT_EQ(LoggerFiles(), (std::vector<std::string>{"2020-01-01-LXN-ABC-01.IGC", "2023-01-02-XZV-JOL-01.IGC",
                                                     "2024-01-01-XZV-JOL-01.IGC", "LOST_101010.IGC", "notes.igc"}));
  EXPECT_TRUE(zv::filesystem::exist(dir.file("2019-01-01-XZV-JOL-01.IGC").c_str()));
}

TEST_F(LoggerFlow, LittleSpaceAtTheStopKeepsTheFlightSignedInTheLoggerFolder) {
  guiStartLogger(true);
  Log(*this, FlightFix(0));
  // Installed after the start, so that the shortage is met only at the stop.
  SetLoggerFreeSpaceProbe([](const char*) { return 100u; });
  StopLogger();
  EXPECT_TRUE(VerifyIGCSignature(loggerFile("2024-05-17-XZV-DUM-01.IGC").c_str()));
  EXPECT_FALSE(zv::filesystem::exist(dir.file("2024-05-17-XZV-DUM-01.IGC").c_str()));
  EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGGER_TMP.IGC").c_str()));
}

TEST_F(LoggerFlow, HomeWaypointIsTheTakeOffAndLandingPoint) {
  const auto savedList = WayPointList;
  WayPointList.assign(NUMRESWP + 1, WAYPOINT{});
  WAYPOINT& home = WayPointList[NUMRESWP];
  // 0.1893167 degrees are 11.359 minutes and 0.03165 are 1.899, which gives 5111359N and
  // 00101899W. The name is cut to eight characters, LASHAM A.
  home.Latitude = 51.1893167;
  home.Longitude = -1.0316500;
  strcpy(home.Name, "Lasham airfield");
  HomeWaypoint = NUMRESWP;
  guiStartLogger(true);
  StopLogger();
  // Unset before the shorter list may return, so the index never points past its end.
  HomeWaypoint = -1;
  WayPointList = savedList;
  const auto lines = Lines(zvtest::ReadWholeFile(loggerFile("2024-05-17-XZV-DUM-01.IGC")));
  ASSERT_GT(lines.size(), 13u);
  EXPECT_EQ(lines[12], "C5111359N00101899WLASHAM A");
  EXPECT_EQ(lines[13], "C5111359N00101899WLASHAM A");
}

TEST_F(LoggerFlow, FixesRacingTheStopLeaveNoLeftover) {
  std::atomic<bool> run{true};
  std::atomic<int> calls{0};
  std::thread calc([&] {
    while (run) {
      // The remainder keeps the second between 0 and 59, since a fix at second 60 is not written.
      // The counter goes up before LogPoint is entered.
      LogPoint(46.5, 7.5, 500, 480, 10, 0, calls++ % 60);
      std::this_thread::yield();
    }
  });
  for (int flight = 0; flight < 5; flight++) {
    guiStartLogger(true);
    // Waiting for 20 more calls makes sure that fixes arrive while this flight is recording, so
    // the stop really meets a busy thread.
    const int seen = calls;
    while (calls < seen + 20) std::this_thread::yield();
    StopLogger();
    // EXPECT lets the test go on to the join. An ASSERT that failed here would return and destroy
    // a running thread, which ends the program.
    EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGGER_TMP.IGC").c_str())) << flight;
  }
  // After the last stop 20 more calls begin, so a late fix that created a temporary file again
  // would show up below.
  const int seen = calls;
  while (calls < seen + 20) std::this_thread::yield();
  run = false;
  // Joined before the checks, so that no LogPoint call is still at work on the folder.
  calc.join();
  EXPECT_FALSE(zv::filesystem::exist(loggerFile("LOGGER_TMP.IGC").c_str()));
  for (int k = 1; k <= 5; k++) {
    char name[64];
    snprintf(name, sizeof(name), "2024-05-17-XZV-DUM-%02d.IGC", k);
    EXPECT_TRUE(VerifyIGCSignature(loggerFile(name).c_str())) << name;
  }
}

TEST_F(LoggerFlow, EveryFlightNumberTakenStillOverwritesNothing) {
  LoggerShortName = true;
  // Short names have one character for the flight number, 1 to 9 and then A to Z, which makes 35.
  // With all of them taken the log gets the last name with _1 added.
  for (int k = 1; k <= 35; k++) zvtest::WriteWholeFile(loggerFile(LogFileName(true, 2024, 5, 17, "DUM", k)), "old");
  guiStartLogger(true);
  Log(*this, FlightFix(0));
  StopLogger();
  for (int k = 1; k <= 35; k++) EXPECT_EQ(zvtest::ReadWholeFile(loggerFile(LogFileName(true, 2024, 5, 17, "DUM", k))), "old");
  EXPECT_TRUE(VerifyIGCSignature(loggerFile("45HXDUMZ_1.IGC").c_str()));
}
