/*
 * Projects airspace borders to the screen, chooses how each is drawn, and draws them. For a frame,
 * ScreenPositions takes the manager lock and has ScreenPosition store a style and a clipped border
 * in each nearby airspace; Draw only uses that stored border, so the positions must be computed
 * first. Pictograms do not depend on this pass: DrawPicto gets its points from PictPoints, which
 * scales the geographic shape into a given rectangle.
 */
#include "draw/AirspaceRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalsState.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/Clipper.h"

namespace {

// The clipped border reaches this far past the draw rectangle, so that a
// fill still covers the visible edge.
constexpr int kClipMargin = 300;

bool ValidType(int type) { return type >= 0 && type < AIRSPACECLASSCOUNT; }

// Repeats the first point at the end unless it is already there. Passing push_back a reference
// into its own vector is allowed, even if the vector has to grow.
void Close(std::vector<RasterPoint>& points) {
  if (points.empty()) return;
  const RasterPoint& first = points.front();
  const RasterPoint& last = points.back();
  if (last.x != first.x || last.y != first.y) points.push_back(first);
}

}  // namespace

namespace AirspaceRenderer {

void ScreenPosition(CAirspace& a, const rectObj& screenbounds_latlon, const int iAirspaceMode[],
                    const int iAirspaceBrush[], const PixelRect& rcDraw, const ScreenProjection& projection,
                    const AirspaceFilterInput& filter) {
  // Hidden until proven visible: each early return below leaves this style. The points of an
  // earlier frame may then still be stored, so the style decides whether they count.
  a.DrawStyle(adsHidden);
  const int type = a.Type();
  if (!ValidType(type) || (iAirspaceMode[type] & 1) == 0) return;
  if (!AirspaceBoundsOverlap(a.Bounds(), screenbounds_latlon)) return;
  // Mode 5 hides the airspace without consulting the altitude filter.
  if (AltitudeMode == 5 || !CAirspaceManager::CheckAirspaceAltitude(*a.Base(), *a.Top(), filter)) return;

  CAirspace::ScreenBorder& screen = a.Screen();
  screen.projected.clear();
  screen.clipped.clear();
  const GeoToScreen<RasterPoint> toScreen(projection);
  // A border wholly inside the view needs no clipping and goes straight into the clipped list;
  // projected then stays empty.
  if (msRectContained(&a.Bounds(), &screenbounds_latlon)) {
    for (const CPoint2D& p : a.GeoPoints()) screen.clipped.push_back(toScreen(p._lat, p._lon));
    Close(screen.clipped);
  } else {
    for (const CPoint2D& p : a.GeoPoints()) screen.projected.push_back(toScreen(p._lat, p._lon));
    // Closed before clipping, so that the edge from the last point to the first is clipped too.
    Close(screen.projected);
    const RasterPoint topLeft{rcDraw.left - kClipMargin, rcDraw.top - kClipMargin};
    const RasterPoint bottomRight{rcDraw.right + kClipMargin, rcDraw.bottom + kClipMargin};
    ZVGeom::clipper<RasterPoint>(topLeft, bottomRight)
        .ClipPolygon(ZVGeom::const_array_adaptor<RasterPoint>(screen.projected.data(),
                                                              unsigned(screen.projected.size())),
                     screen.clipped);
  }
  // Fewer than three points enclose no area, and the airspace stays hidden.
  if (screen.clipped.size() < 3) return;

  // Holds only while there is a warning and the acknowledged level reaches it. If the warning
  // rises above that level, the fill comes back.
  const bool acknowledged = a.WarningLevel() > awNone && a.WarningLevel() <= a.WarningAckLevel();
  a.DrawStyle(iAirspaceBrush[type] == MapWindow::NUMAIRSPACEBRUSHES || acknowledged ? adsOutline : adsFilled);
  // Comes last, because disabled overrides both other styles.
  if (!a.Enabled()) a.DrawStyle(adsDisabled);
}

void ScreenPositions(const rectObj& screenbounds_latlon, const int iAirspaceMode[], const int iAirspaceBrush[],
                     const PixelRect& rcDraw, const ScreenProjection& projection) {
  // The flight values before the manager lock: flight data ranks below it.
  const AirspaceFilterInput filter = CAirspaceManager::ReadAltitudeFilterInput();
  CAirspaceManager& manager = CAirspaceManager::Instance();
  // Held over the whole loop, since ScreenPosition writes into the shared airspaces.
  ScopeLock guard(manager.MutexRef());
  for (CAirspace* airspace : manager.GetNearAirspacesRef())
    ScreenPosition(*airspace, screenbounds_latlon, iAirspaceMode, iAirspaceBrush, rcDraw, projection, filter);
}

void Draw(const CAirspace& a, ZVSurface& surface, bool fill) {
  const std::vector<RasterPoint>& points = a.ScreenPointsClipped();
  const int n = int(points.size());
  if (fill) {
    if (n >= 3) surface.Polygon(points.data(), n);
  } else if (n >= 2) {
    surface.Polyline(points.data(), n);
  }
}

ZVColor TypeColor(const CAirspace& a) {
  // An unknown type takes colour 0, and the clamp keeps a configured colour inside the table.
  const int colour = ValidType(a.Type()) ? MapWindow::iAirspaceColour[a.Type()] : 0;
  return MapWindow::Colours[std::clamp(colour, 0, MapWindow::NUMAIRSPACECOLORS - 1)];
}

const ZVBrush& TypeBrush(const CAirspace& a) {
  const int colour = ValidType(a.Type()) ? MapWindow::iAirspaceColour[a.Type()] : 0;
  return MapWindow::hAirSpaceSldBrushes[std::clamp(colour, 0, MapWindow::NUMAIRSPACECOLORS - 1)];
}

void DrawPicto(const CAirspace& a, ZVSurface& surface, const PixelRect& rc) {
  std::vector<RasterPoint> points;
  PictPoints(a, rc, 0.9, points);
  if (points.size() < 3) return;
  const ZVColor colour = TypeColor(a);
  const ZVColor oldText = surface.SetTextColor(colour);
  // The scale counts in 1/1024: 2048 gives 2 pixels, while 512 would give 0 and is raised to 1.
  const unsigned width = unsigned(std::max(1, (1 * ScreenScale::screen_scale_int) >> 10));
  surface.SelectObject(ZVPen(Pen::SOLID, width, colour));
  surface.SelectObject(a.Enabled() ? TypeBrush(a) : ZV_HOLLOW_BRUSH);
  surface.Polygon(points.data(), int(points.size()));
  // Only the text colour is put back. The pen and brush chosen above stay selected, so later
  // drawing must select its own.
  surface.SetTextColor(oldText);
}

// A shape that is neither circle nor area yields no points, which makes DrawPicto draw nothing.
void PictPoints(const CAirspace& a, const PixelRect& rcDraw, double zoom, std::vector<RasterPoint>& points) {
  points.clear();
  if (dynamic_cast<const CAirspace_Circle*>(&a) != nullptr) {
    const int width = rcDraw.right - rcDraw.left, height = rcDraw.bottom - rcDraw.top;
    // The shorter side sets the radius: 100 by 60 at zoom 0.9 gives 27.
    const int radius = int(std::lround(std::min(width, height) * 0.5 * zoom));
    const RasterPoint centre{rcDraw.left + width / 2, rcDraw.top + height / 2};
    ZVSurface::buildCircle(centre, radius, points);
    return;
  }
  if (dynamic_cast<const CAirspace_Area*>(&a) == nullptr) return;
  const rectObj& bounds = a.Bounds();
  const double dlat = bounds.maxy - bounds.miny;
  const double dlon = bounds.maxx - bounds.minx;
  // A shape without extent would cause a division by zero in the scales below.
  if (dlat == 0 || dlon == 0) return;
  const double PanLatitudeCenter = bounds.miny + dlat / 2;
  const double PanLongitudeCenter = bounds.minx + dlon / 2;
  const double c = fastcosine(PanLatitudeCenter);
  if (c == 0) return;
  const int cx = rcDraw.left + (rcDraw.right - rcDraw.left) / 2;
  const int cy = rcDraw.top + (rcDraw.bottom - rcDraw.top) / 2;
  // A degree of longitude shrinks with the cosine of the latitude. At 60 degrees (c = 0.5), 100
  // pixels, dlon 2 and zoom 0.9 give 90 pixels per degree of latitude.
  const double scaleX = (rcDraw.right - rcDraw.left) / dlon * zoom / c;
  const double scaleY = (rcDraw.bottom - rcDraw.top) / dlat * zoom;
  // One scale for both axes keeps the proportions, and the smaller one makes the shape fit both
  // ways.
  const double scale = std::min(scaleX, scaleY);
  points.reserve(a.GeoPoints().size());
  for (const CPoint2D& p : a.GeoPoints()) {
    const int x = cx - int(std::lround((PanLongitudeCenter - p._lon) * fastcosine(p._lat) * scale));
    // Screen y grows downwards, so a point north of the centre gets a negative offset and lands
    // higher up.
    const int y = cy + int(std::lround((PanLatitudeCenter - p._lat) * scale));
    points.push_back(RasterPoint{x, y});
  }
}

}  // namespace AirspaceRenderer
