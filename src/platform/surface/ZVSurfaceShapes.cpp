// Lines, polygons, circles and arcs clipped to a rectangle before the canvas
// draws them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"
#include "platform/screen/Canvas.h"
#include "platform/surface/Clipper.h"
#include "platform/surface/ZVSurface.h"

namespace {

using Clipper = ZVGeom::clipper<RasterPoint>;

// sin and cos of i x 5.625 degrees.
struct CircleTable {
  double xcoords[64];
  double ycoords[64];
  CircleTable() {
    for (int i = 0; i < 64; ++i) {
      xcoords[i] = std::sin(i * 2.0 * M_PI / 64.0);
      ycoords[i] = std::cos(i * 2.0 * M_PI / 64.0);
    }
  }
};

const CircleTable& Circle() {
  static const CircleTable table;
  return table;
}

Clipper MakeClipper(const PixelRect& clip) {
  return Clipper({clip.left, clip.top}, {clip.right, clip.bottom});
}

// A coordinate of a shape point, stopped at the edge of the int range: a far
// centre with a large radius must not wrap round onto the screen.
int ShapeCoordinate(double v) {
  return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

bool OutsideSquare(long x, long y, int radius, const PixelRect& clip) {
  // 64 bits: long is 32 on the e-reader.
  const int64_t X = x, Y = y, r = radius;
  return clip.right < X - r || X + r < clip.left || clip.bottom < Y - r || Y + r < clip.top;
}

// The point at an angle (degrees clockwise from up) on the shared sine table.
RasterPoint AnglePoint(long x, long y, int radius, double angle) {
  const int i = AngleToSineIndex(angle);
  return {ShapeCoordinate(double(x) + std::trunc(radius * SINETABLE[i])),
          ShapeCoordinate(double(y) - std::trunc(radius * SINETABLE[(i + 1024) & 4095]))};
}

RasterPoint TablePoint(long x, long y, int radius, int i) {
  const CircleTable& t = Circle();
  return {ShapeCoordinate(double(x) + std::trunc(radius * t.xcoords[i & 63])),
          ShapeCoordinate(double(y) - std::trunc(radius * t.ycoords[i & 63]))};
}

}  // namespace

void ZVSurface::Polyline(const RasterPoint* points, int count, const PixelRect& clip) {
  if (_pCanvas == nullptr || count < 2) return;
  Clipper clipper = MakeClipper(clip);
  // A run of segments that need no clipping is drawn straight from the
  // caller's array.
  const RasterPoint* run = nullptr;
  unsigned run_count = 0;
  for (int i = 0; i + 1 < count; ++i) {
    RasterPoint a = points[i], b = points[i + 1];
    const unsigned r = clipper.ClipLine(a, b);
    if (!(r & Clipper::_SEGM)) continue;
    if (r & Clipper::_CLIP) {
      if (run) {
        _pCanvas->DrawPolyline(run, run_count);
        run = nullptr;
      }
      const RasterPoint pair[2] = {a, b};
      _pCanvas->DrawPolyline(pair, 2);
    } else if (run) {
      ++run_count;
    } else {
      run = points + i;
      run_count = 2;
    }
  }
  if (run) _pCanvas->DrawPolyline(run, run_count);
}

void ZVSurface::Polygon(const RasterPoint* points, int count, const PixelRect& clip) {
  if (_pCanvas == nullptr || count < 3) return;
  // Kept per thread (the draw thread and the main thread both draw): a map
  // frame clips thousands of rings.
  thread_local std::vector<RasterPoint> out;
  out.clear();
  MakeClipper(clip).ClipPolygon(ZVGeom::const_array_adaptor<RasterPoint>(points, unsigned(count)), out);
  if (out.size() >= 3) _pCanvas->DrawPolygon(out.data(), unsigned(out.size()));
}

void ZVSurface::DrawSolidLine(const RasterPoint& a, const RasterPoint& b, const PixelRect& clip) {
  const RasterPoint p[2] = {a, b};
  Polyline(p, 2, clip);
}

void ZVSurface::DrawDashLine(int width, const RasterPoint& a, const RasterPoint& b,
                             const ZVColor& colour, const PixelRect& clip) {
  if (_pCanvas == nullptr) return;
  _pCanvas->pen = Pen(Pen::DASH, 1, colour);
  const int offset = (width - 1) / 2 + 1;
  RasterPoint p[2] = {a, b};
  const bool steep = std::abs(int64_t(a.x) - b.x) < std::abs(int64_t(a.y) - b.y);
  int& c0 = steep ? p[0].x : p[0].y;
  int& c1 = steep ? p[1].x : p[1].y;
  c0 -= offset;
  c1 -= offset;
  for (int i = 0; i < width; ++i) {
    ++c0;
    ++c1;
    Polyline(p, 2, clip);
  }
}

void ZVSurface::DrawDashPoly(int width, const ZVColor& colour, const RasterPoint* points,
                             unsigned count, const PixelRect& clip) {
  for (unsigned i = 0; i + 1 < count; ++i) DrawDashLine(width, points[i], points[i + 1], colour, clip);
}

void ZVSurface::buildCircle(const RasterPoint& centre, int radius, std::vector<RasterPoint>& list) {
  list.clear();
  const bool fine = radius >= 20;
  list.reserve(fine ? 65 : 33);
  const CircleTable& t = Circle();
  auto add = [&](int i) {
    list.push_back({ShapeCoordinate(double(centre.x) + std::trunc(radius * t.xcoords[i])),
                    ShapeCoordinate(double(centre.y) + std::trunc(radius * t.ycoords[i]))});
  };
  add(0);
  for (int i = 63 - (fine ? 0 : 1); i >= 0; i -= fine ? 1 : 2) add(i);
}

void ZVSurface::DrawCircle(long x, long y, int radius, bool fill) {
  if (_pCanvas == nullptr) return;
  std::vector<RasterPoint> list;
  buildCircle({ShapeCoordinate(double(x)), ShapeCoordinate(double(y))}, radius, list);
  if (fill) _pCanvas->DrawPolygon(list.data(), unsigned(list.size()));
  else _pCanvas->DrawPolyline(list.data(), unsigned(list.size()));
}

void ZVSurface::DrawCircle(long x, long y, int radius, const PixelRect& clip, bool fill) {
  if (_pCanvas == nullptr || OutsideSquare(x, y, radius, clip)) return;
  // Refilled on every call: no allocation after the first on each thread.
  thread_local std::vector<RasterPoint> list;
  buildCircle({ShapeCoordinate(double(x)), ShapeCoordinate(double(y))}, radius, list);
  if (fill) Polygon(list.data(), int(list.size()), clip);
  else Polyline(list.data(), int(list.size()), clip);
}

bool ZVSurface::DrawArc(long x, long y, int radius, const PixelRect& clip, double start, double end) {
  if (_pCanvas == nullptr || OutsideSquare(x, y, radius, clip)) return false;
  start = AngleLimit360(start);
  end = AngleLimit360(end);
  const long a = std::lround(start / 360.0 * 64);
  long b = std::lround(end / 360.0 * 64);
  // An end before the start is the long way round, also when both round to
  // the same table step.
  if (b < a || (b == a && end < start)) b += 64;
  RasterPoint pts[66];
  unsigned n = 0;
  pts[n++] = AnglePoint(x, y, radius, start);
  for (long k = 0; k <= b - a - 2 && n < 65; ++k) pts[n++] = TablePoint(x, y, radius, int(a + k + 1));
  pts[n++] = AnglePoint(x, y, radius, end);
  Polyline(pts, int(n), clip);
  return true;
}

void ZVSurface::Segment(long x, long y, int radius, const PixelRect& clip, double start, double end) {
  if (_pCanvas == nullptr || OutsideSquare(x, y, radius, clip)) return;
  if (start == end) {
    const RasterPoint line[2] = {{int(x), int(y)}, AnglePoint(x, y, radius, AngleLimit360(start))};
    Polyline(line, 2, clip);
    return;
  }
  start = AngleLimit360(start);
  end = AngleLimit360(end);
  const long istart = long(std::ceil(start / 360.0 * 64));
  const long iend = long(std::floor((start < end ? end : end + 360) / 360.0 * 64));
  // A full turn has 64 table points, never more.
  const long table_points = std::clamp(iend - istart + 1, 0L, 64L);
  RasterPoint pts[64 + 4];
  unsigned n = 0;
  pts[n++] = {int(x), int(y)};
  pts[n++] = AnglePoint(x, y, radius, start);
  for (long k = 0; k < table_points; ++k) pts[n++] = TablePoint(x, y, radius, int(istart + k));
  pts[n++] = AnglePoint(x, y, radius, end);
  pts[n++] = {int(x), int(y)};
  Polygon(pts, int(n), clip);
}
