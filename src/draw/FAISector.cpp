// FAI sector geometry: every point is the third corner of a triangle of a
// given total over the leg, placed by the law of cosines from the leg's
// first point.
#include "draw/FAISector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/task/RefreshTask.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/ChartPrimitives.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

namespace {

// Capacity only: the longest outline the runs in CalcSectorCache can add up to is 125 points, so
// filling it needs no reallocation.
constexpr int RESERVE = 158;

// One leg of length c and bearing beta from its first point; dir is +1 for a third corner
// clockwise of the leg and -1 for the other side.
struct Leg {
  double lat1, lon1, c, beta, dir;
  // a is the distance from the leg's first point, b from its second. The angle at the first point
  // follows from the three sides: a = b = c gives a cosine of 0.5, so 60 degrees off the bearing.
  // Neither a nor c may be zero.
  GeoPoint Point(double a, double b) const {
    // Rounding can put the cosine a hair outside [-1, 1] at a tip.
    const double cosAlpha = std::clamp((c * c + a * a - b * b) / (2 * c * a), -1.0, 1.0);
    const double alpha = std::acos(cosAlpha) * 180 / M_PI;
    GeoPoint p;
    FindLatitudeLongitude(lat1, lon1, AngleLimit360(beta + alpha * dir), a, &p.latitude, &p.longitude);
    return p;
  }
};

// n points with t stepped from x to y; f(t) gives (a, b).
template <typename F>
void Run(std::vector<GeoPoint>& out, const Leg& leg, int n, double x, double y, F f) {
  // Both end values are included, so n must be at least 2. Consecutive runs meet at a corner or
  // are joined by a straight segment when the outline is drawn.
  for (int i = 0; i < n; ++i) {
    const double t = x + (y - x) * i / (n - 1);
    double a, b;
    f(t, a, b);
    out.push_back(leg.Point(a, b));
  }
}

// Right and bottom edges are exclusive: a point at x == rc.right is outside.
bool Inside(const RasterPoint& p, const PixelRect& rc) {
  return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
}

}  // namespace

