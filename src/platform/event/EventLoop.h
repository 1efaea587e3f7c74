// Takes one event at a time from the queue and dispatches it. Queued events
// are taken in bulk; the top window is refreshed once, when the queue runs
// dry, before the loop blocks. Modal dialogs run a nested loop on the same
// queue and filter what they dispatch.
#pragma once

#include "platform/event/Event.h"

class EventQueue;

class EventLoop {
public:
  EventLoop(EventQueue& queue, EventWindow* top_window) : queue(queue), top_window(top_window) {}
  EventLoop(EventQueue& queue, EventWindow& top_window) : EventLoop(queue, &top_window) {}

  // The next event; false ends the loop (quit).
  bool Get(Event& event);
  void Dispatch(const Event& event);

private:
  EventQueue& queue;
  EventWindow* top_window;
  bool bulk = true;
};

// The user-idle clock: true when at least duration_ms passed since the last
// ResetUserIdle (always, before the first). Main thread.
bool IsUserIdle(unsigned duration_ms);
void ResetUserIdle();
