// One frame of the map: the flight-data snapshot, the frame entry and the
// background pass that composes the moving map from its layers in order, or
// draws the page that replaces it.
#include <algorithm>
#include <utility>
#include <vector>

#include "calc/BatteryManager.h"
#include "calc/DisplayLink.h"
#include "calc/OnDemandValues.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "comm/Sound.h"
#include "draw/InfoBoxes.h"
#include "core/Language.h"
#include "draw/MapLayer.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "draw/TopologyDraw.h"
#include "navdb/terrain/RasterTerrain.h"
#include "lib/Clock.h"
#include "draw/MapSpaceMode.h"
#include "draw/UiHooks.h"
#include "draw/Multimap.h"

namespace {

PeriodClock fastZoomDebounce;
unsigned nextOneHertz = 0;

bool AnyPan() { return MapWindow::mode.AnyPan(); }
bool Pan() { return MapWindow::mode.Is(MapWindow::Mode::MODE_PAN); }
bool TargetPan() { return MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN); }

// Another thread may change the page while the frame is drawn.
bool MapNotShown() { return !AnyPan() && MapSpaceMode != MSM_MAP; }

bool FastZoomNow() { return FastZoom || MapWindow::zoom.BigZoom(); }

bool TerrainShown() {
  if (!IsMultimapTerrain() || !MapWindow::DerivedDrawInfo.TerrainValid) return false;
  ScopeLock lock(RasterTerrain::mutex);
  return RasterTerrain::TerrainMap != nullptr;
}

bool TaskShown() {
  return (Flags_DrawTask || CalcTargetDialogOpen()) && ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1);
}

void DrawPage(ZVSurface& surface, const PixelRect& rc) {
  // A page's frame starts with nothing kept clear; the side views keep their
  // labels and boxes off the overlay noted below.
  MapWindow::ForgetKeptClear();
  const bool shared = CalcDisplaySharesMap();
  // The labels of the page's map keep off the overlay drawn over it last.
  if (shared && IsMultimapOverlaysText()) MapWindow::KeepZevlookClear(surface, rc);
  MapWindow::DrawMapSpace(surface, rc);
  if (shared) {
    HaveGaugesDrawn = IsMultimapOverlaysGauges();
    if (HaveGaugesDrawn) MapWindow::RenderOverlayGauges(surface, rc);
    if (IsMultimapOverlaysText()) MapWindow::DrawZevlook(surface, rc);
  }
  MapWindow::DrawBottomBar(surface, rc);
}

// ---- the layers over the ground, in drawing order (kMapLayers below)

using MW = MapWindow;

void DrawTaskAreas(const MapLayerFrame& f) {
  if (TaskShown()) MW::DrawTaskAAT(f.surface, f.drawRect);
}

void DrawAirspaceAreas(const MapLayerFrame& f) {
  if (IsMultimapAirspace()) MW::DrawAirSpace(f.surface, f.rc, f.projection);
}

void DrawEstimates(const MapLayerFrame& f) {
  if (FastZoomNow()) return;
  MW::DrawThermalEstimate(f.surface, f.drawRect, f.projection);
  if (OvertargetMode == 6) MW::DrawThermalEstimateMultitarget(f.surface, f.drawRect, f.projection);
  if (FinalGlideTerrain != 0 && MW::DerivedDrawInfo.TerrainValid)
    MW::DrawGlideThroughTerrain(f.surface, f.drawRect, f.projection);
}

void DrawAirspaceWarningLabels(const MapLayerFrame& f) {
  if (IsMultimapAirspace() && AirspaceWarningMapLabels != 0)
    MW::DrawAirspaceLabels(f.surface, f.drawRect, f.projection, f.aircraft);
}

void DrawWaypointLayer(const MapLayerFrame& f) {
  if (IsMultimapWaypoints()) MW::DrawWaypointsNew(f.surface, f.drawRect, f.projection);
}

void DrawTrails(const MapLayerFrame& f) {
  if (TrailActive == 0) return;
  MW::ZVDrawLongTrail(f.surface, f.aircraft, f.drawRect, f.projection);
  MW::ZVDrawTrail(f.surface, f.aircraft, f.drawRect, f.projection);
}

