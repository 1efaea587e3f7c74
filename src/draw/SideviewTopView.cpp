// The small moving map above a side-view profile, drawn with the map's own
// layers on a projection of its own. It writes no setting: the orientation,
// the declutter level and the thermal marker are this frame's choices
// (SideviewChoices), and the zoom is not touched except that auto zoom is
// cleared. The map's own frame state it changes is put back.
#include <algorithm>
#include <cmath>

#include "calc/OnDemandValues.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/Sideview.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

// Pixels per metre of the top view being drawn (the head-up line's length).
double topViewPixelsPerMetre = 0;

double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

int Scaled(int size) { return (size * ScreenScale::screen_scale_int) / 1024; }

// The aircraft's place in a top view on rc (SharedTopView's).
RasterPoint TopViewAircraft(DiagrammStruct* dia, const PixelRect& rc) {
  return {CalcDistanceCoordinat(0, dia), rc.top + (rc.bottom - rc.top) / 2};
}

}  // namespace

void SideviewAircraftClear(DiagrammStruct* dia, const PixelRect& top) {
  if (!(dia->fXMax > 0) || top.right <= top.left) return;
  DiagrammStruct view = *dia;
  view.rc = top;
  view.rc.bottom -= 1;  // as the pages hand it to the top view
  const RasterPoint at = TopViewAircraft(&view, view.rc);
  int x = at.x;
  // A value moved past may meet another further right: a few rounds.
  for (int round = 0; round < 4; ++round) {
    const PixelRect box = MapWindow::AircraftSymbolBox({x, at.y});
    int need = x;
    for (const PixelRect& r : MapWindow::KeptClear())
      if (box.left < r.right && r.left < box.right && box.top < r.bottom && r.top < box.bottom)
        need = std::max(need, r.right + (x - box.left) + 1);
    if (need == x) break;
    x = need;
  }
  if (x == at.x || x > top.left + (top.right - top.left) / 2) return;
  // 0 lies at left + right * -fXMin / (fXMax - fXMin).
  const double f = double(x - top.left) / double(top.right);
  dia->fXMin = -f * dia->fXMax / (1 - f);
}

