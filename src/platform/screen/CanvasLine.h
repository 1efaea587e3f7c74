// Line stepping shared by lines and polygon edges: pixel k of a line from a
// lies k steps along the major axis and floor(k * m / M) along the minor one,
// with M = major extent + 1 and m = minor extent + 1.
#pragma once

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

// Cohen-Sutherland clip of a segment to [xmin, xmax] x [ymin, ymax], the
// intersections computed in single precision and truncated toward zero.
// False when nothing of the segment is inside.
bool ClipSegment(int& ax, int& ay, int& bx, int& by, int xmin, int ymin, int xmax, int ymax);

}  // namespace zvscreen
