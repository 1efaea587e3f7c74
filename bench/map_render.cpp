// One full render pass of the moving map at 600 x 800 with the layers that
// exist, the projection of one screen's worth of points, the layer pass of
// terrain, topology and airspace (the terrain recomputed every frame, the
// shared shapefiles and an OpenAir country file), and a whole frame over
// 20,000 waypoints with the trails and a task, and one reachability slot.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "core/DerivedInfo.h"
#include "draw/AirspaceRenderer.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "calc/SnailTrail.h"
#include "calc/task/Task.h"
#include "calc/task/TaskSectorOutlines.h"
#include "draw/Multimap.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/WaypointStore.h"
#include "draw/TerrainRenderer.h"
#include "draw/TopologyDraw.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "platform/screen/ScreenScale.h"
#include "draw/Bitmaps.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"

namespace {

void SetUpMap(int width = 600, int height = 800) {
  // The run-time log goes to a folder of the run's own.
  static char folder[] = "/tmp/zv-bench-map-XXXXXX";
  static const bool made = [] {
    if (mkdtemp(folder) == nullptr) return false;
    // Removed at the end of the run: the layer benches write a 3 MB terrain file into it.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  if (made) setenv("ZEVARO_DATA", (std::string(folder) + "/").c_str(), 1);
  InitSineTable();
  ScreenSizeX = width;
  ScreenSizeY = height;
  BottomSize = 0;
  extGPSCONNECT = true;
  DisplayOrientation = 0;
  ZVObjects_Create();
  MapWindow::CreateSurfaces(width, height);
  LockFlightData();
  GPS_INFO.Latitude = 46.5;
  GPS_INFO.Longitude = 7.5;
  GPS_INFO.TrackBearing = 37;
  CALCULATED_INFO.Heading = 37;
  CALCULATED_INFO.TerrainValid = true;
  UnlockFlightData();
  MapWindow::Initialize();
  MapWindow::zoom.Reset();
}

void BM_RenderMapWindow(benchmark::State& state) {
  SetUpMap();
  for (auto _ : state) {
    MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MapWindow::RenderMapWindow(MapWindow::DrawSurface, MapWindow::MapRect);
    benchmark::ClobberMemory();
  }
  MapWindow::ReleaseSurfaces();
}
BENCHMARK(BM_RenderMapWindow)->Unit(benchmark::kMillisecond);

void BM_ProjectPoints(benchmark::State& state) {
  InitSineTable();
  const ScreenProjection p(46.5, 7.5, 3000, 37, RasterPoint{300, 400});
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 10000; ++i) {
      const RasterPoint r = p.ToRasterPoint(46.5 + (i % 100) * 0.001, 7.5 + (i / 100) * 0.001);
      sum += r.x + r.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ProjectPoints);

// ---- the layer pass

const std::string kShared = ZV_SHARED_DATA_DIR;

// The SRTM tile's heights laid over the view (its 1 x 1 degree north-west
// corner at 47.5 N 7.5 E), as tools/terrain/hgt2dem.py writes a terrain file.
bool WriteTerrain(const std::string& dem) {
  std::ifstream in(kShared + "/terrain/N00E010.hgt", std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint32_t n = 1201;
  if (raw.size() != size_t(n) * n * 2) return false;
  const double step = 1.0 / (n - 1);
  const TERRAIN_INFO info{7.5 - step / 2, 8.5 + step / 2, 47.5 + step / 2, 46.5 - step / 2, step, n, n};
  std::vector<int16_t> h(size_t(n) * n);
  for (size_t i = 0; i < h.size(); ++i)
    h[i] = int16_t(uint16_t(uint8_t(raw[2 * i]) << 8 | uint8_t(raw[2 * i + 1])));
  std::ofstream out(dem, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(reinterpret_cast<const char*>(h.data()), std::streamsize(h.size() * 2));
  return bool(out);
}

// A map set of the shared shapefiles in the run's _Maps folder.
bool WriteMapSet() {
  const std::string folder = std::string(getenv("ZEVARO_DATA")) + "_Maps/World";
  std::filesystem::create_directories(folder);
  for (const char* layer : {"naturalearth_lowres", "naturalearth_cities", "nc"})
    for (const char* ext : {".shp", ".shx", ".dbf"}) {
      std::error_code error;
      std::filesystem::copy_file(kShared + "/shapefiles/" + layer + ext, folder + "/" + layer + ext,
                                 std::filesystem::copy_options::overwrite_existing, error);
      if (error) return false;
    }
  std::ofstream tpl(folder + "/topology.tpl");
  tpl << "naturalearth_lowres,5020,0,3,170,170,170\nnaturalearth_cities,5070,218,1,0,0,0\nnc,5030,0,5,90,90,90\n";
  CopyTruncateString(szMapFile, "World");
  return bool(tpl);
}

bool SetUpLayers(int width = 600, int height = 800) {
  SetUpMap(width, height);
  // As the screen set-up scales: the short side over 240 pixels.
  ScreenScale::screen_scale_int = std::min(width, height) * 1024 / 240;
  ZVObjects_Create();
  const std::string dem = std::string(getenv("ZEVARO_DATA")) + "N00E010.DEM";
  if (!WriteTerrain(dem) || !RasterTerrain::CreateTerrainMap(dem.c_str()) || !WriteMapSet()) return false;
  OpenTopology();
  for (Topology* t : TopoStore)
    if (t != nullptr) t->scaleThreshold = t->scaleDefaultThreshold = 1000;
  ZZIP_FILE* fp = openzip((kShared + "/openair/openairrs__Switzerland.txt").c_str(), "rt");
  if (fp == nullptr) return false;
  CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  for (int& m : MapWindow::iAirspaceMode) m = 1;
  MapWindow::InitAirSpaceSldBrushes(MapWindow::Colours);
  return true;
}

void TearDownLayers() {
  CloseTerrainRenderer();
  RasterTerrain::CloseTerrain();
  CloseTopology();
  CAirspaceManager::Instance().CloseAirspaces();
  MapWindow::ReleaseSurfaces();
}

// The view of one frame; odd frames a pixel or two further north, so the
// terrain is computed again every time.
ScreenProjection View(const PixelRect& rc, int frame) {
  MapWindow::PanLatitude = 47.0 + (frame & 1) * 0.001;
  MapWindow::PanLongitude = 8.0;
  MapWindow::DisplayAngle = 37;
  const double km = 8;
  MapWindow::zoom._scale = MapWindow::zoom._realscale = km;
  MapWindow::zoom._drawScale = MapWindow::GetMapResolutionFactor() / (km * 1000 / 111194);
  MapWindow::zoom._invDrawScale = 1 / MapWindow::zoom._drawScale;
  MapWindow::Orig_Screen = RasterPoint{rc.GetWidth() / 2, rc.GetHeight() / 2};
  const ScreenProjection projection;
  MapWindow::screenbounds_latlon = MapWindow::CalculateScreenBounds(0, rc, projection);
  return projection;
}

void DrawAirspaces(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  CAirspaceManager& manager = CAirspaceManager::Instance();
  manager.SetFarVisible(MapWindow::screenbounds_latlon);
  MapWindow::CalculateScreenPositionsAirspace(rc, projection);
  ScopeLock lock(manager.MutexRef());
  for (CAirspace* a : manager.GetNearAirspacesRef()) {
    if (a->DrawStyle() == adsHidden) continue;
    surface.SelectObject(ZVPen(Pen::SOLID, 2, AirspaceRenderer::TypeColor(*a)));
    surface.SelectObject(ZV_HOLLOW_BRUSH);
    AirspaceRenderer::Draw(*a, surface, false);
  }
}

// Argument: the terrain step in pixels (2 or 4, by e-reader model).
void BM_LayerPass(benchmark::State& state) {
  if (!SetUpLayers()) {
    state.SkipWithError("shared data absent");
    TearDownLayers();
    return;
  }
  CommandQuantization = unsigned(state.range(0));
  const PixelRect rc{0, 0, 600, 800};
  ZVSurface& surface = MapWindow::DrawSurface;
  int frame = 0;
  rectObj area;
  for (auto _ : state) {
    const ScreenProjection projection = View(rc, frame++);
    LockTerrainDataGraphics();
    if (!MapWindow::DrawTerrain(surface, rc, projection, 315)) state.SkipWithError("no terrain shaded");
    // A reloaded topology is followed by a forced update, as after a settings change.
    SetTopologyBounds(rc, projection, frame == 1, &area);
    UnlockTerrainDataGraphics();
    MapWindow::DrawTopology(surface, rc, projection, false);
    DrawAirspaces(surface, rc, projection);
    benchmark::ClobberMemory();
  }
  CommandQuantization = 0;
  TearDownLayers();
}
BENCHMARK(BM_LayerPass)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The layers one at a time, over the same frames.
// Arguments of the terrain: the screen's width and height and the terrain
// step the screen set-up gives the e-readers of that size (2 for 600 x 800,
// 4 for 1072 x 1448; 4 also for a 600 x 800 screen of no known model). The
// same part of the map at each size.
void BM_LayerTerrain(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  if (!SetUpLayers(width, height)) {
    state.SkipWithError("shared data absent");
    TearDownLayers();
    return;
  }
  CommandQuantization = unsigned(state.range(2));
  const PixelRect rc{0, 0, width, height};
  int frame = 0;
  for (auto _ : state) {
    const ScreenProjection projection = View(rc, frame++);
    ScopeLock lock(CritSec_TerrainDataGraphics);
    MapWindow::DrawTerrain(MapWindow::DrawSurface, rc, projection, 315);
  }
  CommandQuantization = 0;
  TearDownLayers();
}
BENCHMARK(BM_LayerTerrain)
    ->Args({600, 800, 2})
    ->Args({600, 800, 4})
    ->Args({1072, 1448, 4})
    ->Unit(benchmark::kMillisecond);

void BM_LayerTopology(benchmark::State& state) {
  if (!SetUpLayers()) {
    state.SkipWithError("shared data absent");
    TearDownLayers();
    return;
  }
  const PixelRect rc{0, 0, 600, 800};
  int frame = 0;
  rectObj area;
  for (auto _ : state) {
    const ScreenProjection projection = View(rc, frame++);
    {
      ScopeLock lock(CritSec_TerrainDataGraphics);
      SetTopologyBounds(rc, projection, frame == 1, &area);
    }
    MapWindow::DrawTopology(MapWindow::DrawSurface, rc, projection, false);
  }
  TearDownLayers();
}
BENCHMARK(BM_LayerTopology)->Unit(benchmark::kMillisecond);

void BM_LayerAirspace(benchmark::State& state) {
  if (!SetUpLayers()) {
    state.SkipWithError("shared data absent");
    TearDownLayers();
    return;
  }
  const PixelRect rc{0, 0, 600, 800};
  int frame = 0;
  for (auto _ : state) DrawAirspaces(MapWindow::DrawSurface, rc, View(rc, frame++));
  TearDownLayers();
}
BENCHMARK(BM_LayerAirspace)->Unit(benchmark::kMillisecond);

// ---- waypoints, trail and task

// 20,000 waypoints of the WELT2000 list ('#' lines are airfields).
int LoadWelt2000() {
  std::ifstream in(kShared + "/waypoints/aerofiles__WELT2000.TXT");
  if (!in) return 0;
  const std::regex position("([ 0-9-]{4})([NS])(\\d{2})(\\d{2})(\\d{2})([EW])(\\d{3})(\\d{2})(\\d{2})([A-Z]{2})");
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  AddReservedWaypoints();
  std::string line;
  int n = 0;
  while (n < 20000 && std::getline(in, line)) {
    if (line.empty() || line[0] == '$' || line.size() < 40) continue;
    std::smatch m;
    if (!std::regex_search(line, m, position)) continue;
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    std::string name = line.substr(7, 16);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    CopyTruncateString(wp.Name, name.c_str());
    const double lat = std::stoi(m[3]) + (std::stoi(m[4]) + std::stoi(m[5]) / 60.0) / 60.0;
    const double lon = std::stoi(m[7]) + (std::stoi(m[8]) + std::stoi(m[9]) / 60.0) / 60.0;
    wp.Latitude = m[2] == "S" ? -lat : lat;
    wp.Longitude = m[6] == "W" ? -lon : lon;
    wp.Altitude = std::atoi(m[1].str().c_str());
    wp.Flags = line.find('#') != std::string::npos ? AIRPORT | LANDPOINT : TURNPOINT;
    wp.Number = n;
    if (AddWaypoint(wp)) ++n;
  }
  InitWayPointCalc();
  return n;
}

// A triangle of the loaded waypoints nearest three points around the view.
void SetTriangle(double lat, double lon) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  for (TASK_POINT& p : Task) p = TASK_POINT{};
  const double bearings[] = {0, 120, 240, 0};
  for (int k = 0; k < 4; ++k) {
    double tlat, tlon;
    FindLatitudeLongitude(lat, lon, bearings[k], 15000, &tlat, &tlon);
    int best = NUMRESWP;
    double bestD = 1e30;
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      const double d = std::fabs(WayPointList[i].Latitude - tlat) + std::fabs(WayPointList[i].Longitude - tlon);
      if (d < bestD) {
        bestD = d;
        best = int(i);
      }
    }
    Task[k].Index = best;
    Task[k].AATTargetLat = WayPointList[size_t(best)].Latitude;
    Task[k].AATTargetLon = WayPointList[size_t(best)].Longitude;
    WayPointList[size_t(best)].InTask = true;
    const WAYPOINT& wp = WayPointList[size_t(best)];
    if (k == 0 || k == 3)
      gTaskSectorRenderer.SetLine(k, wp.Latitude, wp.Longitude, 1000, 90);
    else
      gTaskSectorRenderer.SetSector(k, wp.Latitude, wp.Longitude, 3000, 30 + 120 * k, 120 + 120 * k);
  }
  ActiveTaskPoint = 1;
}

bool SetUpWaypointFrame(int& onScreen) {
  if (!SetUpLayers() || LoadWelt2000() < 20000) return false;
  constexpr double lat = 47.2, lon = 8.2;
  LockFlightData();
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  GPS_INFO.Speed = 30;
  CALCULATED_INFO.NavAltitude = 1800;
  CALCULATED_INFO.Flying = true;
  UnlockFlightData();
  zvbench::FillTrails(lat, lon, 270, 200);
  SetTriangle(lat, lon);
  TrailActive = 3;
  Flags_DrawTask = true;
  // Icons and labels for every waypoint on the screen, in the program's fonts.
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  FreeType::Initialise();
  Font::Initialise();
  tagLOGFONT request;
  request.lfHeight = 14;
  request.lfWeight = 400;
  request.lfPitchAndFamily = 2;
  MapWaypointFont.Create(&request);
  MapWindowFont.Create(&request);
  request.lfWeight = 700;
  MapWaypointBoldFont.Create(&request);
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  Appearance.IndLandable = 1;
  DeclutterMode = 5;  // every waypoint labelled up to 20 km
  ZVMaxLabels = 70;
  DistanceUnit_Config = 2;  // km: the scale is the declutter's
  Units::NotifyUnitChanged();
  for (bool& f : Multimap_Flags_Waypoints) f = true;
  MapWindow::zoom.Requested() = 20;
  MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  MapWindow::RenderMapWindow(MapWindow::DrawSurface, MapWindow::MapRect);
  onScreen = 0;
  for (const WAYPOINT& wp : WayPointList) onScreen += wp.Visible ? 1 : 0;
  return true;
}

void TearDownWaypointFrame() {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    gTaskSectorRenderer.Clear();
    CloseWayPoints();
  }
  ResetLoggingState();
  ZVUnloadFixedBitmaps();
  ZVUnloadProfileBitmaps();
  TextCache::Flush();
  TearDownLayers();
}

// One whole frame over 20,000 waypoints, a few hundred of them on the
// screen, the full trails and a task, with terrain, topology and airspace.
void BM_FrameWithWaypoints(benchmark::State& state) {
  int onScreen = 0;
  if (!SetUpWaypointFrame(onScreen)) {
    state.SkipWithError("shared data absent");
    TearDownWaypointFrame();
    return;
  }
  CommandQuantization = 2;
  for (auto _ : state) {
    MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MapWindow::RenderMapWindow(MapWindow::DrawSurface, MapWindow::MapRect);
    benchmark::ClobberMemory();
  }
  state.counters["on_screen"] = onScreen;
  state.counters["scale_km"] = MapWindow::zoom.RealScale();
  CommandQuantization = 0;
  TearDownWaypointFrame();
}
BENCHMARK(BM_FrameWithWaypoints)->Unit(benchmark::kMillisecond);

// One slot of the reachability pass over the same list (forced: no pacing).
void BM_ReachabilitySlot(benchmark::State& state) {
  int onScreen = 0;
  if (!SetUpWaypointFrame(onScreen)) {
    state.SkipWithError("shared data absent");
    TearDownWaypointFrame();
    return;
  }
  for (auto _ : state) {
    MapWindow::ZVCalculateWaypointReachable(true);
    benchmark::ClobberMemory();
  }
  state.counters["on_screen"] = onScreen;
  TearDownWaypointFrame();
}
BENCHMARK(BM_ReachabilitySlot)->Unit(benchmark::kMillisecond);

}  // namespace
