// The vertical cut along one line over the ground: background, the airspaces
// the line crosses (kept as touch records), the terrain and the sea band.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterMap.h"
#include "navdb/terrain/RasterTerrain.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

// The screen scale is fixed point with 1024 as 1.0, so at 1536 a size of 10 gives 15; fractions
// are cut off.
int Scaled(int size) { return (size * ScreenScale::screen_scale_int) / 1024; }

// The scanner's records in sample and metre units, before conversion.
AirSpaceSideViewSTRUCT scanned[MAX_NO_SIDE_AS];

// Where the airspace labels of the last profile stand, for the texts drawn
// over the profile afterwards.
PixelRect labelRects[2 * MAX_NO_SIDE_AS];
// Number of valid entries in labelRects. RenderAirspaceTerrain sets it back to 0, and an airspace
// adds at most two, its name and its type.
int labelCount = 0;

// Outlined, as it stands on the airspace's dithered fill.
void LabelText(ZVSurface& surface, int x, int y, const char* text, const PixelSize& size, const ZVColor& colour) {
  SideviewOutlinedText(surface, x, y, text, colour);
  // A label that finds the array full is still drawn, but SideviewAirspaceLabelMeets will not know
  // of it.
  if (labelCount < int(std::size(labelRects))) labelRects[labelCount++] = PixelRect{x, y, x + size.cx, y + size.cy};
}

// Centres the label in the part of the airspace that can be seen. The name comes first, with the
// type below it when two rows fit; the type stands alone when the name is too large, and nothing
// is drawn when neither fits.
void DrawLabel(ZVSurface& surface, const AirSpaceSideViewSTRUCT& as, const PixelRect& diagram, const ZVColor& colour) {
  const PixelRect& box = as.rc;
  // Rows grow downwards, so the band from iMinTop to iMaxBase lies below the lowest top point and
  // above the highest base point. Within it the text stays inside a polygon with sloping edges.
  PixelRect vis{std::max({box.left, diagram.left}), std::max({box.top, diagram.top, as.iMinTop}),
                std::min(box.right, diagram.right), std::min({box.bottom, diagram.bottom, as.iMaxBase})};
  const int w = vis.right - vis.left, h = vis.bottom - vis.top;
  // The band can be empty or inverted, for instance when a polygon's base rises at one end above
  // its top at the other.
  if (w <= 0 || h <= 0) return;
  char name[sizeof as.szAS_Name];
  CopyTruncateStringUTF8(name, sizeof name, as.szAS_Name, 29);
  const char* type = CAirspaceManager::GetAirspaceTypeShortText(as.iType);
  // typeSize stays zero without a type text, so the tests below ask for type as well as for the
  // size.
  PixelSize nameSize{}, typeSize{};
  surface.GetTextSize(name, &nameSize);
  if (type) surface.GetTextSize(type, &typeSize);
  const int cx = vis.left + w / 2, cy = vis.top + h / 2;
  const bool nameFits = nameSize.cx < w && nameSize.cy < h;
  if (nameFits) {
    // Two rows of the name's height must fit. With a text height of 20, a box 50 high takes name
    // and type, while one 40 high takes the name alone.
    if (2 * nameSize.cy < h && type && typeSize.cx < w) {
      LabelText(surface, cx - nameSize.cx / 2, cy - nameSize.cy, name, nameSize, colour);
      LabelText(surface, cx - typeSize.cx / 2, cy, type, typeSize, colour);
    } else {
      LabelText(surface, cx - nameSize.cx / 2, cy - nameSize.cy / 2, name, nameSize, colour);
    }
  } else if (type && typeSize.cx < w && typeSize.cy < h) {
    LabelText(surface, cx - typeSize.cx / 2, cy - typeSize.cy / 2, type, typeSize, colour);
  }
}

}  // namespace

// Answers for the labels of the last RenderAirspaceTerrain call. Rectangles that merely touch do
// not meet, as right and bottom count as outside.
bool SideviewAirspaceLabelMeets(const PixelRect& rc) {
  for (int i = 0; i < labelCount; ++i) {
    const PixelRect& r = labelRects[i];
    if (rc.left < r.right && r.left < rc.right && rc.top < r.bottom && r.top < rc.bottom) return true;
  }
  return false;
}

