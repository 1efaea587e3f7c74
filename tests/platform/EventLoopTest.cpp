#include "platform/event/EventLoop.h"

#include "platform/event/DoubleClick.h"
#include "platform/event/EventQueue.h"
#include "platform/event/Timer.h"
#include "platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using zvtest::ClockInstalled;
using zvtest::InputDevicesAt;
using zvtest::Watchdog;

class FunctionTimer : public Timer {
public:
  explicit FunctionTimer(std::function<void()> f) : f_(std::move(f)) {}
  void OnTimer() override { f_(); }

private:
  std::function<void()> f_;
};

// A top window that records what it is given.
class RecordingWindow : public EventWindow {
public:
  std::vector<Event> events;
  std::vector<unsigned> users;
  int refreshes = 0;
  bool OnUser(unsigned id) override {
    users.push_back(id);
    return true;
  }
  bool OnEvent(const Event& e) override {
    events.push_back(e);
    return true;
  }
  void Refresh() override { ++refreshes; }
};

// Runs the loop, dispatching, until it ends or stop() says so.
void RunUntil(EventLoop& loop, const std::function<bool()>& stop) {
  Event e;
  while (!stop() && loop.Get(e)) loop.Dispatch(e);
}

class EventLoopTest : public ::testing::Test {
protected:
  InputDevicesAt devices;
  zv::ManualClock clock;
  ClockInstalled installed{clock};
  EventQueue queue;
  RecordingWindow top;
  EventLoop loop{queue, top};

  void SetUp() override { event_queue = &queue; }
  void TearDown() override { event_queue = nullptr; }
};

TEST_F(EventLoopTest, TimersFireInDueOrderAndEqualDueTimesInScheduleOrder) {
  Watchdog watchdog(queue);
  std::vector<std::string> fired;
  FunctionTimer* timers[3];
  FunctionTimer a([&] { fired.push_back("a"); timers[0]->Cancel(); });
  FunctionTimer b([&] { fired.push_back("b"); timers[1]->Cancel(); });
  FunctionTimer c([&] { fired.push_back("c"); timers[2]->Cancel(); });
  timers[0] = &a;
  timers[1] = &b;
  timers[2] = &c;
  a.Schedule(300);
  b.Schedule(100);
  c.Schedule(100);
  clock.AdvanceMS(400);
  RunUntil(loop, [&] { return fired.size() == 3; });
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(EventLoopTest, StalledPeriodicTimerCatchesUpOncePerPassAndKeepsItsPhase) {
  Watchdog watchdog(queue);
  int fires = 0;
  bool probed = false;
  std::vector<int> order;  // fire counts seen by the probe
  FunctionTimer probe([&] {
    probed = true;
    order.push_back(fires);
    probe.Cancel();
    clock.AdvanceMS(300);  // to 2000 ms after scheduling: the next period
  });
  std::vector<bool> behind;
  FunctionTimer periodic([&] {
    ++fires;
    behind.push_back(periodic.Behind());
    if (fires == 3) probe.Schedule(0);
  });
  periodic.Schedule(500);
  clock.AdvanceMS(1700);  // blocked until 1.2 s after the first due time
  RunUntil(loop, [&] { return fires == 4; });
  periodic.Cancel();
  ASSERT_TRUE(probed);
  // The probe due at 1700 ms came before a fourth firing: the catch-up stops
  // at 1500 ms, and the next one comes on the first phase, at 2000 ms.
  EXPECT_EQ(order, (std::vector<int>{3}));
  // The firings for 500 and 1000 ms came a whole period or more late; the
  // one for 1500 ms (at 1700) and the next on time are not behind.
  EXPECT_EQ(behind, (std::vector<bool>{true, true, false, false}));
}

TEST_F(EventLoopTest, ScheduleRestartsThePeriodAndSchedulePreserveKeepsIt) {
  Watchdog watchdog(queue);
  std::vector<std::string> fired;
  FunctionTimer t([&] { fired.push_back("t"); });
  FunctionTimer probe([&] {
    fired.push_back("probe");
    probe.Cancel();
  });
  t.Schedule(500);
  clock.AdvanceMS(400);
  t.Schedule(500);          // now due at 900
  t.SchedulePreserve(100);  // running: nothing changes
  clock.AdvanceMS(200);     // 600: would be due without the restart
  probe.Schedule(0);
  RunUntil(loop, [&] { return !fired.empty(); });
  clock.AdvanceMS(300);  // 900
  RunUntil(loop, [&] { return fired.size() == 2; });
  t.Cancel();
  EXPECT_EQ(fired, (std::vector<std::string>{"probe", "t"}));
}

TEST_F(EventLoopTest, CancelInsideOnTimerStopsFurtherCalls) {
  Watchdog watchdog(queue);
  int fires = 0;
  bool probed = false;
  FunctionTimer* self = nullptr;
  FunctionTimer t([&] {
    ++fires;
    self->Cancel();
  });
  self = &t;
  FunctionTimer probe([&] {
    probed = true;
    probe.Cancel();
  });
  t.Schedule(100);
  clock.AdvanceMS(1000);  // ten periods due
  RunUntil(loop, [&] { return fires == 1; });
  probe.Schedule(0);
  RunUntil(loop, [&] { return probed; });
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(EventLoopTest, APeriodBeyond32BitMicrosecondsDoesNotWrapIntoAShortOne) {
  Watchdog watchdog(queue);
  std::vector<std::string> fired;
  FunctionTimer slow([&] { fired.push_back("slow"); });
  FunctionTimer probe([&] {
    fired.push_back("probe");
    probe.Cancel();
  });
  slow.Schedule(5000000);  // 5,000 s; wrapped at 32 bits it would be 705 s
  clock.AdvanceMS(706000);
  probe.Schedule(0);
  RunUntil(loop, [&] { return !fired.empty(); });
  slow.Cancel();
  EXPECT_EQ(fired, (std::vector<std::string>{"probe"}));
}

TEST_F(EventLoopTest, PushFromAnotherThreadWakesABlockedLoop) {
  Watchdog watchdog(queue);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    queue.Push(Event(Event::KEY_DOWN, 42));
  });
  Event e;
  ASSERT_TRUE(loop.Get(e));
  other.join();
  EXPECT_EQ(e.type, Event::KEY_DOWN);
  EXPECT_EQ(e.param, 42u);
}

