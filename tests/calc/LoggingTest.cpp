// The logging trigger on recorded receiver tracks and scripted flights: a
// point of the flight log a second (read back by gpsbabel), the trail every
// second while circling and every 5 s in cruise, the long trail's spacing,
// jumps that leave nothing, the wait for the logger's header.
#include <sys/wait.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CalcTestSupport.h"
#include "calc/FlightStatistics.h"
#include "calc/PassSteps.h"
#include "calc/SnailTrail.h"
#include "calc/contest/ContestMgr.h"
#include "comm/NMEAParser.h"
#include "core/DerivedInfo.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/Clock.h"
#include "lib/FileSystem.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "logger/IGCRecord.h"
#include "logger/Logger.h"
#include "logger/LoggerSpace.h"

namespace {

using zvtest::RunCommand;

bool HaveGpsbabel() {
  std::string out;
  return RunCommand("command -v gpsbabel", out) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class LoggingTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    zv::filesystem::createDirectory(dir_.file("_Logger").c_str());
    RUN_MODE = RUN_FLY;
    AircraftCategory = umGlider;
    LoggerActive = false;
    GPSAltitudeOffset = 0;
    ResetLoggerBuffer();
    SetLoggerFreeSpaceProbe(nullptr);
    ResetLoggingState();
    CContestMgr::Instance().Reset(100);
    ResetFlightStatistics();
    basic = std::make_unique<NMEA_INFO>();
    calc = std::make_unique<DERIVED_INFO>();
    calc->Flying = true;
  }
  void TearDown() override {
    if (LoggerActive) StopLogger();
    IGCWriteLock = false;
    ResetLoggingState();
    CContestMgr::Instance().Reset(100);
    ResetFlightStatistics();
    PolarTest::TearDown();
  }

  // One fix: the recorder reads the date and the fix state from GPS_INFO
  // (a date for a receiver that gives none: the log's name and header want one).
  void Log() {
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = *basic;
      if (GPS_INFO.Year == 0) {
        GPS_INFO.Year = 2019;
        GPS_INFO.Month = 3;
        GPS_INFO.Day = 9;
      }
    }
    DoLogging(basic.get(), calc.get());
  }
  void Fix(double time, double lat, double lon, double alt = 1000) {
    basic->Time = time;
    basic->Latitude = lat;
    basic->Longitude = lon;
    basic->Altitude = alt;
    basic->NAVWarning = false;
    Log();
  }

  // A receiver's sentences through the parser, one DoLogging per new fix
  // time; the fixes logged (position and time).
  std::vector<NMEA_INFO> FeedNMEA(const std::string& path) {
    ResetNMEATimeState();
    NMEAParser parser;
    parser.activeGPS = true;
    std::ifstream in(path);
    std::string line;
    std::vector<NMEA_INFO> fixes;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      line += "\r\n";
      const double before = basic->Time;
      parser.ParseNMEAString_Internal(line.c_str(), basic.get());
      if (basic->Time == before || basic->NAVWarning) continue;
      Log();
      fixes.push_back(*basic);
    }
    return fixes;
  }

  static NMEA_INFO FirstFix(const std::string& path) {
    ResetNMEATimeState();
    NMEAParser parser;
    parser.activeGPS = true;
    NMEA_INFO info;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && (info.Time == 0 || info.NAVWarning)) {
      line += "\n";
      parser.ParseNMEAString_Internal(line.c_str(), &info);
    }
    return info;
  }

  // The one log in the logger folder.
  std::string LogFile() {
    for (zv::filesystem::directory_iterator it((dir_.file("_Logger") + "/*").c_str()); it; ++it) {
      const std::string name = it.getName();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".IGC") return dir_.file("_Logger/" + name);
    }
    return {};
  }

  std::vector<int> TrailTimes() const {
    std::vector<int> times;
    for (int i = 0; i < SnailNext; ++i) times.push_back(static_cast<int>(SnailTrail[i].Time));
    return times;
  }

  std::unique_ptr<NMEA_INFO> basic;
  std::unique_ptr<DERIVED_INFO> calc;
};

