/*
 * Hands a loop its events one by one and routes each by type. While bulk is set, Get only pops;
 * the first empty pop refreshes the top window and makes Get block in Wait.
 */
#include "platform/event/EventLoop.h"

#include "platform/event/EventQueue.h"
#include "platform/event/Timer.h"
#include "platform/PeriodClock.h"

bool EventLoop::Get(Event& event) {
  if (queue.IsQuit()) return false;
  if (bulk) {
    if (queue.Pop(event)) return true;
    if (top_window) top_window->Refresh();
    bulk = false;
  }
  // Events pushed during Refresh are not lost: Wait delivers them, and bulk is set again so that
  // the next dry queue brings another refresh.
  if (!queue.Wait(event)) return false;
  bulk = true;
  return true;
}

void EventLoop::Dispatch(const Event& event) {
  switch (event.type) {
  case Event::USER:
    if (event.ptr) static_cast<EventWindow*>(event.ptr)->OnUser(event.param);
    break;
  case Event::TIMER:
    static_cast<Timer*>(event.ptr)->Invoke();
    break;
  case Event::CALLBACK:
    if (event.callback) event.callback(event.ptr);
    break;
  case Event::NOP:
    break;
  default:
    if (top_window) top_window->OnEvent(event);
    break;
  }
}

namespace {
PeriodClock user_idle_clock;
bool user_idle_reset = false;  // the clock's stamp may be 0 on a clock started at 0
}  // namespace

bool IsUserIdle(unsigned duration_ms) { return !user_idle_reset || user_idle_clock.Check(duration_ms); }

void ResetUserIdle() {
  user_idle_clock.Update();
  user_idle_reset = true;
}
