/*
 * Starts and stops a timer on the global queue; whichever call flips the atomic queued flag adds
 * or cancels the record.
 */
#include "platform/event/Timer.h"

#include "platform/event/EventQueue.h"

void Timer::Schedule(unsigned period_ms) {
  if (!event_queue) return;
  if (queued.exchange(false)) event_queue->CancelTimer(*this);
  // Set before the record is added, since TimerQueue::Pop drops records of inactive timers.
  enabled.store(true);
  ms.store(period_ms);
  if (!queued.exchange(true)) event_queue->AddTimer(*this, period_ms);
}

void Timer::SchedulePreserve(unsigned period_ms) {
  if (!enabled.load()) Schedule(period_ms);
}

void Timer::Cancel() {
  if (enabled.exchange(false) && queued.exchange(false) && event_queue)
    event_queue->CancelTimer(*this);
}
