// MapWindow::DrawHSI: the horizontal situation indicator of the HSI page, a
// compass rose on the track with the course and deviation of the active leg
// (or of the destination runway on final), the bearing pointer, and the
// glide-slope or vertical-path scale. Aviation units throughout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"
#include "draw/PageSupport.h"
#include "draw/Pens.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenSizeClass.h"

// Compute derives the geometry of the rose from the screen and keeps it in H until DoInit asks
// again; the drawing functions read it from there. DrawHSI draws from a copy of the active leg
// that ReadActiveLeg takes under the task lock. On the final leg DrawFinalApproach may replace
// course and deviation with those of the runway, so it has to run before the pointer, the
// deviation bar and the texts that use them. The flags it sets also decide whether the vertical
// path is drawn, and they are returned to the caller. The functions at the end choose scales and
// format texts.
extern int InfoPageTopLineSeparator;

namespace {

// Both limits are in metres, like the deviations and distances compared with them.
constexpr double FINE_SCALE = 555.588;  // 0.3 NM
constexpr double NM5 = 9259.8;          // 5 NM

// Screen positions and lengths in pixels, filled by Compute. The radii run inwards from the rim:
// marks, labels, then the deviation scale.
struct Layout {
  int cx = 0, cy = 0, radius = 0, innerradius = 0, labelsRadius = 0, cdiFullScale = 0, cdiRadius = 0;
  int smallScaleTick = 0, bigScaleTick = 0;
  int vsiHalf = 0;
};
Layout H;

// The vertical-path scales, in the pilot's altitude unit: from 100 ft to
// 20000 ft, or about as much in metres; beyond the last the path is out of
// scale.
constexpr double kFeetScales[] = {100, 500, 1000, 5000, 10000, 20000};
// Ascending order matters: HSIPathScale takes the first entry larger than the difference.
constexpr double kMetreScales[] = {30, 150, 300, 1500, 3000, 6000};

int S(int n) { return IBLSCALE(n); }

bool Wide() { return ScreenSize == ss480x272 || ScreenSize == ss800x480; }

// The rose is centred between the top line and the bottom bar. In landscape the height limits its
// radius, in portrait the width does.
void Compute(const PixelRect& rc) {
  H.cx = (rc.left + rc.right) / 2;
  H.cy = S(1) + InfoPageTopLineSeparator + (rc.bottom - BottomSize - InfoPageTopLineSeparator - S(1)) / 2;
  if (ScreenLandscape)
    H.radius = H.cy - InfoPageTopLineSeparator - S(8);
  else
    H.radius = S(70) - (rc.left + ScreenSizeX - rc.right) / 2;
  // The minimum keeps the radii derived below positive, the smallest of them being the radius less
  // S(35).
  H.radius = std::max(H.radius, S(40));
  H.innerradius = H.radius - S(10);
  H.labelsRadius = H.radius - S(20);
  H.cdiFullScale = H.radius - S(30);
  H.cdiRadius = H.radius - S(35);
  // Three small or five big ticks span the same scale. With a full scale of 40 pixels they are 13
  // and 8, so the outermost dots lie at 39 and 40.
  H.smallScaleTick = static_cast<int>(std::lround(H.cdiFullScale / 3.0));
  H.bigScaleTick = static_cast<int>(std::lround(H.cdiFullScale / 5.0));
  H.vsiHalf = ScreenLandscape ? S(70) : S(45);
  DoInit[MDI_DRAWHSI] = false;
}

// Angles are in degrees, clockwise from the top of the screen. The cosine is subtracted because y
// grows downwards: 90 degrees lands right of the centre.
RasterPoint Polar(double angle, double r) {
  return {H.cx + static_cast<int>(r * fastsine(angle)), H.cy - static_cast<int>(r * fastcosine(angle))};
}

void Line(ZVSurface& surface, const PixelRect& rc, RasterPoint a, RasterPoint b) {
  const RasterPoint p[2] = {a, b};
  surface.Polyline(p, 2, rc);
}

void Text(ZVSurface& surface, const char* text, int x, int y) {
  MapWindow::ZVWriteText(surface, text, x, y, false, 2, Lum(255), false, nullptr);
}

ZVColor Ink() { return Appearance.InverseInfoBox ? Lum(255) : Lum(0); }

// A point at distance along the course direction and across it from the centre.
RasterPoint Along(double course, double along, double across) {
  // Positive along points the way of the course and positive across to its right. At course 0 they
  // run up and right; at 90, right and down.
  const double s = fastsine(course), c = fastcosine(course);
  return {H.cx + static_cast<int>(along * s + across * c), H.cy - static_cast<int>(along * c - across * s)};
}

// The pens and brush every part of the indicator draws with.
struct Drawing {
  ZVSurface& surface;
  const PixelRect& rc;
  const ZVPen& big;
  const ZVPen& small;
  const ZVBrush& ink;
};

// The active leg, copied under the task lock.
struct ActiveLeg {
  // The defaults describe no leg: with have false, DrawHSI leaves out the course pointer and the
  // vertical path.
  bool have = false, validPreviousWP = false, final = false, firstPoint = false;
  int style = 0, runwayLen = 0, runwayDir = 0;
  double destAlt = 0, prevAlt = 0, leg = 0;
};

// Rose marks every 5 degrees, alternately big and small, and labels every 30.
void DrawRose(const Drawing& f, int T) {
  ZVSurface& surface = f.surface;
  // The first mark is the first multiple of ten degrees clockwise from the top. At track 47 it
  // lies at 3, which is heading 50, so the big marks fall on the tens. The second remainder keeps
  // the result within 0 to 9 for a negative operand too.
  const int start = ((360 - T) % 10 + 10) % 10;
  for (int k = 0; k < 72; ++k) {
    const double a = start + 5.0 * k;
    const bool isBig = k % 2 == 0;
    surface.SelectObject(isBig ? f.big : f.small);
    Line(surface, f.rc, Polar(a, H.radius), Polar(a, isBig ? H.innerradius : H.radius - S(6)));
  }
  static const char* const labels[12] = {"N", "03", "06", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
  surface.SelectObject(ZVXTitleFont);
  for (int k = 0; k < 12; ++k) {
    // Labels turn against the track: at track 47 the E, at 90 degrees, stands at 43, right of the
    // top.
    const RasterPoint p = Polar(30.0 * k - T, H.labelsRadius);
    Text(surface, labels[k], p.x, p.y);
  }
}

// The heading mark and the track text.
void DrawHeadingMark(const Drawing& f, int T) {
  ZVSurface& surface = f.surface;
  surface.SelectObject(f.big);
  surface.SelectObject(f.ink);
  // The first point is repeated at the end to close the outline, as in the other polygons here.
  // The tip reaches into the rose.
  const RasterPoint mark[4] = {{H.cx, H.cy + S(3) - H.radius},
                               {H.cx - S(2), H.cy - H.radius - S(4)},
                               {H.cx + S(2), H.cy - H.radius - S(4)},
                               {H.cx, H.cy + S(3) - H.radius}};
  surface.Polygon(mark, 4, f.rc);
  char text[64];
  surface.SelectObject(ZVXPanelSmallFont);
  snprintf(text, sizeof(text), "%03d%s", T, MsgToken(2179));
  Text(surface, text, H.cx + S(20) - H.radius, H.cy - H.radius);
}

// Everything needed is copied between lock and unlock, so the drawing can go on without holding
// the task lock.
ActiveLeg ReadActiveLeg() {
  ActiveLeg l;
  LockTaskData();
  // Index is tested before it is used, since a negative one would read outside WayPointList.
  if (ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].Index >= 0) {
    const WAYPOINT& dest = WayPointList[Task[ActiveTaskPoint].Index];
    l.have = true;
    l.style = dest.Style;
    l.runwayLen = dest.RunwayLen;
    l.runwayDir = dest.RunwayDir;
    l.destAlt = dest.Altitude;
    // The first task point has no predecessor, so it gets neither a previous altitude nor a leg
    // length, and no vertical path is drawn for it.
    if (ActiveTaskPoint >= 1 && Task[ActiveTaskPoint - 1].Index >= 0) {
      l.validPreviousWP = true;
      l.prevAlt = WayPointList[Task[ActiveTaskPoint - 1].Index].Altitude;
      l.leg = Task[ActiveTaskPoint].Leg;
    }
    l.final = ActiveTaskPoint == getFinalWaypoint();
    l.firstPoint = ActiveTaskPoint == 0;
  }
  UnlockTaskData();
  return l;
}

// The vertical speed beside the rose on the final approach.
void DrawApproachVario(ZVSurface& surface, const PixelRect& rc) {
  const int vx = Wide() ? H.cx + H.radius + S(100) : rc.right - S(3);
  char text[64];
  surface.SelectObject(ZVXPanelSmallFont);
  MapWindow::ZVWriteText(surface, MsgToken(784), vx, H.cy - S(28), false, 1, Lum(255), false, nullptr);
  surface.SelectObject(ScreenLandscape && Wide() ? ZVXPanelBigFont : ZVXPanelMediumFont);
  HSIVarioText(text, sizeof(text), MapWindow::DerivedDrawInfo.Vario);
  MapWindow::ZVWriteText(surface, text, vx, H.cy - S(19), false, 1, Lum(255), false, nullptr);
  surface.SelectObject(ZVXPanelUnitFont);
  MapWindow::ZVWriteText(surface, Units::GetVerticalSpeedName(), vx, H.cy + S(9), false, 1, Lum(255), false,
                         nullptr);
}

// The glide-slope scale and its mark, 0 to 6 degrees above the runway.
void DrawGlideSlope(const Drawing& f, const ActiveLeg& l, double wpDist) {
  ZVSurface& surface = f.surface;
  const PixelRect& rc = f.rc;
  const int Rx = H.cx + H.radius;
  // The angle is taken to a point half a runway length before the waypoint. At 150 m above the
  // runway and 3500 m away, with 1000 m of runway, it is atan(150 / 3000), about 2.9 degrees.
  // Negative heights and distances count as 0.
  const double angle = atan2(std::max(MapWindow::DrawInfo.Altitude - l.destAlt, 0.0),
                             std::max(wpDist - l.runwayLen / 2.0, 0.0)) *
                       180 / M_PI;
  const int gssStart = H.cy - S(72);
  const int bigFrom = ScreenLandscape ? Rx + S(11) : Rx + S(3);
  const int smallFrom = ScreenLandscape ? Rx + S(13) : Rx + S(5);
  const int to = ScreenLandscape ? Rx + S(18) : Rx + S(8);
  surface.SelectObject(f.big);
  // Thirteen ticks half a degree apart, with 0 at the top and 6 at the bottom; the big ones mark
  // whole degrees.
  for (int k = 0; k < 13; ++k) {
    const int y = gssStart + k * S(12);
    Line(surface, rc, {k % 2 == 0 ? bigFrom : smallFrom, y}, {to, y});
  }
  const int apex = ScreenLandscape ? Rx + S(15) : Rx + S(5);
  const int base = ScreenLandscape ? Rx + S(21) : Rx + S(11);
  RasterPoint m[4];
  // At or below the runway's height the mark sits just above the 0 tick, and beyond 6 degrees just
  // below the last one, so it never leaves the scale's neighbourhood.
  if (angle <= 0) {
    m[0] = {apex, gssStart - S(2)}, m[1] = {base, gssStart - S(7)}, m[2] = {base, gssStart + S(3)};
  } else if (angle > 6) {
    m[0] = {apex, H.cy + S(74)}, m[1] = {base, H.cy + S(69)}, m[2] = {base, H.cy + S(79)};
  } else {
    const int y = gssStart + static_cast<int>(std::lround(S(144) * angle / 6));
    m[0] = {apex, y}, m[1] = {base, y - S(3)}, m[2] = {base, y + S(3)};
  }
  m[3] = m[0];
  surface.SelectObject(f.ink);
  surface.Polygon(m, 4, rc);
  surface.SelectObject(ZVXPanelSmallFont);
  const int lx = ScreenLandscape ? Rx + S(6) : Rx - S(1);
  char text[64];
  for (int k = 0; k <= 6; ++k) {
    // Portrait has room for the two end labels only.
    if (!ScreenLandscape && k != 0 && k != 6) continue;
    snprintf(text, sizeof(text), "%d", k);
    Text(surface, text, lx, gssStart + k * S(24));
  }
}

// Final approach: vertical speed and the glide slope; within 5 NM of a runway
// of known direction (or at the first point) the course is the runway's.
void DrawFinalApproach(const Drawing& f, const ActiveLeg& l, double wpDist, MapWindow::HSIreturnStruct& result,
                       double& course, double& deviation) {
  result.approach = true;
  DrawApproachVario(f.surface, f.rc);
  // For these styles the glide slope shows from 5 NM down to 1500 m. Closer than that the landing
  // flag is set in its place, which also suppresses the vertical path.
  if (wpDist < NM5 && l.style >= 2 && l.style <= 5) {
    if (wpDist < 1500)
      result.landing = true;
    else
      DrawGlideSlope(f, l, wpDist);
  }
  // A direction outside 1 to 360 leaves the leg's course and deviation untouched. At the first
  // point no leg leads in, so the runway serves at whatever distance.
  if (l.runwayDir >= 1 && l.runwayDir <= 360 && (wpDist < NM5 || l.firstPoint)) {
    result.usingQFU = true;
    course = l.runwayDir;
    // The sideways distance from the runway's extended line: 2000 m away with 3 degrees between
    // bearing and runway gives about 105 m.
    deviation = wpDist * fastsine(AngleDifference(l.runwayDir, MapWindow::DerivedDrawInfo.WaypointBearing));
  }
}

// The desired track and the course pointer.
void DrawCoursePointer(const Drawing& f, double course, int T) {
  ZVSurface& surface = f.surface;
  char text[64];
  surface.SelectObject(ZVXPanelSmallFont);
  // The remainder follows the rounding, so that 359.6 shows as 000 and not 360.
  snprintf(text, sizeof(text), "%03d%s", static_cast<int>(std::lround(course)) % 360, MsgToken(2179));
  Text(surface, text, H.cx + H.radius - S(15), H.cy - H.radius);
  // The rose has the track at the top, so directions are drawn relative to it.
  const double rel = course - T;
  const ZVPen thick(Pen::SOLID, static_cast<unsigned>(std::max(1, S(2))), Ink());
  surface.SelectObject(thick);
  // The pointer is drawn in two pieces with a gap between plus and minus cdiRadius, where
  // DrawDeviation puts the movable middle piece.
  Line(surface, f.rc, Along(rel, H.labelsRadius, 0), Along(rel, H.cdiRadius, 0));
  Line(surface, f.rc, Along(rel, -H.innerradius, 0), Along(rel, -H.cdiRadius, 0));
  const RasterPoint head[4] = {Along(rel, H.innerradius, 0), Along(rel, H.labelsRadius, -S(4)),
                               Along(rel, H.labelsRadius, S(4)), Along(rel, H.innerradius, 0)};
  surface.SelectObject(f.ink);
  surface.Polygon(head, 4, f.rc);
}

// The deviation dots and bar: 0.3 NM full scale, else 5 NM; grey without a leg.
void DrawDeviation(const Drawing& f, bool withLeg, double rel, double deviation) {
  ZVSurface& surface = f.surface;
  const ZVBrush grey(Lum(153));
  const ZVPen greyPen(Pen::SOLID, static_cast<unsigned>(std::max(1, S(1))), Lum(153));
  int dots = 3, tick = H.smallScaleTick, offset = 0;
  if (withLeg) {
    surface.SelectObject(f.big);
    surface.SelectObject(f.ink);
    // A deviation that is not finite is drawn as centred, since rounding it to an integer would
    // give no meaningful position.
    const double dev = std::isfinite(deviation) ? deviation : 0;
    if (std::fabs(dev) < FINE_SCALE) {
      // A positive deviation moves the bar to the left of the course. With a full scale of 40
      // pixels, 277.8 m is half of 0.3 NM and gives -20.
      offset = -static_cast<int>(std::lround(H.cdiFullScale * dev / FINE_SCALE));
    } else {
      dots = 5;
      tick = H.bigScaleTick;
      // On the coarse scale each of the five dots stands for 1 NM: 1852 m moves the bar 8 of 40
      // pixels. Clamping holds it at the last dot beyond 5 NM.
      offset = -static_cast<int>(std::lround(H.cdiFullScale * std::clamp(dev, -NM5, NM5) / NM5));
    }
  } else {
    surface.SelectObject(greyPen);
    surface.SelectObject(grey);
  }
  for (int k = 1; k <= dots; ++k)
    for (int side : {-1, 1}) {
      const RasterPoint p = Along(rel, 0, side * k * tick);
      surface.DrawCircle(p.x, p.y, std::max(1, S(1)), f.rc, true);
    }
  const ZVPen bar(Pen::SOLID, static_cast<unsigned>(std::max(1, S(2))), withLeg ? Ink() : Lum(153));
  surface.SelectObject(bar);
  Line(surface, f.rc, Along(rel, H.cdiRadius, offset), Along(rel, -H.cdiRadius, offset));
}

// The cross-track error: metres and km for the metric unit, else the pilot's
// distance unit.
void CrossTrackText(char* text, size_t size, double deviation) {
  // Only the size is written; the side is shown by the bar.
  const double a = std::fabs(std::isfinite(deviation) ? deviation : 0);
  if (DistanceUnit_Config == 2) {
    // Decimals shrink as the number grows, to hold the text's width: 850 m, 1.5 km, 120 km.
    if (a <= 1000)
      snprintf(text, size, "%d m", static_cast<int>(a));
    else if (a / 1000 <= 99.9)
      snprintf(text, size, "%.1f km", a / 1000);
    else
      snprintf(text, size, "%d km", static_cast<int>(std::min(a / 1000, 1e9)));
  } else {
    const double v = a * DISTANCEMODIFY;
    if (v < 1)
      snprintf(text, size, "%.2f %s", v, Units::GetDistanceName());
    else if (v <= 99.9)
      snprintf(text, size, "%.1f %s", v, Units::GetDistanceName());
    else
      snprintf(text, size, "%d %s", static_cast<int>(std::min(v, 1e9)), Units::GetDistanceName());
  }
}

// The cross-track text and the bearing pointer with its text.
void DrawCrossTrackAndBearing(const Drawing& f, double deviation, double track) {
  ZVSurface& surface = f.surface;
  char text[64];
  CrossTrackText(text, sizeof(text), deviation);
  surface.SelectObject(ZVXPanelSmallFont);
  Text(surface, text, H.cx + H.radius - S(25), H.cy + H.radius - S(5) + S(2));

  const double bearing = MapWindow::DerivedDrawInfo.WaypointBearing;
  // The unrounded track is used here, while the rose turns by whole degrees, so the pointer may
  // differ from the marks by up to half a degree.
  const double b = bearing - track;
  const RasterPoint ptr[4] = {Polar(b, H.radius - S(2)), Along(b, H.innerradius, -S(2)), Along(b, H.innerradius, S(2)),
                              Polar(b, H.radius - S(2))};
  surface.SelectObject(f.big);
  surface.SelectObject(f.ink);
  surface.Polygon(ptr, 4, f.rc);
  snprintf(text, sizeof(text), "%03d%s", static_cast<int>(std::lround(bearing)) % 360, MsgToken(2179));
  // Placed just under the desired track that DrawCoursePointer wrote at the same x.
  Text(surface, text, H.cx + H.radius - S(15), H.cy - H.radius + S(11) + S(2));
}

void DrawAircraftSymbol(const Drawing& f) {
  f.surface.SelectObject(f.big);
  Line(f.surface, f.rc, {H.cx, H.cy - S(7)}, {H.cx, H.cy + S(7)});
  Line(f.surface, f.rc, {H.cx - S(8), H.cy - S(3)}, {H.cx + S(8), H.cy - S(3)});
  Line(f.surface, f.rc, {H.cx - S(3), H.cy + S(4)}, {H.cx + S(3), H.cy + S(4)});
}

// The vertical path along the leg: the altitude against the straight line
// from the previous point's altitude to the destination's, with the terrain.
void DrawVerticalPath(const Drawing& f, const ActiveLeg& l) {
  ZVSurface& surface = f.surface;
  const PixelRect& rc = f.rc;
  const DERIVED_INFO& derived = MapWindow::DerivedDrawInfo;
  const int Rx = H.cx + H.radius;
  double expected = l.destAlt;
  // Straight interpolation, guarded against a zero leg. From 1000 m to 400 m over 10000 m, with
  // 2500 m covered, the expected altitude is 850 m.
  if (l.leg > 0 && l.prevAlt != l.destAlt)
    expected = l.prevAlt + (l.destAlt - l.prevAlt) / l.leg * derived.LegDistanceCovered;
  // The difference and its scale in the pilot's altitude unit.
  const double D = Units::ToUserAltitude(MapWindow::DrawInfo.Altitude - expected);
  const double aD = std::fabs(D);
  const double scale = HSIPathScale(aD);
  // The huge argument fetches the last scale, so a difference that reaches that value is already
  // out of scale.
  const bool outOfScale = aD >= HSIPathScale(1e300);
  const int half = H.vsiHalf;
  const int lb = Wide() ? Rx + S(8) : Rx + S(3), rb = Wide() ? Rx + S(13) : Rx + S(6);
  const int top = H.cy - half, bottomY = H.cy + half;
  if (derived.TerrainValid) {
    // The centre line stands for the aircraft, so the ground lies below it by the height above
    // terrain, at the same scale as the path. The clamp keeps both rectangles inside the strip
    // when the ground is off the scale.
    int ground = H.cy + static_cast<int>(Units::ToUserAltitude(derived.AltitudeAGL) * (half / scale));
    ground = std::clamp(ground, top, bottomY);
    const ZVBrush above(Lum(120)), below(Lum(116));
    const PixelRect ra{lb, top, rb, ground}, rbw{lb, ground, rb, bottomY};
    surface.FillRect(&ra, &above);
    surface.FillRect(&rbw, &below);
  }
  const int inc = std::max(1, static_cast<int>(std::lround(half / 10.0)));
  for (int k = -10; k <= 10; ++k) {
    surface.SelectObject(k % 2 != 0 ? f.small : f.big);
    Line(surface, rc, {lb, H.cy + k * inc}, {rb, H.cy + k * inc});
  }
  surface.SelectObject(f.big);
  Line(surface, rc, {lb - S(4), H.cy}, {rb + S(4), H.cy});
  char text[64];
  surface.SelectObject(ZVXSmallFont);
  HSIPathScaleText(text, sizeof(text), scale, '+');
  Text(surface, text, (lb + rb) / 2, top - S(5));
  HSIPathScaleText(text, sizeof(text), scale, '-');
  Text(surface, text, (lb + rb) / 2, bottomY + S(5));
  RasterPoint m[4];
  if (outOfScale) {
    const int y = D > 0 ? bottomY - S(3) : bottomY + S(3);
    m[0] = {lb, y}, m[1] = {rb + S(3), y - S(3)}, m[2] = {rb + S(3), y + S(3)};
  } else {
    // The mark shows the path as seen from the aircraft: above the path, D is positive and the
    // mark lies below the centre. With D at 50, a scale of 150 and a half height of 70, it is 23
    // pixels down.
    const int y = H.cy + static_cast<int>(std::lround(D * half / scale));
    m[0] = {lb, y}, m[1] = {rb + S(1), y - S(3)}, m[2] = {rb + S(1), y + S(3)};
  }
  m[3] = m[0];
  surface.SelectObject(f.ink);
  surface.Polygon(m, 4, rc);
}

}  // namespace

