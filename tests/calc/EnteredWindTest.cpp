// A wind entered by the pilot on another thread while a pass works on its
// copy: the pass's write-back keeps it, in every wind mode, and so does the
// pass after.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "CalculationThreadTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/Calculations.h"
#include "calc/PassRequests.h"
#include "calc/WindAnalyser.h"
#include "navdb/terrain/RasterTerrain.h"
#include "lib/Clock.h"

namespace {

double fixTime = 70000;

class EnteredWindTest : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    thread_.Start();
  }
  void TearDown() override {
    thread_.Stop();
    FlightComputerTest::TearDown();
  }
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
  static DERIVED_INFO Shared() { return zvtest::SharedDerived(); }

private:
  zvtest::CalculationThreadRun thread_;
};

TEST_F(EnteredWindTest, WindSetDuringAPassIsInTheRecordAfterIt) {
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE(testing::Message() << "AutoWindMode " << mode);
    AutoWindMode = mode;
    Feed();
    const double speed = 4 + mode, bearing = 30 + 50 * mode;

    // Hold the pass on the terrain grid, after it took its copy; it holds no
    // lock while it waits, so the pilot's wind goes in meanwhile.
    const unsigned before = CalculationCycles;
    WriteFix();
    RasterTerrain::mutex.lock();
    TriggerGPSUpdate();
    for (int i = 0; i < 4000 && !PassRequestsOpen(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool copyOut = PassRequestsOpen();
    std::thread pilot([&] { SetWindEstimate(speed, bearing, 6); });
    pilot.join();
    RasterTerrain::mutex.unlock();
    ASSERT_TRUE(copyOut) << "the pass did not start";
    WaitForCycleAfter(before);

    EXPECT_NEAR(Shared().WindSpeed, speed, 1e-6);
    EXPECT_NEAR(Shared().WindBearing, bearing, 1e-4);
    Feed();
    EXPECT_NEAR(Shared().WindSpeed, speed, 1e-6);
    EXPECT_NEAR(Shared().WindBearing, bearing, 1e-4);
  }
}

}  // namespace
