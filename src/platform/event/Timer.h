// A periodic timer on the global event queue; OnTimer runs on the main thread.
// Schedule and Cancel may be called from any thread.
#pragma once

#include <atomic>

class Timer {
public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  // A timer destroyed while running leaves no record behind.
  virtual ~Timer() { Cancel(); }
  virtual void OnTimer() = 0;

  bool IsActive() const { return enabled.load(); }
  unsigned GetPeriodMS() const { return ms.load(); }

  // (Re)starts with this period; the first firing is ms after the call.
  void Schedule(unsigned ms);
  // Schedule, unless the timer already runs.
  void SchedulePreserve(unsigned ms);
  void Cancel();
  void Invoke() { OnTimer(); }
  // In OnTimer: this firing is owed from a stall (its due time is a whole
  // period or more past), one of those the queue fires back to back.
  bool Behind() const { return behind.load(); }
  void SetBehind(bool b) { behind.store(b); }

private:
  std::atomic<bool> enabled{false};
  std::atomic<bool> behind{false};
  std::atomic<bool> queued{false};
  std::atomic<unsigned> ms{0};
};
