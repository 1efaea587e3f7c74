#include "lib/GpsDate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono;

// The date n weeks after, by the standard library's calendar.
year_month_day WeeksAfter(int y, int m, int d, int weeks) {
  return year_month_day{sys_days{year{y} / m / d} + days{7 * weeks}};
}

TEST(GpsDate, DatesBeforeTheEarliestPlausibleOneMoveOnByWholeRollOvers) {
  SetEarliestPlausibleDate({2026, 7, 1});
  struct Case {
    int y, m, d;
    int weeks;  // the correction expected
  } cases[] = {
      {2006, 11, 29, 1024},  // one roll-over back: 2026-07-15
      {2026, 7, 1, 0},       // the earliest plausible day itself
      {2027, 3, 1, 0},       // later: left alone
      {1987, 4, 30, 2048},   // two roll-overs back
      {2026, 6, 30, 1024},   // a day early is still implausible
  };
  for (const Case& c : cases) {
    int y = c.y, m = c.m, d = c.d;
    EXPECT_EQ(CorrectGpsWeekRollover(y, m, d), c.weeks != 0) << c.y << "-" << c.m << "-" << c.d;
    const year_month_day want = WeeksAfter(c.y, c.m, c.d, c.weeks);
    EXPECT_EQ(y, static_cast<int>(want.year())) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(m, static_cast<int>(static_cast<unsigned>(want.month()))) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(d, static_cast<int>(static_cast<unsigned>(want.day()))) << c.y << "-" << c.m << "-" << c.d;
  }
  // No date received yet: nothing to correct.
  int y = 0, m = 0, d = 0;
  EXPECT_FALSE(CorrectGpsWeekRollover(y, m, d));
  EXPECT_EQ(y, 0);

  // By default the build date is the limit: it lies after the first
  // roll-over of 1999 and is itself plausible.
  SetEarliestPlausibleDate({});
  const CalendarDate build = EarliestPlausibleDate();
  EXPECT_GE(build.year, 2024);
  y = build.year, m = build.month, d = build.day;
  EXPECT_FALSE(CorrectGpsWeekRollover(y, m, d));
}

}  // namespace
