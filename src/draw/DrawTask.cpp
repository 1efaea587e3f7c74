// The task on the map: observation zones, iso-lines, start sectors, legs with
// their direction arrows, the filled assigned areas, and the pictogram of one
// task point for the task dialogs' lists.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "calc/task/AssignedAreas.h"
#include "calc/task/Task.h"
#include "calc/task/TaskSectorOutlines.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/math/ScreenMath.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"
#include "platform/surface/Clipper.h"

namespace {

// Draws the task in three separate ways, each holding the task lock while it reads the task.
// DrawTask paints from the bottom up: the later points' outlines, the iso-lines, the start, then
// the legs with their arrows, so the legs lie over the sectors. DrawTaskAAT fills the areas still
// ahead, and DrawTaskPicto fits one point into a dialog cell without using the map projection. The
// outlines come from the sector renderers, and a point that has none is left without an outline.
short size_tasklines = 0;
// Blink state of the iso-lines, kept from one frame to the next.
bool flip = true;

// Fixed-point scaling where 1024 means 1.0: at 1536, Scaled(3) is 4. The result is cut towards
// zero and can reach 0, so pen widths are wrapped in max(1, ...).
int Scaled(int k) { return (k * ScreenScale::screen_scale_int) / 1024; }

// Does not check the index: call it with the task lock held and only for a point that
// ValidTaskPoint accepts.
RasterPoint WaypointScreen(const ScreenProjection& projection, int taskPoint) {
  const WAYPOINT& wp = WayPointList[size_t(Task[taskPoint].Index)];
  return projection.ToRasterPoint(wp.Latitude, wp.Longitude);
}

// With two pens the shape is drawn twice, so the first pen shows only where it is wider than the
// second. The last pen used stays selected on the surface.
void DrawOutline(ZVSurface& surface, const PixelRect& rc, const TaskRenderer* renderer, const ZVPen& first,
                 const ZVPen* second) {
  if (renderer == nullptr) return;
  surface.SelectObject(first);
  renderer->Draw(surface, rc, false);
  if (second) {
    surface.SelectObject(*second);
    renderer->Draw(surface, rc, false);
  }
}

void DrawIsoLines(ZVSurface& surface, const PixelRect& rc, int taskPoint) {
  const TASKSTATS_POINT& stats = TaskStats[taskPoint];
  for (int k = 1; k < MAXISOLINES; ++k) {
    // A segment needs both its ends, so one invalid point leaves a gap of two segments instead of
    // a line to a stale position.
    if (stats.IsoLine_valid[k - 1] && stats.IsoLine_valid[k])
      surface.DrawSolidLine(stats.IsoLine_Screen[k - 1], stats.IsoLine_Screen[k], rc);
  }
}

}  // namespace

