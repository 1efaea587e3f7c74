/*
 * Runs the calculation thread on the shared flight records and checks what each fix leaves there,
 * how a stop ends the thread, and what single passes do on private records. The fixture clears
 * both records and initialises the calculations before it starts the thread. Feed then writes a
 * fix under the flight-data lock, triggers and waits for the cycle counter to move, and Result
 * copies the derived record under the same lock. The tests that run passes take their times from
 * one growing counter, because a pass whose time does not advance stops half way.
 */
#include <chrono>
#include <thread>

#include "CalcTestSupport.h"
#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "lib/Clock.h"

namespace {

// Fix times only ever grow across the tests of this program, as in a flight.
double nextTime = 40000;

class CalculationThreadTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
    zv::SetClockSource(&clock_);  // the thread's start-up pause takes no time
    running_ = GlobalRunning;
    started_ = ProgramStarted;
    // Must be up before the thread starts: with it down the thread ends without a single cycle.
    GlobalRunning = true;
    ProgramStarted = psInitDone;
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    InitCalculations(&GPS_INFO, &CALCULATED_INFO);
    CreateCalculationThread();
  }
  void TearDown() override {
    // The join comes first, because until then the thread may still use the records and clock_, a
    // member that goes away with this fixture.
    WaitThreadCalculation();
    CloseCalculations();
    GlobalRunning = running_;
    ProgramStarted = started_;
    zv::SetClockSource(nullptr);
    PolarTest::TearDown();
  }
  // Writes one fix as the instrument input does, triggers the thread and
  // waits until a cycle has finished after it.
  void Feed(double time, double alt) {
    // Read before the trigger, so that a cycle already over when the loop begins still shows as a
    // change.
    const unsigned before = CalculationCycles;
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO.Time = time;
      GPS_INFO.Altitude = alt;
      GPS_INFO.NAVWarning = false;
    }
    TriggerGPSUpdate();
    for (int i = 0; i < 2000 && CalculationCycles == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Reached after about 10 s at the latest (2000 sleeps of 5 ms). A failure leaves just Feed;
    // the calling test goes on to its own checks.
    ASSERT_NE(CalculationCycles.load(), before) << "no cycle after the trigger";
  }
  DERIVED_INFO Result() {
    ScopeLock lock(CritSec_FlightData);
    // The copy is complete before the lock is released, since locals are destroyed after the
    // return value is built.
    return CALCULATED_INFO;
  }

private:
  zv::ManualClock clock_;
  bool running_;
  StartupState_t started_;
};

TEST_F(CalculationThreadTest, EachFixIsVisibleAfterItsPass) {
  const double t0 = nextTime;
  Feed(t0, 1000);
  EXPECT_DOUBLE_EQ(Result().NavAltitude, 1000);
  Feed(t0 + 1, 1002);
  EXPECT_DOUBLE_EQ(Result().NavAltitude, 1002);
  // 2 m gained in 1 s; the next fix loses 1 m in 1 s, hence -1.
  EXPECT_DOUBLE_EQ(Result().GPSVario, 2);
  Feed(t0 + 2, 1001);
  EXPECT_DOUBLE_EQ(Result().GPSVario, -1);
  // The same fix again: the first half of the pass is written back, the
  // vario stays.
  Feed(t0 + 2, 1001);
  EXPECT_DOUBLE_EQ(Result().GPSVario, -1);
  EXPECT_DOUBLE_EQ(Result().HeadWind, 0);  // a valid fix in calm air
  EXPECT_STREQ(Result().Flaps, "???");
  nextTime = t0 + 10;
}

TEST_F(CalculationThreadTest, StopWhileWaitingEndsTheThread) {
  // The thread waits (no trigger); stopping wakes it and the join returns.
  WaitThreadCalculation();
  const unsigned cycles = CalculationCycles;
  TriggerGPSUpdate();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(CalculationCycles.load(), cycles);
  // No thread was left to take the trigger above, so it is cleared here and cannot wake the thread
  // of a later test.
  dataTriggerEvent.reset();
}