TEST_F(LoggingTest, ALogPointEachSecondReadBackByGpsbabel) {
  if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel absent";
  struct Case {
    const char* what;
    const char* file;
    bool fromIgc;
  };
  for (const Case& c : {Case{"a receiver without a date across midnight", "nmea/gpsbabel/adddate.nmea", false},
                        Case{"an IGC flight made NMEA by gpsbabel", "igc/gpsbabel__27GLQKF3.igc", true}}) {
    SCOPED_TRACE(c.what);
    ZV_REQUIRE_SHARED_DATA(source, c.file);
    std::string nmea = source, out;
    if (c.fromIgc) {
      nmea = dir_.file("flight.nmea");
      ASSERT_EQ(RunCommand("gpsbabel -i igc -f '" + source + "' -x track,merge,fix=3d -o nmea -F '" + nmea + "'", out),
                0);
    }
    ResetLoggingState();
    ResetLoggerBuffer();
    std::system(("rm -f '" + dir_.file("_Logger") + "'/*").c_str());
    std::strcpy(PilotName_Config, "jo");
    // The header takes the date of the first fix.
    basic = std::make_unique<NMEA_INFO>(FirstFix(nmea));
    Log();
    ResetLoggingState();
    ResetLoggerBuffer();
    basic = std::make_unique<NMEA_INFO>();
    guiStartLogger(true);
    ASSERT_TRUE(LoggerActive);
    const std::vector<NMEA_INFO> fixes = FeedNMEA(nmea);
    ASSERT_GT(fixes.size(), 400u);
    guiStopLogger(true);
    const std::string log = LogFile();
    ASSERT_FALSE(log.empty());

    std::vector<std::string> records;
    for (const std::string& l : Lines(zvtest::ReadWholeFile(log)))
      if (l[0] == 'B') records.push_back(l);
    ASSERT_EQ(records.size(), fixes.size());
    for (size_t i = 0; i < fixes.size(); ++i) {
      char hms[16];
      const long s = static_cast<long>(fixes[i].Time) % 86400;
      std::snprintf(hms, sizeof hms, "%02ld%02ld%02ld", s / 3600, s / 60 % 60, s % 60);
      ASSERT_EQ(records[i].substr(1, 6), hms) << i;
    }
    ASSERT_EQ(RunCommand("gpsbabel -t -i igc -f '" + log + "' -o unicsv -F -", out), 0);
    const std::vector<std::string> rows = Lines(out);
    ASSERT_EQ(rows.size(), fixes.size() + 1) << out.substr(0, 300);
    double lat, lon;
    ASSERT_EQ(std::sscanf(rows[1].c_str(), "%*d,%lf,%lf", &lat, &lon), 2) << rows[1];
    EXPECT_NEAR(lat, fixes.front().Latitude, 2e-5);
    EXPECT_NEAR(lon, fixes.front().Longitude, 2e-5);
  }
}

// Twenty minutes a fix a second across midnight, the times counting on (a
// receiver with a date) or of the day (a replay): cruise, then circling.
TEST_F(LoggingTest, TrailEverySecondWhileCirclingAndEveryFiveInCruise) {
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "times of the day" : "times counting on");
    ResetLoggingState();
    for (int i = 0; i < 1200; ++i) {
      calc->Circling = i >= 600;
      const double t = 86400 - 300 + i;
      Fix(wrap ? std::fmod(t, 86400) : t, 46, 8 + i * 1e-4);
    }
    ASSERT_EQ(SnailNext, 600 / 5 + 600 + 1);
    // The first point comes again a second later (the next is due an
    // interval after the fix before the first), then every interval.
    EXPECT_EQ(SnailTrail[1].Time - SnailTrail[0].Time, 1);
    for (int i = 3; i < SnailNext; ++i) {
      if (SnailTrail[i].Circling != SnailTrail[i - 1].Circling) continue;
      const double gap = std::remainder(SnailTrail[i].Time - SnailTrail[i - 1].Time, 86400.0);
      EXPECT_EQ(gap, SnailTrail[i].Circling ? 1 : 5) << SnailTrail[i].Time;
    }
  }
}

