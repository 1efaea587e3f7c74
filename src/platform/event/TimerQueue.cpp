/*
 * Keeps timers sorted by due time, so the front entry decides both what Pop fires and how long
 * GetTimeoutUS lets a poll sleep.
 */
#include "platform/event/TimerQueue.h"

#include "platform/event/Timer.h"

void TimerQueue::Cancel(Timer* timer) {
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->second == timer) {
      timers.erase(it);
      return;
    }
  }
}

Timer* TimerQueue::Pop(uint64_t now_us) {
  if (timers.empty()) return nullptr;
  auto it = timers.begin();
  if (it->first > now_us) return nullptr;
  const uint64_t due = it->first;
  Timer* timer = it->second;
  timers.erase(it);
  if (!timer->IsActive()) return nullptr;
  // In 64 bits: a long period must not wrap into a short one.
  const uint64_t period = uint64_t(timer->GetPeriodMS()) * 1000u;
  // A 500 ms timer due at 1000 ms but popped at 1700 is behind; it is re-queued for 1500 and so
  // fires again at once.
  timer->SetBehind(period > 0 && now_us - due >= period);
  Add(timer, due + period);
  return timer;
}

int64_t TimerQueue::GetTimeoutUS(uint64_t now_us) const {
  if (timers.empty()) return -1;
  const uint64_t due = timers.begin()->first;
  return due > now_us ? static_cast<int64_t>(due - now_us) : 0;
}
