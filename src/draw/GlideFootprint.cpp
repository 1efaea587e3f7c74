// The glide footprints over terrain, the obstacle marks on the way to the
// active task point, and the shading of what lies beyond the first footprint.
#include <cmath>
#include <cstdio>

#include "calc/task/Task.h"
#include "core/Globals.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Pens.h"
#include "draw/MapSpaceMode.h"
#include "draw/ScreenProjection.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

namespace {

int Scaled(int n) { return n * ScreenScale::screen_scale_int >> 10; }

bool CurrentPageShowsTerrain() {
  const int page = MapSpaceMode >= 0 && MapSpaceMode < MULTIMAP_COUNT ? MapSpaceMode : 1;
  return Multimap_Flags_Terrain[page];
}

// The arrival height at the active task point's waypoint, 0 without one.
double ActiveArrival() {
  if (!ValidTaskPoint(ActiveTaskPoint)) return 0;
  const int index = Task[ActiveTaskPoint].Index;
  if (index < 0 || size_t(index) >= WayPointCalc.size()) return 0;
  return WayPointCalc[size_t(index)].AltArriv[AltArrivMode];
}

void ObstacleLabel(ZVSurface& surface, const PixelRect& rc, const RasterPoint& p, double arrival,
                   const TextInBoxMode_t& mode) {
  char text[40];
  snprintf(text, sizeof(text), " %.0f", arrival * ALTITUDEMODIFY);
  // Right of the mark, else below, above or left of it where no label stands
  // yet; a warning with nowhere free is still shown.
  PixelSize size{};
  surface.SelectObject(MapWaypointBoldFont);
  surface.GetTextSize(text, &size);
  const RasterPoint at[] = {{p.x + Scaled(15), p.y},
                            {p.x + Scaled(15), p.y + size.cy + Scaled(2)},
                            {p.x + Scaled(15), p.y - size.cy - Scaled(2)},
                            {p.x - Scaled(15) - size.cx, p.y}};
  for (const RasterPoint& q : at)
    if (MapWindow::TextInBox(surface, rc, text, q.x, q.y, &mode, true)) return;
  MapWindow::TextInBox(surface, rc, text, at[0].x, at[0].y, &mode, false);
}

}  // namespace

void MapWindow::DrawGlideThroughTerrain(ZVSurface& surface, const PixelRect& rc,
                                        const ScreenProjection& projection) {
  static TextInBoxMode_t tmode;
  static bool doinit = true;
  if (doinit) {
    tmode = TextInBoxMode_t{};
    tmode.Border = true;
    doinit = false;
  }
  constexpr int N = NUMTERRAINSWEEPS + 1;
  const DERIVED_INFO& d = DerivedDrawInfo;

  if (d.GlideFootPrint_valid) {
    surface.SelectObject(hpTerrainLineBg);
    surface.Polyline(Groundline, N, rc);
    if (FinalGlideTerrain == 1 || FinalGlideTerrain == 3 ||
        (FinalGlideTerrain != 0 && (!CurrentPageShowsTerrain() || !d.Flying))) {
      surface.SelectObject(hpTerrainLine);
      surface.Polyline(Groundline, N, rc);
    }
  }
  if (d.GlideFootPrint2_valid) {
    surface.SelectObject(ZVPen_White_N2);
    surface.Polyline(Groundline2, N, rc);
    surface.DrawDashPoly(Scaled(2), ZVColor::Grey(54), Groundline2, N, rc);
  }

  if (OvertargetMode != 0 || !d.Flying || !ValidTaskPoint(ActiveTaskPoint) || ActiveArrival() <= 0) return;
  if (d.TerrainWarningLatitude == 0 || d.TerrainWarningLongitude == 0) return;

  // A mark the overlay would write over (or the aircraft symbol cover) is
  // left out with its label: half hidden it reads as another sign.
  const auto free = [](const RasterPoint& p) { return !InKeptClear({p.x - 6, p.y - 6, p.x + 6, p.y + 6}); };
  bool farLabel = false;
  if (d.FarObstacle_Lon != 0 && PointVisible(d.FarObstacle_Lon, d.FarObstacle_Lat) &&
      free(projection.ToRasterPoint(d.FarObstacle_Lat, d.FarObstacle_Lon))) {
    const RasterPoint p = projection.ToRasterPoint(d.FarObstacle_Lat, d.FarObstacle_Lon);
    DrawBitmapIn(surface, p, hTerrainWarning);
    if (d.FarObstacle_AltArriv <= -50 || d.FarObstacle_Dist < 5000) {
      ObstacleLabel(surface, rc, p, d.FarObstacle_AltArriv, tmode);
      farLabel = true;
    }
  }
  if (!PointVisible(d.TerrainWarningLongitude, d.TerrainWarningLatitude)) return;
  const RasterPoint p = projection.ToRasterPoint(d.TerrainWarningLatitude, d.TerrainWarningLongitude);
  if (!free(p)) return;
  DrawBitmapIn(surface, p, hTerrainWarning);
  const double h = d.ObstacleAltArriv;
  if (farLabel) {
    // The far label already says it, unless this one is elsewhere and worse.
    if (std::fabs(d.FarObstacle_Lon - d.TerrainWarningLongitude) > 0.02 &&
        std::fabs(d.FarObstacle_Lat - d.TerrainWarningLatitude) > 0.02 && h <= -50 &&
        std::fabs(h - d.FarObstacle_AltArriv) > 100)
      ObstacleLabel(surface, rc, p, h, tmode);
    return;
  }
  if (h > -1 && h < 10) {
    // Barely clearing it is as good as hitting it.
    DerivedDrawInfo.ObstacleAltArriv = -1;
    if (d.ObstacleDistance < 5000) ObstacleLabel(surface, rc, p, -1, tmode);
  } else if (h <= -50) {
    ObstacleLabel(surface, rc, p, h, tmode);
  } else if (h < 0 && d.ObstacleDistance < 5000) {
    ObstacleLabel(surface, rc, p, h, tmode);
  }
}

void MapWindow::DrawTerrainAbove(ZVSurface& surface, const PixelRect& rc) {
  // An invalid footprint's screen points are stale or were never set: they
  // mark no reachable area, so nothing is shaded.
  // (Flying, or a simulator high above the ground, is not enough.)
  if (!DerivedDrawInfo.GlideFootPrint_valid) return;
  if (!TempSurface.IsDefined()) return;
  const ZVColor oldText = surface.SetTextColor(ZVColor::Grey(255));
  TempSurface.SetBackgroundOpaque();
  TempSurface.SetBkColor(ZVColor::Grey(255));
  TempSurface.SelectObject(ZV_WHITE_PEN);
  TempSurface.SelectObject(hAboveTerrainBrush);
  TempSurface.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
  TempSurface.SelectObject(ZV_WHITE_BRUSH);
  TempSurface.Polygon(Groundline, NUMTERRAINSWEEPS + 1);
  surface.AlphaBlendNotWhite(rc, TempSurface, rc, 127);
  surface.SetTextColor(oldText);
  TempSurface.SetBackgroundTransparent();
}
