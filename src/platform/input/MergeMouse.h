// The one pointer the input devices feed: its screen position with the
// display's rotation applied, the pressed state and what is still to report.
#pragma once

#include "platform/event/Event.h"

#include <deque>
#include <limits>

// Sums of steps and moves a device reports: absurd values stop at the ends
// of int instead of overflowing.
inline int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// How the touch panel's axes map onto the screen in the current orientation.
struct RotatePointer {
  bool swap = false;
  bool invert_x = false;
  bool invert_y = false;
  unsigned width = 0, height = 0;  // 0: unknown
};

class MergeMouse {
public:
  void SetScreenSize(unsigned width, unsigned height);
  void SetRotation(bool swap, bool invert_x, bool invert_y);
  const RotatePointer& GetRotation() const { return rotate; }

  void SetDown(bool down);
  // Raw panel coordinates, scaled when the range is known.
  void MoveAbsolute(int x, int y, int min_x, int max_x, int min_y, int max_y);
  void MoveAbsolute(int x, int y);
  // A relative move of the panel, rotated like an absolute one.
  void MoveRelative(int dx, int dy);
  void AddWheel(int steps) { wheel = SaturatingAdd(wheel, steps); }

  // One pending change: motion, press, release, wheel, else NOP.
  Event Generate();

  void AddPointer() { ++n_pointers; }
  void RemovePointer() {
    if (n_pointers > 0) --n_pointers;
  }
  bool HasPointer() const { return n_pointers > 0; }
  RasterPoint GetPosition() const { return {x, y}; }
  bool IsDown() const { return down; }

private:
  // Stores a screen position clamped to the screen; an axis of unknown size
  // is not updated.
  void MoveScreen(long long sx, long long sy);
  // Moves what is pending into the order of reported events, before a new
  // press or release would overwrite it.
  void FlushPending();

  RotatePointer rotate;
  int x = 0, y = 0;
  int wheel = 0;
  bool down = false;
  bool moved = false, pressed = false, released = false;
  unsigned n_pointers = 0;
  // Presses and releases (with the moves before them) of reports read
  // together, in order; the loop drains them before it reads again.
  std::deque<Event> reported;
};
