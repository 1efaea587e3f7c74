// The final glide bar at the left edge of the map: an arrow up (green) or
// down (red) by how far above or below the glide path the aircraft will
// arrive, a hollow arrow for the reference value, a cross when the glide
// fails at MacCready zero, and the arrival as text.
#include "draw/FinalGlideBar.h"

#include <algorithm>
#include <cstdio>

#include "calc/Overtarget.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

// Turns the height above or below the glide path into two seven-point arrows, a colour, an
// optional cross and a text, then paints them. LayoutFinalGlideBar works everything out from the
// global state without drawing, and DrawFinalGlide calls it under the task lock and paints the
// result. Lengths are clamped in unscaled pixels first and scaled afterwards, 1024 being a scale
// of one. DrawFinalGlide also leaves the width taken in GlideBarOffset, zero when no bar is shown.
int S(int n) { return n * ScreenScale::screen_scale_int >> 10; }

// Screen y grows downwards, so a positive h rises from y0. Points 0 to 2 form the head, 3 to 5 the
// base, and 6 closes the outline. Unscaled, y0 = 200 and h = 20 put the shoulders at 180 and the
// tip at 171; h = -20 gives 220 and 229. A length of zero points down.
void Arrow(RasterPoint* p, int x0, int y0, int h) {
  p[0] = {x0, y0 - h};
  p[1] = {x0 + S(9), h < 1 ? y0 - h + S(9) : y0 - h - S(9)};
  p[2] = {x0 + S(18), y0 - h};
  p[3] = {x0 + S(18), y0};
  p[4] = {x0 + S(9), y0};
  p[5] = {x0, y0};
  p[6] = p[0];
}

double TargetArrival(int index) {
  // An index outside the list counts as an arrival of 0 instead of reading past its end.
  if (index < 0 || size_t(index) >= WayPointCalc.size()) return 0;
  return WayPointCalc[size_t(index)].AltArriv[AltArrivMode];
}

}  // namespace

int FinalGlideBarRange(int screenSize) {
  switch (screenSize) {
    case ss400x240:
    case ss800x480: return 45;
    case ss480x234:
    case ss480x272: return 40;
    default: return 50;
  }
}

