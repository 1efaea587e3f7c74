// The analysis charts' scale and drawing primitives (the static members of
// Statistics). Main thread only.
#include "draw/ChartPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/FlightStatistics.h"
#include "core/Language.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"
#include "core/GlobalsState.h"

// Scales are in pixels per data unit. These statics are one set shared by whatever chart is being
// drawn, so a chart starts with ResetScale, then feeds its data to the Scale functions, and only
// then draws.
double Statistics::xscale = 0;
double Statistics::yscale = 0;
double Statistics::x_min = 0;
double Statistics::x_max = 0;
double Statistics::y_min = 0;
double Statistics::y_max = 0;
// True until an axis has received its first value; while either is true, its bounds are leftovers
// and DrawLine, the trends and the bars draw nothing.
bool Statistics::unscaled_x = true;
bool Statistics::unscaled_y = true;

// The chart's own line (altitude, speed, wind, trace) in black: the grey of
// 188 x 0.7 dithers to a dotted line that vanishes over the barograph's
// terrain and sky.
ZVPen penThinSignal(Pen::SOLID, 2, ZVColor::Grey(0));

namespace {

// Fixed-point scaling with 10 fraction bits: screen_scale_int 1024 means factor 1. At 1536,
// Scaled(3) is 4608 >> 10 = 4, rounded down.
int Scaled(int n) { return (n * ScreenScale::screen_scale_int) >> 10; }

// Shapes clip to inclusive edges; a chart's rectangle excludes right and bottom.
PixelRect Inclusive(const PixelRect& rc) { return PixelRect{rc.left, rc.top, rc.right - 1, rc.bottom - 1}; }

// Keeps loops over xstore and ystore within their MAX_LEAST_SQUARES bound, whatever sum_n holds.
int StoredPoints(const LeastSquares& ls) { return std::clamp(ls.sum_n, 0, MAX_LEAST_SQUARES); }

// A grid never draws more lines than this: beyond it they are closer than a
// pixel on any screen, and a wide range with a small step would not end.
constexpr double MAX_GRID_LINES = 4096;

// The steps k of zero + k * step strictly inside (lo, hi).
bool GridSteps(double lo, double hi, double step, double zero, long& first, long& last) {
  // Written as !(step > 0) so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(zero))
    return false;
  // floor + 1 and ceil - 1 leave out steps that fall on the bounds. For lo 0, hi 10, step 5, zero
  // 0 this gives a = 1 and b = 1, so only 5 is drawn; with hi 5, b is 0 and there is no grid.
  const double a = std::floor((lo - zero) / step) + 1, b = std::ceil((hi - zero) / step) - 1;
  if (!(b >= a) || b - a > MAX_GRID_LINES) return false;
  first = long(a);
  last = long(b);
  return true;
}

// The first value replaces the old bounds instead of joining them; otherwise the previous chart's
// range would leak into this one. Later calls can only widen the axis.
void WidenAxis(bool& unscaled, double& lo, double& hi, double vmin, double vmax) {
  if (unscaled) {
    lo = vmin;
    hi = vmax;
    unscaled = false;
  } else {
    lo = std::min(lo, vmin);
    hi = std::max(hi, vmax);
  }
}

// An axis with a single value has range 0 and gets scale 0, which puts every point at the same
// pixel instead of dividing by zero.
double ScaleOf(double pixels, double range) { return range > 0 ? pixels / range : range; }

// Room kept between two texts of a chart, and the white around a text.
int TextGap() { return std::max(2, Scaled(3)); }
int TextPad() { return std::max(1, Scaled(1)); }

// A text waiting for DrawChartTexts. The string is a copy, but the font is only pointed to and
// must live until the text is drawn.
struct QueuedText {
  std::string text;
  PixelRect box;   // where it goes (a caption may still move)
  PixelRect rc;    // the chart
  const ZVFont* font;
  ChartTextKind kind;
};
// DrawChartTexts and ResetScale both empty queued and reserved; drawn keeps the boxes of the last
// page until the next DrawChartTexts.
std::vector<QueuedText> queued;
std::vector<PixelRect> reserved, drawn;

// Boxes closer than the gap count as touching. The comparison is strict, so with a gap of 3 a box
// ending at 10 and one starting at 13 are both accepted.
bool Touch(const PixelRect& a, const PixelRect& b) {
  const int g = TextGap();
  return a.left < b.right + g && b.left < a.right + g && a.top < b.bottom + g && b.top < a.bottom + g;
}

bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The box moved inside the chart where it sticks out (its left and top
// first when it is larger).
PixelRect KeptInside(PixelRect box, const PixelRect& rc) {
  const int w = box.GetWidth(), h = box.GetHeight();
  // In a chart from 0 to 100, a box 20 wide at 90 moves to 80. One 120 wide would get -20, which
  // the outer max turns into 0.
  box.left = std::max(rc.left, std::min(box.left, rc.right - w));
  box.top = std::max(rc.top, std::min(box.top, rc.bottom - h));
  box.right = box.left + w;
  box.bottom = box.top + h;
  return box;
}

// The pointer refers into the vector passed in, so it is good only until that vector changes.
const PixelRect* FirstTouched(const PixelRect& box, const std::vector<PixelRect>& taken) {
  for (const PixelRect& t : taken)
    if (Touch(box, t)) return &t;
  return nullptr;
}

// Moves a caption right or up past whatever it touches, as long as
// it stays inside the chart; false when no place is free.
bool Nudge(PixelRect& box, const PixelRect& rc, const std::vector<PixelRect>& taken, bool right) {
  // Each move clears one obstacle but may run into the next, hence the loop; the limit ends it on
  // a crowded chart.
  for (int tries = 0; tries < 64; ++tries) {
    const PixelRect* t = FirstTouched(box, taken);
    if (t == nullptr) return true;
    const int w = box.GetWidth(), h = box.GetHeight();
    if (right) {
      box.left = t->right + TextGap();
      box.right = box.left + w;
    } else {
      box.bottom = t->top - TextGap();
      box.top = box.bottom - h;
    }
    // The box has already been moved when this fails, so the caller must put back the original
    // position.
    if (!Within(box, rc)) return false;
  }
  return false;
}

// The label at its place or, where that is taken, just above, below, left
// or right of it; false when all are.
bool Beside(PixelRect& box, const PixelRect& rc, const std::vector<PixelRect>& taken) {
  const int w = box.GetWidth() + TextGap(), h = box.GetHeight() + TextGap();
  // The first entry keeps a free label in place, and the diagonals come last. Each shift is a
  // whole box plus the gap, so the label clears one of its own size at the original spot.
  const RasterPoint shifts[] = {{0, 0}, {0, -h}, {0, h}, {-w, 0}, {w, 0}, {-w, -h}, {w, -h}, {-w, h}, {w, h}};
  for (const RasterPoint& d : shifts) {
    const PixelRect b{box.left + d.x, box.top + d.y, box.right + d.x, box.bottom + d.y};
    if (Within(b, rc) && FirstTouched(b, taken) == nullptr) {
      box = b;
      return true;
    }
  }
  return false;
}

// Every stride-th tick is labelled: the smallest of 1, 2, 5, 10, 20, ... at
// which neighbouring labels of the given extent keep their gap.
long LabelStride(double pixelsPerTick, int extent) {
  // With extent 20, pad 1 and gap 3 a label needs 25 pixels. At 4 pixels per tick, strides 1, 2
  // and 5 give 4, 8 and 20, so 10 is the first that fits.
  const double need = extent + 2 * TextPad() + TextGap();
  if (!(pixelsPerTick > 0) || !std::isfinite(pixelsPerTick)) return 0;
  for (long base = 1; base <= 100000000; base *= 10)
    for (long m : {1L, 2L, 5L})
      if (pixelsPerTick * double(base * m) >= need) return base * m;
  // Zero means no labels at all; Labelled relies on it and tests stride > 0 before it divides.
  return 0;
}

// Counts from tick 0 in both directions, so stride 5 labels -5, 0 and 5 and the labels do not
// shift with the visible range.
bool Labelled(long k, long stride) { return stride > 0 && ((k % stride) + stride) % stride == 0; }

// The widest and the tallest of the grid's labels at its two ends and at zero.
PixelSize LabelExtent(ZVSurface& surface, double zero, double tic_step, double unit_step, long first, long last) {
  PixelSize most{0, 0};
  for (long k : {first, last, 0L}) {
    // Tick 0 is measured only when it belongs to the grid. Width and height are maximised
    // separately and may come from different labels.
    if (k < first || k > last) continue;
    char text[32];
    Statistics::FormatTicText(text, unit_step * (zero + double(k) * tic_step) / tic_step, unit_step);
    PixelSize size;
    surface.GetTextSize(text, &size);
    most.cx = std::max(most.cx, size.cx);
    most.cy = std::max(most.cy, size.cy);
  }
  return most;
}

}  // namespace

// Records a text for later instead of drawing it, so that lines drawn afterwards cannot cross it.
// The font selected on the surface at this moment is both measured and remembered, so select it
// before the call.
void QueueChartText(ZVSurface& surface, const PixelRect& rc, const char* text, int x, int y, ChartTextKind kind) {
  if (text == nullptr || *text == '\0') return;
  PixelSize size;
  surface.GetTextSize(text, &size);
  // The surface tells its font only by swapping it.
  const ZVFont* font = surface.SelectObject(static_cast<const ZVFont*>(nullptr));
  surface.SelectObject(font);
  PixelRect box{x, y, x + size.cx, y + size.cy};
  // Fixed texts stay exactly where they were asked for, and a Mark that sticks out is dropped
  // later rather than moved away from its place.
  if (kind != ChartTextKind::Mark && kind != ChartTextKind::Fixed) box = KeptInside(box, rc);
  queued.push_back({text, box, rc, font, kind});
}

// Blocks an area for the next DrawChartTexts only, which then forgets it. Fixed texts ignore it.
void ReserveChartArea(const PixelRect& area) { reserved.push_back(area); }

const std::vector<PixelRect>& DrawnChartTexts() { return drawn; }

// Places the texts by priority and then draws them, so call it after the lines and shapes of the
// page. Earlier kinds claim room first, and later ones must fit around them.
void DrawChartTexts(ZVSurface& surface) {
  std::vector<PixelRect> taken = reserved;
  drawn.clear();
  // These pointers refer into queued, so nothing may be queued until the drawing loop is done.
  std::vector<const QueuedText*> order;
  auto pick = [&](std::initializer_list<ChartTextKind> kinds) {
    for (const QueuedText& q : queued)
      for (ChartTextKind k : kinds)
        if (q.kind == k) order.push_back(&q);
  };
  // What a page must show first; numbers where they are free; the captions
  // where no number is; the place labels in what room is left.
  pick({ChartTextKind::Fixed});
  // Both kinds share one pass, so among them the order of queueing decides who gets the room.
  pick({ChartTextKind::Label, ChartTextKind::Near});
  pick({ChartTextKind::CaptionRight, ChartTextKind::CaptionUp});
  pick({ChartTextKind::Mark});
  std::vector<std::pair<const QueuedText*, PixelRect>> shown;
  for (const QueuedText* q : order) {
    PixelRect box = q->box;
    switch (q->kind) {
      // Not tested against anything, but its box still joins taken below, so later kinds avoid it.
      case ChartTextKind::Fixed: break;
      case ChartTextKind::Label:
        if (FirstTouched(box, taken) != nullptr) continue;
        break;
      case ChartTextKind::Near:
        if (!Beside(box, q->rc, taken)) continue;
        break;
      case ChartTextKind::CaptionRight:
      case ChartTextKind::CaptionUp:
        // A caption with no free place keeps its corner over the numbers
        // rather than vanish.
        if (!Nudge(box, q->rc, taken, q->kind == ChartTextKind::CaptionRight)) box = q->box;
        break;
      case ChartTextKind::Mark:
        if (!Within(box, q->rc) || FirstTouched(box, taken) != nullptr) continue;
        break;
    }
    // Only placed texts get here; the continue statements above keep a dropped one from blocking
    // room.
    taken.push_back(box);
    shown.emplace_back(q, box);
  }
  // Swapping in a null font is how the current one is read, so it can be restored at the end.
  const ZVFont* oldFont = surface.SelectObject(static_cast<const ZVFont*>(nullptr));
  surface.SelectObject(oldFont);
  const ZVColor oldColour = surface.SetTextColor(ZVColor::Grey(0));
  surface.SetBackgroundTransparent();
  const int pad = TextPad();
  for (const auto& [q, box] : shown) {
    // The pad is never wider than the text gap, so this white does not reach into a neighbour that
    // kept its distance. Clipping to the chart keeps it off what lies outside.
    PixelRect white{box.left - pad, box.top - pad, box.right + pad, box.bottom + pad};
    white.left = std::max(white.left, q->rc.left);
    white.top = std::max(white.top, q->rc.top);
    white.right = std::min(white.right, q->rc.right);
    white.bottom = std::min(white.bottom, q->rc.bottom);
    surface.FillRect(&white, &ZV_WHITE_BRUSH);
    if (q->font != nullptr) surface.SelectObject(q->font);
    surface.DrawText(box.left, box.top, q->text.c_str());
    drawn.push_back(box);
  }
  surface.SelectObject(oldFont);
  surface.SetTextColor(oldColour);
  // Emptied so that the next page does not draw these texts again.
  queued.clear();
  reserved.clear();
}

// Rebuilds the pen with a width that follows the screen, in place of the fixed 2 it is constructed
// with; it needs screen_scale_int to be set already.
void SetChartSignalPen() { penThinSignal.Create(Pen::SOLID, unsigned(Scaled(2)), ZVColor::Grey(0)); }

// The bounds themselves keep their old values; the flags make the next value overwrite them. Texts
// queued but not yet drawn are lost, so finish the previous chart with DrawChartTexts first.
void Statistics::ResetScale() {
  unscaled_x = true;
  unscaled_y = true;
  queued.clear();
  reserved.clear();
}

void Statistics::ScaleYFromData(const PixelRect& rc, const LeastSquares& ls) {
  if (ls.sum_n < 1) return;
  WidenAxis(unscaled_y, y_min, y_max, ls.y_min, ls.y_max);
  // Takes in the fitted line at both ends of the data, so that DrawTrend stays inside the chart.
  // With b = 0, m = 2 and x from 0 to 10, the axis is made to hold 0 to 20 even if the points lie
  // lower.
  if (ls.sum_n >= 2) {
    const double a = ls.b + ls.m * ls.x_min, b = ls.b + ls.m * ls.x_max;
    y_min = std::min({y_min, a, b});
    y_max = std::max({y_max, a, b});
  }
  const double range = y_max - y_min;
  if (std::fabs(range) <= 50)
    yscale = 2000;
  else
    yscale = (rc.GetHeight() - BOTTOM_MARGIN) / range;
}

void Statistics::ScaleXFromData(const PixelRect& rc, const LeastSquares& ls) {
  if (ls.sum_n < 1) return;
  WidenAxis(unscaled_x, x_min, x_max, ls.x_min, ls.x_max);
  xscale = ScaleOf(rc.GetWidth() - LEFT_MARGIN, x_max - x_min);
}

void Statistics::ScaleYFromValue(const PixelRect& rc, double value) {
  // Used to force a value such as zero onto the axis: data from 4 to 10 and a value of 0 give a
  // range of 0 to 10.
  WidenAxis(unscaled_y, y_min, y_max, value, value);
  yscale = ScaleOf(rc.GetHeight() - BOTTOM_MARGIN, y_max - y_min);
}

void Statistics::ScaleXFromValue(const PixelRect& rc, double value) {
  WidenAxis(unscaled_x, x_min, x_max, value, value);
  xscale = ScaleOf(rc.GetWidth() - LEFT_MARGIN, x_max - x_min);
}

// Written so that no range is divided by: a chart whose data has no width
// or no height (a straight climb, a leg due east) still gets a square
// scale, and one point (only the glider, no trace yet) a unit square round
// it: left unscaled it sat in the chart's corner, its mark cut in half.
void Statistics::ScaleMakeSquare(const PixelRect& rc) {
  // The room left for data once the margins are taken off, in pixels.
  const double W = rc.GetWidth() - LEFT_MARGIN, H = rc.GetHeight() - BOTTOM_MARGIN;
  double xr = x_max - x_min, yr = y_max - y_min;
  if (!std::isfinite(xr) || !std::isfinite(yr) || H <= 0 || W <= 0) return;
  if (!(xr > 0) && !(yr > 0)) {
    x_min -= 0.5;
    x_max += 0.5;
    y_min -= 0.5;
    y_max += 0.5;
    xr = yr = 1;
  }
  // Widens the axis that has room to spare, evenly on both sides. With W 200, H 100, xr 10 and yr
  // 2, d is (10 * 100 / 200 - 2) / 2 = 1.5, so y spans 5 and both axes get 20 pixels per unit.
  if (xr * H >= yr * W) {
    const double d = (xr * H / W - yr) / 2;
    y_min -= d;
    y_max += d;
  } else {
    const double d = (yr * W / H - xr) / 2;
    x_min -= d;
    x_max += d;
  }
  xr = x_max - x_min;
  yr = y_max - y_min;
  // A border of 5 percent on each side. Both ranges grow by the same factor, so the scales stay
  // equal; widening an axis after this call would undo that.
  x_min -= xr * 0.05;
  x_max += xr * 0.05;
  y_min -= yr * 0.05;
  y_max += yr * 0.05;
  xscale = W / (x_max - x_min);
  yscale = H / (y_max - y_min);
}

// x_min lands on the left margin. The cast truncates toward zero, so positions are whole pixels.
int Statistics::ScaleX(const PixelRect& rc, double x) { return rc.left + int((x - x_min) * xscale) + LEFT_MARGIN; }

// Screen y grows downwards, so y_max is at the top of the rectangle and smaller values lie below
// it.
int Statistics::ScaleY(const PixelRect& rc, double y) { return rc.top + int((y_max - y) * yscale); }

void Statistics::StyleLine(ZVSurface& surface, const RasterPoint& l1, const RasterPoint& l2, int style,
                           const PixelRect& rc) {
  const PixelRect clip = Inclusive(rc);
  auto dashed = [&](int width, ZVColor colour) { surface.DrawDashLine(width, l1, l2, colour, clip); };
  // The shift moves both ends to the right alike, so the line keeps its slope.
  auto solid = [&](const ZVPen& pen, int shift) {
    const RasterPoint line[2] = {{l1.x + shift, l1.y}, {l2.x + shift, l2.y}};
    surface.SelectObject(pen);
    surface.Polyline(line, 2, clip);
  };
  auto grey = [](int level, double factor) { return ZVColor::Grey(uint8_t(level)).ChangeBrightness(factor); };
  switch (style) {
    case 0: dashed(Scaled(3), grey(54, 0.5)); break;
    case 1: dashed(Scaled(3), grey(93, 0.7)); break;
    case 2: solid(ZVPen(Pen::SOLID, unsigned(Scaled(4)), grey(172, 0.7)), 2); break;
    case 3: solid(ZVPen(Pen::SOLID, unsigned(Scaled(2)), grey(172, 0.7)), 2); break;
    case 4: solid(ZVPen(Pen::SOLID, unsigned(Scaled(4)), grey(182, 0.7)), 2); break;
    case 5: solid(ZVPen(Pen::SOLID, unsigned(Scaled(2)), grey(182, 0.7)), 1); break;
    case 6: dashed(Scaled(2), grey(182, 0.7)); break;
    // Uses the shared pen, so the width set by SetChartSignalPen applies here.
    case 7: solid(penThinSignal, 0); break;
    case 8: dashed(ScreenThinSize, ZVColor::Grey(96)); break;
    case 9: dashed(Scaled(3), grey(255, 0.3)); break;
    default: break;
  }
}

void Statistics::DrawLine(ZVSurface& surface, const PixelRect& rc, double xmin, double ymin, double xmax,
                          double ymax, int style) {
  if (unscaled_x || unscaled_y) return;
  StyleLine(surface, {ScaleX(rc, xmin), ScaleY(rc, ymin)}, {ScaleX(rc, xmax), ScaleY(rc, ymax)}, style, rc);
}

void Statistics::DrawTrend(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style) {
  // A fitted line needs two points, and both axes must have been scaled.
  if (ls.sum_n < 2 || unscaled_x || unscaled_y) return;
  const double y0 = ls.b + ls.m * ls.x_min, y1 = ls.b + ls.m * ls.x_max;
  StyleLine(surface, {ScaleX(rc, ls.x_min), ScaleY(rc, y0)}, {ScaleX(rc, ls.x_max), ScaleY(rc, y1)}, style, rc);
}

// The trend for charts whose x axis is the number of the point, as in DrawBarChart: the height
// comes from the fit, but the line runs from 0.5 to n + 0.5 instead of between the x values.
void Statistics::DrawTrendN(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style) {
  if (ls.sum_n < 2 || unscaled_x || unscaled_y) return;
  const int n = StoredPoints(ls);
  const double y0 = ls.b + ls.m * ls.x_min, y1 = ls.b + ls.m * ls.x_max;
  // x_min is not subtracted, so this matches ScaleX only on an axis that starts at 0. With xscale
  // 40 and three points, the line runs from 20 to 140 pixels past the margin.
  const RasterPoint a{rc.left + int(0.5 * xscale) + LEFT_MARGIN, ScaleY(rc, y0)};
  const RasterPoint b{rc.left + int((n + 0.5) * xscale) + LEFT_MARGIN, ScaleY(rc, y1)};
  StyleLine(surface, a, b, style, rc);
}

void Statistics::DrawBarChart(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls) {
  if (unscaled_x || unscaled_y) return;
  const ZVColor colour = ZVColor::Grey(182).ChangeBrightness(0.5);
  const ZVPen pen(Pen::SOLID, unsigned(Scaled(1)), colour);
  const ZVBrush brush(colour);
  surface.SelectObject(pen);
  surface.SelectObject(brush);
  // Bars stand on the lower end of the axis, not on zero.
  const int base = ScaleY(rc, y_min);
  for (int k = 1; k <= StoredPoints(ls); ++k) {
    // Bar k fills the middle of its slot, from k + 0.2 to k + 0.8: at xscale 40 the first spans 48
    // to 72 pixels past the margin, leaving 16 before the next.
    const int x1 = rc.left + int((k + 0.2) * xscale) + LEFT_MARGIN;
    const int x2 = rc.left + int((k + 0.8) * xscale) + LEFT_MARGIN;
    const int y = ScaleY(rc, ls.ystore[k - 1]);
    // Ordered by min and max so that the rectangle keeps top above bottom even for a value under
    // y_min.
    surface.Rectangle(x1, std::min(y, base), x2, std::max(y, base));
  }
}

void Statistics::DrawLineGraph(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style) {
  // n points give n - 1 segments, so none or one draws nothing.
  const int n = StoredPoints(ls);
  for (int i = 0; i + 1 < n; ++i)
    StyleLine(surface, {ScaleX(rc, ls.xstore[i]), ScaleY(rc, ls.ystore[i])},
              {ScaleX(rc, ls.xstore[i + 1]), ScaleY(rc, ls.ystore[i + 1])}, style, rc);
}

// Selects neither pen nor brush: the area takes whatever the caller has selected on the surface.
void Statistics::DrawFilledLineGraph(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls,
                                     const ZVColor&) {
  const int n = StoredPoints(ls);
  if (n < 2) return;
  // Static so that its storage is reused from call to call; resize makes room for the points and
  // the three that close the shape.
  static std::vector<RasterPoint> line;
  line.resize(size_t(n) + 3);
  for (int i = 0; i < n; ++i) line[size_t(i)] = {ScaleX(rc, ls.xstore[i]), ScaleY(rc, ls.ystore[i])};
  const int base = rc.bottom - BOTTOM_MARGIN;
  // Closes the area: down from the last point to the base, back along it to below the first, and
  // up to the start. Two data points thus make a polygon of five.
  line[size_t(n)] = {line[size_t(n) - 1].x, base};
  line[size_t(n) + 1] = {line[0].x, base};
  line[size_t(n) + 2] = line[0];
  surface.Polygon(line.data(), n + 3, Inclusive(rc));
}

// The caller's buffer must hold 32 characters. The step, not the value, picks the decimals, so all
// labels of a grid look alike: 2 prints as "2.0" with step 0.5 and as "2" with step 1.
void Statistics::FormatTicText(char* text, double value, double step) {
  snprintf(text, 32, step < 1 ? "%.1f" : "%.0f", value);
}

// Lines are drawn at once, while the numbers are queued and appear only with DrawChartTexts. The
// axis must be scaled first, since the ticks come from x_min and x_max.
void Statistics::DrawXGrid(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero, int style,
                           double unit_step, bool draw_units) {
  long first = 0, last = 0;
  if (!GridSteps(x_min, x_max, tic_step, zero, first, last)) return;
  surface.SelectObject(ZV_BLACK_PEN);
  // Stride 0 switches the numbers off but leaves the lines.
  const long stride =
      draw_units ? LabelStride(tic_step * xscale, LabelExtent(surface, zero, tic_step, unit_step, first, last).cx) : 0;
  for (long k = first; k <= last; ++k) {
    const double value = zero + double(k) * tic_step;
    const int x = ScaleX(rc, value);
    if (x <= rc.left + LEFT_MARGIN - 1 || x > rc.right) continue;
    StyleLine(surface, {x, rc.top}, {x, rc.bottom - BOTTOM_MARGIN}, style, rc);
    if (Labelled(k, stride)) {
      char text[32];
      // Converts from data units to display units: with tic_step 304.8 and unit_step 1000, the
      // line at 609.6 is labelled 2000.
      FormatTicText(text, unit_step * value / tic_step, unit_step);
      PixelSize size;
      surface.GetTextSize(text, &size);
      QueueChartText(surface, rc, text, x - size.cx / 2, rc.bottom - size.cy, ChartTextKind::Label);
    }
  }
}

void Statistics::DrawYGrid(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero, int style,
                           double unit_step, bool draw_units) {
  long first = 0, last = 0;
  if (!GridSteps(y_min, y_max, tic_step, zero, first, last)) return;
  surface.SelectObject(ZV_BLACK_PEN);
  // Labels stack vertically here, so their height sets the stride, not their width.
  const long stride =
      draw_units ? LabelStride(tic_step * yscale, LabelExtent(surface, zero, tic_step, unit_step, first, last).cy) : 0;
  for (long k = first; k <= last; ++k) {
    const double value = zero + double(k) * tic_step;
    const int y = rc.top + int((y_max - value) * yscale) - BOTTOM_MARGIN;
    if (y < rc.top || y >= rc.bottom - BOTTOM_MARGIN + 1) continue;
    StyleLine(surface, {rc.left + LEFT_MARGIN, y}, {rc.right, y}, style, rc);
    if (Labelled(k, stride)) {
      char text[32];
      FormatTicText(text, unit_step * value / tic_step, unit_step);
      PixelSize size;
      surface.GetTextSize(text, &size);
      // Centred on its line at the left edge; it is left out if something already holds that
      // place.
      QueueChartText(surface, rc, text, rc.left, y - size.cy / 2, ChartTextKind::Label);
    }
  }
}

void Statistics::DrawYGrid_cor(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero, int style,
                               double unit_step, bool draw_units) {
  if (!(tic_step > 0) || !std::isfinite(tic_step) || !std::isfinite(zero)) return;
  // The bounds of the two sweeps, as the plain grid's but with the range's
  // ends included.
  long first = 0, last = 0;
  // Widened by one step at each side because GridSteps leaves out its bounds. For 0 to 10 with
  // step 5 it searches -5 to 15 and finds 0, 5 and 10.
  if (!GridSteps(y_min - tic_step, y_max + tic_step, tic_step, zero, first, last)) return;
  surface.SelectObject(ZV_BLACK_PEN);
  const long stride =
      draw_units ? LabelStride(tic_step * yscale, LabelExtent(surface, zero, tic_step, unit_step, first, last).cy) : 0;
  for (long k = first; k <= last; ++k) {
    const double value = zero + double(k) * tic_step;
    // Drops what the widening let in beyond the real range.
    if (value < y_min || value > y_max) continue;
    const int y = k >= 0 ? rc.top - int(value * yscale) - BOTTOM_MARGIN : rc.top + int((y_max - value) * yscale);
    if (y < rc.top || y > rc.bottom) continue;
    StyleLine(surface, {rc.left + LEFT_MARGIN, y}, {rc.right, y}, style, rc);
    if (Labelled(k, stride)) {
      char text[32];
      FormatTicText(text, unit_step * value / tic_step, unit_step);
      PixelSize size;
      surface.GetTextSize(text, &size);
      QueueChartText(surface, rc, text, rc.left, y - size.cy / 2, ChartTextKind::Label);
    }
  }
}

void Statistics::DrawLabel(ZVSurface& surface, const PixelRect& rc, const char* text, double xv, double yv) {
  PixelSize size;
  surface.GetTextSize(text, &size);
  // Centred on the data point; as a Near text it may move beside the point when the centre is
  // taken.
  QueueChartText(surface, rc, text, ScaleX(rc, xv) - size.cx / 2, ScaleY(rc, yv) - size.cy / 2, ChartTextKind::Near);
}

// Drawn at once and not queued, so it takes no part in the placing of the other texts.
void Statistics::DrawNoData(ZVSurface& surface, const PixelRect& rc) {
  const char* text = MsgToken(470);
  PixelSize size;
  surface.GetTextSize(text, &size);
  surface.SetBackgroundOpaque();
  surface.DrawText((rc.left + rc.right - size.cx) / 2, (rc.top + rc.bottom - size.cy) / 2, text);
}

// The axis captions go to their corners, and move from there to where no
// number is.
void Statistics::DrawXLabel(ZVSurface& surface, const PixelRect& rc, const char* text) {
  // Selected before measuring and queueing, because QueueChartText remembers the current font. It
  // is put back at the end so that later labels do not inherit it.
  const auto old = ZVXGenericVar03Font ? surface.SelectObject(ZVXGenericVar03Font) : nullptr;
  PixelSize size;
  surface.GetTextSize(text, &size);
  QueueChartText(surface, rc, text, rc.right - size.cx - Scaled(3), rc.bottom - size.cy, ChartTextKind::CaptionUp);
  if (old != nullptr) surface.SelectObject(old);
}

void Statistics::DrawYLabel(ZVSurface& surface, const PixelRect& rc, const char* text) {
  const auto old = ZVXGenericVar03Font ? surface.SelectObject(ZVXGenericVar03Font) : nullptr;
  PixelSize size;
  surface.GetTextSize(text, &size);
  // Asks for a place left of the chart, but QueueChartText moves captions inside: with rc.left 50
  // and a width of 30, the box goes from 20 to 50. From there it may slide right, past the
  // numbers.
  QueueChartText(surface, rc, text, std::max(rc.left - size.cx, 2), rc.top, ChartTextKind::CaptionRight);
  if (old != nullptr) surface.SelectObject(old);
}
