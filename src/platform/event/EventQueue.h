// The main thread's one event queue: pending events from any thread, the
// timers, the polled descriptors (eventfd wake-up, signals, input devices)
// and the merged pointer of the input devices.
#pragma once

#include "core/Locks.h"
#include "platform/event/Event.h"
#include "platform/event/IOLoop.h"
#include "platform/event/SignalListener.h"
#include "platform/event/TimerQueue.h"
#include "platform/input/InputEventQueue.h"
#include "platform/os/EventPipe.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>

class Timer;

class EventQueue final : private SignalListener {
public:
  EventQueue();
  ~EventQueue() override;
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Any thread; wakes the loop when called from another thread.
  void Push(const Event& event);
  void PushKeyPress(unsigned key);
  // Without blocking: the oldest queued event (timers and input not asked).
  bool Pop(Event& event);
  // Blocks until there is an event; false once quit is set.
  bool Wait(Event& event);

  // Set once, never cleared: every loop ends. Wakes a blocked loop when
  // called from another thread.
  void Quit();
  bool IsQuit() const { return quit.load(); }

  // Removes the queued events that match; the others keep their order.
  void Purge(bool (*match)(const Event& event, void* context), void* context);
  void Purge(Event::Type type);
  void Purge(Event::Callback callback, void* context);
  // The USER events addressed to this window.
  void Purge(EventWindow& window);

  // Used by Timer only.
  void AddTimer(Timer& timer, unsigned ms);
  void CancelTimer(Timer& timer);

  InputEventQueue& GetInputQueue() { return input_queue; }
  IOLoop& GetIOLoop() { return io_loop; }
  bool IsMainThread() const { return std::this_thread::get_id() == thread; }

private:
  // Reads and drops whatever woke the loop.
  class DiscardFileEventHandler final : public FileEventHandler {
  public:
    bool OnFileEvent(int fd, unsigned mask) override;
  };

  void OnSignal(int signo) override;
  bool PopLocked(Event& event);
  bool Generate(Event& event);
  // Waits for input, a wake-up or the next timer; without block only looks.
  void PollOnce(bool block);
  void WakeUp() { event_pipe.Signal(); }

  std::thread::id thread;
  uint64_t now_us;
  IOLoop io_loop;
  InputEventQueue input_queue;
  Mutex mutex{"event queue", LockRank::Unranked};
  std::deque<Event> events;
  TimerQueue timers;
  EventPipe event_pipe;
  DiscardFileEventHandler discard;
  std::atomic<bool> quit{false};
};

// The program's one queue, made by ScreenGlobalInit; null before and after.
extern EventQueue* event_queue;