MapWindow::HSIreturnStruct MapWindow::DrawHSI(ZVSurface& surface, const PixelRect& rc) {
  if (DoInit[MDI_DRAWHSI]) Compute(rc);
  HSIreturnStruct result;
  const double track = std::isfinite(DrawInfo.TrackBearing) ? DrawInfo.TrackBearing : 0;
  // The remainder comes after rounding, so a track of 359.7 is drawn and written as 0.
  const int T = static_cast<int>(std::lround(track)) % 360;
  const ZVPen big(Pen::SOLID, static_cast<unsigned>(std::max(1, S(1))), Ink());
  const ZVPen small(Pen::SOLID, 1, Ink());
  const ZVBrush ink(Ink());
  const Drawing f{surface, rc, big, small, ink};

  DrawRose(f, T);
  DrawHeadingMark(f, T);
  const ActiveLeg l = ReadActiveLeg();
  // These are the leg's own values; DrawFinalApproach receives them by reference and may overwrite
  // them.
  double course = DerivedDrawInfo.LegActualTrueCourse;
  double deviation = DerivedDrawInfo.LegCrossTrackError;
  if (l.have && l.final) DrawFinalApproach(f, l, DerivedDrawInfo.WaypointDistance, result, course, deviation);
  if (l.have) DrawCoursePointer(f, course, T);

  // At the first task point there is no leg to deviate from, so the bar stays grey unless the
  // runway supplies the course.
  const bool withLeg = l.have && (ActiveTaskPoint > 0 || result.usingQFU);
  // Without an active point the bar follows the track and so stands upright, as the top of the
  // rose is the track.
  DrawDeviation(f, withLeg, (l.have ? course : track) - T, deviation);
  if (withLeg) DrawCrossTrackAndBearing(f, deviation, track);
  DrawAircraftSymbol(f);
  // The vertical path needs the previous point's altitude, and gives way once the runway sets the
  // course or the landing flag is set.
  if (l.validPreviousWP && !result.usingQFU && !result.landing) DrawVerticalPath(f, l);
  return result;
}

