// Helpers of the platform tests: a queue whose input devices point at nothing
// (or at FIFOs), a clock that tests move, and a watchdog that ends a loop that
// would otherwise wait for ever, so a fault fails the test instead of hanging it.
#pragma once

#include "lib/Clock.h"
#include "platform/event/EventQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace zvtest {

// Points the input devices at the given paths ("" = no device) for the life
// of the object.
class InputDevicesAt {
public:
  InputDevicesAt(const std::string& keys = "", const std::string& touch = "") {
    setenv("ZEVARO_KEY_DEVICE", keys.c_str(), 1);
    setenv("ZEVARO_TOUCH_DEVICE", touch.c_str(), 1);
  }
  ~InputDevicesAt() {
    unsetenv("ZEVARO_KEY_DEVICE");
    unsetenv("ZEVARO_TOUCH_DEVICE");
  }
};

class ClockInstalled {
public:
  explicit ClockInstalled(zv::ClockSource& source) { zv::SetClockSource(&source); }
  ~ClockInstalled() { zv::SetClockSource(nullptr); }
};

// Quits the queue when the test has not finished within a generous time.
class Watchdog {
public:
  explicit Watchdog(EventQueue& queue, std::chrono::seconds limit = std::chrono::seconds(30))
      : thread_([this, &queue, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!cond_.wait_for(lock, limit, [this] { return done_; })) {
            fired_ = true;
            queue.Quit();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cond_.notify_all();
    thread_.join();
    EXPECT_FALSE(fired_) << "the loop did not wake up";
  }

private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace zvtest
