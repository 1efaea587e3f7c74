// An altitude set by hand (the simulator's start altitude, its altitude
// buttons) is no climb: the vario, the 30 s average and the glide ratios
// show only what the glider flew.
#include <cstdlib>

#include "FlightTestSupport.h"
#include "calc/LDRotary.h"
#include "logger/Simulator.h"

namespace {

class SetAltitude : public flighttest::FlightTest {
protected:
  void SetUp() override {
    FlightTest::SetUp();
    RUN_MODE = RUN_SIM;
    flarmMap_ = EnableFLARMMap;
    EnableFLARMMap = 0;
    turn_ = SimTurn;
    SimTurn = 0;
    ResetGlideRatioState();
    InitLDRotary(&rotaryLD);
    setenv("ZEVARO_SIM_ALTITUDE", "1200", 1);
    setenv("ZEVARO_SIM_SPEED", "30", 1);
    ResetSimulator();
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO = NMEA_INFO{};
    GPS_INFO.Time = 36000;
    GPS_INFO.Latitude = 46;
    GPS_INFO.Longitude = 8;
    GPS_INFO.Altitude = 190;  // the airfield's
    CALCULATED_INFO = DERIVED_INFO{};
  }
  void TearDown() override {
    unsetenv("ZEVARO_SIM_ALTITUDE");
    unsetenv("ZEVARO_SIM_SPEED");
    EnableFLARMMap = flarmMap_;
    SimTurn = turn_;
    ResetSimulator();
    ResetGlideRatioState();
    FlightTest::TearDown();
  }
  // One simulator step on the shared record and a pass on its copy, as the
  // main timer and the calculation thread run them; the highest values shown.
  void Step() {
    ZVSimulator();
    {
      ScopeLock lock(CritSec_FlightData);
      *basic = GPS_INFO;
    }
    Pass();
    {
      ScopeLock lock(CritSec_FlightData);
      CALCULATED_INFO = *calc;
    }
    maxVario = std::max(maxVario, calc->Vario);
    maxAverage = std::max(maxAverage, calc->Average30s);
    if (calc->LD < 0) ++climbingLD;
    if (calc->AverageLD < 0) ++climbingLD;
  }
  double maxVario = -100, maxAverage = -100;
  int climbingLD = 0;

private:
  short flarmMap_ = 0;
  double turn_ = 0;
};

TEST_F(SetAltitude, TheSimulatorsStartAndButtonsShowNoClimb) {
  // The simulated thermal lifts 4.1 m/s at most; straight flight sinks.
  for (int i = 0; i < 90; ++i) Step();
  EXPECT_NEAR(basic->Altitude, 1200, 150);
  EXPECT_TRUE(calc->Flying);
  EXPECT_LT(maxVario, 4.1);
  EXPECT_LT(maxAverage, 4.1);
  EXPECT_EQ(climbingLD, 0);

  for (const char* press : {"up", "up", "up", "down", "up"}) {
    const double before = basic->Altitude;
    InputEvents::eventChangeHGPS(press);
    Step();
    EXPECT_NEAR(basic->Altitude - before, press[0] == 'u' ? 50 : -50, 10) << press;  // and a second of sink
    for (int i = 0; i < 2; ++i) Step();
  }
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_LT(maxVario, 4.1);
  EXPECT_LT(maxAverage, 4.1);
  EXPECT_LT(calc->Average30s, 0);
  EXPECT_EQ(climbingLD, 0);
}

}  // namespace
