#include "platform/screen/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/screen/CanvasLine.h"
#include "platform/screen/TextRecord.h"

namespace zvscreen {

namespace {

// Truncated toward zero; a value rounded past the int range is held at its end.
int TruncateToInt(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return int(v);
}

}  // namespace

bool ClipSegment(int& ax, int& ay, int& bx, int& by, int xmin, int ymin, int xmax, int ymax) {
  enum { LEFT = 1, RIGHT = 2, BOTTOM = 4, TOP = 8 };
  auto code = [&](int x, int y) {
    unsigned c = 0;
    if (x < xmin) c |= LEFT;
    else if (x > xmax) c |= RIGHT;
    if (y > ymax) c |= BOTTOM;
    else if (y < ymin) c |= TOP;
    return c;
  };
  unsigned ca = code(ax, ay), cb = code(bx, by);
  while (ca | cb) {
    if (ca & cb) return false;
    const unsigned c = ca ? ca : cb;
    const float fx0 = float(ax), fy0 = float(ay), fx1 = float(bx), fy1 = float(by);
    int x, y;
    if (c & TOP) {
      x = TruncateToInt(fx0 + (fx1 - fx0) * (float(ymin) - fy0) / (fy1 - fy0));
      y = ymin;
    } else if (c & BOTTOM) {
      x = TruncateToInt(fx0 + (fx1 - fx0) * (float(ymax) - fy0) / (fy1 - fy0));
      y = ymax;
    } else if (c & RIGHT) {
      y = TruncateToInt(fy0 + (fy1 - fy0) * (float(xmax) - fx0) / (fx1 - fx0));
      x = xmax;
    } else {
      y = TruncateToInt(fy0 + (fy1 - fy0) * (float(xmin) - fx0) / (fx1 - fx0));
      x = xmin;
    }
    if (c == ca) {
      ax = x; ay = y; ca = code(ax, ay);
    } else {
      bx = x; by = y; cb = code(bx, by);
    }
  }
  return true;
}

}  // namespace zvscreen

namespace {

// Clips [a, b) to [0, limit); false when nothing is left.
bool ClipRange(int& a, int& b, unsigned limit) {
  a = std::max(a, 0);
  b = std::min<int64_t>(b, int64_t(limit));
  return a < b;
}

inline uint8_t Blend(uint8_t p, uint8_t lum, uint8_t alpha) {
  return uint8_t(p + ((int(alpha) * (int(lum) - int(p))) >> 8));
}

}  // namespace

void Canvas::DrawFilledRectangle(int left, int top, int right, int bottom, Color color) {
  if (top >= bottom || left >= right || !IsDefined()) return;
  if (!ClipRange(left, right, buffer.width) || !ClipRange(top, bottom, buffer.height)) return;
  const size_t n = size_t(right - left);
  if (color.alpha == Color::OPAQUE) {
    for (int y = top; y < bottom; ++y) std::memset(buffer.At(left, y), color.luminosity, n);
    if (zv::TextRecording()) zv::text_record::Fill(*this, left, top, right, bottom);
    return;
  }
  for (int y = top; y < bottom; ++y) {
    uint8_t* p = buffer.At(left, y);
    for (size_t i = 0; i < n; ++i) p[i] = Blend(p[i], color.luminosity, color.alpha);
  }
}

void Canvas::DrawHLine(int x1, int x2, int y, Color color) {
  if (!IsDefined() || y < 0 || unsigned(y) >= buffer.height) return;
  if (!ClipRange(x1, x2, buffer.width)) return;
  std::memset(buffer.At(x1, y), color.luminosity, size_t(x2 - x1));
}

void Canvas::DrawOutlineRectangle(int left, int top, int right, int bottom, Color color) {
  if (top >= bottom || left >= right || !IsDefined()) return;
  DrawHLine(left, right, top, color);
  DrawHLine(left, right, bottom - 1, color);
  Color c = color;
  c.alpha = Color::OPAQUE;
  DrawFilledRectangle(left, top + 1, left + 1, bottom - 1, c);
  DrawFilledRectangle(right - 1, top + 1, right, bottom - 1, c);
}

void Canvas::DrawOutlineRectangle(int left, int top, int right, int bottom, const Pen& p) {
  if (p.width == 0) return;
  const Pen saved = pen;
  pen = p;
  left += p.width / 2;
  top += p.width / 2;
  right -= (p.width + 1) / 2;
  bottom -= (p.width + 1) / 2;
  DrawLine(left, top, right, top);
  DrawLine(right, top, right, bottom);
  DrawLine(right, bottom, left, bottom);
  DrawLine(left, bottom, left, top);
  pen = saved;
}

