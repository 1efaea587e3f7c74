// The top window's double-click rule: a press within 750 ms and 70 pixels
// (Manhattan) of the last press is a double click; a release far from the
// press disarms it, so a press after a drag never is one.
#pragma once

#include "platform/PeriodClock.h"
#include "lib/PixelTypes.h"

#include <cstdlib>

class DoubleClick {
public:
  static constexpr unsigned INTERVAL_MS = 750;
  static constexpr int MAX_DISTANCE_PX = 70;

  void Reset() { clock.Reset(); }

  // A press at p; true when it is a double click. Every press is stored, so a
  // third quick press is again a double click.
  bool Check(RasterPoint p) {
    const unsigned now = MonotonicClockMS();
    const bool result = clock.IsDefined() && now - clock.GetStamp() < INTERVAL_MS &&
                        Distance(p) <= MAX_DISTANCE_PX;
    clock.Update();
    location = p;
    return result;
  }

  // A release at p.
  void Moved(RasterPoint p) {
    if (clock.IsDefined() && Distance(p) > MAX_DISTANCE_PX) clock.Reset();
  }

private:
  int Distance(RasterPoint p) const { return std::abs(p.x - location.x) + std::abs(p.y - location.y); }

  PeriodClock clock;
  RasterPoint location;
};
