/*
 * Checks the step from UTC fix time to local seconds of the day, and the sunset for the date of
 * the fix. The functions take their input from UTCOffset and GPS_INFO, so a test sets these first
 * and the fixture puts them back.
 */
#include "core/TimeOfDay.h"

#include <gtest/gtest.h>

#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "lib/math/SunEphemeris.h"

namespace {

// The fix time and the UTC offset are program globals: set and restore.
class TimeOfDay : public ::testing::Test {
protected:
  void SetUp() override {
    offset_ = UTCOffset;
    time_ = GPS_INFO.Time;
    y_ = GPS_INFO.Year; m_ = GPS_INFO.Month; d_ = GPS_INFO.Day;
  }
  void TearDown() override {
    UTCOffset = offset_;
    GPS_INFO.Time = time_;
    GPS_INFO.Year = y_; GPS_INFO.Month = m_; GPS_INFO.Day = d_;
  }

private:
  int offset_ = 0;
  double time_ = 0;
  int y_ = 0, m_ = 0, d_ = 0;
};

TEST_F(TimeOfDay, LocalTimeWrapsAtMidnight) {
  UTCOffset = 3600;
  GPS_INFO.Time = 23 * 3600 + 30 * 60 + 0.9;
  // 84600.9 + 3600 = 88200.9, less 86400 is 1800.9; the fraction is dropped.
  EXPECT_EQ(LocalTime(), 1800);
  EXPECT_EQ(DetectCurrentTime(), 86400 + 1800);  // no wrap above
  UTCOffset = -7200;
  GPS_INFO.Time = 3600;
  EXPECT_EQ(LocalTime(), 86400 - 3600);
  EXPECT_EQ(DetectCurrentTime(), 86400 - 3600);
  UTCOffset = 0;
  GPS_INFO.Time = 86400;
  EXPECT_EQ(LocalTime(), 86400);  // exactly a day stays
}

TEST_F(TimeOfDay, TimeLocal) {
  UTCOffset = 7200;
  EXPECT_EQ(TimeLocal(82800), 90000);
  UTCOffset = -3600;
  // 1800 - 3600 is -1800, so a day is added: 84600.
  EXPECT_EQ(TimeLocal(1800), 86400 - 1800);
  EXPECT_EQ(TimeLocal(7200), 3600);
}

TEST_F(TimeOfDay, SunsetOnTheDateOfTheFix) {
  GPS_INFO.Year = 2015;
  GPS_INFO.Month = 6;
  GPS_INFO.Day = 21;
  GPS_INFO.Time = 12 * 3600;
  UTCOffset = 3600;  // British summer time
  const double set = DoSunEphemeris(-0.1278, 51.5074);
  EXPECT_EQ(set, mysun.settm);
  // Sunset is in decimal hours, here 21:21 with four minutes of tolerance.
  EXPECT_NEAR(set, 21 + 21 / 60.0, 4.0 / 60);
  // Half-hour offsets keep their half hour.
  UTCOffset = 1800;
  EXPECT_NEAR(DoSunEphemeris(-0.1278, 51.5074), set - 0.5, 1e-4);
}

}  // namespace
