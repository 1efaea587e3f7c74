// Timers ordered by due time; equal due times fire in insertion order.
#pragma once

#include <cstdint>
#include <map>

class Timer;

class TimerQueue {
public:
  bool IsEmpty() const { return timers.empty(); }
  void Add(Timer* timer, uint64_t due_us) { timers.emplace(due_us, timer); }
  void Cancel(Timer* timer);
  // The earliest due timer, re-queued one period on (keeping its phase),
  // marked behind when it fires for a due time a whole period or more past;
  // null when none is due. A record of a disabled timer is dropped.
  Timer* Pop(uint64_t now_us);
  // -1 when empty, else microseconds to the earliest due time, at least 0.
  int64_t GetTimeoutUS(uint64_t now_us) const;
  uint64_t EarliestDueUS() const { return timers.begin()->first; }

private:
  std::multimap<uint64_t, Timer*> timers;
};