// Spreads the samples evenly from fXMin to fXMax along the bearing, both ends included: with 160
// samples a span of 15,900 gives steps of 100. The caller's three arrays must each hold
// AIRSPACE_SCANSIZE_X values.
void SideviewSampleLine(double lat, double lon, double brg, const DiagrammStruct& dia, double* lats, double* lons,
                        double* heights) {
  double startLat = lat, startLon = lon;
  const double span = dia.fXMax - dia.fXMin;
  FindLatitudeLongitude(lat, lon, brg, dia.fXMin, &startLat, &startLon);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k)
    FindLatitudeLongitude(startLat, startLon, brg, span * k / (AIRSPACE_SCANSIZE_X - 1), &lats[k], &lons[k]);
  // The terrain grid lock only while reading heights.
  RasterTerrain::Lock();
  RasterTerrain::SetTerrainRounding(0, 0);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) {
    const short h = RasterTerrain::GetTerrainHeight(lats[k], lons[k]);
    // A point without terrain data counts as sea level, both for the airspace scan and for the
    // ground polygon.
    heights[k] = h == TERRAIN_INVALID ? 0 : h;
  }
  RasterTerrain::Unlock();
}

// Paints from back to front, so the ground covers the lower part of the airspaces. It also leaves
// the airspace records in Sideview_pHandeled, converted to pixels and in drawing order, with their
// count in Sideview_iNoHandeldSpaces.
void RenderAirspaceTerrain(ZVSurface& surface, double lat, double lon, double brg, DiagrammStruct* dia) {
  const PixelRect rc = dia->rc;
  const int bg = BgMapColor >= 0 && BgMapColor < 10 ? BgMapColor : 0;
  surface.FillRect(&rc, MapWindow::hInvBackgroundBrush[bg] ? MapWindow::hInvBackgroundBrush[bg] : &ZV_WHITE_BRUSH);

  double lats[AIRSPACE_SCANSIZE_X], lons[AIRSPACE_SCANSIZE_X], heights[AIRSPACE_SCANSIZE_X];
  SideviewSampleLine(lat, lon, brg, *dia, lats, lons, heights);

  // The scan takes the flight data, then the manager lock, itself.
  Sideview_iNoHandeldSpaces = 0;
  // Cleared before the airspace switch is asked, so that with airspaces off no label of an earlier
  // profile remains.
  labelCount = 0;
  if (IsMultimapAirspace()) {
    const int n = CAirspaceManager::Instance().ScanAirspaceLineList(lats, lons, heights, scanned, MAX_NO_SIDE_AS,
                                                                     SideviewChoices.altitudeMode);
    Sideview_iNoHandeldSpaces = std::clamp(n, 0, MAX_SIDEVIEW_SPACES);
  }
  const int count = Sideview_iNoHandeldSpaces;

  // Largest first, so that small airspaces are drawn over large ones.
  int order[MAX_NO_SIDE_AS];
  // Sorting moves indices and not the large records: areas 5, 9 and 7 give the order 1, 2, 0.
  for (int i = 0; i < count; ++i) order[i] = i;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (scanned[order[j]].iAreaSize > scanned[order[i]].iAreaSize) std::swap(order[i], order[j]);

  // Samples to pixels: the right edge over 159, as the distance columns. A
  // record's right edge is one sample past the last crossed one (162 when it
  // reaches the line's end), so a box reaching the end runs off the diagram.
  const double s = rc.right / double(AIRSPACE_SCANSIZE_X - 1);
  for (int n = 0; n < count; ++n) {
    AirSpaceSideViewSTRUCT& out = Sideview_pHandeled[n];
    out = scanned[order[n]];
    const PixelRect m = out.rc;
    // The box grows by one pixel on each side. With rc.left 0 and s 4, samples 10 to 20 become
    // pixels 39 to 81.
    out.rc.left = rc.left + static_cast<int>(m.left * s) - 1;
    out.rc.right = rc.left + static_cast<int>(m.right * s) + 1;
    out.rc.bottom = CalcHeightCoordinat(m.bottom, dia) + 1;
    out.rc.top = CalcHeightCoordinat(m.top, dia) - 1;
    out.iMaxBase = out.rc.bottom;
    out.iMinTop = out.rc.top;
    if (!out.bRectAllowed) {
      // Bounds the point count before it is used as an index into apPolygon.
      const int pts = std::clamp(out.iNoPolyPts, 0, GC_MAX_POLYGON_PTS - 1);
      out.iNoPolyPts = pts;
      for (int i = 0; i < pts; ++i) {
        RasterPoint& p = out.apPolygon[i];
        p.x = rc.left + static_cast<int>(p.x * s);
        p.y = CalcHeightCoordinat(p.y, dia);
        // The first half of the points is taken as the base and the rest as the top, without the
        // last point. Of five points, 0 and 1 can raise the base limit and 2 and 3 can lower the
        // top limit.
        if (i < pts - 1) {
          if (i < pts / 2)
            out.iMaxBase = std::min(out.iMaxBase, p.y);
          else
            out.iMinTop = std::max(out.iMinTop, p.y);
        }
      }
    }
  }
  // The null psAS marks the end of the list; a full list has no slot left for it.
  if (count < MAX_NO_SIDE_AS) Sideview_pHandeled[count].psAS = nullptr;

  const bool inverse = Appearance.InverseInfoBox;
  for (int n = 0; n < count; ++n) {
    const AirSpaceSideViewSTRUCT& as = Sideview_pHandeled[n];
    // Type and colour both serve as table indices, so values out of range are held to the nearest
    // entry.
    const int type = std::clamp(as.iType, 0, MapWindow::AIRSPACECLASSCOUNT - 1);
    const int colourIdx = std::clamp(MapWindow::iAirspaceColour[type], 0, MapWindow::NUMAIRSPACECOLORS - 1);
    surface.SelectObject(ZV_NULL_PEN);
    ZVColor text;
    ZVPen pen;
    if (as.bEnabled) {
      const ZVColor colour = MapWindow::Colours[colourIdx];
      // The outline takes 0.96 of the fill's brightness normally and 0.64 in inverse mode.
      const ZVColor outline = colour.ChangeBrightness(inverse ? 0.8 * 0.8 : 0.8 * 1.2);
      if (MapWindow::AirspaceFillType != 0) {
        surface.SelectObject(MapWindow::hAirspaceBrushes[colourIdx]);
        pen = ZVPen(Pen::SOLID, 2, outline);
      } else {
        surface.SelectObject(ZV_HOLLOW_BRUSH);
        // Without a fill the outline alone carries the colour, hence a width of 6 and not 2.
        pen = ZVPen(Pen::SOLID, 6, outline);
      }
      text = Sideview_TextColor;
    } else {
      surface.SelectObject(ZV_HOLLOW_BRUSH);
      pen = ZVPen(Pen::SOLID, 2, ZVColor::Grey(150).ChangeBrightness(inverse ? 1.2 * 0.8 : 1.2 * 1.2));
      // A disabled airspace's label in black too: its grey would dither
      // away; the grey outline tells it apart.
      text = Sideview_TextColor;
    }
    surface.SelectObject(pen);
    if (as.bRectAllowed)
      surface.Rectangle(as.rc.left + 1, as.rc.top, as.rc.right, as.rc.bottom);
    else if (as.iNoPolyPts > 2)
      surface.Polygon(as.apPolygon, as.iNoPolyPts);
    surface.SetBackgroundTransparent();
    DrawLabel(surface, as, rc, text);
  }

  // The ground as one polygon, closed along altitude 0.
  RasterPoint ground[AIRSPACE_SCANSIZE_X + 3];
  // The profile points are followed by the right and left corners at altitude 0 and the first
  // point again, which makes the three extra entries.
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k)
    ground[k] = RasterPoint{rc.left + static_cast<int>(std::lround(k * s)), CalcHeightCoordinat(heights[k], dia)};
  const int zeroRow = CalcHeightCoordinat(0, dia);
  ground[AIRSPACE_SCANSIZE_X] = RasterPoint{rc.left + static_cast<int>(std::lround(AIRSPACE_SCANSIZE_X * s)), zeroRow};
  ground[AIRSPACE_SCANSIZE_X + 1] = RasterPoint{rc.left, zeroRow};
  ground[AIRSPACE_SCANSIZE_X + 2] = ground[0];
  const ZVBrush groundBrush(ZVColor::Grey(158));
  const ZVPen groundPen(Pen::SOLID, unsigned(1 + (ScreenScale::screen_scale_int >> 10)), ZVColor::Grey(75));
  surface.SelectObject(groundBrush);
  surface.SelectObject(groundPen);
  surface.Polygon(ground, AIRSPACE_SCANSIZE_X + 3);

  // The sea band appears when the diagram reaches below 100 m. It lies under the diagram's bottom
  // edge, outside rc.
  if (dia->fYMin < 100) {
    const PixelRect sea{rc.left, rc.bottom, rc.right, rc.bottom + Scaled(10)};
    RenderSky(surface, sea, ZVColor::Grey(0), ZVColor::Grey(0), 2);
  }
  surface.SetTextColor(Sideview_TextColor);
}