void MapWindow::SharedTopView(ZVSurface& surface, DiagrammStruct* dia, double viewBearing, double aircraftAngle) {
  const int page = GetSideviewPage();
  const bool northUp = GetMMNorthUp(page) != 0;
  DiagrammStruct copy = *dia;
  if (northUp) copy.fXMin = -copy.fXMax;
  const PixelRect rc = copy.rc;
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;

  // Auto zoom stays cleared on the side views.
  if (zoom.AutoZoom()) {
    zoom.AutoZoom(false);
    zoom.SwitchMode();
  }
  surface.SelectObject(ZVXPanelUnitFont);

  const double track = DrawInfo.TrackBearing;
  const double savedAngle = DisplayAngle, savedAircraftAngle = DisplayAircraftAngle;
  const PixelRect savedDrawRect = DrawRect;
  const rectObj savedBounds = screenbounds_latlon;
  if (northUp) {
    DisplayAngle = 0;
    DisplayAircraftAngle = (page == 1 || page == 2) ? track : viewBearing;
  } else {
    DisplayAngle = Wrap360(viewBearing + 270);
    DisplayAircraftAngle = Wrap360(aircraftAngle);
  }

  // The top view shows the profile's span at the profile's own scale.
  const double span = copy.fXMax > copy.fXMin ? copy.fXMax - copy.fXMin : 1.0;
  topViewPixelsPerMetre = rc.right / span;
  const double pixelsPerDegree = topViewPixelsPerMetre * 111194.9;
  const RasterPoint aircraft = TopViewAircraft(&copy, rc);
  const ScreenProjection projection(DrawInfo.Latitude, DrawInfo.Longitude, pixelsPerDegree, DisplayAngle, aircraft);

  SideviewFrameChoices choices = SideviewChoices;
  choices.displayOrientation = northUp ? 1 : 0;
  choices.noThermalLocator = true;
  int declutter = DeclutterMode;
  if (Current_Multimap_SizeY < 100) {
    if (Current_Multimap_SizeY <= 69)
      declutter += 2;
    else if (Current_Multimap_SizeY == 70)
      declutter += 1;
    declutter = std::min(declutter, 4);
  }
  ScopedSideviewChoices scope(choices);
  ChangeDrawRect(rc);
  screenbounds_latlon = CalculateScreenBounds(0, rc, projection);
  CalculateScreenPositionsAirspace(rc, projection);

  // The grid lock only to ask whether there is terrain: it ranks above
  // terrain/graphics, so it is released first.
  bool terrainLoaded = false;
  if (IsMultimapTerrain() && DerivedDrawInfo.TerrainValid) {
    RasterTerrain::Lock();
    terrainLoaded = RasterTerrain::TerrainMap != nullptr;
    RasterTerrain::Unlock();
  }
  const int bg = BgMapColor >= 0 && BgMapColor < 10 ? BgMapColor : 0;
  bool shaded = false;
  if (terrainLoaded) {
    ZVTextBlack = false;
    BlackScreen = false;
    const double sun = GetAzimuth(DisplayAngle);  // the flight lock, before terrain/graphics
    LockTerrainDataGraphics();
    shaded = DrawTerrain(surface, rc, projection, sun);
    UnlockTerrainDataGraphics();
  }
  if (!shaded) {
    surface.FillRect(&rc, hInvBackgroundBrush[bg] ? hInvBackgroundBrush[bg] : &ZV_WHITE_BRUSH);
    ZVTextBlack = BgMapColorTextBlack[bg];
    BlackScreen = bg > 6;
  }

  ResetLabelDeclutter();
  if (Current_Multimap_SizeY >= 100) KeepMapScaleClear(surface, rc);
  KeepLabelsOffPicture(AircraftSymbolBox(aircraft));
  SideviewChoices.declutterMode = declutter;
  if (IsMultimapTopology())
    DrawTopology(surface, rc, projection, false);
  else if (shaded)
    DrawTopology(surface, rc, projection, true);
  if (IsMultimapAirspace()) DrawAirSpace(surface, rc, projection);
  if (Flags_DrawTask && MapSpaceMode != SV_MODE_AIRSPACE && ValidTaskPoint(ActiveTaskPoint) &&
      ValidTaskPoint(1)) {
    DrawTaskAAT(surface, rc);
    DrawTask(surface, rc, projection, aircraft);
  }
  if (IsMultimapWaypoints()) DrawWaypointsNew(surface, rc, projection);
  if (Flags_DrawFAI) DrawFAIOptimizer(surface, rc, projection, aircraft);
  SideviewChoices.declutterMode = -1;

  if (MapSpaceMode == SV_MODE_TRACK) {
    if ((IsMultimapTerrain() || IsMultimapTopology()) && FinalGlideTerrain && DerivedDrawInfo.TerrainValid)
      DrawGlideThroughTerrain(surface, rc, projection);
    if (extGPSCONNECT) DrawBearing(surface, rc, projection);
    if (IsMultimapOverlaysGauges()) DrawWindAtAircraft2(surface, aircraft, rc);
  } else if (MapSpaceMode == SV_MODE_TARGET) {
    if (extGPSCONNECT) DrawBearing(surface, rc, projection);
  }

  if (northUp)
    DrawCompass(surface, rc, 0);
  else if (page == 0 || page == 3)
    DrawCompass(surface, rc, track - 90);
  else
    DrawCompass(surface, rc, DisplayAngle);

  if (!northUp && Current_Multimap_SizeY < 100 && page != 3)
    surface.DrawDashLine(int(std::max(1, ScreenScale::screen_scale_int >> 10)),
                         RasterPoint{rc.left, aircraft.y - 1}, RasterPoint{rc.right, aircraft.y - 1},
                         Sideview_TextColor, rc);

  if (TrackBar) {
    DrawHeadUpLine(surface, aircraft, rc, dia->fXMin, dia->fXMax);
    if (AircraftCategory == umGAaircraft) DrawFuturePos(surface, aircraft, rc, !northUp);
  }
  DrawAircraft(surface, aircraft);
  if (Current_Multimap_SizeY >= 100) DrawMapScale(surface, rc, false);

  DisplayAngle = savedAngle;
  DisplayAircraftAngle = savedAircraftAngle;
  screenbounds_latlon = savedBounds;
  ChangeDrawRect(savedDrawRect);
}

void MapWindow::DrawHeadUpLine(ZVSurface& surface, const RasterPoint& origin, const PixelRect& rc, double,
                               double fMax) {
  const double angle = DerivedDrawInfo.Heading - DrawInfo.TrackBearing + DisplayAircraftAngle;
  const double ppm = topViewPixelsPerMetre > 0 ? topViewPixelsPerMetre : zoom.ResScaleOverDistanceModify();
  const double len = std::clamp(fMax * ppm, 0.0, 1e6);
  const RasterPoint end{origin.x + static_cast<int>(ifastsine(angle) * len / 1024),
                        origin.y - static_cast<int>(ifastcosine(angle) * len / 1024)};
  const int m = Scaled(5);
  const PixelRect clip{rc.left + m, rc.top + m, rc.right - m, rc.bottom - m};
  const ZVPen pen(Pen::SOLID, unsigned(std::max(1, ScreenScale::screen_scale_int >> 10)),
                  ZVColor::Grey(BlackScreen ? 238 : 0));
  surface.SelectObject(pen);
  surface.DrawSolidLine(origin, end, clip);
}
