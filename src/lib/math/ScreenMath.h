// Integer screen-plane geometry with the sine tables: the closest point of a
// segment, and rotations of points and polygons in 1/1024 fixed point.
// Templates over the point type (any struct with int x and y, such as the
// platform's RasterPoint), so that this library needs nothing of the screen.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lib/math/SineTable.h"

// atan2(y2 - y1, x2 - x1) in degrees.
double ScreenAngle(int x1, int y1, int x2, int y2);

// The point of segment p1p2 nearest to p3, kept offset pixels from both ends
// (the middle when the segment is shorter than twice the offset).
template <typename Point>
void ScreenClosestPoint(const Point& p1, const Point& p2, const Point& p3, Point* p4, int offset) {
  const int64_t ux = p2.x - p1.x, uy = p2.y - p1.y;
  const int64_t wx = p3.x - p1.x, wy = p3.y - p1.y;
  const int64_t mag12 = static_cast<int64_t>(std::sqrt(static_cast<float>(ux * ux + uy * uy)));
  if (mag12 < 2) {
    *p4 = p1;
    return;
  }
  int64_t proj = (ux * wx + uy * wy) / mag12;
  if (offset > 0) {
    if (2 * offset < mag12) {
      proj = std::clamp<int64_t>(proj, 0, mag12) + offset;
      proj = std::min<int64_t>(proj, mag12 - offset);
      proj = std::max<int64_t>(proj, offset);
    } else {
      proj = mag12 / 2;
    }
  }
  const double f = std::clamp(static_cast<double>(proj) / static_cast<double>(mag12), 0.0, 1.0);
  *p4 = p1;
  p4->x = static_cast<decltype(p4->x)>(p1.x + std::lround(static_cast<double>(ux) * f));
  p4->y = static_cast<decltype(p4->y)>(p1.y + std::lround(static_cast<double>(uy) * f));
}

namespace zv_screen_math {

// One rotation step with integer sine and cosine (radix 1024), C division.
template <typename Point>
void RotateShift(Point& p, int64_t isin, int64_t icos, int64_t xs, int64_t ys) {
  const int64_t x = p.x, y = p.y;
  p.x = static_cast<decltype(p.x)>((x * icos - y * isin + xs * 1024 + 512) / 1024);
  p.y = static_cast<decltype(p.y)>((x * isin + y * icos + ys * 1024 + 512) / 1024);
}

// The last angle and scale of a thread, with the scaled integer sine and cosine.
struct LastPolygonRotation {
  double angle = 0;
  int scale = 0;
  int64_t s = 0, c = 0;
  bool valid = false;
};

inline void ScaledSinCos(double angle, int scale_int, int64_t& s, int64_t& c) {
  s = (static_cast<int64_t>(scale_int) * ifastsine(angle)) >> 10;
  c = (static_cast<int64_t>(scale_int) * ifastcosine(angle)) >> 10;
}

}  // namespace zv_screen_math

template <typename Point>
void protate(Point& pin, const double& angle) {
  zv_screen_math::RotateShift(pin, ifastsine(angle), ifastcosine(angle), 0, 0);
}

template <typename Point>
void protateshift(Point& pin, const double& angle, const int& xs, const int& ys) {
  zv_screen_math::RotateShift(pin, ifastsine(angle), ifastcosine(angle), xs, ys);
}

// Rotates n points by angle, scales them by the screen scale (scale_int,
// radix 1024: ScreenScale::screen_scale_int) and shifts them by xs, ys.
template <typename Point>
void threadsafePolygonRotateShift(Point* poly, int n, int xs, int ys, double angle, int scale_int) {
  int64_t s, c;
  zv_screen_math::ScaledSinCos(angle, scale_int, s, c);
  for (int i = 0; i < n; ++i) zv_screen_math::RotateShift(poly[i], s, c, xs, ys);
}

// The same, remembering the last angle and scale of the calling thread.
template <typename Point>
void PolygonRotateShift(Point* poly, int n, int xs, int ys, double angle, int scale_int) {
  thread_local zv_screen_math::LastPolygonRotation last;
  if (!last.valid || last.angle != angle || last.scale != scale_int) {
    zv_screen_math::ScaledSinCos(angle, scale_int, last.s, last.c);
    last.angle = angle;
    last.scale = scale_int;
    last.valid = true;
  }
  for (int i = 0; i < n; ++i) zv_screen_math::RotateShift(poly[i], last.s, last.c, xs, ys);
}
