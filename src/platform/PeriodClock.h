// A stopwatch on the monotonic millisecond clock; a stamp of 0 means "never
// started".
#pragma once

#include "lib/Clock.h"

class PeriodClock {
public:
  bool IsDefined() const { return last_ != 0; }
  void Reset() { last_ = 0; }
  void Update() { last_ = MonotonicClockMS(); }
  unsigned GetStamp() const { return last_; }
  // Milliseconds since the last update (wrap-safe).
  unsigned Elapsed() const { return MonotonicClockMS() - last_; }
  // Elapsed(), then restarts.
  unsigned ElapsedUpdate() {
    unsigned now = MonotonicClockMS();
    unsigned elapsed = now - last_;
    last_ = now;
    return elapsed;
  }
  // True when at least duration_ms passed since the last update.
  bool Check(unsigned duration_ms) const { return Elapsed() >= duration_ms; }

private:
  unsigned last_ = 0;
};
