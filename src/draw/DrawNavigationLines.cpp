// Where the aircraft is going and what moves it: the bearing line to the
// target (on through the task's targets in target pan), the assigned-area
// target markers, the best cruise track arrow, the future-position ticks,
// the teammate and the wind arrow at the aircraft.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "calc/Overtarget.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Angles.h"
#include "lib/math/ScreenMath.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/Clipper.h"

namespace {

int Scaled(int k) { return (k * ScreenScale::screen_scale_int) / 1024; }

struct LatLon {
  double lat, lon;
};

LatLon WaypointOf(int taskPoint) {
  const WAYPOINT& wp = WayPointList[size_t(Task[taskPoint].Index)];
  return {wp.Latitude, wp.Longitude};
}

LatLon TargetOf(int taskPoint) { return {Task[taskPoint].AATTargetLat, Task[taskPoint].AATTargetLon}; }

bool TargetPan() { return MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN); }

}  // namespace

void MapWindow::DrawGreatCircle(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                double startLon, double startLat, double targetLon, double targetLat) {
  RasterPoint a = projection.ToRasterPoint(startLat, startLon);
  RasterPoint b = projection.ToRasterPoint(targetLat, targetLon);
  if (ZVGeom::ClipLine(rc, a, b) == 0) return;
  surface.SelectObject(ZVPen_GABRG);
  surface.DrawLine(a.x, a.y, b.x, b.y);
  surface.SelectObject(ZVPen_Black_N1);
  surface.DrawLine(a.x, a.y, b.x, b.y);
}

void MapWindow::DrawBearing(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  const int overtarget = GetOvertargetIndex();
  if (overtarget < 0) return;
  const double lat = DrawInfo.Latitude, lon = DrawInfo.Longitude;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (OvertargetMode > 0) {
    if (overtarget >= int(WayPointList.size())) return;
    const WAYPOINT& wp = WayPointList[size_t(overtarget)];
    DrawGreatCircle(surface, rc, projection, lon, lat, wp.Longitude, wp.Latitude);
    return;
  }
  if (!ValidTaskPoint(ActiveTaskPoint)) return;
  const bool optimize = DoOptimizeRoute();
  const LatLon active = AATEnabled && (optimize || (ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)))
                            ? TargetOf(ActiveTaskPoint)
                            : WaypointOf(ActiveTaskPoint);
  DrawGreatCircle(surface, rc, projection, lon, lat, active.lon, active.lat);
  if (TargetPan()) {
    LatLon previous = active;
    for (int k = ActiveTaskPoint + 1; k < MAXTASKPOINTS; ++k) {
      if (!ValidTaskPoint(k)) break;
      const LatLon next = AATEnabled && ValidTaskPoint(k + 1) ? TargetOf(k) : WaypointOf(k);
      DrawGreatCircle(surface, rc, projection, previous.lon, previous.lat, next.lon, next.lat);
      previous = next;
    }
  }
  if (!AATEnabled) return;
  if (TargetPan()) {
    for (int k = ActiveTaskPoint + 1; k < MAXTASKPOINTS; ++k) {
      if (!ValidTaskPoint(k) || !ValidTaskPoint(k + 1)) break;
      const LatLon t = TargetOf(k);
      if (PointVisible(t.lon, t.lat)) DrawBitmapIn(surface, projection.ToRasterPoint(t.lat, t.lon), hBmpTarget);
    }
  }
  if (ValidTaskPoint(ActiveTaskPoint + 1) && (optimize || ActiveTaskPoint >= 1)) {
    const LatLon t = TargetOf(ActiveTaskPoint);
    if (PointVisible(t.lon, t.lat)) DrawBitmapIn(surface, projection.ToRasterPoint(t.lat, t.lon), hBmpTarget);
  }
}

void MapWindow::DrawBestCruiseTrack(ZVSurface& surface, const RasterPoint& orig) {
  if (OvertargetMode > 0) return;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(ActiveTaskPoint)) return;
  }
  const DERIVED_INFO& d = DerivedDrawInfo;
  if (d.WaypointDistance < 0.01) return;
  if (std::fabs(AngleLimit180(d.BestCruiseTrack - d.WaypointBearing)) < 2) return;
  static constexpr RasterPoint kDefault[] = {{-1, -40}, {1, -40}, {1, -70}, {6, -62}, {-6, -62}, {-1, -70}, {-1, -40}};
  static constexpr RasterPoint kAltA[] = {{-1, -40}, {-1, -62}, {-6, -62}, {0, -70},
                                          {6, -62},  {1, -62},  {1, -40},  {-1, -40}};
  RasterPoint arrow[8];
  int n = 0;
  if (Appearance.BestCruiseTrack == ctBestCruiseTrackDefault) {
    n = int(std::size(kDefault));
    std::copy(std::begin(kDefault), std::end(kDefault), arrow);
  } else if (Appearance.BestCruiseTrack == ctBestCruiseTrackAltA) {
    n = int(std::size(kAltA));
    std::copy(std::begin(kAltA), std::end(kAltA), arrow);
  } else {
    return;
  }
  surface.SelectObject(ZVPen_Blue_N1);
  surface.SelectObject(ZVBrush_Blue);
  PolygonRotateShift(arrow, n, orig.x, orig.y, d.BestCruiseTrack - DisplayAngle, ScreenScale::screen_scale_int);
  surface.Polygon(arrow, n);
}