namespace {

// Fills n > 0 bytes; the stores may overlap, each writes the same grey.
inline void FillRun(uint8_t* p, ptrdiff_t n, uint8_t lum) {
  if (n >= 8) {
    const uint64_t eight = 0x0101010101010101ULL * lum;
    for (ptrdiff_t i = 0; i + 8 <= n; i += 8) std::memcpy(p + i, &eight, 8);
    std::memcpy(p + n - 8, &eight, 8);
  } else if (n >= 4) {
    const uint32_t four = 0x01010101U * lum;
    std::memcpy(p, &four, 4);
    std::memcpy(p + n - 4, &four, 4);
  } else {
    // One to three bytes: the first, the middle and the last.
    p[0] = lum;
    p[n >> 1] = lum;
    p[n - 1] = lum;
  }
}

// A parallel's measure within the line's thickness, both squared: exact,
// where the measure against the length in floating point waits on the
// square root.
inline bool Within(int64_t measure, int64_t thickness2) { return measure * measure < thickness2; }

// Murphy's stepping of the parallels from the first one's start: each
// start in turn to parallel(x, y), which returns false to stop (and so does
// this), and each step to step(across): across the line, or back along it.
// Each step moves one pixel along the minor axis, and back one along the
// major axis when the perpendicular's error says so.
template <class Parallel, class Step>
bool StepParallels(int px, int py, int u, int v, bool y_major, int sy, int64_t thickness2, Parallel&& parallel,
                   Step&& step) {
  const int mx = y_major ? 0 : 1, my = y_major ? sy : 0;
  const int nx = y_major ? 1 : 0, ny = y_major ? 0 : sy;
  int64_t dd = 0, e = 0;
  while (Within(dd + u, thickness2)) {
    if (!parallel(px, py)) return false;
    e += 2 * int64_t(v);
    px += nx;
    py += ny;
    step(true);
    dd += 2 * int64_t(u);
    if (e > u) {
      // A diagonal step would leave holes between the parallels: fill the
      // square position first.
      if (Within(dd + v, thickness2) && !parallel(px, py)) return false;
      px -= mx;
      py -= my;
      step(false);
      e -= 2 * int64_t(u);
      dd += 2 * int64_t(v);
    }
  }
  return true;
}

// The longest line (in steps along its major axis) drawn by rows.
constexpr int64_t kSpanSteps = 1024;

// A solid wide line drawn row by row; the same pixels as its parallels.
// Every parallel is one digital line moved, with m(k) = floor(k (v + 1) /
// (u + 1)) the steps across by its k-th pixel (0 to v, by none or one), and
// the parallels are stepped across the line and back along it by whole
// pixels. On each row the parallels that reach it are consecutive ones,
// and each one's pixels there meet or touch the next one's: along a steep
// line a step across moves the row's pixel by one and a step back along
// the line by none or one; along a flat line the row's run of the next
// parallel lies just beside this one's (or one to the side). So a row's
// pixels are the one run from the first of those parallels to the last.
// Parallels are counted in groups: along a steep line, those between two
// steps back; along a flat one, those between two steps across. Which
// groups reach a row follows from the row alone. False (nothing drawn) when
// the parallels do not fit the tables.
bool SolidSpans(const WritableImageBuffer& buf, uint8_t lum, int px, int py, int sy, int u, int v, bool y_major,
                int64_t thickness2) {
  // The parallels as DrawThickLine steps them; only their columns are kept.
  constexpr int kMaxParallels = 1024;  // a width of 255 makes fewer than 800
  int xs[kMaxParallels];
  int first[kMaxParallels + 1], last[kMaxParallels + 1];  // of each group
  int count = 0, group = 0;
  first[0] = -1;
  const auto add = [&](int x, int) {
    if (count == kMaxParallels) return false;
    if (first[group] < 0) first[group] = count;
    last[group] = count;
    xs[count++] = x;
    return true;
  };
  // Along a steep line a group ends at a step back, along a flat one at a
  // step across.
  const auto next_group = [&](bool across) {
    if (across != y_major) first[++group] = -1;
  };
  if (!StepParallels(px, py, u, v, y_major, sy, thickness2, add, next_group)) return false;
  // A step after the last parallel leaves its group empty; none between.
  const int groups = first[group] < 0 ? group : group + 1;
  if (groups == 0) return true;
  for (int g = 0; g < groups; ++g)
    if (first[g] < 0) return false;
  const int G = groups - 1;

  // m[k]: the steps across of the line's k-th pixel, as StepLine takes them.
  int m[kSpanSteps];
  {
    int64_t acc = 0;
    int c = 0;
    for (int k = 0; k <= u; ++k) {
      m[k] = c;
      acc += int64_t(v) + 1;
      if (acc >= int64_t(u) + 1) {
        ++c;
        acc -= int64_t(u) + 1;
      }
    }
  }
  const int cw = int(buf.width), ch = int(buf.height);
  // The box of every pixel: along a steep line the parallels' columns grow
  // from the first to the last, along a flat one they shrink.
  const int end0 = y_major ? py - sy * G : py, end1 = y_major ? py + sy * u : py + sy * (G + v);
  const int top = std::min(end0, end1), bottom = std::max(end0, end1);
  const int left = y_major ? xs[0] : xs[count - 1], right = y_major ? xs[count - 1] + v : xs[0] + u;
  // Most segments lie wholly on the canvas, their rows filled uncut.
  const bool whole = left >= 0 && right < cw && top >= 0 && bottom < ch;
  const auto fill = [&](int y, int xl, int xr) {
    if (!whole) {
      if (y < 0 || y >= ch) return;
      xl = std::max(xl, 0);
      xr = std::min(xr, cw - 1);
      if (xl > xr) return;
    }
    FillRun(buf.data + ptrdiff_t(y) * ptrdiff_t(buf.pitch) + xl, xr - xl + 1, lum);
  };
  if (y_major) {
    // Parallel j of group b starts b rows back; its pixel k lies on row
    // t = k - b of the first one's, at column xs[j] + m[k].
    for (int t = -G; t <= u; ++t) {
      const int lo = std::max(0, -t), hi = std::min(G, u - t);
      fill(py + sy * t, xs[first[lo]] + m[t + lo], xs[last[hi]] + m[t + hi]);
    }
    return true;
  }
  // Parallel j of group h starts h rows across; its pixels on row T of the
  // first one's are those k with m[k] = T - h, columns xs[j] + k.
  int kmin[kSpanSteps], kmax[kSpanSteps];
  for (int k = u; k >= 0; --k) kmin[m[k]] = k;
  for (int k = 0; k <= u; ++k) kmax[m[k]] = k;
  for (int T = 0; T <= G + v; ++T) {
    const int lo = std::max(0, T - v), hi = std::min(G, T);
    fill(py + sy * T, xs[last[hi]] + kmin[T - hi], xs[first[lo]] + kmax[T - lo]);
  }
  return true;
}

// Murphy's modified Bresenham: parallels of the full length, stepped across
// the line until they span the pen's width; each cut to the canvas.
void DrawThickLine(Canvas& c, int ax, int ay, int bx, int by) {
  // Copies: a pixel written through a byte pointer could be any of them, so
  // members would be read again for every pixel.
  const Pen pen = c.pen;
  const int w = pen.width;
  const WritableImageBuffer buf = c.buffer;
  const uint8_t lum = pen.color.luminosity;
  const bool solid = pen.style == Pen::SOLID;
  // Only the steps on the canvas are walked, so no pixel needs a test.
  auto plot = [pen, buf, lum](int x, int y, unsigned k) {
    if (pen.DashDraws(k)) *buf.At(unsigned(x), unsigned(y)) = lum;
  };
  const int cw = int(buf.width), ch = int(buf.height);
  if (ax == bx && ay == by) {
    const int h = w / 2;
    c.DrawFilledRectangle(ax - h, ay - h, ax + h, ay + h, Color(lum, Color::OPAQUE));
    return;
  }
  // Far off-screen parts cost nothing: cut the centre line to the canvas
  // widened by the pen.
  const int margin = w + 2;
  const int xmax = int(buf.width) - 1 + margin, ymax = int(buf.height) - 1 + margin;
  // Most segments lie inside, where the clip would change nothing.
  const bool inside = std::min(ax, bx) >= -margin && std::max(ax, bx) <= xmax && std::min(ay, by) >= -margin &&
                      std::max(ay, by) <= ymax;
  if (!inside && !zvscreen::ClipSegment(ax, ay, bx, by, -margin, -margin, xmax, ymax)) return;
  if (ax > bx) { std::swap(ax, bx); std::swap(ay, by); }
  const int dx = bx - ax, dy = by - ay;
  // Cut down to a point: no parallel spans a width of no length.
  if (dx == 0 && dy == 0) return;
  const bool y_major = std::abs(dy) > dx;
  const int u = y_major ? std::abs(dy) : dx;
  const int v = y_major ? dx : std::abs(dy);
  const int sy = dy < 0 ? -1 : 1;
  // Unit steps along the major and the minor axis.
  const int mx = y_major ? 0 : 1, my = y_major ? sy : 0;
  const int nx = y_major ? 1 : 0, ny = y_major ? 0 : sy;
  // The sine and cosine of the line's angle from its legs: a map frame
  // draws tens of thousands of short segments. The legs' squares are exact
  // in a double and its square root is rounded once, as hypot's is; the
  // offsets are positive, so the half rounds up as lround's does.
  // Neither offset lies within 1e-10 of a half (the squares' difference is a
  // whole number, never 0), far beyond the error of either way of working
  // it out.
  const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
  const int half = w / 2;
  const double scale = half / length;
  const int off_major = int(double(v) * scale + 0.5);
  const int off_minor = int(double(u) * scale + 0.5);
  int px = ax + off_major * mx - off_minor * nx;
  int py = ay + off_major * my - off_minor * ny;
  // The measure counts twice the length times the distance across the line
  // of each parallel drawn, the square fills included, so a diagonal line
  // is no wider than a straight one. A parallel is drawn while its middle
  // lies inside the width. Compared squared, in whole numbers: the
  // measure is a whole number, the bound twice the width times the length.
  const int64_t thickness2 = 4 * int64_t(w) * w * (int64_t(dx) * dx + int64_t(dy) * dy);
  const int64_t steps = int64_t(u) + 1;
  if (solid && steps <= kSpanSteps && SolidSpans(buf, lum, px, py, sy, u, v, y_major, thickness2))
    return;
  uint8_t* const data = buf.data;
  const ptrdiff_t pitch = ptrdiff_t(buf.pitch);
  const auto parallel = [&](int x, int y) {
    if (!solid) {
      zvscreen::StepLineInside(x, y, x + dx, y + dy, cw, ch, plot);
      return true;
    }
    // Solid, too long for the spans: a walk through the pixels' offsets.
    zvscreen::LineRun r;
    if (!zvscreen::InsideRun(x, y, x + dx, y + dy, cw, ch, r)) return true;
    const ptrdiff_t along = r.y_major ? r.sy * pitch : r.sx, across = r.y_major ? r.sx : r.sy * pitch;
    const int64_t major = r.major, minor = r.minor;
    ptrdiff_t at = ptrdiff_t(r.y) * pitch + r.x;
    int64_t acc = r.acc;
    for (int64_t k = r.k0; k <= r.k1; ++k) {
      acc += minor;
      data[at] = lum;
      at += along;
      if (acc >= major) {
        at += across;
        acc -= major;
      }
    }
    return true;
  };
  StepParallels(px, py, u, v, y_major, sy, thickness2, parallel, [](bool) {});
}

}  // namespace

