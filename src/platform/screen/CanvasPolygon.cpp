// Polygon fills (even-odd, opaque or blended), rounded rectangles and arc points.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/screen/Canvas.h"
#include "lib/math/MulDiv.h"
#include "lib/math/SineTable.h"

namespace {

// One non-horizontal polygon edge from its upper to its lower end, giving the
// x where the line stepping first reaches each row.
struct BresenhamIterator {
  int x1, y1, x2, y2;  // y1 < y2
  int64_t major, minor;
  int sx;
  bool y_major;

  BresenhamIterator(RasterPoint a, RasterPoint b) {
    if (a.y > b.y) std::swap(a, b);
    x1 = a.x; y1 = a.y; x2 = b.x; y2 = b.y;
    const int64_t adx = std::llabs(int64_t(x2) - x1), ady = int64_t(y2) - y1;
    sx = x2 < x1 ? -1 : 1;
    y_major = ady >= adx;
    major = (y_major ? ady : adx) + 1;
    minor = (y_major ? adx : ady) + 1;
  }

  // Row y with y1 <= y < y2. The step counts are below 2^32 (differences of
  // ints) and k is below the minor count, so every product fits 64 unsigned
  // bits, far-off coordinates included.
  int64_t XAt(int y) const {
    const uint64_t k = uint64_t(int64_t(y) - y1);
    if (y_major) return x1 + sx * int64_t(k * uint64_t(minor) / uint64_t(major));
    // First pixel whose minor step count reaches k.
    const uint64_t first = (k * uint64_t(major) + uint64_t(minor) - 1) / uint64_t(minor);
    return x1 + sx * int64_t(first);
  }
};

void FillSpan(Canvas& c, int64_t xa, int64_t xb, int y, const Color& color) {
  xa = std::max<int64_t>(xa, 0);
  xb = std::min<int64_t>(xb, c.buffer.width);
  if (xa >= xb) return;
  uint8_t* p = c.buffer.At(unsigned(xa), unsigned(y));
  const size_t n = size_t(xb - xa);
  if (color.alpha == Color::OPAQUE) {
    std::memset(p, color.luminosity, n);
    return;
  }
  for (size_t i = 0; i < n; ++i)
    p[i] = uint8_t(p[i] + ((int(color.alpha) * (int(color.luminosity) - int(p[i]))) >> 8));
}

// An edge's x row by row as XAt gives it, stepped on from the row above
// with the quotient and remainder of its slope instead of a division per
// row: a map frame fills thousands of small rings.
struct EdgeWalk {
  int64_t x;     // XAt(y) of the current row
  uint64_t q, r;  // the quotient (step count) and remainder for that row
  uint64_t dq, dr, divisor;
  int sx;

