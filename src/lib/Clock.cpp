/*
 * Reads monotonic time and sleeps through one replaceable source: each reading or SleepMS call
 * loads an atomic pointer, and null means the system's own clock.
 */
#include "lib/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {
std::atomic<zv::ClockSource*> clockSource{nullptr};

uint64_t SystemNowUS() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
// The whole time, also when a signal interrupts the sleep.
void SystemSleepUS(uint64_t us) {
  // nanosleep writes the unslept time back into ts, so the retry after a signal waits only for the
  // rest.
  timespec ts{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}
}  // namespace

namespace zv {
void SetClockSource(ClockSource* source) { clockSource.store(source); }

void ClockSource::SleepUS(uint64_t us) { SystemSleepUS(us); }

void SleepMS(unsigned ms) {
  // Widened before the multiplication: in 32 bits ms * 1000 would wrap above about 4.29 million
  // ms, some 71 minutes.
  const uint64_t us = uint64_t(ms) * 1000u;
  if (ClockSource* s = clockSource.load())
    s->SleepUS(us);
  else
    SystemSleepUS(us);
}
}  // namespace zv

uint64_t MonotonicClockUS() {
  zv::ClockSource* s = clockSource.load();
  return s ? s->NowUS() : SystemNowUS();
}

unsigned MonotonicClockMS() {
  return static_cast<unsigned>(MonotonicClockUS() / 1000u);
}

double MonotonicClockFloat() { return static_cast<double>(MonotonicClockUS()) / 1e6; }

int GetSystemUTCOffset() { return 0; }