void DrawTaskLayer(const MapLayerFrame& f) {
  if (TaskShown()) MW::DrawTask(f.surface, f.drawRect, f.projection, f.aircraft);
}

void DrawFAILayer(const MapLayerFrame& f) {
  if (!Flags_DrawFAI) return;
  if (MW::DerivedDrawInfo.Flying)
    MW::DrawFAIOptimizer(f.surface, f.drawRect, f.projection, f.aircraft);
  else if (ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1))
    MW::DrawTaskSectors(f.surface, f.drawRect, f.projection);
}

// A fast-zoom frame keeps only the bearing line.
void DrawNavigationAids(const MapLayerFrame& f) {
  if (FastZoomNow()) {
    if (extGPSCONNECT) MW::DrawBearing(f.surface, f.drawRect, f.projection);
    return;
  }
  MW::DrawTeammate(f.surface, f.rc, f.projection);
  if (extGPSCONNECT) {
    MW::DrawBestCruiseTrack(f.surface, f.aircraft);
    MW::DrawBearing(f.surface, f.drawRect, f.projection);
  }
  if (!AnyPan())
    MW::DrawWindAtAircraft2(f.surface, f.aircraft, f.drawRect);
  else if (TargetPan())
    MW::DrawWindAtAircraft2(f.surface, f.origin, f.rc);
}

void DrawTrafficLayer(const MapLayerFrame& f) {
  if (!FastZoomNow()) MW::ZVDrawFLARMTraffic(f.surface, f.drawRect, f.projection, f.aircraft);
}

// Not while panned: the gauges, the heading, the overlay's values, the bar.
void DrawOverlays(const MapLayerFrame& f) {
  if (AnyPan()) return;
  HaveGaugesDrawn = IsMultimapOverlaysGauges();
  if (HaveGaugesDrawn) MW::RenderOverlayGauges(f.surface, f.rc);
  if (TrackBar) {
    MW::DrawHeading(f.surface, f.origin, f.drawRect);
    if (AircraftCategory == 3) MW::DrawFuturePos(f.surface, f.origin, f.drawRect, false);
  }
  if (AircraftCategory == 3) MW::DrawHSIarc(f.surface, f.origin, f.drawRect);
  if (IsMultimapOverlaysText()) MW::DrawZevlook(f.surface, f.rc);
  MW::DrawBottomBar(f.surface, f.rc);
}

void DrawAircraftLayer(const MapLayerFrame& f) {
  if (extGPSCONNECT) MW::DrawAircraft(f.surface, f.aircraft);
}

void DrawScaleAndCompass(const MapLayerFrame& f) {
  if (Pan()) return;
  MW::DrawMapScale(f.surface, f.rc, MW::zoom.BigZoom());
  MW::DrawCompass(f.surface, f.rc, MW::DisplayAngle);
}

}  // namespace

// The layers that have a file of their own, one line each:
//   void Draw<Layer>(const MapLayerFrame& frame);  // draw/Draw<Layer>.cpp

namespace {

struct MapLayer {
  MapLayerDraw draw;
  // Another thread may have put a page up meanwhile: then the frame ends
  // with the page rather than the rest of the map.
  bool thenCheckPage;
};

// The moving map's layers over the terrain and the topology, bottom first.
const MapLayer kMapLayers[] = {
    {DrawTaskAreas, true},
    {DrawAirspaceAreas, true},
    {DrawEstimates, true},
    {DrawAirspaceWarningLabels, true},
    {DrawWaypointLayer, false},
    {DrawTrails, true},
    {DrawTaskLayer, false},
    {DrawFAILayer, false},
    {DrawNavigationAids, true},
    {DrawTrafficLayer, false},
    {DrawOverlays, true},
    {DrawAircraftLayer, false},
    {DrawScaleAndCompass, false},
};

}  // namespace