void Canvas::DrawLine(int ax, int ay, int bx, int by) {
  if (!IsDefined()) return;
  if (pen.width >= 2) {
    DrawThickLine(*this, ax, ay, bx, by);
    return;
  }
  if (!zvscreen::ClipSegment(ax, ay, bx, by, 0, 0, int(buffer.width) - 1, int(buffer.height) - 1))
    return;
  const uint8_t lum = pen.color.luminosity;
  const Pen p = pen;
  zvscreen::StepLine(ax, ay, bx, by, [&](int x, int y, unsigned k) {
    if (p.DashDraws(k)) *buffer.At(unsigned(x), unsigned(y)) = lum;
  });
}

void Canvas::DrawPolyline(const RasterPoint* points, unsigned count) {
  if (count < 2) return;
  for (unsigned i = 0; i + 1 < count; ++i)
    DrawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void Canvas::InvertRectangle(int left, int top, int right, int bottom) {
  if (top >= bottom || left >= right || !IsDefined()) return;
  if (!ClipRange(left, right, buffer.width) || !ClipRange(top, bottom, buffer.height)) return;
  for (int y = top; y < bottom; ++y) {
    uint8_t* p = buffer.At(left, y);
    for (int x = left; x < right; ++x, ++p) *p = uint8_t(~*p);
  }
}

void Canvas::DrawButton(PixelRect rc, bool down) {
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  DrawFilledRectangle(l, t, r, b, down ? Color(0, Color::OPAQUE) : Color(255, Color::OPAQUE));
  const Pen saved = pen;
  pen = Pen(Pen::SOLID, 1, Color(0, Color::OPAQUE));
  DrawLine(l, b - 2, l, t);
  DrawLine(l, t, r - 2, t);
  DrawLine(l + 1, b - 3, l + 1, t + 1);
  DrawLine(l + 1, t + 1, r - 3, t + 1);
  DrawLine(l + 1, b - 1, r - 1, b - 1);
  DrawLine(r - 1, b - 1, r - 1, t + 1);
  DrawLine(l + 2, b - 2, r - 2, b - 2);
  DrawLine(r - 2, b - 2, r - 2, t + 2);
  pen = saved;
}
