// The main thread's queue: events taken in bulk, timers due in one pass, and
// the wake-up of a blocked loop by another thread.
#include "platform/event/EventLoop.h"
#include "platform/event/EventQueue.h"
#include "platform/event/Timer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

namespace {

// Each benchmark declares one ahead of its queue and loop, so both variables are set, over any
// inherited value, before those are constructed.
struct NoDevices {
  NoDevices() {
    setenv("ZEVARO_KEY_DEVICE", "", 1);
    setenv("ZEVARO_TOUCH_DEVICE", "", 1);
  }
};

void BM_PushAndTakeInBulk(benchmark::State& state) {
  NoDevices none;
  EventQueue queue;
  EventLoop loop(queue, nullptr);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // All n events are queued before the first is taken, so with 1024 the queue grows to 1024
    // entries and drains again each iteration.
    for (int i = 0; i < n; ++i) queue.Push(Event(Event::KEY_DOWN, static_cast<unsigned>(i)));
    Event e;
    for (int i = 0; i < n; ++i) queue.Pop(e);
    benchmark::DoNotOptimize(e);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PushAndTakeInBulk)->Arg(16)->Arg(1024);

class CountingTimer : public Timer {
public:
  int fired = 0;
  void OnTimer() override { ++fired; }
};

void BM_DueTimers(benchmark::State& state) {
  NoDevices none;
  EventQueue queue;
  // Set before the first Schedule and cleared after the last Cancel, so the global never outlives
  // the local queue.
  event_queue = &queue;
  EventLoop loop(queue, nullptr);
  std::vector<CountingTimer> timers(static_cast<size_t>(state.range(0)));
  for (auto& t : timers) t.Schedule(0);
  for (auto _ : state) {
    Event e;
    // One Get and Dispatch pair per timer: 256 timers make 256 rounds an iteration.
    for (size_t i = 0; i < timers.size(); ++i) {
      loop.Get(e);
      loop.Dispatch(e);
    }
  }
  for (auto& t : timers) t.Cancel();
  event_queue = nullptr;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DueTimers)->Arg(8)->Arg(256);

void BM_WakeUpFromAnotherThread(benchmark::State& state) {
  NoDevices none;
  EventQueue queue;
  for (auto _ : state) {
    // Thread start and join are timed too, and Push may run before Wait begins.
    std::thread other([&] { queue.Push(Event(Event::NOP)); });
    Event e;
    queue.Wait(e);
    other.join();
  }
}
BENCHMARK(BM_WakeUpFromAnotherThread);

}  // namespace
