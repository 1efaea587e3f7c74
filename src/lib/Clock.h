// The monotonic clock every interval check uses, with a hook so tests can
// drive time instead of waiting.
#pragma once

#include <atomic>
#include <cstdint>

// Milliseconds of CLOCK_MONOTONIC truncated to 32 bits: differences stay
// right across the wrap when computed in unsigned arithmetic.
unsigned MonotonicClockMS();
// Microseconds of CLOCK_MONOTONIC.
uint64_t MonotonicClockUS();
// Seconds of CLOCK_MONOTONIC with their fraction.
double MonotonicClockFloat();
// The system's offset from UTC in seconds: the e-reader keeps its clock in UTC.
int GetSystemUTCOffset();

namespace zv {

// A clock source a test installs in place of the system's; nullptr restores it.
struct ClockSource {
  virtual ~ClockSource() = default;
  virtual uint64_t NowUS() = 0;
  // Waits that tests drive go through the source too; by default a real sleep.
  virtual void SleepUS(uint64_t us);
};
void SetClockSource(ClockSource* source);

// Sleeps the calling thread on the installed clock source: waits of the
// e-reader functions (module loading, Wi-Fi start) take no time in tests.
void SleepMS(unsigned ms);

// A clock that moves only when told to; a sleep on it moves it at once.
class ManualClock : public ClockSource {
public:
  explicit ManualClock(uint64_t startUS = 1000000) : now_(startUS) {}
  uint64_t NowUS() override { return now_.load(); }
  void SleepUS(uint64_t us) override { now_ += us; }
  void AdvanceMS(uint64_t ms) { now_ += ms * 1000; }
  void AdvanceUS(uint64_t us) { now_ += us; }

private:
  std::atomic<uint64_t> now_;
};

}  // namespace zv
