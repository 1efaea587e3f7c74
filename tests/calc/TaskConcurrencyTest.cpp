// The task engine against the running calculation thread: a start at an
// alternative start refreshes the task inside the pass without the flight
// lock (the test build aborts on an inversion) and its distances reach the
// shared record; a refresh on another thread while a pass works on its copy
// is not undone by that pass's write-back; a go-to whose question about a
// declared task stays open holds up no pass.
#include <atomic>
#include <chrono>
#include <thread>

#include "CalculationThreadTestSupport.h"
#include "TaskEngineTestSupport.h"
#include "calc/Calculations.h"
#include "calc/PassRequests.h"
#include "ui/Goto.h"
#include "lib/math/Geodesy.h"
#include "logger/Logger.h"
#include "navdb/terrain/RasterTerrain.h"
#include "lib/Clock.h"
#include "core/MessageBox.h"

namespace {

// Fix times grow from test to test.
double fixTime = 70000;

class TaskConcurrency : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    saved_.Save(DeclaredToDevice);
    thread_.Start([] {
      {
        // The passes' memory of the last fix time starts again.
        NMEA_INFO basic;
        DERIVED_INFO calc;
        FlightTimes(&basic, &calc);
      }
      {
        ScopeLock lock(CritSec_FlightData);
        CALCULATED_INFO.Flying = true;
        CALCULATED_INFO.FreeFlying = true;
      }
    });
  }
  void TearDown() override {
    thread_.Stop();
    SetMessageBoxAnswerer(nullptr);
    TaskEngineTest::TearDown();
  }
  static void WriteFix(double lat, double lon) {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Time = fixTime++;
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    GPS_INFO.Altitude = 1500;
    GPS_INFO.Speed = 25;
    GPS_INFO.NAVWarning = false;
  }
  static void Feed(double lat, double lon) {
    const unsigned before = CalculationCycles;
    WriteFix(lat, lon);
    TriggerGPSUpdate();
    ASSERT_TRUE(zvtest::WaitForCycleAfter(before)) << "no cycle after the trigger";
  }
  static DERIVED_INFO Shared() { return zvtest::SharedDerived(); }

private:
  zvtest::CalculationThreadRun thread_;
};

TEST_F(TaskConcurrency, AlternativeStartInsideThePass) {
  ZoneTask();
  const int alt = AddPoint("ALT", 45.95, 8.1, 350);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    EnableMultipleStartPoints = true;
    StartPoints[0].Index = alt;
    StartPoints[0].Active = true;
    RefreshTask();
  }
  const double before = TaskFAIData.TaskTotalDistance;
  double lat, lon;
  // Behind the alternative start's line, then across it towards B.
  FindLatitudeLongitude(45.95, 8.1, StartPoints[0].OutBound + 180, 1000, &lat, &lon);
  // Twice: a cycle already under way when a fix is written counts as the
  // one after it, and the next fix would overwrite this one unseen.
  Feed(lat, lon);
  Feed(lat, lon);
  FindLatitudeLongitude(45.95, 8.1, StartPoints[0].OutBound, 1000, &lat, &lon);
  Feed(lat, lon);
  Feed(lat, lon);

  EXPECT_EQ(Task[0].Index, alt) << "the alternative start became the task's start";
  EXPECT_EQ(ActiveTaskPoint, 1);
  double altToB;
  DistanceBearing(45.95, 8.1, 46.4, 8.0, &altToB, nullptr);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, altToB + Task[2].Leg, 0.1);
  EXPECT_NE(TaskFAIData.TaskTotalDistance, before);
  const DERIVED_INFO shared = Shared();
  EXPECT_EQ(shared.TaskTotalDistance, TaskFAIData.TaskTotalDistance);
  EXPECT_TRUE(shared.ValidStart);
}

TEST_F(TaskConcurrency, RefreshWhileAPassHoldsItsCopy) {
  ZoneTask();
  Feed(45.9, 8.0);
  ASSERT_EQ(Shared().TaskTotalDistance, TaskFAIData.TaskTotalDistance);

  // Hold the pass on the terrain grid, after it took its copy.
  const unsigned before = CalculationCycles;
  WriteFix(45.9, 8.0);
  RasterTerrain::mutex.lock();
  TriggerGPSUpdate();
  for (int i = 0; i < 4000 && !PassRequestsOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool copyOut = PassRequestsOpen();
  // The task grows into a closed triangle meanwhile.
  std::thread edit([this] {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[3].Index = a_;
    RefreshTask();
  });
  edit.join();
  RasterTerrain::mutex.unlock();
  ASSERT_TRUE(copyOut) << "the pass did not start";
  ASSERT_TRUE(zvtest::WaitForCycleAfter(before));

  const DERIVED_INFO shared = Shared();
  EXPECT_TRUE(shared.TaskFAI);
  EXPECT_EQ(shared.TaskTotalDistance, TaskFAIData.TaskTotalDistance);
  EXPECT_EQ(shared.TaskFAIDistance, TaskFAIData.TaskFAIDistance);
  EXPECT_GT(shared.TaskTotalDistance, Task[1].Leg + Task[2].Leg);
}

std::atomic<bool> questionOpen{false};
std::atomic<bool> answer{false};

TEST_F(TaskConcurrency, OpenGoToQuestionHoldsUpNoPass) {
  const int a = AddPoint("A", 46.0, 8.0, 400);
  const int b = AddPoint("B", 46.4, 8.0, 500);
  SetTask({a});
  RefreshTask();
  DeclaredToDevice = true;
  questionOpen = false;
  answer = false;
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) {
    questionOpen = true;
    while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return static_cast<int>(IdYes);
  });
  std::thread pilot([b] { GotoWaypoint(b); });
  for (int i = 0; i < 4000 && !questionOpen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(questionOpen);
  // Passes go on while the question is open.
  Feed(45.9, 8.0);
  Feed(45.9, 8.01);
  EXPECT_EQ(Task[0].Index, a);
  answer = true;
  pilot.join();
  EXPECT_EQ(Task[0].Index, b);
  Feed(45.9, 8.02);
  EXPECT_NEAR(Shared().WaypointDistance, 55000, 1000);
}

}  // namespace