TEST_F(LoggingTest, TrailColoursAndDrift) {
  struct Case {
    short category;
    double vario, netto;
    bool terrain;
    double agl;
    unsigned short colour;
    double drift;
  };
  const double at100 = 2 / (std::exp(-1.0) + 1) - 1;
  const Case cases[] = {
      {umGlider, 3, 0, false, 0, 7, 1},  {umGlider, 0, -5, true, 100, 0, at100}, {umGlider, 0, 5, true, -20, 14, 0},
      {umGlider, 0, 0.3, true, 0, 8, 0}, {umGlider, 0, -0.75, false, 0, 5, 1},   {umParaglider, 1.2, -3, false, 0, 10, 1},
      {umCar, 0, 2, false, 0, 8, 1},     {umCar, 0.5, 0, false, 0, 12, 1},
  };
  double t = 36000, lon = 8;
  for (const Case& c : cases) {
    AircraftCategory = c.category;
    calc->Vario = c.vario;
    calc->NettoVario = c.netto;
    calc->TerrainValid = c.terrain;
    calc->AltitudeAGL = c.agl;
    const int slot = SnailNext;
    t += 5;
    lon += 0.001;
    Fix(t, 46, lon);
    ASSERT_EQ(SnailNext, slot + 1);
    EXPECT_EQ(SnailTrail[slot].Colour, c.colour) << c.category << " " << c.vario << " " << c.netto;
    EXPECT_NEAR(SnailTrail[slot].DriftFactor, c.drift, 1e-9);
  }
  // A car standing still leaves no trail.
  const int slot = SnailNext;
  for (int i = 0; i < 20; ++i) Fix(t += 5, 46, lon);
  EXPECT_EQ(SnailNext, slot);
}

// Two and a half hours east along a parallel, a fix a second, its times of
// the day crossing midnight: cruise for 90 minutes, then circling. The long
// trail takes a point a minute in cruise, one every ten minutes circling,
// and goes on after midnight.
TEST_F(LoggingTest, TheLongTrailThinsTheFlightAcrossMidnight) {
  const double start = 82000, step = 0.0004;  // about 31 m a second
  for (int i = 0; i < 9000; ++i) {
    calc->Circling = i >= 5400;
    Fix(std::fmod(start + i, 86400.0), 46, 8 + i * step);
  }
  const int n = LongSnailNext;
  ASSERT_GT(n, 10);
  std::vector<double> times;  // the flight's seconds, from the longitudes
  for (int i = 0; i < n; ++i) times.push_back(std::round((LongSnailTrail[i].Longitude - 8) / step));
  EXPECT_GT(times.back() + start, 86400 + 600);
  for (size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    if (times[i - 1] >= 5400) {
      EXPECT_GE(gap, 600) << times[i];
    } else if (times[i] < 5400) {
      EXPECT_TRUE(gap > 60 && gap <= 65) << times[i] << " after " << times[i - 1];
    }
  }
}

// Times of the day, as an IGC replay gives them: the fix at midnight is
// logged like every other.
TEST_F(LoggingTest, ALogPointEachSecondAcrossAMidnightOfTimesOfTheDay) {
  for (int i = 0; i < MAX_LOGGERBUFFER; ++i) Fix(std::fmod(86370.0 + i, 86400), 46, 8 + i * 1e-4);
  ASSERT_EQ(NumLoggerBuffered, MAX_LOGGERBUFFER);
  for (int i = 0; i < MAX_LOGGERBUFFER; ++i) {
    const int s = (86370 + i) % 86400;
    EXPECT_EQ(LoggerBuffer[i].Hour * 3600 + LoggerBuffer[i].Minute * 60 + LoggerBuffer[i].Second, s) << i;
  }
}