TEST_F(EventLoopTest, TimerScheduledFromAnotherThreadWakesABlockedLoop) {
  Watchdog watchdog(queue);
  bool fired = false;
  FunctionTimer t([&] {
    fired = true;
    t.Cancel();
  });
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    t.Schedule(0);
  });
  RunUntil(loop, [&] { return fired; });
  other.join();
  EXPECT_TRUE(fired);
}

TEST_F(EventLoopTest, SigtermEndsNestedAndOuterLoops) {
  Watchdog watchdog(queue);
  std::thread other([] { kill(getpid(), SIGTERM); });
  EventLoop modal(queue, top);
  Event e;
  while (modal.Get(e)) modal.Dispatch(e);
  other.join();
  EXPECT_TRUE(queue.IsQuit());
  EXPECT_FALSE(loop.Get(e));
  EXPECT_FALSE(queue.Wait(e));
}

TEST_F(EventLoopTest, QueuedEventsAreTakenInBulkAndRepaintedOnceWhenDrained) {
  Watchdog watchdog(queue);
  queue.Push(Event(Event::NOP));
  queue.PushKeyPress(28);
  bool timer_fired = false;
  FunctionTimer t([&] {
    timer_fired = true;
    t.Cancel();
  });
  t.Schedule(0);

  std::vector<int> refreshes_seen;
  Event e;
  for (int i = 0; i < 4 && loop.Get(e); ++i) {
    refreshes_seen.push_back(top.refreshes);
    loop.Dispatch(e);
  }
  // NOP, key down, key up without a repaint, then one repaint before the
  // timer event that ended the wait.
  EXPECT_EQ(refreshes_seen, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_TRUE(timer_fired);
  ASSERT_EQ(top.events.size(), 2u);
  EXPECT_EQ(top.events[0].type, Event::KEY_DOWN);
  EXPECT_EQ(top.events[1].type, Event::KEY_UP);
}

// The draw thread posts a frame's event while the screen still takes the
// one before, every time: the main timer still fires, once a round.
TEST_F(EventLoopTest, TimersFireWhileEveryRepaintBringsAnotherEvent) {
  Watchdog watchdog(queue);
  struct SlowScreen : RecordingWindow {
    zv::ManualClock* clock = nullptr;
    void Refresh() override {
      ++refreshes;
      clock->AdvanceMS(150);  // an e-paper update's time
      event_queue->Push(Event(Event::NOP));
    }
  } screen;
  screen.clock = &clock;
  EventLoop busy{queue, screen};
  queue.Push(Event(Event::NOP));
  int ticks = 0;
  FunctionTimer tick([&] { ++ticks; });
  tick.Schedule(500);
  Event e;
  for (int i = 0; i < 100 && ticks < 3 && busy.Get(e); ++i) busy.Dispatch(e);
  tick.Cancel();
  EXPECT_EQ(ticks, 3);
  EXPECT_LE(screen.refreshes, 12);  // 1.5 s of updates: the ticks came on time
}

TEST_F(EventLoopTest, DispatchRoutesUserCallbackAndInputEvents) {
  RecordingWindow target;
  Event user(Event::USER, 7, static_cast<EventWindow*>(&target));
  int called = 0;
  Event callback([](void* ctx) { ++*static_cast<int*>(ctx); }, &called);
  loop.Dispatch(user);
  loop.Dispatch(callback);
  loop.Dispatch(Event(Event::NOP));
  loop.Dispatch(Event(Event::MOUSE_DOWN, RasterPoint{3, 4}));
  EXPECT_EQ(target.users, (std::vector<unsigned>{7}));
  EXPECT_TRUE(target.events.empty());
  EXPECT_EQ(called, 1);
  ASSERT_EQ(top.events.size(), 1u);
  EXPECT_EQ(top.events[0].point, (RasterPoint{3, 4}));
}

TEST_F(EventLoopTest, PurgeOfAWindowRemovesOnlyItsUserEvents) {
  RecordingWindow gone, stays;
  queue.Push(Event(Event::USER, 1, static_cast<EventWindow*>(&gone)));
  queue.Push(Event(Event::KEY_DOWN, 5));
  queue.Push(Event(Event::USER, 2, static_cast<EventWindow*>(&stays)));
  queue.Push(Event(Event::USER, 3, static_cast<EventWindow*>(&gone)));
  queue.Purge(static_cast<EventWindow&>(gone));
  std::vector<unsigned> params;
  Event e;
  while (queue.Pop(e)) params.push_back(e.param);
  EXPECT_EQ(params, (std::vector<unsigned>{5, 2}));
}

TEST(DoubleClick, PressesCloseInTimeAndPlaceMakeADoubleClick) {
  struct Case {
    const char* name;
    unsigned gap_ms;
    RasterPoint second;
    bool drag_release;  // released 100 px away before the second press
    bool expected;
  };
  const Case cases[] = {
      {"700 ms, 60 px", 700, {130, 100}, false, true},
      {"800 ms", 800, {100, 100}, false, false},
      {"71 px", 100, {171, 100}, false, false},
      {"70 px Manhattan", 100, {140, 130}, false, true},
      {"after a drag", 200, {100, 100}, true, false},
  };
  for (const Case& c : cases) {
    zv::ManualClock clock;
    ClockInstalled installed(clock);
    DoubleClick dc;
    EXPECT_FALSE(dc.Check({100, 100})) << c.name;
    if (c.drag_release) dc.Moved({200, 100});
    clock.AdvanceMS(c.gap_ms);
    EXPECT_EQ(dc.Check(c.second), c.expected) << c.name;
  }
}

TEST(DoubleClick, AThirdQuickPressIsAgainADoubleClick) {
  zv::ManualClock clock;
  ClockInstalled installed(clock);
  DoubleClick dc;
  EXPECT_FALSE(dc.Check({10, 10}));
  clock.AdvanceMS(300);
  EXPECT_TRUE(dc.Check({10, 10}));
  clock.AdvanceMS(300);
  EXPECT_TRUE(dc.Check({10, 10}));
}

}  // namespace

TEST(UserIdle, IdleUntilResetThenAfterTheDuration) {
  zv::ManualClock clock(0);  // a reset at stamp 0 still counts
  ClockInstalled installed(clock);
  EXPECT_TRUE(IsUserIdle(60000));  // nobody has touched anything yet
  ResetUserIdle();
  EXPECT_FALSE(IsUserIdle(1000));
  EXPECT_TRUE(IsUserIdle(0));
  clock.AdvanceMS(999);
  EXPECT_FALSE(IsUserIdle(1000));
  clock.AdvanceMS(1);
  EXPECT_TRUE(IsUserIdle(1000));
  ResetUserIdle();
  EXPECT_FALSE(IsUserIdle(1000));
}