void MapWindow::UpdateInfo(const NMEA_INFO& gps, const DERIVED_INFO& derived) {
  LockFlightData();
  DrawInfo = gps;
  DerivedDrawInfo = derived;
  zoom.UpdateMapScale();
  UnlockFlightData();
}

void MapWindow::RefreshMap() {
  MapDirty = true;
  drawTriggerEvent.set();
}

void MapWindow::RequestFastRefresh() { drawTriggerEvent.set(); }

void MapWindow::UpdateTimeStats(bool start) {
  if (start) timestamp_newdata.Update();
}

bool MapWindow::RenderTimeAvailable() { return !MapDirty && !timestamp_newdata.Check(700); }

void MapWindow::UpdateCaches(const ScreenProjection& projection, bool force) {
  rectObj area{};
  LockTerrainDataGraphics();
  const bool rescan = SetTopologyBounds(DrawRect, projection, force || ForceVisibilityScan, &area);
  UnlockTerrainDataGraphics();
  // The scan writes the waypoints' flags: under the task lock, which ranks
  // below terrain/graphics, so only once that is released.
  if (rescan) {
    LockTaskData();
    ScanVisibility(area);
    UnlockTaskData();
  }
  ForceVisibilityScan = false;
}

void MapWindow::DrawFunctions1HZ(ZVSurface&, const PixelRect&) {
  if (ZVHearthBeats >= nextOneHertz) {
    nextOneHertz = ZVHearthBeats + 2;
    // The frame's own copy of the fix: GPS_INFO is not read unlocked here.
    ZVBatteryManager(DrawInfo.Time);
  }
}

void MapWindow::RenderOverlayGauges(ZVSurface& surface, const PixelRect& rc) {
  if (IsThermalBarVisible()) DrawThermalBand(surface, rc);
  if (ZVVarioBar > 0) ZVDrawVario(surface, rc);
  DrawFinalGlide(surface, rc);
}

void MapWindow::RenderMapWindow(ZVSurface& surface, const PixelRect& rc) {
  FastZoom = zoom.BigZoom();
  DrawBottom = !AnyPan();
  if (zoom.BigZoom()) {
    zoom.BigZoom(false);
    fastZoomDebounce.Update();
  } else if (fastZoomDebounce.IsDefined()) {
    if (!fastZoomDebounce.Check(debounceTimeout)) {
      FastZoom = true;
      return;
    }
    fastZoomDebounce.Reset();
  }
  timestamp_newdata.Update();
  SetAutoOrientation(false);
  if (zoom.BigZoom()) FastZoom = true;
  if (!FastZoom) ZVUpdateOlc();

  RenderMapWindowBg(surface, rc);

  if (AnyPan() || MapSpaceMode == MSM_MAP) {
    if (!Pan()) DrawFlightMode(surface, rc);
    if (FastZoomNow()) {
      RefreshMap();
      return;
    }
  } else {
    DrawFlightMode(surface, rc);
  }
  DrawGPSStatus(surface, rc);
  DrawFunctions1HZ(surface, rc);
}

