// The main timer's stand-in knobs: the speed-up of a soak run and the heart
// beat written to the run-time log.
#include "platform/event/StandInTimer.h"
#include "platform/os/SystemInfo.h"
#include "core/GlobalsState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A stand-in's knob: the e-reader build keeps its timer as it is.
#ifndef ZV_EREADER_BUILD
TEST(StandInTimer, SpeedUpDividesTheMainTimerPeriodOnlyWhenValid) {
  struct Case {
    const char* value;  // nullptr: unset
    unsigned nominal;
    unsigned period;
  };
  // The nominal period is divided by a whole number from 1 to 50 and rounded down: 500 / 15 gives
  // 33 and 500 / 8 gives 62. A value out of range, a fraction or trailing letters leave 500 as it
  // is, while a leading space is accepted. 20 / 50 would round down to 0, so the period stops at
  // 1.
  const Case cases[] = {
      {nullptr, 500, 500}, {"", 500, 500},   {"1", 500, 500},   {"15", 500, 33},  {"50", 500, 10},
      {"51", 500, 500},    {"0", 500, 500},  {"-4", 500, 500},  {"12x", 500, 500}, {" 8", 500, 62},
      {"50", 20, 1},       {"3.5", 500, 500},
  };
  for (const Case& c : cases) {
    // setenv needs a real string, so nullptr removes the variable instead; unset and empty stay
    // separate cases.
    if (c.value) setenv("ZEVARO_TIMER_SPEEDUP", c.value, 1);
    else unsetenv("ZEVARO_TIMER_SPEEDUP");
    EXPECT_EQ(zv::MainTimerPeriodMS(c.nominal), c.period) << (c.value ? c.value : "(unset)");
  }
  unsetenv("ZEVARO_TIMER_SPEEDUP");
}
#else
TEST(StandInTimer, TheEReaderBuildIgnoresTheSpeedUp) {
  // 10 is a value the other build accepts, where 500 would become 50.
  setenv("ZEVARO_TIMER_SPEEDUP", "10", 1);
  EXPECT_EQ(zv::MainTimerPeriodMS(500), 500u);
  unsetenv("ZEVARO_TIMER_SPEEDUP");
}
#endif

TEST(StandInTimer, HeapCompactionLogsTheHeartBeatOnlyWhenAsked) {
  zvtest::TempDir data;
  setenv("ZEVARO_DATA", data.path().c_str(), 1);
  const unsigned saved = ZVHearthBeats;
  ZVHearthBeats = 240;
  unsetenv("ZEVARO_HEARTBEAT_LOG");
  MyCompactHeaps();
  setenv("ZEVARO_HEARTBEAT_LOG", "0", 1);
  MyCompactHeaps();
  setenv("ZEVARO_HEARTBEAT_LOG", "1", 1);
  // A count other than the 240 of the two silent calls shows in the log which call wrote.
  ZVHearthBeats = 360;
  MyCompactHeaps();
  unsetenv("ZEVARO_HEARTBEAT_LOG");
  ZVHearthBeats = saved;
  const std::string log = zvtest::ReadWholeFile(data.file("RUNTIME.log"));
  unsetenv("ZEVARO_DATA");
  EXPECT_EQ(log.find("Heart beat 240"), std::string::npos) << log;
  EXPECT_NE(log.find(". Heart beat 360"), std::string::npos) << log;
}

}  // namespace
