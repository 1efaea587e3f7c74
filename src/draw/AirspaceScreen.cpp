// The airspaces on the map: their borders in screen points with the style
// each is drawn in, the drawing, and the pictograms of dialogs and lists.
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

// Makes the border end where it began, adding nothing if it already does. An empty list stays
// empty.
void Close(std::vector<RasterPoint>& points) {
  if (points.empty()) return;
  const RasterPoint& first = points.front();
  const RasterPoint& last = points.back();
  if (last.x != first.x || last.y != first.y) points.push_back(first);
}

}  // namespace

// Decides the style for this frame and leaves the border in _screenpoints_clipped, which Draw
// reads later. CalculateScreenPositionsAirspace calls it with the manager lock held.
void CAirspace::CalculateScreenPosition(const rectObj& screenbounds_latlon, const int iAirspaceMode[],
                                        const int iAirspaceBrush[], const PixelRect& rcDraw,
                                        const ScreenProjection& _Proj, const AirspaceFilterInput& filter) {
  // Set first, so that whichever test below fails, the airspace ends up hidden. The point lists
  // are cleared only after the filters and may hold old points until then.
  _drawstyle = adsHidden;
  // The type is checked before it is used as an index, and bit 0 of the type's mode must be set
  // for the airspace to be shown.
  if (!ValidType(_type) || (iAirspaceMode[_type] & 1) == 0) return;
  if (!AirspaceBoundsOverlap(_bounds, screenbounds_latlon)) return;
  // With mode 5 the altitude filter is not even asked.
  if (AltitudeMode == 5 || !CAirspaceManager::CheckAirspaceAltitude(_base, _top, filter)) return;

  _screenpoints.clear();
  _screenpoints_clipped.clear();
  const GeoToScreen<RasterPoint> toScreen(_Proj);
  // Clipping is left out when the bounds lie wholly inside the view, and the points are projected
  // directly into the final list.
  if (msRectContained(&_bounds, &screenbounds_latlon)) {
    for (const CPoint2D& p : _geopoints) _screenpoints_clipped.push_back(toScreen(p._lat, p._lon));
    Close(_screenpoints_clipped);
  } else {
    for (const CPoint2D& p : _geopoints) _screenpoints.push_back(toScreen(p._lat, p._lon));
    // The clipper gets a closed outline, so the closing edge is cut at the margin like the others.
    Close(_screenpoints);
    // A draw rectangle from 0 to 800 is clipped from -300 to 1100, which keeps the cut edges out
    // of sight.
    const RasterPoint topLeft{rcDraw.left - kClipMargin, rcDraw.top - kClipMargin};
    const RasterPoint bottomRight{rcDraw.right + kClipMargin, rcDraw.bottom + kClipMargin};
    ZVGeom::clipper<RasterPoint>(topLeft, bottomRight)
        .ClipPolygon(ZVGeom::const_array_adaptor<RasterPoint>(_screenpoints.data(), unsigned(_screenpoints.size())),
                     _screenpoints_clipped);
  }
  // Too few points are left for an area, for example when the clipper removed the whole border.
  if (_screenpoints_clipped.size() < 3) return;

  // Needs an actual warning at or below the acknowledged level. A higher warning ends the
  // acknowledged state, and the area is filled again unless its brush setting asks for the
  // outline.
  const bool acknowledged = _warninglevel > awNone && _warninglevel <= _warningacklevel;
  _drawstyle = iAirspaceBrush[_type] == MapWindow::NUMAIRSPACEBRUSHES || acknowledged ? adsOutline : adsFilled;
  // Overrides the outline or fill chosen above, so it has to stay last.
  if (!_enabled) _drawstyle = adsDisabled;
}

// Works on the stored border, so it shows the state of the last position pass. Too few points,
// three for a fill and two for a line, draw nothing.
void CAirspace::Draw(ZVSurface& Surface, bool fill) const {
  const int n = int(_screenpoints_clipped.size());
  if (fill) {
    if (n >= 3) Surface.Polygon(_screenpoints_clipped.data(), n);
  } else if (n >= 2) {
    Surface.Polyline(_screenpoints_clipped.data(), n);
  }
}

ZVColor CAirspace::TypeColor() const {
  // Type and colour are both range-checked: a bad type falls back to colour 0, and a colour beyond
  // the last becomes NUMAIRSPACECOLORS - 1.
  const int colour = ValidType(_type) ? MapWindow::iAirspaceColour[_type] : 0;
  return MapWindow::Colours[std::clamp(colour, 0, MapWindow::NUMAIRSPACECOLORS - 1)];
}

