// The second set of map layers at 600 x 800 over one frame: the glide
// footprints with obstacle marks and the shading beyond them, the thermal
// band and markers, ten FLARM targets, the FAI task sectors, the final glide
// and vario bars, the heading arc, the flight-mode icons, the GPS status and
// the translucent airspace fill of a country's airspaces. Also the cold
// computation of one FAI sector, which the cache saves on later frames.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <string>

#include "MapViewSupport.h"
#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/FAISector.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/ZipFile.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

const PixelRect kRect{0, 0, 600, 800};
constexpr double kLat = 47.0, kLon = 8.0;

ScreenProjection View() { return zvbench::SetMapView(kLat, kLon, 8, kRect); }

bool SetUp() {
  static char folder[] = "/tmp/zv-bench-layers2-XXXXXX";
  zvbench::UseScreen600x800(folder);
  BottomSize = 80;
  extGPSCONNECT = true;
  DisplayOrientation = 0;
  AircraftCategory = 3;  // with the heading arc
  Reset_All_DoInits();
  ZVObjects_Create();
  MapWindow::CreateSurfaces(600, 800);
  MapWindow::MapRect = MapWindow::DrawRect = kRect;
  const ScreenProjection projection = View();

  DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  d.Flying = true;
  d.GlideFootPrint_valid = d.GlideFootPrint2_valid = true;
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    const double a = 2 * M_PI * i / NUMTERRAINSWEEPS;
    MapWindow::Groundline[i] = {300 + int(250 * std::sin(a)), 400 - int(320 * std::cos(a))};
    MapWindow::Groundline2[i] = {300 + int(150 * std::sin(a)), 400 - int(200 * std::cos(a))};
  }
  FinalGlideTerrain = 1;
  d.MaxThermalHeight = 1500;
  d.NavAltitude = 1800;
  d.TerrainBase = 600;
  for (int k = 0; k < NUMTHERMALBUCKETS; ++k) {
    d.ThermalProfileN[k] = 30;
    d.ThermalProfileW[k] = 30 * (0.5 + k * 0.2);
  }
  EnableThermalLocator = 1;
  // A task of three points round the view; its sectors over the first leg.
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList.assign(3, WAYPOINT{});
    WayPointCalc.assign(3, WAYPOINT_CALCULATED{});
    const double pts[3][2] = {{kLat, kLon - 0.3}, {kLat + 0.4, kLon + 0.5}, {kLat - 0.4, kLon + 0.5}};
    for (int i = 0; i < 3; ++i) {
      WayPointList[size_t(i)].Latitude = pts[i][0];
      WayPointList[size_t(i)].Longitude = pts[i][1];
      Task[i].Index = i;
    }
    WayPointCalc[0].AltArriv[AltArrivMode] = 250;
    ActiveTaskPoint = 0;
  }
  projection.Screen2LonLat({350, 300}, d.TerrainWarningLongitude, d.TerrainWarningLatitude);
  projection.Screen2LonLat({380, 200}, d.FarObstacle_Lon, d.FarObstacle_Lat);
  d.ObstacleAltArriv = -120;
  d.ObstacleDistance = 3000;
  d.FarObstacle_AltArriv = -300;
  d.FarObstacle_Dist = 6000;
  // Ten FLARM targets in view, climbing and sinking.
  EnableFLARMMap = 1;
  MapWindow::DrawInfo.FLARM_Available = true;
  for (int i = 0; i < 10; ++i) {
    FLARM_TRAFFIC& t = MapWindow::DrawInfo.FLARM_Traffic[i];
    t.ID = 0x100 + i;
    t.Status = i == 9 ? FLARM_STATUS_ZOMBIE : FLARM_STATUS_LIVE;
    projection.Screen2LonLat({60 + 50 * i, 150 + 45 * i}, t.Longitude, t.Latitude);
    t.TrackBearing = 36 * i;
    t.Average30s = i * 0.4 - 1;
    t.Cn[0] = char('A' + i);
  }
  GlideBarMode = 1;
  ZVVarioBar = 1;
  ZVVarioSize = 30;
  d.Vario = 1.8;
  MACCREADY = 1.5;
  HaveBatteryInfo = true;
  PDABatteryPercent = 70;
  // The translucent fill of a country's airspaces.
  ZZIP_FILE* fp = openzip(ZV_SHARED_DATA_DIR "/openair/openairrs__Switzerland.txt", "rt");
  if (fp == nullptr) return false;
  CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  for (int& m : MapWindow::iAirspaceMode) m = 1;
  MapWindow::InitAirSpaceSldBrushes(MapWindow::Colours);
  MapWindow::AirspaceFillType = MapWindow::asp_fill_ablend_borders;
  MapWindow::AirspaceOpacity = 30;
  CAirspaceManager& manager = CAirspaceManager::Instance();
  manager.SetFarVisible(MapWindow::screenbounds_latlon);
  MapWindow::CalculateScreenPositionsAirspace(kRect, projection);
  return true;
}

void BM_Layers2Pass(benchmark::State& state) {
  if (!SetUp()) {
    state.SkipWithError("shared data absent");
    return;
  }
  const ScreenProjection projection = View();
  ZVSurface& surface = MapWindow::DrawSurface;
  for (auto _ : state) {
    surface.FillRect(&kRect, &ZVBrush_LightGrey);
    MapWindow::DrawTerrainAbove(surface, kRect);
    MapWindow::DrawTptAirSpace(surface, kRect);
    MapWindow::DrawThermalEstimate(surface, kRect, projection);
    MapWindow::DrawGlideThroughTerrain(surface, kRect, projection);
    MapWindow::DrawTaskSectors(surface, kRect, projection);
    MapWindow::ZVDrawFLARMTraffic(surface, kRect, projection, {300, 400});
    MapWindow::DrawHSIarc(surface, {300, 400}, kRect);
    MapWindow::DrawThermalBand(surface, kRect);
    MapWindow::ZVDrawVario(surface, kRect);
    MapWindow::DrawFinalGlide(surface, kRect);
    MapWindow::DrawFlightMode(surface, kRect);
    MapWindow::DrawGPSStatus(surface, kRect);
    benchmark::ClobberMemory();
  }
  CAirspaceManager::Instance().CloseAirspaces();
  MapWindow::ReleaseSurfaces();
}
BENCHMARK(BM_Layers2Pass)->Unit(benchmark::kMillisecond);

// One sector of a 180 km leg computed from nothing: every run and grid line.
void BM_FAISectorCold(benchmark::State& state) {
  InitSineTable();
  double lat2, lon2;
  FindLatitudeLongitude(46, 7, 60, 180000, &lat2, &lon2);
  int side = 0;
  for (auto _ : state) {
    FAI_Sector sector;
    benchmark::DoNotOptimize(sector.CalcSectorCache(46, 7, lat2, lon2, 25000, side));
    side ^= 1;
  }
}
BENCHMARK(BM_FAISectorCold)->Unit(benchmark::kMicrosecond);

}  // namespace