void MapWindow::DrawTask(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                         const RasterPoint& aircraft) {
  // Both ways out below must put the old text colour back.
  const ZVColor oldText = surface.SetTextColor(ZVColor::Grey(255));
  // The leg width is computed only when this flag is set, so a change of screen scale shows after
  // the flag is raised again.
  if (DoInit[MDI_DRAWTASK]) {
    const bool small = ScreenSize == ss240x320 || ScreenSize == ss272x480 || ScreenSize == ss320x240 ||
                       ScreenSize == ss480x272;
    size_tasklines = short(Scaled(small ? 4 : 3));
    DoInit[MDI_DRAWTASK] = false;
  }
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (WayPointList.empty()) {
    surface.SetTextColor(oldText);
    return;
  }
  surface.SelectObject(hpStartFinishThin);
  surface.SelectObject(ZV_HOLLOW_BRUSH);

  // Starts at 1 because the start sector has its own rules further down.
  for (int i = 1; i < MAXTASKPOINTS && ValidTaskPoint(i); ++i) {
    const TaskRenderer* renderer = gTaskSectorRenderer.GetRenderer(i);
    if (renderer == nullptr) continue;
    if (ValidTaskPoint(i + 1)) {
      // This case replaces the sector by a bar through the waypoint along the bisector, corrected
      // for the map's rotation. With a difference of 0 degrees dx is 0 and the bar is vertical;
      // with 90 it is horizontal. Its length is twice Scaled(14).
      if (SectorType == TSK_LINE && !AATEnabled && AircraftCategory == umGAaircraft) {
        const RasterPoint wp = WaypointScreen(projection, i);
        const double a = (Task[i].Bisector - DisplayAngle) * M_PI / 180;
        const int dx = int(std::lround(Scaled(14) * std::sin(a))), dy = int(std::lround(-Scaled(14) * std::cos(a)));
        surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, Scaled(3))), taskcolor));
        surface.DrawSolidLine({wp.x + dx, wp.y + dy}, {wp.x - dx, wp.y - dy}, rc);
      } else {
        DrawOutline(surface, rc, renderer, hpStartFinishThin, nullptr);
      }
    } else if (!((ActiveTaskPoint == 0 || ActiveTaskPoint == 1) && ValidTaskPoint(2))) {
      // This is the last point. It stays hidden while the start or the first leg is active, unless
      // the task has only two points, where it is the next goal.
      DrawOutline(surface, rc, renderer, hpStartFinishThick, &ZVPen_Red_N1);
    }
  }

  if (AATEnabled && !DoOptimizeRoute()) {
    // Within twice the close distance the iso-lines alternate, drawn in one frame and left out of
    // the next. Further away the flag is forced to true, so they show steadily.
    if (DerivedDrawInfo.WaypointDistance < 2 * AATCloseDistance())
      flip = !flip;
    else
      flip = true;
    if (flip) {
      surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, Scaled(2))), ZVColor::Grey(18)));
      if (ValidTaskPoint(ActiveTaskPoint)) DrawIsoLines(surface, rc, ActiveTaskPoint);
      if (mode.Is(Mode::MODE_TARGET_PAN) && ValidTaskPoint(TargetPanIndex)) DrawIsoLines(surface, rc, TargetPanIndex);
    }
  }

  // The start disappears once point 2 becomes active.
  if (ActiveTaskPoint < 2 && ValidTaskPoint(0) && ValidTaskPoint(1)) {
    DrawOutline(surface, rc, gTaskSectorRenderer.GetRenderer(0), hpStartFinishThick, &ZVPen_Red_N1);
    if (EnableMultipleStartPoints) {
      for (int j = 0; j < MAXSTARTPOINTS; ++j) {
        const START_POINT& sp = StartPoints[j];
        // An alternative start may hold an index that is not in the waypoint list, so it is
        // checked before use.
        if (!sp.Active || sp.Index < 0 || sp.Index >= int(WayPointList.size())) continue;
        DrawOutline(surface, rc, gStartSectorRenderer.GetRenderer(j), hpStartFinishThick, &ZVPen_Red_N1);
      }
    }
  }

  RasterPoint legs[MAXTASKPOINTS];
  int n = 0;
  // Only the unbroken run of valid points from 0 counts, so n bounds every use of legs below.
  while (n < MAXTASKPOINTS && ValidTaskPoint(n)) {
    legs[n] = WaypointScreen(projection, n);
    ++n;
  }
  // The thin dashes join the waypoints themselves, so they must be drawn before the array is
  // overwritten with the targets. The thick legs below then run from target to target.
  if (AATEnabled && n > 0) {
    const int thin = std::max(1, Scaled(1));
    surface.DrawDashPoly(thin, taskcolor, legs, unsigned(n), rc);
    if (ActiveTaskPoint >= 0 && ActiveTaskPoint < n)
      surface.DrawDashLine(thin, aircraft, legs[ActiveTaskPoint], taskcolor, rc);
    for (int i = 0; i < n; ++i) legs[i] = projection.ToRasterPoint(Task[i].AATTargetLat, Task[i].AATTargetLon);
  }

  const ZVBrush arrowBrush(taskcolor);
  const ZVPen arrowPen(Pen::SOLID, unsigned(std::max(1, size_tasklines - Scaled(1))), taskcolor);
  // Legs before the active point are left out: with point 2 active and n = 4, only the leg from 2
  // to 3 is drawn.
  for (int i = std::max(ActiveTaskPoint, 0); i + 1 < n; ++i) {
    // Clipping changes its arguments, so it works on copies: legs[i + 1] is needed whole as the
    // start of the next leg. The arrow is then placed on the visible part.
    RasterPoint a = legs[i], b = legs[i + 1];
    if (ZVGeom::ClipLine(rc, a, b) == 0) continue;
    DrawMulticolorDashLine(surface, size_tasklines, a, b, taskcolor, ZVColor::Grey(0), rc);
    RasterPoint at;
    ScreenClosestPoint(a, b, aircraft, &at, Scaled(25));
    // Drawn pointing along +x with its tip at (8, 0) and a notch at the origin; the rotation turns
    // it into the direction of the leg. The first point is repeated to close the shape.
    RasterPoint arrow[] = {{8, 0}, {-2, -5}, {0, 0}, {-2, 5}, {8, 0}};
    PolygonRotateShift(arrow, int(std::size(arrow)), at.x, at.y, ScreenAngle(a.x, a.y, b.x, b.y),
                       ScreenScale::screen_scale_int);
    surface.SelectObject(arrowPen);
    surface.SelectObject(arrowBrush);
    surface.Polygon(arrow, int(std::size(arrow)), rc);
  }
  surface.SetTextColor(oldText);
}