// Builds the outline as one closed walk: out along the edge where b is the short side, across the
// largest total, back along the mirrored edge where a is short. The grid lines are then added as
// arcs of constant total. True means the members hold the sector for this leg.
bool FAI_Sector::CalcSectorCache(double lat1, double lon1, double lat2, double lon2, double fGrid, int iOpposite) {
  // Same leg, side and grid as last time: the stored shapes are kept and nothing is recomputed.
  if (std::fabs(m_lat1 - lat1) < 1e-5 && std::fabs(m_lon1 - lon1) < 1e-5 && std::fabs(m_lat2 - lat2) < 1e-5 &&
      std::fabs(m_lon2 - lon2) < 1e-5 && iOpposite == m_Side && std::fabs(m_fGrid - fGrid) < 1e-4)
    return true;
  double c = 0, beta = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &c, &beta);
  // Leaves before any member changes, so the previous sector and its key stay; the return value is
  // the only sign that they don't belong to this leg.
  if (c < 10000) return false;

  m_lat1 = lat1;
  m_lon1 = lon1;
  m_lat2 = lat2;
  m_lon2 = lon2;
  m_fGrid = fGrid;
  m_Side = iOpposite;
  FreeFAISectorMem();
  m_FAIShape.reserve(RESERVE);
  const Leg leg{lat1, lon1, c, beta, iOpposite > 0 ? 1.0 : -1.0};

  const double thr = FAI28_45Threshold;
  // Below the threshold each side needs at least 28% of the total. With both other sides at 28%
  // this leg is 44%, the smallest total; with this leg at 28% it is the largest. A leg of 100 km
  // allows about 227 to 357 km.
  double fDistMax = c / 0.28, fDistMin = c / 0.44;
  bool big = false;
  // From the threshold on, sides may be 25% to 45%, so the total can grow to 4 * c. With a
  // threshold of 500 km, a 200 km leg reaches 800 km instead of 714 km.
  if (thr <= c / 0.28) {
    big = true;
    fDistMax = 4 * c;
  }
  if (thr <= c / 0.44) fDistMin = c / 0.45;
  const double L = std::min(thr, fDistMax);
  const double M = std::max(fDistMin, thr);
  std::vector<GeoPoint>& s = m_FAIShape;

  // Starts at the tip, where a and b are both 28% if the smallest total is c / 0.44, and follows b
  // = 28% outwards.
  if (fDistMin < L) Run(s, leg, 21, fDistMin, L, [&](double T, double& a, double& b) {
      b = 0.28 * T;
      a = T - b - c;
    });
  // At the threshold the limit on b drops from 28% to 25%, so the outline steps sideways along
  // that total. The other bound, 0.55 * thr - c, is where a reaches 45%. For thr 500 and c 200, b
  // runs from 140 to 125.
  if (big && fDistMin < thr) Run(s, leg, 10, 0.28 * thr, std::max(0.25 * thr, 0.55 * thr - c),
                                 [&](double t, double& a, double& b) {
                                   b = t;
                                   a = thr - b - c;
                                 });
  // Up to c / 0.3 the 25% limit on b decides, giving a = 0.75 * T - c; at c / 0.3 the sides are
  // 45%, 25% and 30%, and both limits meet.
  if (big && M < c / 0.3) Run(s, leg, 21, M, c / 0.3, [&](double T, double& a, double& b) {
      a = std::min(0.75 * T - c, 0.45 * T);
      b = T - a - c;
    });
  {
    // The far arc at the largest total, from a at its upper limit to b at the same limit. For a
    // large triangle with T = 4 * c, a goes from 1.8 * c down to 1.2 * c.
    const double k = big ? 0.45 : 0.44, T = fDistMax;
    Run(s, leg, 21, k * T, T - k * T - c, [&](double t, double& a, double& b) {
      a = t;
      b = T - a - c;
    });
  }
  // From here the runs mirror the earlier ones with a and b swapped and the totals descending,
  // which keeps the points in walking order.
  if (big && M <= c / 0.3) Run(s, leg, 21, c / 0.3, M, [&](double T, double& a, double& b) {
      b = std::min(0.75 * T - c, 0.45 * T);
      a = T - b - c;
    });
  if (big && fDistMin < thr) Run(s, leg, 10, std::max(0.25 * thr, 0.55 * thr - c), 0.28 * thr,
                                 [&](double t, double& a, double& b) {
                                   a = t;
                                   b = thr - a - c;
                                 });
  if (fDistMin < L) Run(s, leg, 21, L, fDistMin, [&](double T, double& a, double& b) {
      a = 0.28 * T;
      b = T - a - c;
    });
  // When even the smallest total is above the threshold there is no 28% tip; this near arc leads
  // back to the first point instead.
  if (fDistMin > thr) {
    const double T = fDistMin;
    Run(s, leg, 21, 0.25 * T, 0.75 * T - c, [&](double t, double& a, double& b) {
      a = t;
      b = T - a - c;
    });
  }

  // A short leg whose small-triangle region ends below the threshold can
  // still be part of a large triangle: that band is a region of its own.
  if (fDistMax < thr && thr < 4 * c) {
    // With a threshold of 500 km and a leg of 130 km, the first region ends at 464 km and this
    // band spans 500 to 520 km. The second arc runs opposite to the first, so that the closed
    // outline does not cross itself.
    const double T = 4 * c;
    m_FAIShape2.reserve(42);
    Run(m_FAIShape2, leg, 21, 0.45 * T, T - 0.45 * T - c, [&](double t, double& a, double& b) {
      a = t;
      b = T - a - c;
    });
    Run(m_FAIShape2, leg, 21, 0.55 * thr - c, 0.45 * thr, [&](double t, double& a, double& b) {
      a = t;
      b = thr - a - c;
    });
    // Lets the grid lines below reach into the band as well.
    fDistMax = 4 * c;
  }

  const double fTic = fGrid;
  const double S = fDistMin;
  // A grid step of zero or less means an outline without lines; it would also break the division
  // and the stepping below.
  if (fDistMax < S || fTic <= 0) return true;
  double C = S;
  bool lastDone = false;
  for (int pass = 0;; ++pass) {
    // A total that fails the check gets no line, but the stepping goes on past it.
    if (CheckFAILeg(c, C)) {
      GPS_Gridline_t line;
      const int v = int(C * DISTANCEMODIFY + 0.5);
      if (m_FAIGridLines.empty())
        snprintf(line.szLable, sizeof(line.szLable), "%i%s", v, Units::GetUnitName(Units::GetUserDistanceUnit()));
      else
        snprintf(line.szLable, sizeof(line.szLable), "%i", v);
      line.fValue = v;
      double from, to;
      // Limits of a on this arc, with b taking the rest. For C = 300 and c = 100 below the
      // threshold, a runs from 84 to 116; for C = 600 and c = 200 above it, from 150 to 250.
      if (C < thr) {
        from = 0.28 * C;
        to = C - 0.28 * C - c;
      } else {
        from = std::max(0.25 * C, 0.55 * C - c);
        to = std::min(0.45 * C, 0.75 * C - c);
      }
      for (int i = 0; i < 21; ++i) {
        const double a = from + (to - from) * i / 20;
        line.GridLine[i] = leg.Point(a, C - a - c);
      }
      m_FAIGridLines.push_back(line);
    }
    // After the smallest total, lines fall on multiples of the step, skipping one too close to the
    // first. With a step of 50 km and a start at 227 km, 250 is only 23 km away, so the next line
    // is at 300.
    if (pass == 0) {
      const double F = fTic * (int(S / fTic) + 1);
      C = int(F - S) > 0.65 * fTic ? F : F + fTic;
    } else {
      C += fTic;
    }
    // A line close to the largest total is replaced by one just inside it. lastDone lets this
    // happen once; otherwise C would be set back on each pass and the loop would not end.
    if (fDistMax < C + 0.65 * fTic && !lastDone) {
      C = fDistMax - 0.5;
      lastDone = true;
    }
    if (C > fDistMax) break;
  }
  return true;
}

