// The main window's 500 ms timer and the shutdown paths, driven by calling
// them (no event loop, no window).
#include <gtest/gtest.h>

#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "app/dlgStartup.h"
#include "comm/ConnectionWatchdog.h"
#include "logger/Simulator.h"
#include "lib/Clock.h"
#include "platform/os/SystemRoot.h"
#include "support/TestSupport.h"
#include "ui/InputEvents.h"

namespace {

class MainTimer : public ::testing::Test {
protected:
  void SetUp() override {
    zv::SetClockSource(&clock_);
    ResetTimerCounters();
    ResetSimulator();
    int event;
    while (InputEvents::popGlideComputerEvent(event)) {
    }
    run_mode_ = RUN_MODE;
    turn_ = SimTurn;
  }
  void TearDown() override {
    ProgramStarted = psInitInProgress;
    GlobalRunning = false;
    RUN_MODE = run_mode_;
    SimTurn = turn_;
    zv::SetClockSource(nullptr);
  }
  zv::ManualClock clock_;
  unsigned char run_mode_ = 0;
  double turn_ = 0;
};

TEST_F(MainTimer, BeforeInitDoneOnlyTheHeartBeatCounts) {
  ProgramStarted = psInitInProgress;
  RUN_MODE = RUN_SIM;
  SimTurn = 10;
  GPS_INFO.TrackBearing = 100;
  const unsigned beats = ZVHearthBeats;
  MainWindowTick();
  MainWindowTick();
  EXPECT_EQ(ZVHearthBeats, beats + 2);
  // A tick owed from a stall is no beat.
  MainWindowTick(true);
  EXPECT_EQ(ZVHearthBeats, beats + 2);
  EXPECT_EQ(GPS_INFO.TrackBearing, 100);  // no simulator step
}

TEST_F(MainTimer, SimulatorStepsOnOddTicksOnly) {
  ProgramStarted = psInitDone;
  RUN_MODE = RUN_SIM;
  SimTurn = 10;
  GPS_INFO.TrackBearing = 0;
  const double expected[] = {10, 10, 20, 20, 30};
  for (double track : expected) {
    MainWindowTick();
    EXPECT_DOUBLE_EQ(GPS_INFO.TrackBearing, track);
  }
  EXPECT_TRUE(extGPSCONNECT);
}

TEST_F(MainTimer, FirstDrawDoneRunsAfterStartupOnce) {
  RUN_MODE = RUN_SIM;
  SimTurn = 0;
  ProgramStarted = psFirstDrawDone;
  MainWindowTick();
  EXPECT_EQ(ProgramStarted, psNormalOp);
  int event = -1;
  ASSERT_TRUE(InputEvents::popGlideComputerEvent(event));
  EXPECT_EQ(event, 11);  // the simulated start
  EXPECT_FALSE(InputEvents::popGlideComputerEvent(event));
  MainWindowTick();
  EXPECT_EQ(ProgramStarted, psNormalOp);
  EXPECT_FALSE(InputEvents::popGlideComputerEvent(event));
}

TEST_F(MainTimer, RealStartQueuesEventTen) {
  RUN_MODE = RUN_FLY;
  ProgramStarted = psFirstDrawDone;
  MainWindowTick();
  int event = -1;
  ASSERT_TRUE(InputEvents::popGlideComputerEvent(event));
  EXPECT_EQ(event, 10);
}

// The common work's steps by their tick counts: the battery is read on every
// fourth tick, the menu time-out counts on every one.
TEST_F(MainTimer, BatteryEveryFourthTickMenuTimeOutEveryTick) {
  zv::SetSystemRoot(zvtest::FixturePath("platform/battery-discharging"));
  ProgramStarted = psNormalOp;
  GlobalRunning = true;
  RUN_MODE = RUN_SIM;
  SimTurn = 0;
  HaveBatteryInfo = false;
  MenuTimeOut = 0;
  for (int tick = 1; tick <= 4; ++tick) {
    MainWindowTick();
    EXPECT_EQ(HaveBatteryInfo.load(), tick == 4) << tick;
    EXPECT_EQ(MenuTimeOut, tick);
  }
  EXPECT_EQ(PDABatteryPercent.load(), 12);
  zv::SetSystemRoot("");
}

// In fly mode the connection watchdog runs on the first tick and then on
// every tenth; without an instrument each run marks the fix as lost, which
// shows when it ran.
TEST_F(MainTimer, WatchdogOnTheFirstFlyTickThenEveryTenth) {
  ResetConnectionWatchdog();
  ProgramStarted = psInitDone;
  RUN_MODE = RUN_FLY;
  extGPSCONNECT = false;
  for (int tick = 1; tick <= 21; ++tick) {
    GPS_INFO.NAVWarning = false;
    MainWindowTick();
    EXPECT_EQ(GPS_INFO.NAVWarning, tick % 10 == 1) << tick;
  }
  ResetConnectionWatchdog();
}

// Queued glide-computer events run only in normal operation.
TEST_F(MainTimer, QueuedEventsRunInNormalOperationOnly) {
  const struct {
    StartupState_t state;
    bool left;
  } cases[] = {{psInitDone, true}, {psNormalOp, false}};
  for (const auto& c : cases) {
    ResetTimerCounters();
    ProgramStarted = c.state;
    GlobalRunning = true;
    RUN_MODE = RUN_SIM;
    SimTurn = 0;
    InputEvents::processGlideComputer(3);
    MainWindowTick();
    int event = -1;
    EXPECT_EQ(InputEvents::popGlideComputerEvent(event), c.left) << int(c.state);
    while (InputEvents::popGlideComputerEvent(event)) {
    }
  }
}

TEST_F(MainTimer, QuickShutdownBeforeStartupFinished) {
  GlobalRunning = false;
  RUN_MODE = RUN_EXIT;
  BeforeShutdown();
  EXPECT_EQ(RUN_MODE, RUN_SHUTDOWN);
}

TEST_F(MainTimer, CloseBeforeTheWindowRunsAsksNothing) {
  ASSERT_FALSE(MainWindow.IsRunning());
  EXPECT_FALSE(MainWindow.OnClose());
}

TEST_F(MainTimer, SignalPathAndShutdownAreSafeWhenNothingStarted) {
  GlobalRunning = false;
  StopThreadsAfterSignal();
  Shutdown();  // nothing was created: releasing it is safe
  Shutdown();
  SUCCEED();
}

}  // namespace

namespace {

// Exit without a running window closes nothing: the hand-back to the
// e-reader stays as it was.
TEST(ExitEvent, NothingClosedKeepsTheHandBack) {
  ASSERT_FALSE(MainWindow.IsRunning());
  for (bool handBack : {true, false}) {
    RestartToNickel = handBack;
    InputEvents::eventExit("");
    EXPECT_EQ(RestartToNickel, handBack);
  }
  RestartToNickel = true;
}

}  // namespace
