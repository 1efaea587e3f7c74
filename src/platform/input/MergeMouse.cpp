/*
 * Merges button, absolute, relative and wheel input into one pointer and hands it out again as
 * single events. The setters update the position and set flags; Generate turns these into events,
 * one per call, until it answers NOP. Moves between two button changes collapse into one motion at
 * the latest position, while a second button change first sends the earlier one to a queue that
 * Generate empties before it looks at the flags.
 */
#include "platform/input/MergeMouse.h"

#include <utility>

void MergeMouse::SetScreenSize(unsigned width, unsigned height) {
  if (width != rotate.width) {
    // Only an axis whose size changed is centred again, so a repeated call with the same size
    // leaves the pointer where it is.
    rotate.width = width;
    x = static_cast<int>(width / 2);
  }
  if (height != rotate.height) {
    rotate.height = height;
    y = static_cast<int>(height / 2);
  }
}

void MergeMouse::SetRotation(bool swap, bool invert_x, bool invert_y) {
  rotate.swap = swap;
  rotate.invert_x = invert_x;
  rotate.invert_y = invert_y;
}

void MergeMouse::SetDown(bool new_down) {
  if (new_down == down) return;
  // A press or release still unreported keeps its place before this one.
  if (pressed || released) FlushPending();
  down = new_down;
  if (down)
    pressed = true;
  else
    released = true;
}

namespace {
long long ScaleAxis(int value, int min, int max, unsigned screen) {
  if (value < min) return 0;
  if (min < max) return static_cast<long long>(value) * screen / (static_cast<long long>(max) - min);
  return value;
}
}  // namespace

void MergeMouse::MoveAbsolute(int ax, int ay, int min_x, int max_x, int min_y, int max_y) {
  long long sx = ScaleAxis(ax, min_x, max_x, rotate.width);
  long long sy = ScaleAxis(ay, min_y, max_y, rotate.height);
  if (rotate.swap) std::swap(sx, sy);
  // With width 600, a value of 0 becomes 600, one past the last column; MoveScreen then clamps it
  // to 599.
  if (rotate.invert_x) sx = static_cast<long long>(rotate.width) - sx;
  if (rotate.invert_y) sy = static_cast<long long>(rotate.height) - sy;
  MoveScreen(sx, sy);
}

// The empty ranges make ScaleAxis pass values through unscaled, except that a negative one becomes
// 0.
void MergeMouse::MoveAbsolute(int ax, int ay) { MoveAbsolute(ax, ay, 0, 0, 0, 0); }

void MergeMouse::MoveRelative(int dx, int dy) {
  long long sx = dx, sy = dy;
  if (rotate.swap) std::swap(sx, sy);
  if (rotate.invert_x) sx = -sx;
  if (rotate.invert_y) sy = -sy;
  MoveScreen(x + sx, y + sy);
}

void MergeMouse::MoveScreen(long long sx, long long sy) {
  if (rotate.width != 0) {
    if (sx < 0) sx = 0;
    if (sx >= rotate.width) sx = rotate.width - 1;
    if (sx != x) {
      x = static_cast<int>(sx);
      moved = true;
    }
  }
  if (rotate.height != 0) {
    if (sy < 0) sy = 0;
    if (sy >= rotate.height) sy = rotate.height - 1;
    if (sy != y) {
      y = static_cast<int>(sy);
      moved = true;
    }
  }
}

void MergeMouse::FlushPending() {
  // Bounded in practice by one read of the device; a cap all the same.
  constexpr std::size_t kMaxReported = 256;
  // Room for two, since normally a motion and one button change are pending. When full, the flags
  // stay set for Generate.
  if (reported.size() + 2 > kMaxReported) return;
  const RasterPoint at{x, y};
  if (moved) reported.emplace_back(Event::MOUSE_MOTION, at);
  if (pressed) reported.emplace_back(Event::MOUSE_DOWN, at);
  if (released) reported.emplace_back(Event::MOUSE_UP, at);
  moved = pressed = released = false;
}

Event MergeMouse::Generate() {
  if (!reported.empty()) {
    const Event event = reported.front();
    reported.pop_front();
    return event;
  }
  const RasterPoint at{x, y};
  if (moved) {
    moved = false;
    return Event(Event::MOUSE_MOTION, at);
  }
  if (pressed) {
    pressed = false;
    return Event(Event::MOUSE_DOWN, at);
  }
  if (released) {
    released = false;
    return Event(Event::MOUSE_UP, at);
  }
  if (wheel != 0) {
    Event event(Event::MOUSE_WHEEL, at);
    // A step of -1 travels as the largest unsigned value, so the receiver has to cast param back
    // to int.
    event.param = static_cast<unsigned>(wheel);
    wheel = 0;
    return event;
  }
  return Event(Event::NOP);
}
