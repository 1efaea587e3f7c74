// A replay driven step by step with a test clock over a small IGC file.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "logger/ReplayLogger.h"
#include "support/TestSupport.h"

namespace {

// Seconds as the replay sees them. They move only when a test adds to them, so a run does not
// depend on the speed of the machine.
long fake_now = 0;
long FakeClock() { return fake_now; }

// Points the data directory at a temporary folder and the replay's clock at FakeClock, and puts
// both back afterwards, since they are shared by the whole process.
class ReplayRun : public ::testing::Test {
protected:
  void SetUp() override {
    const char* old = std::getenv("ZEVARO_DATA");
    old_data_ = old ? old : "";
    // Tells an unset variable from one set to an empty text, so that TearDown can restore either
    // state.
    had_data_ = old != nullptr;
    setenv("ZEVARO_DATA", tmp_.path().c_str(), 1);
    std::filesystem::create_directories(tmp_.file("_Logger"));
    old_clock_ = ReplayClockSeconds;
    ReplayClockSeconds = FakeClock;
    fake_now = 1000;
  }
  void TearDown() override {
    // The replay is static state: one left running would reach into the next test.
    ReplayLogger::Stop();
    ReplayClockSeconds = old_clock_;
    if (had_data_) setenv("ZEVARO_DATA", old_data_.c_str(), 1);
    else unsetenv("ZEVARO_DATA");
  }
  // n one-second fixes eastward from 12:00:00 (hour h), 0.001' of longitude a second.
  static std::string Fixes(int h, int m0, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
      char line[64];
      // Seconds past the hour h. The hour never carries, so m0 * 60 + n must stay within 3600.
      const int s = m0 * 60 + i;
      // The three digits are thousandths of a minute of longitude, 40 more for each fix: i = 11
      // gives 00600440E. From i = 25 on the number would need four digits and shift the rest of
      // the record, so n may be 25 at most.
      std::snprintf(line, sizeof line, "B%02d%02d%02d4530000N00600%03dEA0100001100\r\n", h, s / 60, s % 60, i * 40);
      text += line;
    }
    return text;
  }
  zvtest::TempDir tmp_;
  std::string old_data_;
  bool had_data_ = false;
  long (*old_clock_)() = nullptr;
};

TEST_F(ReplayRun, FollowsTheFixesAtThePaceOfTheClockAndEndsAtTheEnd) {
  zvtest::WriteWholeFile(tmp_.file("_Logger/flight.igc"), "AXXX001\r\nHFDTE211226\r\n" + Fixes(12, 0, 12));
  ReplayLogger::SetFilename("flight.igc");
  ReplayLogger::TimeScale = 1;
  ReplayLogger::Start();
  ASSERT_TRUE(ReplayLogger::IsEnabled());
  double last_lon = 0, last_time = 0;
  int moved = 0;
  // The limit of 30 steps ends the loop even if Update never returns false.
  for (int step = 0; step < 30 && ReplayLogger::Update(); ++step) {
    ++fake_now;
    // Only steps that moved the glider are checked. The first position counts as a move, because
    // last_lon starts at 0 and the fixes lie just east of 6 degrees.
    if (GPS_INFO.Longitude > last_lon) {
      ++moved;
      EXPECT_GE(GPS_INFO.Time, last_time);
      last_lon = GPS_INFO.Longitude;
      last_time = GPS_INFO.Time;
      EXPECT_NEAR(GPS_INFO.Latitude, 45.5, 1e-6);
      EXPECT_NEAR(GPS_INFO.TrackBearing, 90, 1);
      EXPECT_GT(GPS_INFO.Speed, 0);
    }
  }
  EXPECT_GT(moved, 3);
  EXPECT_GT(last_time, 12 * 3600);
  // The twelve fixes run from 43200 to 43211, so no time may lie beyond the file.
  EXPECT_LT(last_time, 12 * 3600 + 12);
  EXPECT_FALSE(ReplayLogger::IsEnabled());  // the file ended
  EXPECT_EQ(GPS_INFO.Speed, 0);
}

TEST_F(ReplayRun, TimeGoingBackRestartsWithoutEnding) {
  zvtest::WriteWholeFile(tmp_.file("_Logger/two.igc"), Fixes(23, 59, 6) + Fixes(10, 0, 10));
  ReplayLogger::SetFilename("two.igc");
  ReplayLogger::Start();
  bool reached_second = false;
  for (int step = 0; step < 40 && ReplayLogger::Update(); ++step) {
    ++fake_now;
    // The first block starts at 86340 and the second at 36000, so a time between 0 and 39600 shows
    // that the replay went on into the second.
    if (GPS_INFO.Time > 0 && GPS_INFO.Time < 11 * 3600) reached_second = true;
  }
  EXPECT_TRUE(reached_second);
}

TEST_F(ReplayRun, ZeroBytesAndOverlongLinesLoseNoFollowingFix) {
  std::string text = "LXXX";
  // Built with a count, because a plain literal would end at its first zero byte.
  text += std::string(8, '\0') + "rest of a damaged block\r\n";
  text += "B1200004530000N00600000EA0100001100\r\n";
  text += std::string(450, 'X') + "\r\n";
  text += "B1200014530000N00600040EA0100001100\r\n";
  text += "B1200024530000N00600080EA0100001100";  // no line end at the end of the file
  zvtest::WriteWholeFile(tmp_.file("_Logger/damaged.igc"), text);
  ReplayLogger::SetFilename("damaged.igc");
  double t, lat, lon, alt;
  // 12:00:00 is 43200. A fix swallowed along with the damaged line before it would show here as a
  // later time or a failed read.
  for (double expected : {43200.0, 43201.0, 43202.0}) {
    ASSERT_TRUE(ReplayLogger::ReadPoint(&t, &lat, &lon, &alt)) << expected;
    EXPECT_EQ(t, expected);
  }
  EXPECT_FALSE(ReplayLogger::ReadPoint(&t, &lat, &lon, &alt));
  ReplayLogger::ReadLine(nullptr);
}

TEST_F(ReplayRun, NoUsableFixEndsAtTheFirstStep) {
  zvtest::WriteWholeFile(tmp_.file("_Logger/empty.igc"), "AXXX001\r\nLPLT event=Pan\r\n");
  ReplayLogger::SetFilename("empty.igc");
  ReplayLogger::Start();
  // No call to Update comes first: the replay has to be off again when Start returns, both for a
  // file without fixes and for a missing one.
  EXPECT_FALSE(ReplayLogger::IsEnabled());
  ReplayLogger::SetFilename("missing.igc");
  ReplayLogger::Start();
  EXPECT_FALSE(ReplayLogger::IsEnabled());
}

}  // namespace