const ZVBrush& CAirspace::TypeBrush() const {
  // Same choice of index as in TypeColor, so brush and colour agree; a change to one belongs in
  // the other.
  const int colour = ValidType(_type) ? MapWindow::iAirspaceColour[_type] : 0;
  return MapWindow::hAirSpaceSldBrushes[std::clamp(colour, 0, MapWindow::NUMAIRSPACECOLORS - 1)];
}

void CAirspace::DrawPicto(ZVSurface& Surface, const PixelRect& rc) const {
  std::vector<RasterPoint> points;
  CalculatePictPosition(rc, 0.9, points);
  if (points.size() < 3) return;
  const ZVColor colour = TypeColor();
  const ZVColor oldText = Surface.SetTextColor(colour);
  // One pixel at a scale of 1024 and three at 3072. The lower bound of 1 keeps the outline from
  // vanishing at small scales.
  const unsigned width = unsigned(std::max(1, (1 * ScreenScale::screen_scale_int) >> 10));
  Surface.SelectObject(ZVPen(Pen::SOLID, width, colour));
  // A disabled airspace shows only its outline.
  Surface.SelectObject(_enabled ? TypeBrush() : ZV_HOLLOW_BRUSH);
  Surface.Polygon(points.data(), int(points.size()));
  Surface.SetTextColor(oldText);
}

// The base class has no shape to show. The empty list makes DrawPicto return before it touches the
// surface.
void CAirspace::CalculatePictPosition(const PixelRect&, double, std::vector<RasterPoint>& screenpoints_picto) const {
  screenpoints_picto.clear();
}

void CAirspace_Area::CalculatePictPosition(const PixelRect& rcDraw, double zoom,
                                           std::vector<RasterPoint>& screenpoints_picto) const {
  screenpoints_picto.clear();
  const double dlat = _bounds.maxy - _bounds.miny;
  const double dlon = _bounds.maxx - _bounds.minx;
  // Both extents are divisors below, so a flat shape gets no pictogram.
  if (dlat == 0 || dlon == 0) return;
  const double PanLatitudeCenter = _bounds.miny + dlat / 2;
  const double PanLongitudeCenter = _bounds.minx + dlon / 2;
  const double c = fastcosine(PanLatitudeCenter);
  if (c == 0) return;
  const int cx = rcDraw.left + (rcDraw.right - rcDraw.left) / 2;
  const int cy = rcDraw.top + (rcDraw.bottom - rcDraw.top) / 2;
  // Dividing by the cosine turns pixels per degree of longitude into pixels per degree of
  // latitude, the unit of scaleY, so that the two can be compared.
  const double scaleX = (rcDraw.right - rcDraw.left) / dlon * zoom / c;
  const double scaleY = (rcDraw.bottom - rcDraw.top) / dlat * zoom;
  // With scales of 90 and 60, 60 is used for both axes: the shape fits the height and keeps its
  // proportions.
  const double scale = std::min(scaleX, scaleY);
  screenpoints_picto.reserve(_geopoints.size());
  for (const CPoint2D& p : _geopoints) {
    // Each point uses the cosine of its own latitude, so the east-west width narrows towards the
    // poles within the shape.
    const int x = cx - int(std::lround((PanLongitudeCenter - p._lon) * fastcosine(p._lat) * scale));
    const int y = cy + int(std::lround((PanLatitudeCenter - p._lat) * scale));
    screenpoints_picto.push_back(RasterPoint{x, y});
  }
}

void CAirspace_Circle::CalculatePictPosition(const PixelRect& rcDraw, double zoom,
                                             std::vector<RasterPoint>& screenpoints_picto) const {
  const int width = rcDraw.right - rcDraw.left, height = rcDraw.bottom - rcDraw.top;
  // Half the shorter side times zoom: 80 by 40 at 0.9 gives a radius of 18.
  const int radius = int(std::lround(std::min(width, height) * 0.5 * zoom));
  const RasterPoint centre{rcDraw.left + width / 2, rcDraw.top + height / 2};
  ZVSurface::buildCircle(centre, radius, screenpoints_picto);
}

void CAirspaceManager::CalculateScreenPositionsAirspace(const rectObj& screenbounds_latlon, const int iAirspaceMode[],
                                                        const int iAirspaceBrush[], const PixelRect& rcDraw,
                                                        const ScreenProjection& _Proj) {
  // The flight values before the manager lock: flight data ranks below it.
  const AirspaceFilterInput filter = ReadAltitudeFilterInput();
  // Covers the loop because each call changes the style and points of a shared airspace.
  ScopeLock guard(_csairspaces);
  for (CAirspace* airspace : _airspaces_near)
    airspace->CalculateScreenPosition(screenbounds_latlon, iAirspaceMode, iAirspaceBrush, rcDraw, _Proj, filter);
}
