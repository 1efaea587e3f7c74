// Real flights replayed through the calculation in-process, on a simulated
// clock: two timer ticks and one calculation cycle a second, as the program
// runs them. The landing, the circling wind and the thermals against what
// the B records themselves show, and a fast replay against a slow one.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "calc/FlightTestSupport.h"
#include "calc/ReplayedFixes.h"
#include "calc/ThermalHistory.h"
#include "calc/WindAnalyser.h"
#include "logger/ReplayLogger.h"
#include "logger/Simulator.h"

namespace {

using flighttest::Fix;

long fake_now = 0;
long FakeClock() { return fake_now; }

// A climb as the passes saw it, with the wind the record showed at its end.
struct Climb {
  double start, end;
  double windSpeed, windFrom;
};

struct ReplayRun {
  std::vector<Climb> climbs;
  DERIVED_INFO last;
  double landing = -1;  // fix time of the landing
  std::vector<THERMAL_HISTORY> thermals;
};

class ReplayedFlight : public flighttest::FlightTest {
protected:
  void SetUp() override {
    FlightTest::SetUp();
    oldClock_ = ReplayClockSeconds;
    ReplayClockSeconds = FakeClock;
    oldRate_ = ReplayLogger::TimeScale;
  }
  void TearDown() override {
    ReplayLogger::Stop();
    ReplayClockSeconds = oldClock_;
    ReplayLogger::TimeScale = oldRate_;
    FlightTest::TearDown();
  }

  ReplayRun Replay(const std::string& path, double rate) {
    EndFlight();
    StartFlight();
    RUN_MODE = RUN_SIM;
    AutoWindMode = 1;
    // The simulator ran before the replay was started, and runs on after it
    // ended (the main timer steps it when no replay runs).
    ResetSimulator();
    for (int i = 0; i < 5; ++i) ZVSimulator();
    InitThermalHistory();
    const std::string name = std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, dir_.file("_Logger/" + name),
                               std::filesystem::copy_options::overwrite_existing);
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      GPS_INFO.NAVWarning = false;
      CALCULATED_INFO = *calc;
    }
    fake_now = 1000;
    ReplayLogger::TimeScale = rate;
    ReplayLogger::SetFilename(name.c_str());
    ReplayLogger::Start();
    ReplayRun run;
    bool circling = false, flying = false;
    std::vector<ReplayedFix> queued;
    long after = 0;  // seconds since the replay ended
    for (long second = 0; after < 120 && second < 200000; ++second) {
      if (!ReplayLogger::Update()) ++after;
      if (!ReplayLogger::Update()) ZVSimulator();
      ++fake_now;
      {
        ScopeLock lock(CritSec_FlightData);
        TakeReplayedFixes(&queued);
        *basic = GPS_INFO;
      }
      DoCalculationPasses(basic.get(), calc.get(), queued);
      {
        ScopeLock lock(CritSec_FlightData);
        CALCULATED_INFO = *calc;
      }
      Events();
      if (circling && !calc->Circling)
        run.climbs.push_back({calc->ClimbStartTime, calc->CruiseStartTime, calc->WindSpeed, calc->WindBearing});
      if (flying && !calc->Flying) run.landing = calc->TakeOffTime + calc->FlightTime;
      circling = calc->Circling;
      flying = calc->Flying;
    }
    EXPECT_FALSE(ReplayLogger::IsEnabled()) << "the replay ran to the end of the file";
    ResetSimulator();
    run.last = *calc;
    for (int i = 0; i < MAX_THERMAL_HISTORY; ++i)
      if (ThermalHistory[i].Valid) run.thermals.push_back(ThermalHistory[i]);
    std::sort(run.thermals.begin(), run.thermals.end(),
              [](const THERMAL_HISTORY& a, const THERMAL_HISTORY& b) { return a.Time < b.Time; });
    return run;
  }

  // The wind of a climb by a least-squares circle through the ground
  // velocities of its records: the circle's centre is the drift.
  static bool CircleFitWind(const std::vector<Fix>& fixes, double from, double to, double* speed,
                            double* windFrom) {
    // Normal equations of x^2 + y^2 = 2 a x + 2 b y + c.
    double m[3][4] = {};
    int n = 0;
    for (size_t i = 1; i < fixes.size(); ++i) {
      if (fixes[i - 1].time < from || fixes[i].time > to) continue;
      double v, track;
      flighttest::SpeedAndTrack(fixes[i - 1], fixes[i], &v, &track);
      const double x = v * std::cos(track * DEG_TO_RAD), y = v * std::sin(track * DEG_TO_RAD);
      const double row[4] = {2 * x, 2 * y, 1, x * x + y * y};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] += row[r] * row[c];
      ++n;
    }
    if (n < 8) return false;
    for (int p = 0; p < 3; ++p) {
      if (std::fabs(m[p][p]) < 1e-9) return false;
      for (int r = 0; r < 3; ++r) {
        if (r == p) continue;
        const double f = m[r][p] / m[p][p];
        for (int c = 0; c < 4; ++c) m[r][c] -= f * m[p][c];
      }
    }
    const double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1];
    *speed = std::hypot(a, b);
    *windFrom = AngleLimit360(std::atan2(-b, -a) * RAD_TO_DEG);
    return true;
  }

  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }

private:
  long (*oldClock_)() = nullptr;
  double oldRate_ = 1;
};

// The circling wind of each climb of two or more circles against the circle
// through the climb's own ground velocities: speed and track come from the
// same point of the replayed curve, so the wind does not turn with the lag.
TEST_F(ReplayedFlight, TheCirclingWindIsTheWindOfTheCircles) {
  for (const char* file : {"igc/gpsbabel__92HV66G1.igc", "igc/igcparser__1G_77fv6m71.igc"}) {
    SCOPED_TRACE(file);
    const std::string path = zvtest::SharedDataPath(file);
    if (path.empty()) GTEST_SKIP() << "shared data absent: " << file;
    const std::vector<Fix> fixes = flighttest::ReadIGC(path);
    const ReplayRun run = Replay(path, 1);
    std::vector<double> directionErrors, speedErrors;
    for (const Climb& c : run.climbs) {
      double speed, from;
      if (c.end - c.start < 90 || !CircleFitWind(fixes, c.start, c.end, &speed, &from)) continue;
      if (speed < 2) continue;  // no direction to speak of
      directionErrors.push_back(std::fabs(AngleLimit180(c.windFrom - from)));
      speedErrors.push_back(std::fabs(c.windSpeed - speed));
    }
    ASSERT_GE(directionErrors.size(), 3u);
    EXPECT_LT(Median(directionErrors), 10);
    EXPECT_LT(Median(speedErrors), 1);
  }
}

// The landing comes within a minute of the last record above the take-off
// speed (by the replay, or by the simulator that runs on when the file ends
// first), and no climb starts on the ground after it.
void ExpectLandingAtTouchdown(const std::vector<Fix>& fixes, const ReplayRun& run) {
  double lastFast = 0;
  for (size_t i = 1; i < fixes.size(); ++i) {
    double speed, track;
    flighttest::SpeedAndTrack(fixes[i - 1], fixes[i], &speed, &track);
    if (speed > TakeOffSpeedThreshold) lastFast = fixes[i].time;
  }
  ASSERT_GT(run.landing, 0);
  EXPECT_GT(run.landing, lastFast);
  EXPECT_LE(run.landing, lastFast + 60);
  for (const Climb& c : run.climbs) EXPECT_LT(c.start, lastFast) << c.start;
}

TEST_F(ReplayedFlight, TheReplayLandsAtTouchdown) {
  for (const char* file : {"igc/gpsbabel__27GLQKF3.igc", "igc/gpsbabel__92HV66G1.igc",
                           "igc/igcparser__1G_77fv6m71.igc"}) {
    SCOPED_TRACE(file);
    const std::string path = zvtest::SharedDataPath(file);
    if (path.empty()) GTEST_SKIP() << "shared data absent: " << file;
    ExpectLandingAtTouchdown(flighttest::ReadIGC(path), Replay(path, 1));
  }
}

// At the highest rate the dialog offers, the thermals and climbs are those of
// a replay at the log's own pace (each second of the log gets its pass; at
// rate 220 a pass every 220 s of the log found no thermal at all).
TEST_F(ReplayedFlight, AFastReplayFindsTheThermalsOfASlowOne) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__654G6NG1.IGC");
  const ReplayRun slow = Replay(path, 1);
  ExpectLandingAtTouchdown(flighttest::ReadIGC(path), slow);
  const ReplayRun fast = Replay(path, 999);
  ASSERT_GT(slow.thermals.size(), 10u);
  ASSERT_EQ(fast.thermals.size(), slow.thermals.size());
  for (size_t i = 0; i < slow.thermals.size(); ++i) {
    EXPECT_EQ(fast.thermals[i].Time, slow.thermals[i].Time) << i;
    EXPECT_EQ(fast.thermals[i].HBase, slow.thermals[i].HBase) << i;
    EXPECT_EQ(fast.thermals[i].HTop, slow.thermals[i].HTop) << i;
  }
  EXPECT_EQ(fast.last.timeCircling, slow.last.timeCircling);
  EXPECT_EQ(fast.last.TotalHeightClimb, slow.last.TotalHeightClimb);
  EXPECT_EQ(fast.last.MaxHeightGain, slow.last.MaxHeightGain);
  // The flight time is taken at the pass after the landing, which the fast
  // replay runs in the same cycle.
  EXPECT_NEAR(fast.landing, slow.landing, 1);
}

}  // namespace
