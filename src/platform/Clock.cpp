/*
 * Serves monotonic time in microseconds, milliseconds and seconds, all derived from one reading,
 * which an installed ClockSource replaces until a null one brings the system clock back.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<zv::ClockSource*> clockSource{nullptr};

uint64_t SystemNowUS() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
}  // namespace

namespace zv {
void SetClockSource(ClockSource* source) { clockSource.store(source); }
}  // namespace zv

uint64_t MonotonicClockUS() {
  zv::ClockSource* s = clockSource.load();
  return s ? s->NowUS() : SystemNowUS();
}

unsigned MonotonicClockMS() {
  // With a 32-bit unsigned the count wraps after about 49.7 days, so compare times by unsigned
  // subtraction.
  return static_cast<unsigned>(MonotonicClockUS() / 1000u);
}

double MonotonicClockFloat() { return static_cast<double>(MonotonicClockUS()) / 1e6; }

int GetSystemUTCOffset() { return 0; }