  void Start(const BresenhamIterator& e, int y) {
    const uint64_t k = uint64_t(int64_t(y) - e.y1);
    sx = e.sx;
    if (e.y_major) {
      // floor(k * minor / major): minor <= major, at most one step a row.
      divisor = uint64_t(e.major);
      dq = 0;
      dr = uint64_t(e.minor);
      const uint64_t n = k * uint64_t(e.minor);
      q = n / divisor;
      r = n % divisor;
    } else {
      // ceil(k * major / minor) as (k * major + minor - 1) / minor.
      divisor = uint64_t(e.minor);
      dq = uint64_t(e.major) / divisor;
      dr = uint64_t(e.major) % divisor;
      const uint64_t n = k * uint64_t(e.major) + divisor - 1;
      q = n / divisor;
      r = n % divisor;
    }
    x = e.x1 + sx * int64_t(q);
  }
  void Next(const BresenhamIterator& e) {
    // Without a jump: along a ring's edges the carry comes at random.
    r += dr;
    const bool carry = r >= divisor;
    q += dq + carry;
    r -= carry ? divisor : 0;
    x = e.x1 + sx * int64_t(q);
  }
};

// Buffers kept per thread: the draw thread and the main thread both fill.
struct FillBuffers {
  std::vector<BresenhamIterator> edges;
  std::vector<unsigned> order;  // edges by their upper row
  std::vector<EdgeWalk> walks;  // of the edges crossing the current row
  std::vector<unsigned> active;
  std::vector<int64_t> xs;
};

// Both fills cover the rows from the top vertex to the row above the bottom
// vertex, clamped to the canvas, so far-off vertices cost nothing. Each row
// looks only at the edges that cross it, taken in as the rows reach their
// upper ends.
void FillPolygon(Canvas& c, const RasterPoint* points, unsigned count) {
  const Color color = c.brush.color;
  thread_local FillBuffers buffers;
  std::vector<BresenhamIterator>& edges = buffers.edges;
  edges.clear();
  int ymin = points[0].y, ymax = points[0].y;
  for (unsigned i = 0; i < count; ++i) {
    const RasterPoint& a = points[i];
    const RasterPoint& b = points[(i + 1) % count];
    ymin = std::min(ymin, a.y);
    ymax = std::max(ymax, a.y);
    if (a.y != b.y) edges.emplace_back(a, b);
  }
  if (edges.empty()) return;
  const int first = std::max(ymin, 0);
  const int last = int(std::min<int64_t>(ymax, int64_t(c.buffer.height)));  // excluded
  const bool opaque = color.alpha == Color::OPAQUE;
  std::vector<unsigned>& order = buffers.order;
  order.resize(edges.size());
  for (unsigned i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return edges[a].y1 < edges[b].y1; });
  std::vector<EdgeWalk>& walks = buffers.walks;
  walks.resize(edges.size());
  std::vector<unsigned>& active = buffers.active;
  size_t next = 0;
  // The row loop works on plain arrays (no edge is active twice): the
  // buffers are the thread's, so each vector's end written through them
  // would be stored and read back at every step.
  active.resize(edges.size());
  buffers.xs.resize(edges.size());
  const BresenhamIterator* const edge = edges.data();
  const unsigned* const by_top = order.data();
  const size_t edge_count = order.size();
  EdgeWalk* const walk = walks.data();
  unsigned* const act = active.data();
  int64_t* const xs = buffers.xs.data();
  size_t live = 0;
  for (int y = first; y < last; ++y) {
    // Edges ending above this row leave, edges beginning on it (or above the
    // canvas) come in; the crossings are sorted, so their order is free.
    size_t kept = 0;
    for (size_t k = 0; k < live; ++k)
      if (y < edge[act[k]].y2) act[kept++] = act[k];
    live = kept;
    for (; next < edge_count && edge[by_top[next]].y1 <= y; ++next) {
      const unsigned i = by_top[next];
      if (y >= edge[i].y2) continue;
      if (opaque) walk[i].Start(edge[i], y);
      act[live++] = i;
    }
    for (size_t k = 0; k < live; ++k) {
      const unsigned i = act[k];
      const BresenhamIterator& e = edge[i];
      if (opaque) {
        EdgeWalk& w = walk[i];
        xs[k] = w.x;
        w.Next(e);  // for the row below
      } else {
        // 16.16 fixed point, exact for any int coordinates, rounded to the
        // nearest pixel.
        const int64_t fp = int64_t(e.x1) * 65536 +
                           MulDivTrunc16(int64_t(y) - e.y1, int64_t(e.x2) - e.x1, int64_t(e.y2) - e.y1);
        xs[k] = (fp + 0x8000) >> 16;
      }
    }
    // A row crosses a ring a few times: sorted by insertion, but for many.
    if (live <= 16) {
      for (size_t k = 1; k < live; ++k) {
        const int64_t v = xs[k];
        size_t j = k;
        for (; j > 0 && xs[j - 1] > v; --j) xs[j] = xs[j - 1];
        xs[j] = v;
      }
    } else {
      std::sort(xs, xs + live);
    }
    for (size_t k = 0; k + 1 < live; k += 2) FillSpan(c, xs[k], xs[k + 1], y, color);
  }
}

}  // namespace