TEST(CalculationThreadStartTest, StopBeforeTheDisplayRunsEndsTheThread) {
  // The thread waits for the display first; a stop then ends it too.
  zv::ManualClock clock;
  zv::SetClockSource(&clock);
  const bool running = GlobalRunning;
  GlobalRunning = false;
  const unsigned cycles = CalculationCycles;
  CreateCalculationThread();
  EXPECT_TRUE(goCalculationThread.load());
  WaitThreadCalculation();
  EXPECT_EQ(CalculationCycles.load(), cycles);
  GlobalRunning = running;
  zv::SetClockSource(nullptr);
  dataTriggerEvent.reset();
}

TEST(CalculationPassTest, ResetFlightStatsSetsTheNoValueMarks) {
  auto* basic = new NMEA_INFO();
  auto* calc = new DERIVED_INFO();
  calc->LD = 12;
  calc->ThermalSources[7].LiftRate = 2;
  calc->AverageClimbRateN[50] = 9;
  CRUISE_EFFICIENCY = 1.2;
  ResetFlightStats(basic, calc);
  EXPECT_DOUBLE_EQ(calc->LD, 999);
  EXPECT_DOUBLE_EQ(calc->CruiseLD, 999);
  EXPECT_DOUBLE_EQ(calc->AverageLD, 999);
  EXPECT_DOUBLE_EQ(calc->GRFinish, 999);
  EXPECT_DOUBLE_EQ(calc->LDvario, 999);
  EXPECT_DOUBLE_EQ(calc->HeadWind, -999);
  EXPECT_DOUBLE_EQ(calc->CruiseStartTime, -1);
  EXPECT_DOUBLE_EQ(calc->ClimbStartTime, -1);
  EXPECT_STREQ(calc->Flaps, "???");
  EXPECT_TRUE(calc->OnGround);
  EXPECT_EQ(calc->AverageClimbRateN[50], 0);
  for (const THERMAL_SOURCE_INFO& s : calc->ThermalSources) EXPECT_DOUBLE_EQ(s.LiftRate, -1);
  EXPECT_DOUBLE_EQ(CRUISE_EFFICIENCY, 1);
  delete basic;
  delete calc;
}

// The range is open at both ends: 0 and 35 are refused, 0.5 and 34.9 taken. The wind is preset to
// 7 before each pass, so a refused value shows as 7 left in place.
TEST(CalculationPassTest, InstrumentWindOnlyInItsRange) {
  const int mode = AutoWindMode;
  AutoWindMode = 4;
  auto* basic = new NMEA_INFO();
  auto* calc = new DERIVED_INFO();
  basic->ExternalWindAvailable = true;
  struct { double speed; bool taken; } cases[] = {{0, false}, {35, false}, {40, false}, {0.5, true}, {34.9, true}};
  for (const auto& c : cases) {
    calc->WindSpeed = 7;
    basic->ExternalWindSpeed = c.speed;
    basic->ExternalWindDirection = 250;
    basic->Time = nextTime++;
    DoCalculations(basic, calc);
    EXPECT_DOUBLE_EQ(calc->WindSpeed, c.taken ? c.speed : 7) << c.speed;
  }
  AutoWindMode = 1;
  calc->WindSpeed = 7;
  basic->ExternalWindSpeed = 5;
  DoCalculations(basic, calc);
  EXPECT_DOUBLE_EQ(calc->WindSpeed, 7);
  AutoWindMode = mode;
  delete basic;
  delete calc;
}

TEST(CalculationPassTest, FixTimeThatDoesNotAdvanceStopsHalfWay) {
  auto* basic = new NMEA_INFO();
  auto* calc = new DERIVED_INFO();
  basic->Time = nextTime;
  EXPECT_EQ(DoCalculations(basic, calc), 1);
  EXPECT_EQ(DoCalculations(basic, calc), 0);
  basic->Time = nextTime + 1;
  EXPECT_EQ(DoCalculations(basic, calc), 1);
  nextTime += 2;
  delete basic;
  delete calc;
}

}  // namespace