FinalGlideBarLayout LayoutFinalGlideBar(const PixelRect& rc) {
  FinalGlideBarLayout l;
  if (GlideBarMode == 0) return l;
  const int v = ZVVarioBar ? S(2) + ZVVarioSize : 0;
  const int range = FinalGlideBarRange(ScreenSize);
  const int target = GetOvertargetIndex();
  if (target < 0) return l;
  l.shown = true;
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  const int x0 = rc.left + v, y0 = rc.top + (rc.bottom - rc.top) / 2;

  int Offset = 0, Offset0 = 0;
  l.taskMode = ValidTaskPoint(1) && OvertargetMode == 0 && GlideBarMode == 2;
  if (l.taskMode) {
    if (d.ValidStart) {
      // Eight units of altitude make one unscaled pixel: 200 gives 25, and a range of 45 is full
      // at 360. Truncation makes differences under 8 either way a zero length.
      Offset = int(d.TaskAltitudeDifference) / 8;
      Offset0 = int(d.TaskAltitudeDifference0) / 8;
    } else {
      l.valid = false;
    }
  } else {
    Offset = Offset0 = int(TargetArrival(target));
  }
  Offset = std::clamp(Offset, -range, range);
  Offset0 = std::clamp(Offset0, -range, range);

  int h = S(Offset), h0 = S(Offset0);
  Arrow(l.GlideBar, x0, y0, h);
  Arrow(l.GlideBar0, x0, y0, h0);
  if (h < 0 && h0 < 0 && h == h0) {
    h0 = 0;
    l.above = false;
  } else if (h < 0 && h0 < 0) {
    // The red bar ends in a notch under the reference arrow.
    const int e = std::max(S(3), h - 2 * h0);
    for (int i = 0; i < 3; ++i) l.GlideBar0[i].y += e;
    for (int i = 0; i < 3; ++i) l.GlideBar[3 + i].y = l.GlideBar0[i].y;
    l.above = false;
  } else if (h > 0 && h0 > 0) {
    // The reference outline sits on the current arrow's head.
    for (int i = 0; i < 3; ++i) l.GlideBar0[3 + i].y = l.GlideBar[i].y;
    // Lengths less than four scaled pixels apart are made equal, which turns the reference outline
    // off below. The bar's points are already set and do not move.
    if (std::abs(h0 - h) < S(4)) h = h0;
    l.above = true;
  } else {
    l.above = h > 0;
  }
  // The branches above may have moved point 0, so the closing points are copied again.
  l.GlideBar[6] = l.GlideBar[0];
  l.GlideBar0[6] = l.GlideBar0[0];

  double value = 0;
  if (!l.valid) {
    snprintf(l.text, sizeof(l.text), "---");
  } else {
    if (OvertargetMode == 0) {
      l.drawReference = h != h0;
      l.cross = l.taskMode ? (d.TaskTimeToGo > 900000 || (MACCREADY < 0.01 && d.TaskAltitudeDifference < 0))
                           : (MACCREADY < 0.01 && d.NextAltitudeDifference < 0);
    }
    if (l.taskMode)
      value = (AircraftCategory == 1 && d.TaskAltitudeDifference > 0) ? d.TaskAltitudeArrival
                                                                      : d.TaskAltitudeDifference;
    else
      value = TargetArrival(target);
    // Compared before the unit conversion, so the limit is the same height whatever unit is shown.
    if (value < -3000)
      snprintf(l.text, sizeof(l.text), "---");
    else
      snprintf(l.text, sizeof(l.text), "%1.0f", value * ALTITUDEMODIFY);
  }

  int y;
  // For a downward bar the text goes above the base, or above the tip of a reference that points
  // up. Otherwise adding h to the shoulder leads back to about the base, and the text starts below
  // it.
  if (h < 0)
    y = h0 <= 0 ? y0 - S(15) : l.GlideBar0[1].y - S(15);
  else
    y = l.GlideBar[2].y + h + S(5);
  l.base = {x0, y0};
  l.textAt = {v, y};
  l.h = h;
  l.h0 = h0;
  int right = 0;
  for (int i = 0; i < 7; ++i) right = std::max({right, l.GlideBar[i].x, l.GlideBar0[i].x});
  l.GlideBarOffset = right - ZVVarioSize;
  return l;
}

void MapWindow::DrawFinalGlide(ZVSurface& surface, const PixelRect& rc) {
  if (GlideBarMode == 0) {
    GlideBarOffset = 0;
    return;
  }
  // The task values and the waypoint list stay put until the text is out.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const FinalGlideBarLayout l = LayoutFinalGlideBar(rc);
  if (!l.shown) {
    GlideBarOffset = 0;
    return;
  }
  surface.SelectObject(l.above ? hpFinalGlideAbove : hpFinalGlideBelow);
  surface.SelectObject(l.above ? ZVBrush_Green : ZVBrush_Red);
  surface.Polygon(l.GlideBar, 7);
  if (l.drawReference) {
    surface.SelectObject(l.h0 > 0 ? hpFinalGlideAbove : hpFinalGlideBelow);
    surface.SelectObject(ZV_HOLLOW_BRUSH);
    surface.Polyline(l.GlideBar0, 7);
  }
  if (l.cross) {
    const int s = ScreenScale::screen_scale_int;
    auto S = [s](int n) { return n * s >> 10; };
    const int x0 = l.base.x, y0 = l.base.y;
    surface.SelectObject(ZVPen_White_N2);
    surface.DrawLine(x0 + S(4), y0 + S(4), x0 + S(14), y0 + S(14));
    surface.DrawLine(x0 + S(4), y0 + S(14), x0 + S(14), y0 + S(4));
  }
  surface.SelectObject(MapWaypointBoldFont);
  const int w = MapWaypointBoldFont.IsDefined() ? surface.GetTextWidth(l.text) : 0;
  // Whichever reaches farther, text or arrows, sets the offset; without a defined font the text
  // counts as zero wide.
  GlideBarOffset = std::max(w + (ScreenScale::screen_scale_int >> 10), l.GlideBarOffset) + 1;
  TextInBoxMode_t mode;
  mode.Border = true;
  mode.NoSetFont = true;
  TextInBox(surface, rc, l.text, l.textAt.x, l.textAt.y, &mode, false);
}