void MapWindow::RenderMapWindowBg(ZVSurface& surface, const PixelRect& rc) {
  ForgetKeptClear();
  if ((ZVSurface::AlphaBlendSupported() && BarOpacity < 100) || AnyPan())
    ChangeDrawRect(PixelRect{0, 0, ScreenSizeX, ScreenSizeY});
  else
    ChangeDrawRect(PixelRect{0, 0, ScreenSizeX, MapRect.bottom - BottomSize - 1});

  if (!FastZoomNow()) ZVCalculateWaypointReachable(false);

  // The paraglider panorama: on for 20 s of flight time, then off.
  if (PGZoomTrigger) {
    if (!mode.Is(Mode::MODE_PANORAMA)) {
      mode.Special(Mode::MODE_SPECIAL_PANORAMA, true);
      LastZoomTrigger = DrawInfo.Time;
      DrawGlideComputerMessage(1000, MsgToken(872));
      PlayResource("ZV_TONEUP.WAV");
    } else if (DrawInfo.Time < LastZoomTrigger) {
      // The clock went back (a new replay, a receiver's reset): counting on
      // from the old time would hold the panorama for hours.
      LastZoomTrigger = DrawInfo.Time;
    } else if (DrawInfo.Time - LastZoomTrigger > 20) {
      LastZoomTrigger = 0;
      mode.Special(Mode::MODE_SPECIAL_PANORAMA, false);
      PGZoomTrigger = false;
      DrawGlideComputerMessage(1500, MsgToken(873));
      PlayResource("ZV_TONEDOWN.WAV");
    }
  }

  if (MapNotShown()) return DrawPage(surface, rc);

  RasterPoint origin;
  CalculateOrigin(rc, &origin);
  // Moved by the pilot, the aircraft may land under the overlay's values,
  // the scale's lines or the bottom bar, all drawn over it: it moves the
  // least towards the middle that leaves it free.
  // The notes are put aside until the labels: the topology drawn before
  // them does not keep off the overlay.
  KeptClearNotes notes;
  const bool noted = OriginAtGliderPosition() && extGPSCONNECT;
  if (noted) {
    KeepOverlaysClear(surface, rc, IsMultimapOverlaysText(), true);
    notes = TakeKeptClear();
    const std::vector<PixelRect>& off = notes.rects;
    PixelRect map = rc;
    if (DrawBottom) map.bottom = std::min(map.bottom, MapRect.bottom - BottomSize);
    PlaceAircraftClear(off, map, &origin);
  }
  RasterPoint aircraft;
  const ScreenProjection projection = CalculateScreenPositions(origin, rc, &aircraft);

  const bool terrain = TerrainShown();
  if (terrain) {
    ZVTextBlack = false;
    BlackScreen = false;
  } else {
    ZVTextBlack = BgMapColorTextBlack[BgMapColor >= 0 && BgMapColor < 10 ? BgMapColor : 0];
    BlackScreen = BgMapColor > 6;
  }
  if (MapNotShown()) return DrawPage(surface, rc);

  bool shaded = false;
  if (terrain) {
    // The light reads the wind under the flight lock: before terrain/graphics.
    const double sunAzimuth = GetAzimuth(DisplayAngle);
    LockTerrainDataGraphics();
    if (MapNotShown()) {
      UnlockTerrainDataGraphics();
      return DrawPage(surface, rc);
    }
    shaded = DrawTerrain(surface, DrawRect, projection, sunAzimuth);
    if (MapNotShown()) {
      UnlockTerrainDataGraphics();
      return DrawPage(surface, rc);
    }
    if (!FastZoomNow() && (FinalGlideTerrain == 2 || FinalGlideTerrain == 4) && DerivedDrawInfo.TerrainValid)
      DrawTerrainAbove(surface, DrawRect);
    UnlockTerrainDataGraphics();
  }
  if (!shaded) {
    const int bg = BgMapColor >= 0 && BgMapColor < 10 ? BgMapColor : 0;
    const ZVBrush* brush = hInvBackgroundBrush[bg] ? hInvBackgroundBrush[bg] : &ZV_WHITE_BRUSH;
    surface.FillRect(&rc, brush);
  }

  if (IsMultimapTopology())
    DrawTopology(surface, DrawRect, projection, false);
  else if (shaded)
    DrawTopology(surface, DrawRect, projection, true);

  ResetLabelDeclutter();
  // The overlay and the scale are drawn over the labels; the scale in pan
  // mode by the draw thread, on the finished frame.
  if (noted)
    PutBackKeptClear(std::move(notes));
  else
    KeepOverlaysClear(surface, rc, !AnyPan() && IsMultimapOverlaysText(), true);
  // The symbol is drawn last, over every label that would lie on it.
  if (extGPSCONNECT) KeepLabelsOffPicture(AircraftSymbolBox(aircraft));

  const MapLayerFrame frame{surface, rc, DrawRect, projection, aircraft, origin};
  for (const MapLayer& layer : kMapLayers) {
    layer.draw(frame);
    if (layer.thenCheckPage && MapNotShown()) return DrawPage(surface, rc);
  }
}