// Leaves the leg's key alone, so CalcSectorCache can call this after storing the new one.
void FAI_Sector::FreeFAISectorMem() {
  m_FAIShape.clear();
  m_FAIShape2.clear();
  m_FAIGridLines.clear();
}

// Draws only what CalcSectorCache stored, projected anew on each call.
void FAI_Sector::DrawFAISector(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                               const ZVColor&) const {
  surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, ScreenScale::screen_scale_int / 512)),
                             ZVColor::Grey(0)));
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.SetBackgroundTransparent();
  std::vector<RasterPoint> points;
  for (const std::vector<GeoPoint>* shape : {&m_FAIShape, &m_FAIShape2}) {
    if (shape->empty()) continue;
    points.clear();
    bool inside = false;
    for (const GeoPoint& g : *shape) {
      points.push_back(projection.ToRasterPoint(g.latitude, g.longitude));
      // A shape is drawn when at least one of its points lies on the map.
      inside = inside || Inside(points.back(), rc);
    }
    if (!inside) continue;
    // A polyline does not close itself, so the first point is repeated.
    points.push_back(points.front());
    surface.Polyline(points.data(), int(points.size()), rc);
  }

  surface.SelectObject(ZVPen(Pen::DASH, unsigned(std::max(1, int(ScreenThinSize))), ZVColor::Grey(0)));
  if (ZVXInfoSmallFont.IsDefined()) surface.SelectObject(ZVXInfoSmallFont);
  const size_t N = m_FAIGridLines.size();
  RasterPoint line[21];
  for (size_t n = 0; n < N; ++n) {
    // The first and last points on the map bound the stretch where the label may go.
    int first = -1, last = -1;
    for (int i = 0; i < 21; ++i) {
      const GeoPoint& g = m_FAIGridLines[n].GridLine[i];
      line[i] = projection.ToRasterPoint(g.latitude, g.longitude);
      if (Inside(line[i], rc)) {
        if (first < 0) first = i;
        last = i;
      }
    }
    if (first < 0) continue;
    // The last line runs along the far arc, which the outline draws.
    if (n + 1 < N) surface.Polyline(line, 21, rc);
    // The label at the middle of the line's part on the map, or the point
    // nearest to it where the whole label is on the map: one reaching under
    // the bottom bar or the overlay showed a row of pixels.
    PixelSize size{};
    surface.GetTextSize(m_FAIGridLines[n].szLable, &size);
    const int mid = first + (last - first) / 2, m = 2;
    // Draws the label at point i and returns true, or draws nothing when its box, with a small
    // margin, does not fit.
    auto drawn = [&](int i) {
      const RasterPoint& at = line[i];
      const PixelRect box{at.x - m, at.y - m, at.x + size.cx + m, at.y + size.cy + m};
      if (box.left < rc.left || box.top < rc.top || box.right > rc.right || box.bottom > rc.bottom ||
          MapWindow::InKeptClear(box))
        return false;
      MapWindow::ZVWriteText(surface, m_FAIGridLines[n].szLable, at.x, at.y, true, 0, ZVColor::Grey(0), true,
                             nullptr);
      return true;
    };
    // Tries points outwards from the middle and stops at the first success: for first 4 and last
    // 11 the order is 7, 6, 8, 5, 9, 4, 10, 11.
    for (int off = 0; off <= last - first; ++off)
      if ((mid - off >= first && drawn(mid - off)) || (mid + off <= last && drawn(mid + off))) break;
  }
}