void MapWindow::DrawTaskAAT(ZVSurface& surface, const PixelRect& rc) {
  if (!AATEnabled) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (WayPointList.empty()) return;
  const ZVBrush fill(ZVColor::Grey(237, 43));
  surface.SelectObject(fill);
  surface.SelectObject(ZV_NULL_PEN);
  // Later points first: the nearer areas lie on top.
  for (int i = MAXTASKPOINTS - 1; i >= std::max(ActiveTaskPoint, 1); --i) {
    // The walk comes from the end of the array, so it meets the empty slots first and must skip
    // them, not stop.
    if (!ValidTaskPoint(i)) continue;
    const TaskRenderer* renderer = gTaskSectorRenderer.GetRenderer(i);
    if (renderer) renderer->Draw(surface, rc, true);
  }
}

void MapWindow::DrawTaskPicto(ZVSurface& surface, int TaskIdx, const PixelRect& rc, double) {
  const int cx = rc.left + (rc.right - rc.left) / 2;
  const int cy = rc.top + (rc.bottom - rc.top) / 2;
  // Half the cell less a margin of 2; the smaller half decides. A cell of 40 by 30 gives 18 and
  // 13, so w is 13.
  const int halfW = (rc.right - rc.left) / 2 - 2, halfH = (rc.bottom - rc.top) / 2 - 2;
  const int w = halfH < halfW ? halfH : halfW;
  // A cell too small to hold a shape: radii and arrows would turn negative.
  if (w <= 2) return;

  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (TaskIdx < 0 || TaskIdx >= MAXTASKPOINTS) return;
  surface.SelectObject(AATEnabled ? ZVBrush_LightGrey : ZV_HOLLOW_BRUSH);
  surface.SelectObject(hpStartFinishThin);
  int type = TSK_CIRCLE;
  double radius = 0;
  GetTaskSectorParameter(TaskIdx, &type, &radius);
  const TASK_POINT& tp = Task[TaskIdx];
  switch (type) {
    case TSK_CIRCLE:
    case TSK_ESS_CIRCLE: surface.DrawCircle(cx, cy, w - 2, rc, true); return;
    case TSK_DAE:
      if (AATEnabled) return;
      surface.DrawCircle(cx, cy, w / 8, rc, true);
      surface.Segment(cx, cy, w, rc, tp.AATStartRadial, tp.AATFinishRadial);
      return;
    case TSK_SECTOR: surface.Segment(cx, cy, w, rc, tp.AATStartRadial, tp.AATFinishRadial); return;
    case TSK_CONE: {
      if (!DoOptimizeRoute()) return;
      surface.DrawCircle(cx, cy, w - 2, rc, true);
      surface.SelectObject(ZVPen_Black_N1);
      int r = w - 2;
      for (int k = 0; k < 3 && r > w / 5; ++k) {
        // With w = 20 the outer circle has radius 18 and the inner ones 14, 10 and 6. The loop
        // test keeps the radius above zero in small cells.
        r -= w / 5;
        surface.DrawCircle(cx, cy, r, rc, false);
      }
      return;
    }
    default: break;
  }
  double angle = tp.Bisector;
  const bool start = TaskIdx == 0;
  const bool finish = !start && !ValidTaskPoint(TaskIdx + 1);
  // The bar is vertical at angle 0, so taking 90 off the leg's course sets it across the leg: a
  // course of 90 gives 0, a vertical bar across an eastward leg.
  if (start)
    angle = tp.OutBound - 90;
  else if (finish)
    angle = tp.InBound - 90;
  RasterPoint line[2] = {{0, -w}, {0, w}};
  threadsafePolygonRotateShift(line, 2, cx, cy, angle, 1024);
  surface.DrawSolidLine(line[0], line[1], rc);
  if (!start && !finish) return;
  RasterPoint arrow[4];
  // The start's arrow leaves the bar, with its tip at w / 2; the finish's arrow ends with its tip
  // on the bar. Both turn by the same angle as the bar.
  if (start) {
    const RasterPoint a[] = {{0, -w / 5}, {w / 2, 0}, {0, w / 5}, {0, -w / 5}};
    std::copy(std::begin(a), std::end(a), arrow);
  } else {
    const RasterPoint a[] = {{-w / 2, -w / 5}, {0, 0}, {-w / 2, w / 5}, {-w / 2, -w / 5}};
    std::copy(std::begin(a), std::end(a), arrow);
  }
  threadsafePolygonRotateShift(arrow, 4, cx, cy, angle, 1024);
  surface.SelectObject(ZV_BLACK_BRUSH);
  surface.Polygon(arrow, 4, rc);
}
