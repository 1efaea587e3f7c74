#include "platform/event/EventQueue.h"

#include "lib/Clock.h"
#include "platform/event/Timer.h"

#include <unistd.h>

#include <climits>

EventQueue* event_queue = nullptr;

EventQueue::EventQueue()
    : SignalListener(io_loop),
      thread(std::this_thread::get_id()),
      now_us(MonotonicClockUS()),
      input_queue(io_loop, *this) {
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  // Without the descriptor the queue still works, only signals don't end it.
  InternalCreate(mask);

  if (event_pipe.Create()) io_loop.Add(event_pipe.GetReadFD(), IOLoop::READ, discard);
}

EventQueue::~EventQueue() {
  if (event_pipe.GetReadFD() >= 0) {
    io_loop.Remove(event_pipe.GetReadFD());
    event_pipe.Close();
  }
  SignalListener::Destroy();
}

bool EventQueue::DiscardFileEventHandler::OnFileEvent(int fd, unsigned) {
  char buffer[256];
  // A wake-up that finds the counter already drained keeps the registration:
  // losing it would leave every later wake-up unheard.
  [[maybe_unused]] ssize_t n = ::read(fd, buffer, sizeof(buffer));
  return true;
}

void EventQueue::OnSignal(int) { quit.store(true); }

void EventQueue::Quit() {
  quit.store(true);
  if (!IsMainThread()) WakeUp();
}

void EventQueue::Push(const Event& event) {
  {
    ScopeLock lock(mutex);
    events.push_back(event);
  }
  if (!IsMainThread()) WakeUp();
}

void EventQueue::PushKeyPress(unsigned key) {
  Push(Event(Event::KEY_DOWN, key));
  Push(Event(Event::KEY_UP, key));
}

bool EventQueue::PopLocked(Event& event) {
  if (events.empty()) return false;
  event = events.front();
  events.pop_front();
  return true;
}

bool EventQueue::Pop(Event& event) {
  if (quit.load()) return false;
  ScopeLock lock(mutex);
  return PopLocked(event);
}

bool EventQueue::Generate(Event& event) {
  if (Timer* timer = timers.Pop(now_us)) {
    event = Event(Event::TIMER);
    event.ptr = timer;
    return true;
  }
  return input_queue.Generate(event);
}

void EventQueue::PollOnce(bool block) {
  ScopeLock io_lock(io_loop.mutex);
  now_us = MonotonicClockUS();
  int timeout_ms = 0;
  if (block) {
    int64_t timeout_us;
    {
      ScopeLock lock(mutex);
      timeout_us = timers.GetTimeoutUS(now_us);
    }
    timeout_ms = -1;
    if (timeout_us >= 0) {
      const int64_t ms = (timeout_us + 999) / 1000;
      timeout_ms = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    }
  }
  io_loop.Wait(timeout_ms);
  now_us = MonotonicClockUS();
  io_loop.Dispatch();
}

bool EventQueue::Wait(Event& event) {
  if (quit.load()) return false;
  // Due timers and input go before the queued events, looked at afresh:
  // another thread may post faster than this one takes them (the draw
  // thread's frame after every fix while the screen takes longer for each),
  // and the main timer and the pilot's touches must not wait for ever.
  PollOnce(false);
  // A signal that look took (SIGTERM) wakes no later poll.
  if (quit.load()) return false;
  ScopeLock lock(mutex);
  if (Generate(event)) return true;
  for (;;) {
    if (PopLocked(event)) return true;
    {
      ScopeUnlock unlock(mutex);
      PollOnce(true);
    }
    if (quit.load()) return false;
    if (Generate(event)) return true;
  }
}

void EventQueue::Purge(bool (*match)(const Event& event, void* context), void* context) {
  ScopeLock lock(mutex);
  std::erase_if(events, [&](const Event& e) { return match(e, context); });
}

void EventQueue::Purge(Event::Type type) {
  ScopeLock lock(mutex);
  std::erase_if(events, [&](const Event& e) { return e.type == type; });
}

void EventQueue::Purge(Event::Callback callback, void* context) {
  ScopeLock lock(mutex);
  std::erase_if(events, [&](const Event& e) {
    return e.type == Event::CALLBACK && e.callback == callback && e.ptr == context;
  });
}

void EventQueue::Purge(EventWindow& window) {
  ScopeLock lock(mutex);
  std::erase_if(events, [&](const Event& e) { return e.type == Event::USER && e.ptr == &window; });
}

void EventQueue::AddTimer(Timer& timer, unsigned ms) {
  bool wake;
  {
    ScopeLock lock(mutex);
    const uint64_t due = MonotonicClockUS() + uint64_t(ms) * 1000u;
    wake = timers.IsEmpty() || due < timers.EarliestDueUS();
    timers.Add(&timer, due);
  }
  if (wake && !IsMainThread()) WakeUp();
}

void EventQueue::CancelTimer(Timer& timer) {
  ScopeLock lock(mutex);
  timers.Cancel(&timer);
}