// A fix 400 m from the last one a second before is dropped: no log point,
// no trail point, no statistics, no contest fix; the next one is measured
// from it.
TEST_F(LoggingTest, AJumpLeavesNothingBehind) {
  calc->FreeFlying = true;
  calc->TakeOffTime = 36000;
  double lat = 46, lon = 8;
  auto fly = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) {
      FindLatitudeLongitude(lat, lon, 90, 30, &lat, &lon);
      Fix(basic->Time + 1, lat, lon);
    }
  };
  basic->Time = 36000;
  fly(60);
  const int trail = SnailNext, buffered = NumLoggerBuffered;
  CPointGPSArray contest;
  CContestMgr::Instance().Trace(contest);
  const size_t contestFixes = contest.size();
  int stats;
  {
    ScopeLock lock(CritSec_FlightStats);
    stats = flightstats.Altitude.sum_n;
  }
  // The jump, when a trail point, a minute's statistics and a log point are
  // due; then back on the track, 400 m from the jump again; then on.
  double jlat, jlon;
  FindLatitudeLongitude(lat, lon, 0, 430, &jlat, &jlon);
  Fix(basic->Time + 1, jlat, jlon);
  FindLatitudeLongitude(lat, lon, 90, 60, &lat, &lon);
  Fix(basic->Time + 1, lat, lon);
  CContestMgr::Instance().Trace(contest);
  EXPECT_EQ(contest.size(), contestFixes);
  EXPECT_EQ(SnailNext, trail);
  EXPECT_EQ(NumLoggerBuffered, buffered);
  {
    ScopeLock lock(CritSec_FlightStats);
    EXPECT_EQ(flightstats.Altitude.sum_n, stats);
  }
  fly(1);
  CContestMgr::Instance().Trace(contest);
  EXPECT_EQ(contest.size(), contestFixes + 1);
  EXPECT_EQ(NumLoggerBuffered, std::min(buffered + 1, MAX_LOGGERBUFFER));
  {
    ScopeLock lock(CritSec_FlightStats);
    EXPECT_EQ(flightstats.Altitude.sum_n, stats + 1);
  }
}

// A clock whose waits free the logger after a few steps, or never.
struct HeaderClock : zv::ManualClock {
  int sleeps = 0, freeAfter = 0;
  void SleepUS(uint64_t us) override {
    ManualClock::SleepUS(us);
    if (++sleeps == freeAfter) IGCWriteLock = false;
  }
};

TEST_F(LoggingTest, ALogPointWaitsForTheLoggersHeader) {
  struct Case {
    int freeAfter, sleeps;
    bool written;
    const char* logLine;
  };
  for (const Case& c : {Case{3, 3, true, "LogPoint delayed by IGCWriteLock, ok."},
                        Case{0, 49, false, "LogPoint failed, IGCWriteLock"}}) {
    SCOPED_TRACE(c.freeAfter);
    HeaderClock clock;
    clock.freeAfter = c.freeAfter;
    zv::SetClockSource(&clock);
    ResetLoggerBuffer();
    IGCWriteLock = true;
    Fix(basic->Time + 10, 46, 8 + basic->Time * 1e-5);
    zv::SetClockSource(nullptr);
    IGCWriteLock = false;
    EXPECT_EQ(clock.sleeps, c.sleeps);
    EXPECT_EQ(clock.NowUS() - 1000000, uint64_t(c.sleeps) * 10000);
    EXPECT_EQ(NumLoggerBuffered, c.written ? 1 : 0);
    EXPECT_NE(zvtest::ReadWholeFile(dir_.file("RUNTIME.log")).find(c.logLine), std::string::npos);
  }
}

}  // namespace

// A barometric instrument gives a pressure altitude, which its driver turns
// into a QNH altitude; the log point carries the pressure altitude it gave,
// whatever the QNH, over the heights a glider flies.
TEST_F(LoggingTest, ThePressureAltitudeFedInIsTheOneLogged) {
  const double savedQNH = QNH;
  double time = 36000;
  for (double qnh : {1013.25, 996.4, 1027.8}) {
    QNH = qnh;
    for (int qne = 0; qne <= 6000; ++qne) {
      basic->BaroAltitudeAvailable = true;
      basic->BaroAltitude = QNEAltitudeToQNHAltitude(qne);
      Fix(time, 46, 8 + (time - 36000) * 1e-5, 1000);
      time += 1;
      ASSERT_GT(NumLoggerBuffered, 0);
      const LoggerBuffer_T& b = LoggerBuffer[NumLoggerBuffered - 1];
      char field[8];
      std::snprintf(field, sizeof field, "%05d", qne);
      ASSERT_EQ(FormatBRecord(b.Hour, b.Minute, b.Second, b.Latitude, b.Longitude, b.BaroAltitude, b.Altitude)
                    .substr(25, 5),
                field)
          << "QNH " << qnh << ", " << qne << " m";
    }
  }
  QNH = savedQNH;
}
