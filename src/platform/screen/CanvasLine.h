// Line stepping shared by lines and polygon edges: pixel k of a line from a
// lies k steps along the major axis and floor(k * m / M) along the minor one,
// with M = major extent + 1 and m = minor extent + 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zvscreen {

template <class Plot>
void StepLine(int ax, int ay, int bx, int by, Plot&& plot) {
  const int64_t dx = int64_t(bx) - ax, dy = int64_t(by) - ay;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool y_major = ady > adx;
  const int64_t major = (y_major ? ady : adx) + 1;
  const int64_t minor = (y_major ? adx : ady) + 1;
  int64_t acc = 0;
  int x = ax, y = ay;
  for (int64_t k = 0; k < major; ++k) {
    acc += minor;
    plot(x, y, unsigned(k));
    if (y_major) {
      y += sy;
      if (acc >= major) { x += sx; acc -= major; }
    } else {
      x += sx;
      if (acc >= major) { y += sy; acc -= major; }
    }
  }
}

// The steps k0..k1 of StepLine(ax, ay, bx, by) that lie on a width x height
// canvas (they are one run), worked out from the line's equation, and the
// walk's state at k0: its pixel and its error term.
struct LineRun {
  int64_t k0, k1, acc, major, minor;
  int x, y;
  int sx, sy;  // unit steps along x and y
  bool y_major;
};

inline bool InsideRun(int ax, int ay, int bx, int by, int width, int height, LineRun& run) {
  const int64_t dx = int64_t(bx) - ax, dy = int64_t(by) - ay;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool y_major = ady > adx;
  const int64_t major = (y_major ? ady : adx) + 1;
  const int64_t minor = (y_major ? adx : ady) + 1;
  // Major coordinate a + s * k, minor coordinate b + t * floor(k * minor / major).
  const int64_t a = y_major ? ay : ax, b = y_major ? ax : ay;
  const int s = (y_major ? dy : dx) < 0 ? -1 : 1, t = (y_major ? dx : dy) < 0 ? -1 : 1;
  const int64_t major_size = y_major ? height : width, minor_size = y_major ? width : height;
  if (major_size <= 0 || minor_size <= 0) return false;
  int64_t k0 = 0, k1 = major - 1;
  // The major coordinate within [0, major_size - 1].
  if (s > 0) {
    k0 = std::max<int64_t>(k0, -a);
    k1 = std::min<int64_t>(k1, major_size - 1 - a);
  } else {
    k0 = std::max<int64_t>(k0, a - (major_size - 1));
    k1 = std::min<int64_t>(k1, a);
  }
  // The minor step count floor(k * minor / major) within [lo, hi].
  const int64_t lo = t > 0 ? -b : b - (minor_size - 1);
  const int64_t hi = t > 0 ? minor_size - 1 - b : b;
  if (hi < 0) return false;
  // Divisions only where the canvas cuts the line (most lie wholly on it).
  if (lo > 0) k0 = std::max<int64_t>(k0, (lo * major + minor - 1) / minor);
  if (hi < minor - 1) k1 = std::min<int64_t>(k1, ((hi + 1) * major - 1) / minor);
  if (k0 > k1) return false;
  const int64_t f0 = k0 > 0 ? k0 * minor / major : 0;
  run = LineRun{k0, k1, k0 * minor - f0 * major, major, minor,
                int(y_major ? b + t * f0 : a + s * k0), int(y_major ? a + s * k0 : b + t * f0),
                y_major ? t : s, y_major ? s : t, y_major};
  return true;
}

// The pixels of StepLine(ax, ay, bx, by) on a width x height canvas, each
// with its step number as StepLine gives it, with no test per pixel.
template <class Plot>
void StepLineInside(int ax, int ay, int bx, int by, int width, int height, Plot&& plot) {
  LineRun r;
  if (!InsideRun(ax, ay, bx, by, width, height, r)) return;
  int x = r.x, y = r.y;
  int64_t acc = r.acc;
  for (int64_t k = r.k0; k <= r.k1; ++k) {
    acc += r.minor;
    plot(x, y, unsigned(k));
    if (r.y_major) {
      y += r.sy;
      if (acc >= r.major) { x += r.sx; acc -= r.major; }
    } else {
      x += r.sx;
      if (acc >= r.major) { y += r.sy; acc -= r.major; }
    }
  }
}

// Cohen-Sutherland clip of a segment to [xmin, xmax] x [ymin, ymax], the
// intersections computed in single precision and truncated toward zero.
// False when nothing of the segment is inside.
bool ClipSegment(int& ax, int& ay, int& bx, int& by, int xmin, int ymin, int xmax, int ymax);

}  // namespace zvscreen
