// Requests from other threads against the running calculation thread: a task
// restart made while a pass works on its copy survives that pass's
// write-back, and waypoint reloads and restarts on another thread during
// passes keep the lock order (the test build aborts on an inversion) and never
// pull the lists from under a pass (the sanitizers would report it).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "CalculationThreadTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/Calculations.h"
#include "calc/PassRequests.h"
#include "calc/task/TaskCalc.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "lib/Clock.h"

namespace {

// Fix times only grow across the tests of this program.
double fixTime = 60000;

class PassRequests : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    thread_.Start();
  }
  void TearDown() override {
    thread_.Stop();
    szWaypointFile[0] = '\0';
    FlightComputerTest::TearDown();
  }
  // The next fix, near the test waypoints.
  static void WriteFix() {
    zvtest::WriteCruiseFix(fixTime++);
  }
  static void WaitForCycleAfter(unsigned before) {
    ASSERT_TRUE(zvtest::WaitForCycleAfter(before)) << "no cycle after the trigger";
  }
  static void Feed() {
    const unsigned before = CalculationCycles;
    WriteFix();
    TriggerGPSUpdate();
    WaitForCycleAfter(before);
  }
  static void MarkStarted() {
    ScopeLock lock(CritSec_FlightData);
    CALCULATED_INFO.ValidStart = true;
    CALCULATED_INFO.TaskStartTime = 1234;
    CALCULATED_INFO.TaskStartAltitude = 1400;
  }
  static DERIVED_INFO Shared() { return zvtest::SharedDerived(); }

private:
  zvtest::CalculationThreadRun thread_;
};

TEST_F(PassRequests, ARestartDuringAPassSurvivesItsWriteBack) {
  const int a = AddPoint("A", 48.5, 8.2, 600);
  const int b = AddPoint("B", 48.7, 8.5, 700);
  SetTask({a, b, a}, 1);
  MarkStarted();
  Feed();
  ASSERT_TRUE(Shared().ValidStart) << "the pass carries the record on";

  // Hold the pass on the terrain grid, after it took its copy.
  const unsigned before = CalculationCycles;
  WriteFix();
  RasterTerrain::mutex.lock();
  TriggerGPSUpdate();
  for (int i = 0; i < 4000 && !PassRequestsOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool copyOut = PassRequestsOpen();
  // The restart runs to its end meanwhile: the pass holds no lock while it
  // waits for the grid.
  std::thread restart([] { ResetTask(false); });
  restart.join();
  RasterTerrain::mutex.unlock();
  ASSERT_TRUE(copyOut) << "the pass did not start";
  WaitForCycleAfter(before);

  const DERIVED_INFO after = Shared();
  EXPECT_FALSE(after.ValidStart);
  EXPECT_EQ(after.TaskStartTime, 0);
  EXPECT_EQ(after.TaskStartAltitude, 0);
  EXPECT_EQ(ActiveTaskPoint, 0);
  // And the next pass starts from it.
  Feed();
  EXPECT_FALSE(Shared().ValidStart);
}

TEST_F(PassRequests, ARequestOutsideAPassGoesStraightToTheRecord) {
  WaitThreadCalculation();
  ASSERT_FALSE(PassRequestsOpen());
  PostDerivedRequest([](DERIVED_INFO& c) { c.TaskStartTime += 5; });
  PostDerivedRequest(nullptr);
  EXPECT_EQ(Shared().TaskStartTime, 5) << "applied exactly once";
}

TEST_F(PassRequests, ReloadsAndRestartsWhilePassesRun) {
  std::filesystem::create_directories(dir_.file("_Waypoints"));
  std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/schwarzwald.dat"),
                             dir_.file("_Waypoints/schwarzwald.dat"));
  CopyTruncateString(szWaypointFile, "schwarzwald.dat");
  ReadWayPoints();
  ASSERT_GT(WayPointList.size(), static_cast<size_t>(NUMRESWP + 40));
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < 4; ++k) Task[k].Index = NUMRESWP + 5 * k;
    ActiveTaskPoint = 1;
    HomeWaypoint = NUMRESWP + 3;
    Alternate1 = NUMRESWP + 30;
    Alternate2 = NUMRESWP + 31;
  }

  std::atomic<bool> stop{false};
  std::atomic<int> reloads{0};
  std::thread other([&] {
    while (!stop) {
      ReadWayPoints();
      ResetTask(false);
      {
        // The task engine would advance; the pass reads the new active point.
        CScopeLock lock(LockTaskData, UnlockTaskData);
        ActiveTaskPoint = 1;
      }
      ++reloads;
      // A moment between reloads: on a loaded machine a reload taken again at
      // once would keep the task lock from the passes for seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  for (int i = 0; i < 40 || reloads < 5; ++i) {
    MarkStarted();
    Feed();
    if (i > 2000) break;
  }
  stop = true;
  other.join();
  EXPECT_GE(reloads.load(), 5);

  // The waypoints are whole again, and each pass computed their values.
  Feed();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ASSERT_EQ(WayPointCalc.size(), WayPointList.size());
    EXPECT_EQ(HomeWaypoint, NUMRESWP + 3) << "found again by name after each reload";
    EXPECT_GT(WayPointCalc[HomeWaypoint].Distance, 0);
    EXPECT_GT(WayPointCalc[Task[1].Index].Distance, 0);
  }
  MarkStarted();
  ResetTask(false);
  Feed();
  EXPECT_FALSE(Shared().ValidStart);
}

}  // namespace
