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

extern int InfoPageTopLineSeparator;

namespace {

constexpr double FINE_SCALE = 555.588;  // 0.3 NM
constexpr double NM5 = 9259.8;          // 5 NM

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
constexpr double kMetreScales[] = {30, 150, 300, 1500, 3000, 6000};

int S(int n) { return IBLSCALE(n); }

bool Wide() { return ScreenSize == ss480x272 || ScreenSize == ss800x480; }

void Compute(const PixelRect& rc) {
  H.cx = (rc.left + rc.right) / 2;
  H.cy = S(1) + InfoPageTopLineSeparator + (rc.bottom - BottomSize - InfoPageTopLineSeparator - S(1)) / 2;
  if (ScreenLandscape)
    H.radius = H.cy - InfoPageTopLineSeparator - S(8);
  else
    H.radius = S(70) - (rc.left + ScreenSizeX - rc.right) / 2;
  H.radius = std::max(H.radius, S(40));
  H.innerradius = H.radius - S(10);
  H.labelsRadius = H.radius - S(20);
  H.cdiFullScale = H.radius - S(30);
  H.cdiRadius = H.radius - S(35);
  H.smallScaleTick = static_cast<int>(std::lround(H.cdiFullScale / 3.0));
  H.bigScaleTick = static_cast<int>(std::lround(H.cdiFullScale / 5.0));
  H.vsiHalf = ScreenLandscape ? S(70) : S(45);
  DoInit[MDI_DRAWHSI] = false;
}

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
  const double s = fastsine(course), c = fastcosine(course);
  return {H.cx + static_cast<int>(along * s + across * c), H.cy - static_cast<int>(along * c - across * s)};
}

}  // namespace

