/*
 * Tests the shared locks and the data event between threads. The locks are recursive, so one
 * thread may take a lock again and must release it as often; a second thread is used to see
 * whether it is really free. The event keeps one signal until a wait consumes it.
 */
#include "core/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(Locks, RecursiveLockInOneThreadIsFreeAfterEqualUnlocks) {
  LockFlightData();
  LockFlightData();
  UnlockFlightData();
  UnlockFlightData();

  std::atomic<bool> taken{false};
  std::thread other([&] {
    if (CritSec_FlightData.tryLock()) {
      taken = true;
      CritSec_FlightData.unlock();
    }
  });
  other.join();
  EXPECT_TRUE(taken);
}

TEST(Locks, HeldLockBlocksOtherThreadUntilFullyReleased) {
  LockTaskData();
  LockTaskData();
  std::atomic<bool> got{false};
  std::thread other([&] {
    LockTaskData();
    got = true;
    UnlockTaskData();
  });
  // The pause gives the other thread time to try. On a slow machine the check may prove less, but
  // it cannot fail wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got);
  UnlockTaskData();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(got) << "one unlock of two must keep the lock held";
  UnlockTaskData();
  other.join();
  EXPECT_TRUE(got);
}

TEST(Locks, ScopedGuardsReleaseAtEndOfScope) {
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    ScopeLock inner(CritSec_TerrainDataGraphics);
  }
  std::atomic<bool> free{false};
  std::thread other([&] {
    bool a = CritSec_TaskData.tryLock();
    bool b = CritSec_TerrainDataGraphics.tryLock();
    free = a && b;
    if (a) CritSec_TaskData.unlock();
    if (b) CritSec_TerrainDataGraphics.unlock();
  });
  other.join();
  EXPECT_TRUE(free);
}

TEST(TriggerEvent, SignalWithoutWaiterStaysPendingAndIsConsumedOnce) {
  // The event is global, so a signal left from before is cleared first.
  dataTriggerEvent.reset();
  TriggerGPSUpdate();
  TriggerGPSUpdate();  // auto-reset: no counting
  EXPECT_TRUE(dataTriggerEvent.tryWait(0));
  EXPECT_FALSE(dataTriggerEvent.tryWait(20));
}

TEST(TriggerEvent, WakesAWaitingThread) {
  dataTriggerEvent.reset();
  std::atomic<bool> woke{false};
  // The signal may come before or after the wait begins; it stays pending, so both orders work.
  std::thread waiter([&] { woke = dataTriggerEvent.tryWait(5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  TriggerGPSUpdate();
  waiter.join();
  EXPECT_TRUE(woke);
}

#ifdef ZV_LOCK_ORDER_CHECK
TEST(LockOrderDeathTest, InversionAbortsNamingBothLocks) {
  // This style starts the test program anew for the child, which matters because earlier tests
  // have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        LockTaskData();
        LockFlightData();
      },
      "taking \"FlightData\" while holding \"TaskData\"");
}

// Flight data comes before task data in the lock order.
TEST(LockOrder, RisingOrderAndRelockingAHeldLockAreAllowed) {
  LockFlightData();
  LockTaskData();
  LockFlightData();  // already held: recursion, not an inversion
  UnlockFlightData();
  UnlockTaskData();
  UnlockFlightData();
  SUCCEED();
}
#endif

}  // namespace