// The same stored sector on a chart, filled, with positions taken relative to center.
void FAI_Sector::AnalysisDrawFAISector(ZVSurface& surface, const PixelRect& rc, const GeoPoint& center,
                                       const ZVColor& fillcolor, const ChartScale& scale) const {
  if (!scale.x || !scale.y) return;
  // Shrinks longitude differences to the length of latitude ones; one cosine, at the center,
  // serves for the whole sector.
  const double cosLat = fastcosine(center.latitude);
  auto map = [&](const GeoPoint& g) {
    return RasterPoint{scale.x(rc, (g.longitude - center.longitude) * cosLat),
                       scale.y(rc, g.latitude - center.latitude)};
  };
  surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, ScreenScale::screen_scale_int / 1024)),
                             ZVColor::Grey(54)));
  const ZVBrush fill(fillcolor);
  surface.SelectObject(fill);
  if (ZVXPanelUnitFont.IsDefined()) surface.SelectObject(ZVXPanelUnitFont);
  surface.SetBackgroundTransparent();
  std::vector<RasterPoint> points;
  for (const std::vector<GeoPoint>* shape : {&m_FAIShape, &m_FAIShape2}) {
    if (shape->empty()) continue;
    points.clear();
    for (const GeoPoint& g : *shape) points.push_back(map(g));
    points.push_back(points.front());
    surface.Polygon(points.data(), int(points.size()));
  }
  surface.SelectObject(ZVPen(Pen::DASH, unsigned(std::max(1, int(ScreenThinSize))), ZVColor::Grey(0)));
  const size_t N = m_FAIGridLines.size();
  RasterPoint line[21];
  for (size_t n = 0; n < N; ++n) {
    const GPS_Gridline_t& g = m_FAIGridLines[n];
    for (int i = 0; i < 21; ++i) line[i] = map(g.GridLine[i]);
    if (n + 1 < N) surface.Polyline(line, 21);
    // The labels go with the chart's texts, black on white (grey 153 is the
    // fill of one side: a label there did not show), where they are whole
    // and clear of the others.
    QueueChartText(surface, rc, g.szLable, line[0].x, line[0].y, ChartTextKind::Mark);
    // The first line is labelled at one end only, since at the 28% tip all its points coincide.
    // Later lines get both ends, and from the fourth on the middle too.
    if (n >= 1) QueueChartText(surface, rc, g.szLable, line[20].x, line[20].y, ChartTextKind::Mark);
    if (n >= 3) QueueChartText(surface, rc, g.szLable, line[10].x, line[10].y, ChartTextKind::Mark);
  }
}
