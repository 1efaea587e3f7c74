// Stopping the logger by hand ends the flight of a paraglider that stands:
// its flight count would take ten minutes to run down.
#include "LoggerTestSupport.h"
#include "core/DerivedInfo.h"
#include "calc/FlightState.h"
#include "core/Locks.h"
#include "logger/Logger.h"

namespace {

TEST_F(LoggerTest, ManualStopForcesTheLandingOfAStandingParaglider) {
  struct Case {
    short category;
    bool flying;
    double speed;
    bool noFix;
    // A landing is expected for a flying paraglider that is at or below the threshold, or has no
    // fix, whatever speed was last stored. The 1.39 row pins the limit itself as standing.
    bool forced;
  } cases[] = {
      {umParaglider, true, 0.5, false, true},   {umParaglider, true, 1.39, false, true},
      {umParaglider, true, 8, true, true},      {umParaglider, true, 8, false, false},
      {umParaglider, false, 0, false, false},   {umGlider, true, 0, false, false},
  };
  const short category = AircraftCategory;
  TakeOffSpeedThreshold = 1.39;
  for (const Case& c : cases) {
    AircraftCategory = c.category;
    // Cleared for each row, or a landing forced by one case would show up in the next.
    ZVSW_ForceLanding = false;
    guiStartLogger(true);
    ASSERT_TRUE(LoggerActive);
    {
      // The block gives the lock back before guiStopLogger runs.
      ScopeLock lock(CritSec_FlightData);
      CALCULATED_INFO.Flying = c.flying;
      GPS_INFO.Speed = c.speed;
      GPS_INFO.NAVWarning = c.noFix;
    }
    guiStopLogger(false);  // the box answers yes
    EXPECT_FALSE(LoggerActive);
    EXPECT_EQ(ZVSW_ForceLanding.load(), c.forced) << c.category << " " << c.speed << " " << c.noFix;
  }
  const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
  EXPECT_NE(log.find(". Logger stopped manually, landing is forced"), std::string::npos);
  // These are globals shared with other tests, so the category is put back and the flight data
  // cleared.
  AircraftCategory = category;
  ZVSW_ForceLanding = false;
  CALCULATED_INFO = DERIVED_INFO{};
  GPS_INFO.NAVWarning = false;
}

}  // namespace