// Picks the smallest scale that is larger than the difference, given without sign in the user's
// altitude unit. In feet 99 gives 100, 100 already gives 500, and 25000 gives the last one, 20000.
double HSIPathScale(double difference) {
  const bool feet = Units::GetUserAltitudeUnit() == unFeet;
  const double* scales = feet ? kFeetScales : kMetreScales;
  const size_t n = feet ? std::size(kFeetScales) : std::size(kMetreScales);
  for (size_t i = 0; i + 1 < n; ++i)
    if (difference < scales[i]) return scales[i];
  return scales[n - 1];
}

// The sign is passed separately because the same scale is written at both ends of the strip.
void HSIPathScaleText(char* text, size_t size, double scale, char sign) {
  snprintf(text, size, "%c%.0f%s", sign, scale, Units::GetAltitudeName());
}

void HSIVarioText(char* text, size_t size, double vario) {
  // The clamp applies before the conversion, so it limits the raw value to 99 either way, whatever
  // the unit. A value that is not finite is shown as zero.
  const double v = std::isfinite(vario) ? std::clamp(vario, -99.0, 99.0) * LIFTMODIFY : 0;
  // Feet per minute in whole numbers, the others to a tenth.
  snprintf(text, size, Units::GetUserVerticalSpeedUnit() == unFeetPerMinutes ? "%+.0f" : "%+.1f", v);
}