MapWindow::HSIreturnStruct MapWindow::DrawHSI(ZVSurface& surface, const PixelRect& rc) {
  if (DoInit[MDI_DRAWHSI]) Compute(rc);
  HSIreturnStruct result;
  const double track = std::isfinite(DrawInfo.TrackBearing) ? DrawInfo.TrackBearing : 0;
  const int T = static_cast<int>(std::lround(track)) % 360;

  // 1. Rose marks every 5 degrees, alternately big and small.
  const ZVPen big(Pen::SOLID, static_cast<unsigned>(std::max(1, S(1))), Ink());
  const ZVPen small(Pen::SOLID, 1, Ink());
  const int start = ((360 - T) % 10 + 10) % 10;
  for (int k = 0; k < 72; ++k) {
    const double a = start + 5.0 * k;
    const bool isBig = k % 2 == 0;
    surface.SelectObject(isBig ? big : small);
    Line(surface, rc, Polar(a, H.radius), Polar(a, isBig ? H.innerradius : H.radius - S(6)));
  }

  // 2. Labels every 30 degrees.
  static const char* const labels[12] = {"N", "03", "06", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
  surface.SelectObject(ZVXTitleFont);
  for (int k = 0; k < 12; ++k) {
    const RasterPoint p = Polar(30.0 * k - T, H.labelsRadius);
    Text(surface, labels[k], p.x, p.y);
  }

  // 3. Heading mark and track text.
  const ZVBrush ink(Ink());
  surface.SelectObject(big);
  surface.SelectObject(ink);
  const RasterPoint mark[4] = {{H.cx, H.cy + S(3) - H.radius},
                               {H.cx - S(2), H.cy - H.radius - S(4)},
                               {H.cx + S(2), H.cy - H.radius - S(4)},
                               {H.cx, H.cy + S(3) - H.radius}};
  surface.Polygon(mark, 4, rc);
  char text[64];
  surface.SelectObject(ZVXPanelSmallFont);
  snprintf(text, sizeof(text), "%03d%s", T, MsgToken(2179));
  Text(surface, text, H.cx + S(20) - H.radius, H.cy - H.radius);

  // 4. The active leg, under the task lock.
  bool haveLeg = false, validPreviousWP = false;
  int style = 0, runwayLen = 0, runwayDir = 0;
  double destAlt = 0, prevAlt = 0, leg = 0;
  bool final = false, firstPoint = false;
  LockTaskData();
  if (ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].Index >= 0) {
    const WAYPOINT& dest = WayPointList[Task[ActiveTaskPoint].Index];
    haveLeg = true;
    style = dest.Style;
    runwayLen = dest.RunwayLen;
    runwayDir = dest.RunwayDir;
    destAlt = dest.Altitude;
    if (ActiveTaskPoint >= 1 && Task[ActiveTaskPoint - 1].Index >= 0) {
      validPreviousWP = true;
      prevAlt = WayPointList[Task[ActiveTaskPoint - 1].Index].Altitude;
      leg = Task[ActiveTaskPoint].Leg;
    }
    final = ActiveTaskPoint == getFinalWaypoint();
    firstPoint = ActiveTaskPoint == 0;
  }
  UnlockTaskData();

  double course = DerivedDrawInfo.LegActualTrueCourse;
  double deviation = DerivedDrawInfo.LegCrossTrackError;
  const double wpDist = DerivedDrawInfo.WaypointDistance;
  const int Rx = H.cx + H.radius;

  if (haveLeg && final) {
    // 5. Final approach: vertical speed and the glide slope.
    result.approach = true;
    const int vx = Wide() ? H.cx + H.radius + S(100) : rc.right - S(3);
    surface.SelectObject(ZVXPanelSmallFont);
    MapWindow::ZVWriteText(surface, MsgToken(784), vx, H.cy - S(28), false, 1, Lum(255), false, nullptr);
    surface.SelectObject(ScreenLandscape && Wide() ? ZVXPanelBigFont : ZVXPanelMediumFont);
    HSIVarioText(text, sizeof(text), DerivedDrawInfo.Vario);
    MapWindow::ZVWriteText(surface, text, vx, H.cy - S(19), false, 1, Lum(255), false, nullptr);
    surface.SelectObject(ZVXPanelUnitFont);
    MapWindow::ZVWriteText(surface, Units::GetVerticalSpeedName(), vx, H.cy + S(9), false, 1, Lum(255), false,
                           nullptr);

    if (wpDist < NM5 && style >= 2 && style <= 5) {
      if (wpDist < 1500) {
        result.landing = true;
      } else {
        const double angle = atan2(std::max(DrawInfo.Altitude - destAlt, 0.0), std::max(wpDist - runwayLen / 2.0, 0.0)) *
                             180 / M_PI;
        const int gssStart = H.cy - S(72);
        const int bigFrom = ScreenLandscape ? Rx + S(11) : Rx + S(3);
        const int smallFrom = ScreenLandscape ? Rx + S(13) : Rx + S(5);
        const int to = ScreenLandscape ? Rx + S(18) : Rx + S(8);
        surface.SelectObject(big);
        for (int k = 0; k < 13; ++k) {
          const int y = gssStart + k * S(12);
          Line(surface, rc, {k % 2 == 0 ? bigFrom : smallFrom, y}, {to, y});
        }
        const int apex = ScreenLandscape ? Rx + S(15) : Rx + S(5);
        const int base = ScreenLandscape ? Rx + S(21) : Rx + S(11);
        RasterPoint m[4];
        if (angle <= 0) {
          m[0] = {apex, gssStart - S(2)}, m[1] = {base, gssStart - S(7)}, m[2] = {base, gssStart + S(3)};
        } else if (angle > 6) {
          m[0] = {apex, H.cy + S(74)}, m[1] = {base, H.cy + S(69)}, m[2] = {base, H.cy + S(79)};
        } else {
          const int y = gssStart + static_cast<int>(std::lround(S(144) * angle / 6));
          m[0] = {apex, y}, m[1] = {base, y - S(3)}, m[2] = {base, y + S(3)};
        }
        m[3] = m[0];
        surface.SelectObject(ink);
        surface.Polygon(m, 4, rc);
        surface.SelectObject(ZVXPanelSmallFont);
        const int lx = ScreenLandscape ? Rx + S(6) : Rx - S(1);
        for (int k = 0; k <= 6; ++k) {
          if (!ScreenLandscape && k != 0 && k != 6) continue;
          snprintf(text, sizeof(text), "%d", k);
          Text(surface, text, lx, gssStart + k * S(24));
        }
      }
    }
    if (runwayDir >= 1 && runwayDir <= 360 && (wpDist < NM5 || firstPoint)) {
      result.usingQFU = true;
      course = runwayDir;
      deviation = wpDist * fastsine(AngleDifference(runwayDir, DerivedDrawInfo.WaypointBearing));
    }
  }

  if (haveLeg) {
    // 6. Desired track and the course pointer.
    surface.SelectObject(ZVXPanelSmallFont);
    snprintf(text, sizeof(text), "%03d%s", static_cast<int>(std::lround(course)) % 360, MsgToken(2179));
    Text(surface, text, H.cx + H.radius - S(15), H.cy - H.radius);
    const double rel = course - T;
    const ZVPen thick(Pen::SOLID, static_cast<unsigned>(std::max(1, S(2))), Ink());
    surface.SelectObject(thick);
    Line(surface, rc, Along(rel, H.labelsRadius, 0), Along(rel, H.cdiRadius, 0));
    Line(surface, rc, Along(rel, -H.innerradius, 0), Along(rel, -H.cdiRadius, 0));
    const RasterPoint head[4] = {Along(rel, H.innerradius, 0), Along(rel, H.labelsRadius, -S(4)),
                                 Along(rel, H.labelsRadius, S(4)), Along(rel, H.innerradius, 0)};
    surface.SelectObject(ink);
    surface.Polygon(head, 4, rc);
  }

  // 7. Deviation dots and bar, cross-track text, bearing pointer.
  const bool withLeg = haveLeg && (ActiveTaskPoint > 0 || result.usingQFU);
  const double rel = (haveLeg ? course : track) - T;
  const ZVBrush grey(Lum(153));
  const ZVPen greyPen(Pen::SOLID, static_cast<unsigned>(std::max(1, S(1))), Lum(153));
  int dots = 3, tick = H.smallScaleTick, offset = 0;
  if (withLeg) {
    surface.SelectObject(big);
    surface.SelectObject(ink);
    const double dev = std::isfinite(deviation) ? deviation : 0;
    if (std::fabs(dev) < FINE_SCALE) {
      offset = -static_cast<int>(std::lround(H.cdiFullScale * dev / FINE_SCALE));
    } else {
      dots = 5;
      tick = H.bigScaleTick;
      offset = -static_cast<int>(std::lround(H.cdiFullScale * std::clamp(dev, -NM5, NM5) / NM5));
    }
  } else {
    surface.SelectObject(greyPen);
    surface.SelectObject(grey);
  }
  for (int k = 1; k <= dots; ++k)
    for (int side : {-1, 1}) {
      const RasterPoint p = Along(rel, 0, side * k * tick);
      surface.DrawCircle(p.x, p.y, std::max(1, S(1)), rc, true);
    }
  const ZVPen bar(Pen::SOLID, static_cast<unsigned>(std::max(1, S(2))), withLeg ? Ink() : Lum(153));
  surface.SelectObject(bar);
  Line(surface, rc, Along(rel, H.cdiRadius, offset), Along(rel, -H.cdiRadius, offset));

  if (withLeg) {
    const double a = std::fabs(std::isfinite(deviation) ? deviation : 0);
    if (DistanceUnit_Config == 2) {
      if (a <= 1000)
        snprintf(text, sizeof(text), "%d m", static_cast<int>(a));
      else if (a / 1000 <= 99.9)
        snprintf(text, sizeof(text), "%.1f km", a / 1000);
      else
        snprintf(text, sizeof(text), "%d km", static_cast<int>(std::min(a / 1000, 1e9)));
    } else {
      const double v = a * DISTANCEMODIFY;
      if (v < 1)
        snprintf(text, sizeof(text), "%.2f %s", v, Units::GetDistanceName());
      else if (v <= 99.9)
        snprintf(text, sizeof(text), "%.1f %s", v, Units::GetDistanceName());
      else
        snprintf(text, sizeof(text), "%d %s", static_cast<int>(std::min(v, 1e9)), Units::GetDistanceName());
    }
    surface.SelectObject(ZVXPanelSmallFont);
    Text(surface, text, H.cx + H.radius - S(25), H.cy + H.radius - S(5) + S(2));

    const double b = DerivedDrawInfo.WaypointBearing - track;
    const RasterPoint ptr[4] = {Polar(b, H.radius - S(2)), Along(b, H.innerradius, -S(2)), Along(b, H.innerradius, S(2)),
                                Polar(b, H.radius - S(2))};
    surface.SelectObject(big);
    surface.SelectObject(ink);
    surface.Polygon(ptr, 4, rc);
    snprintf(text, sizeof(text), "%03d%s", static_cast<int>(std::lround(DerivedDrawInfo.WaypointBearing)) % 360,
             MsgToken(2179));
    Text(surface, text, H.cx + H.radius - S(15), H.cy - H.radius + S(11) + S(2));
  }

  // 8. The aircraft.
  surface.SelectObject(big);
  Line(surface, rc, {H.cx, H.cy - S(7)}, {H.cx, H.cy + S(7)});
  Line(surface, rc, {H.cx - S(8), H.cy - S(3)}, {H.cx + S(8), H.cy - S(3)});
  Line(surface, rc, {H.cx - S(3), H.cy + S(4)}, {H.cx + S(3), H.cy + S(4)});

  // 9. The vertical path along the leg.
  if (validPreviousWP && !result.usingQFU && !result.landing) {
    double expected = destAlt;
    if (leg > 0 && prevAlt != destAlt) expected = prevAlt + (destAlt - prevAlt) / leg * DerivedDrawInfo.LegDistanceCovered;
    // The difference and its scale in the pilot's altitude unit.
    const double D = Units::ToUserAltitude(DrawInfo.Altitude - expected);
    const double aD = std::fabs(D);
    const double scale = HSIPathScale(aD);
    const bool outOfScale = aD >= HSIPathScale(1e300);
    const int half = H.vsiHalf;
    const int lb = Wide() ? Rx + S(8) : Rx + S(3), rb = Wide() ? Rx + S(13) : Rx + S(6);
    const int top = H.cy - half, bottomY = H.cy + half;
    if (DerivedDrawInfo.TerrainValid) {
      int ground = H.cy + static_cast<int>(Units::ToUserAltitude(DerivedDrawInfo.AltitudeAGL) * (half / scale));
      ground = std::clamp(ground, top, bottomY);
      const ZVBrush above(Lum(120)), below(Lum(116));
      const PixelRect ra{lb, top, rb, ground}, rbw{lb, ground, rb, bottomY};
      surface.FillRect(&ra, &above);
      surface.FillRect(&rbw, &below);
    }
    const int inc = std::max(1, static_cast<int>(std::lround(half / 10.0)));
    for (int k = -10; k <= 10; ++k) {
      surface.SelectObject(k % 2 != 0 ? small : big);
      Line(surface, rc, {lb, H.cy + k * inc}, {rb, H.cy + k * inc});
    }
    surface.SelectObject(big);
    Line(surface, rc, {lb - S(4), H.cy}, {rb + S(4), H.cy});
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
      const int y = H.cy + static_cast<int>(std::lround(D * half / scale));
      m[0] = {lb, y}, m[1] = {rb + S(1), y - S(3)}, m[2] = {rb + S(1), y + S(3)};
    }
    m[3] = m[0];
    surface.SelectObject(ink);
    surface.Polygon(m, 4, rc);
  }
  return result;
}

double HSIPathScale(double difference) {
  const bool feet = Units::GetUserAltitudeUnit() == unFeet;
  const double* scales = feet ? kFeetScales : kMetreScales;
  const size_t n = feet ? std::size(kFeetScales) : std::size(kMetreScales);
  for (size_t i = 0; i + 1 < n; ++i)
    if (difference < scales[i]) return scales[i];
  return scales[n - 1];
}

void HSIPathScaleText(char* text, size_t size, double scale, char sign) {
  snprintf(text, size, "%c%.0f%s", sign, scale, Units::GetAltitudeName());
}

void HSIVarioText(char* text, size_t size, double vario) {
  const double v = std::isfinite(vario) ? std::clamp(vario, -99.0, 99.0) * LIFTMODIFY : 0;
  // Feet per minute in whole numbers, the others to a tenth.
  snprintf(text, size, Units::GetUserVerticalSpeedUnit() == unFeetPerMinutes ? "%+.0f" : "%+.1f", v);
}