void MapWindow::DrawFuturePos(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc, bool headUpLine) {
  const double speed = DrawInfo.Speed;
  if (!(speed >= 13.88)) return;
  const double k = zoom.ResScaleOverDistanceModify();
  const double d2 = speed * 120 * k, d5 = speed * 300 * k, d10 = speed * 600 * k;
  if (!(d2 >= Scaled(3))) return;
  const PixelRect clip{rc.left + 5, rc.top + 5, rc.right - 5, rc.bottom - 5};
  const int e = Scaled(4);
  const ZVPen pen(Pen::SOLID, unsigned(std::max(1, ScreenScale::screen_scale_int / 1024)),
                  ZVColor::Grey(BlackScreen ? 238 : 0));
  surface.SelectObject(pen);
  // Ticks farther than any screen are not drawn: the rounding below stays in range.
  constexpr double kFar = 1e6;
  if (headUpLine || !(DisplayOrientation == 0 || DisplayOrientation == 2 || DisplayOrientation == 3)) {
    const double b = headUpLine ? DerivedDrawInfo.Heading - DrawInfo.TrackBearing + DisplayAircraftAngle
                                : DrawInfo.TrackBearing;
    const double s = std::sin(b * M_PI / 180), c = std::cos(b * M_PI / 180);
    for (const double d : {d2, d5, d10}) {
      if (d > kFar) break;
      const RasterPoint a{orig.x + int(std::lround(d * s - e * c)), orig.y - int(std::lround(d * c + e * s))};
      const RasterPoint z{orig.x + int(std::lround(d * s + e * c)), orig.y - int(std::lround(d * c - e * s))};
      surface.DrawSolidLine(a, z, clip);
    }
  } else {
    for (const double d : {d2, d5, d10}) {
      if (d > kFar) break;
      const int y = orig.y - int(std::lround(d));
      surface.DrawSolidLine({orig.x - e, y}, {orig.x + e, y}, clip);
    }
  }
}

void MapWindow::DrawTeammate(ZVSurface& surface, const PixelRect&, const ScreenProjection& projection) {
  if (!TeammateCodeValid || !PointVisible(TeammateLongitude, TeammateLatitude)) return;
  if (!hBmpTeammatePosition) return;
  const RasterPoint p = projection.ToRasterPoint(TeammateLatitude, TeammateLongitude);
  const int half = Scaled(10);
  hBmpTeammatePosition.Draw(surface, p.x - half, p.y - half, 2 * half, 2 * half);
}

void MapWindow::DrawWindAtAircraft2(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc) {
  const double speed = DerivedDrawInfo.WindSpeed;
  if (!(speed >= 1)) return;
  // A wind no instrument measures would push the arrow off any screen.
  const int w = int(std::lround(std::min(speed, 200.0) * 4));
  const double a = AngleLimit360(DerivedDrawInfo.WindBearing - DisplayAngle);
  const int scale = ScreenScale::screen_scale_int;

  RasterPoint arrow[5] = {{0, -20}, {-6, -26 - w}, {0, -20 - w}, {6, -26 - w}, {0, -20}};
  PolygonRotateShift(arrow, 5, orig.x, orig.y, a, scale);
  RasterPoint tail[2] = {{0, -20}, {0, w < 20 ? -26 - 3 * w : -86}};
  PolygonRotateShift(tail, 2, orig.x, orig.y, a, scale);
  surface.DrawDashLine(std::max(1, ScreenThinSize), tail[0], tail[1], ZVColor::Grey(0), rc);

  if (mode.Is(Mode::MODE_CIRCLING)) {
    char text[16];
    snprintf(text, sizeof(text), "%d", int(std::lround(speed * SPEEDMODIFY)));
    const auto oldFont = surface.SelectObject(MapWaypointFont);
    const int tw = surface.GetTextWidth(text);
    RasterPoint at{8 + tw / 2, -24};
    if (!(arrow[1].y < arrow[3].y)) at.x = -at.x;
    PolygonRotateShift(&at, 1, orig.x, orig.y, a, scale);
    TextInBoxMode_t box;
    box.AlligneCenter = true;
    box.WhiteBorder = true;
    box.NoSetFont = true;
    TextInBox(surface, rc, text, at.x, at.y, &box, false);
    if (oldFont) surface.SelectObject(oldFont);
  }

  surface.SelectObject(ZVPen_Black_N2);
  surface.SelectObject(ZVBrush_Grey);
  surface.Polygon(arrow, 5);
}