void Canvas::DrawPolygon(const RasterPoint* points, unsigned count) {
  if (!IsDefined() || count == 0) return;
  if (!brush.IsHollow() && count >= 3) FillPolygon(*this, points, count);
  if (pen.width == 0) return;
  if (!brush.IsHollow() && brush.color.luminosity == pen.color.luminosity) return;
  DrawPolyline(points, count);
  if (count >= 2)
    DrawLine(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y);
}

unsigned Canvas::SegmentPoly(RasterPoint* points, int x, int y, int radius, int start, int end,
                             bool forward) {
  start &= 4095;
  end &= 4095;
  unsigned n = 0;
  auto add = [&](int i) {
    const RasterPoint p{int(x + int64_t(radius) * ISINETABLE[i & 4095] / 1024),
                        int(y - int64_t(radius) * ISINETABLE[(i + 1024) & 4095] / 1024)};
    if (n > 0 && points[n - 1] == p) return;
    points[n++] = p;
  };
  add(start);
  // Walk in unwrapped indices so that an arc past 4096 keeps going.
  if (forward) {
    const int stop = end >= start ? end : end + 4096;
    for (int i = start + 64; i < stop; i += 64) add(i);
  } else {
    const int stop = end <= start ? end : end - 4096;
    for (int i = start - 64; i > stop; i -= 64) add(i);
  }
  add(end);
  return n;
}

void Canvas::DrawRoundRectangle(int left, int top, int right, int bottom, int ellipse_width,
                                int ellipse_height) {
  const int r = std::min(ellipse_width, ellipse_height) / 2;
  // Four quarter arcs of at most 17 points each.
  RasterPoint pts[4 * 18];
  unsigned n = 0;
  n += SegmentPoly(pts + n, left + r, top + r, r, 3072, 4095, true);
  n += SegmentPoly(pts + n, right - r, top + r, r, 0, 1023, true);
  n += SegmentPoly(pts + n, right - r, bottom - r, r, 1024, 2047, true);
  n += SegmentPoly(pts + n, left + r, bottom - r, r, 2048, 3071, true);
  DrawPolygon(pts, n);
}

namespace {

// At most 4096 / 64 steps and both ends per arc.
constexpr unsigned kArcPoints = 4096 / 64 + 2;

// The end index of a clockwise arc; the same index means a whole turn, which
// the arc walk reaches by stopping one index short.
int ArcEnd(int start, int end) { return ((end - start) & 4095) == 0 ? ((start + 4095) & 4095) : end; }

}  // namespace

void Canvas::DrawSegment(int x, int y, int radius, int start, int end, bool horizon) {
  RasterPoint pts[kArcPoints + 1];
  unsigned n = SegmentPoly(pts, x, y, radius, start, ArcEnd(start, end), true);
  if (!horizon) pts[n++] = RasterPoint{x, y};
  DrawPolygon(pts, n);
}

void Canvas::DrawAnnulus(int x, int y, int small_radius, int big_radius, int start, int end) {
  RasterPoint pts[2 * kArcPoints + 2];
  const int stop = ArcEnd(start, end);
  unsigned n = SegmentPoly(pts, x, y, big_radius, start, stop, true);
  n += SegmentPoly(pts + n, x, y, small_radius, stop, start, false);
  DrawPolygon(pts, n);
}

void Canvas::DrawKeyhole(int x, int y, int small_radius, int big_radius, int start, int end) {
  RasterPoint pts[2 * kArcPoints];
  const int stop = ArcEnd(start, end);
  unsigned n = SegmentPoly(pts, x, y, big_radius, start, stop, true);
  n += SegmentPoly(pts + n, x, y, small_radius, stop, start, true);
  DrawPolygon(pts, n);
}
