// One whole moving-map frame as a pilot sees it, at 600 x 800 and 1072 x 1448:
// the demo region (data/demo) with the SRTM tile's heights laid under it and
// 20,000 waypoints (the demo's and the WELT2000 points nearest to it), every
// layer on (terrain, topology, airspace, waypoints with labels, task, both
// trails, ten FLARM targets, overlays, bottom bar), the glider moved one
// second of flight between frames so the terrain is computed again; then the
// copy to the screen, the dither and the update of the emulated e-paper
// (no PNG written). BM_MapFrameLayers times the same frame layer by layer.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/calc/Welt2000.h"
#include "../tests/navdb/terrain/TerrainTestSupport.h"
#include "calc/OnDemandValues.h"
#include "calc/SnailTrail.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/TerrainRenderer.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/ZVObjects.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/Font.h"
#include "platform/screen/PngWriter.h"
#include "platform/screen/TextCache.h"
#include "platform/screen/TopCanvas.h"
#include "platform/surface/ZVSurface.h"
#include "ui/ScreenSetup.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = ZV_TEST_DATA_DIR "/../../data/demo";
const std::string kWelt = ZV_SHARED_DATA_DIR "/waypoints/aerofiles__WELT2000.TXT";
const std::string kTile = ZV_SHARED_DATA_DIR "/terrain/N00E010.hgt";
const std::string kFlight = ZV_SHARED_DATA_DIR "/igc/igcparser__1G_77fv6m71.igc";
constexpr size_t kWaypoints = 20000;
constexpr int kModelTouch = 2, kModelGloHD = 4;  // the e-readers of the two sizes

// The task of the recorded flight over the region (its C records).
std::vector<std::pair<double, double>> ReadTask() {
  std::vector<std::pair<double, double>> task;
  FILE* f = std::fopen(kFlight.c_str(), "r");
  if (f == nullptr) return task;
  char line[256];
  while (std::fgets(line, sizeof(line), f)) {
    int latd, latm, lond, lonm;
    char ns, ew;
    if (line[0] != 'C' || std::sscanf(line, "C%2d%5d%c%3d%5d%c", &latd, &latm, &ns, &lond, &lonm, &ew) != 6) continue;
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || (latd == 0 && latm == 0)) continue;
    const double lat = latd + latm / 60000.0, lon = lond + lonm / 60000.0;
    task.emplace_back(ns == 'S' ? -lat : lat, ew == 'W' ? -lon : lon);
  }
  std::fclose(f);
  return task;
}

int Nearest(double lat, double lon) {
  int best = -1;
  double bestD = 1e30;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const double d = std::fabs(WayPointList[i].Latitude - lat) + std::fabs(WayPointList[i].Longitude - lon);
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

// The demo's user data folder with a second waypoint file of the WELT2000
// points nearest the region (a pilot's country and its neighbours), to make
// 20,000 in all, and the tile's heights under the region, its south-west
// corner at 50 N 6 E, as the screen tour lays them.
// The folder, made once a run, removed at its end.
struct DataFolder {
  std::string path;
  ~DataFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
};

bool MakeDataFolder(std::string& folder) {
  static DataFolder data;
  static std::string made;
  if (!made.empty()) {
    folder = made;
    return true;
  }
  if (!fs::exists(kDemo) || !fs::exists(kWelt) || !fs::exists(kTile) || !fs::exists(kFlight)) return false;
  char name[] = "/tmp/zv-bench-frame-XXXXXX";
  if (mkdtemp(name) == nullptr) return false;
  folder = data.path = name;
  std::error_code error;
  fs::copy(kDemo, folder, fs::copy_options::recursive, error);
  if (error) return false;
  size_t demo = 0;
  {
    std::ifstream cup(folder + "/_Waypoints/DEMO.cup");
    for (std::string line; std::getline(cup, line);) demo += line.size() > 1 ? 1 : 0;
    demo -= demo > 0 ? 1 : 0;  // the header
  }
  std::vector<zvtest::WeltPoint> points = zvtest::ReadWelt2000(kWelt);
  const auto distance = [](const zvtest::WeltPoint& p) {
    return std::hypot(p.lat - 50.9, (p.lon - 6.5) * std::cos(50.9 * M_PI / 180));
  };
  std::sort(points.begin(), points.end(),
            [&](const zvtest::WeltPoint& a, const zvtest::WeltPoint& b) { return distance(a) < distance(b); });
  if (points.size() + demo < kWaypoints) return false;
  points.resize(kWaypoints - demo);
  if (!zvtest::WriteCupFile(folder + "/_Waypoints/WELT.cup", points)) return false;
  if (!zvtest::ConvertHgtTile(kTile, 50, 6, folder + "/_Maps/DEMO.DEM")) return false;
  std::ofstream profile(folder + "/_Configuration/DEFAULT_PROFILE.prf", std::ios::app | std::ios::binary);
  profile << "\r\nAdditionalWPFile=\"WELT.cup\"\r\n";
  if (!profile) return false;
  made = folder;
  return true;
}

// A full ring of trail points circling behind the aircraft, and the long
// trail of the flight before it.
void FillTrails(double lat, double lon) {
  for (int k = 0; k < TRAILSIZE; ++k) {
    double plat, plon;
    FindLatitudeLongitude(lat, lon, 200 + (k % 40) * 9, 300 + k * 3, &plat, &plon);
    SnailTrail[k] = SNAIL_POINT{float(plat), float(plon), 1000.0 + k, static_cast<unsigned short>(k % 15), false, 0.5};
  }
  SnailNext.store(0, std::memory_order_release);
  for (int k = 0; k < LONGTRAILSIZE; ++k) {
    double plat, plon;
    FindLatitudeLongitude(lat, lon, 230, 4000 + k * 50, &plat, &plon);
    LongSnailTrail[k] = LONG_SNAIL_POINT{float(plat), float(plon), true};
  }
  LongSnailNext.store(LONGTRAILSIZE - 1, std::memory_order_release);
}

// Ten FLARM targets round the aircraft, climbing and sinking.
void FillTraffic(NMEA_INFO& info) {
  info.FLARM_Available = true;
  for (int i = 0; i < 10; ++i) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[i];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 36.0 * i, 800 + 300.0 * i, &t.Latitude, &t.Longitude);
    t.ID = 0xDD0100 + i;
    t.Status = i == 9 ? FLARM_STATUS_ZOMBIE : FLARM_STATUS_LIVE;
    t.RelativeAltitude = -200 + 40.0 * i;
    t.Altitude = info.Altitude + t.RelativeAltitude;
    t.TrackBearing = 36.0 * i;
    t.Average30s = i * 0.4 - 1;
    t.Speed = 30;
    std::snprintf(t.Cn, sizeof(t.Cn), "%c%c", 'A' + i, 'A' + i);
  }
}

// The glide footprint of the calculation: the reach of a 1:40 glide from
// 1200 m, the second footprint half of it, longer downwind.
void FillFootprint(DERIVED_INFO& d, double lat, double lon) {
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    const double bearing = 360.0 * i / NUMTERRAINSWEEPS;
    const double reach = 48000 * (1 + 0.3 * std::cos((bearing - 120) * M_PI / 180));
    double plat, plon;
    FindLatitudeLongitude(lat, lon, bearing, reach, &plat, &plon);
    d.GlideFootPrint[i].x = plon;
    d.GlideFootPrint[i].y = plat;
    FindLatitudeLongitude(lat, lon, bearing, reach / 2, &plat, &plon);
    d.GlideFootPrint2[i].x = plon;
    d.GlideFootPrint2[i].y = plat;
  }
  d.GlideFootPrint_valid = d.GlideFootPrint2_valid = true;
}

// The screen the main thread paints the back buffer on and flips.
struct Screen {
  std::string folder;
  TopCanvas canvas;
  ~Screen() {
    canvas.Destroy();
    std::error_code error;
    if (!folder.empty()) fs::remove_all(folder, error);
  }
};

// Everything loaded as the program loads it, the screen of the given size
// made, the aircraft over the flight's second turn point on the leg to the
// third. False when the demo region or the shared data is absent.
bool SetUp(unsigned width, unsigned height, Screen& screen, size_t& waypoints) {
  std::string folder;
  if (!MakeDataFolder(folder)) return false;
  const auto task = ReadTask();
  if (task.size() < 3) return false;
  setenv("ZEVARO_DATA", (folder + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  Globals_Init();
  ZVProfileResetDefault();
  if (!ZVProfileLoad((folder + "/_Configuration/DEFAULT_PROFILE.prf").c_str())) return false;
  ZVProfileInitRuntime();
  InitSineTable();
  ReadWayPoints();
  waypoints = WayPointList.size() - NUMRESWP;
  SetHome(false);
  CAirspaceManager::Instance().ReadAirspaces();
  CAirspaceManager::Instance().SortAirspaces();
  TopologyFreeRam = [] { return 0xFFFFFFFEu; };
  OpenTopology();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    for (size_t k = 0; k < task.size() && k < size_t(MAXTASKPOINTS); ++k)
      Task[k].Index = Nearest(task[k].first, task[k].second);
    ActiveTaskPoint = 0;
  }
  RefreshTask();
  {
    ScopeLock lock(CritSec_TerrainDataGraphics);
    if (!RasterTerrain::CreateTerrainMap((folder + "/_Maps/DEMO.DEM").c_str())) return false;
  }

  InitZVScreen(int(width), int(height), width > 800 ? kModelGloHD : kModelTouch);
  FreeType::Initialise();
  Font::Initialise();
  InitZVFonts();
  ZVObjects_Create();
  ZVReadLanguageFile("ENGLISH.LNG");
  Reset_All_DoInits();
  MapWindow::CreateSurfaces(width, height);
  MapWindow::Initialize();
  MapWindow::zoom.Reset();
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  MapWindow::InitAirSpaceSldBrushes(MapWindow::Colours);
  extGPSCONNECT = true;
  for (bool* flags : {Multimap_Flags_Terrain, Multimap_Flags_Topology, Multimap_Flags_Airspace,
                      Multimap_Flags_Waypoints, Multimap_Flags_Overlays_Text, Multimap_Flags_Overlays_Gauges})
    std::fill(flags, flags + MULTIMAP_COUNT, true);
  for (int& m : MapWindow::iAirspaceMode) m = 1;
  DeclutterMode = 5;  // every waypoint labelled
  ZVMaxLabels = 70;
  Flags_DrawTask = true;
  TrailActive = 3;
  EnableFLARMMap = 1;
  FinalGlideTerrain = 1;
  ZVVarioBar = 1;
  AirspaceWarningMapLabels = 1;
  TrackBar = true;

  double lat = task[1].first, lon = task[1].second;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ActiveTaskPoint = 2;
  }
  FindLatitudeLongitude(lat, lon, 120, 3000, &lat, &lon);
  LockFlightData();
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  GPS_INFO.Altitude = 1200;
  GPS_INFO.Speed = 30;
  GPS_INFO.TrackBearing = 120;
  GPS_INFO.Time = 43200;
  GPS_INFO.NAVWarning = false;
  GPS_INFO.SatellitesUsed = 9;
  FillTraffic(GPS_INFO);
  CALCULATED_INFO.Heading = 120;
  CALCULATED_INFO.NavAltitude = 1200;
  CALCULATED_INFO.Flying = true;
  CALCULATED_INFO.TerrainValid = true;
  FillFootprint(CALCULATED_INFO, lat, lon);
  UnlockFlightData();
  FillTrails(lat, lon);
  MapWindow::zoom.Requested() = 10;  // km

  char dir[] = "/tmp/zv-bench-screen-XXXXXX";
  if (mkdtemp(dir) == nullptr) return false;
  screen.folder = dir;
  ScreenSettings s;
  s.width = width;
  s.height = height;
  s.model = width > 800 ? kModelGloHD : kModelTouch;
  s.output_dir = screen.folder;
  s.video_memory = screen.folder + "/fb0.raw";
  s.write_png = false;
  screen.canvas.Create(std::make_unique<EmulatedFramebuffer>(s));
  return screen.canvas.IsDefined();
}

void TearDown() {
  CloseTerrainRenderer();
  {
    ScopeLock lock(CritSec_TerrainDataGraphics);
    RasterTerrain::CloseTerrain();
  }
  ZVUnloadFixedBitmaps();
  ZVUnloadProfileBitmaps();
  TextCache::Flush();
  MapWindow::ReleaseSurfaces();
  CloseTopology();
  CAirspaceManager::Instance().CloseAirspaces();
  CScopeLock lock(LockTaskData, UnlockTaskData);
  for (TASK_POINT& p : Task) p = TASK_POINT{};
  ActiveTaskPoint = HomeWaypoint = Alternate1 = Alternate2 = -1;
  CloseWayPoints();
}

// The draw thread's part: the snapshot, the render, the copy to the back
// buffer and the caches brought up to date for the next frame.
void DrawThreadFrame(bool first) {
  MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  MapWindow::RenderMapWindow(MapWindow::DrawSurface, MapWindow::MapRect);
  {
    ScopeLock back(MapWindow::BackBuffer_Mutex);
    MapWindow::BackBufferSurface.Copy(0, 0, ScreenSizeX, ScreenSizeY, MapWindow::DrawSurface, 0, 0);
  }
  MapWindow::UpdateCaches(ScreenProjection(), first);
}

// The main thread's part: the back buffer painted on the screen, then the
// dither and the e-paper update.
void PaintScreen(TopCanvas& top) {
  Canvas canvas = top.Lock();
  ZVSurface surface;
  surface.Attach(&canvas);
  MapWindow::CopyBackBufferTo(surface);
  top.Flip();
}

// The first frames fill the caches (topology, waypoint and airspace
// visibility) as the draw thread's first run does; ZV_BENCH_PNG=folder keeps
// the grey frame to look at. Gives the two positions the frames alternate
// between, a few pixels apart along the track: a smaller move (a second of
// flight at this scale) would reuse the terrain image.
void Settle(unsigned width, unsigned height, TopCanvas& top, double lat[2], double lon[2]) {
  MapWindow::ForceVisibilityScan = true;
  for (bool first : {true, false}) DrawThreadFrame(first);
  PaintScreen(top);
  if (const char* png = getenv("ZV_BENCH_PNG")) {
    const std::string name = std::string(png) + "/map_frame_" + std::to_string(width) + "x" + std::to_string(height);
    WriteGreyPNG(name + ".png", ConstImageBuffer(top.buffer));
    WriteGreyPNG(name + "_dithered.png",
                 ConstImageBuffer(static_cast<const uint8_t*>(top.map), top.map_pitch, width, height));
  }
  lat[0] = GPS_INFO.Latitude;
  lon[0] = GPS_INFO.Longitude;
  const double step = 2.5 * ScreenProjection().GetPixelSize();
  FindLatitudeLongitude(lat[0], lon[0], GPS_INFO.TrackBearing, step, &lat[1], &lon[1]);
}

void MoveTo(double lat, double lon) {
  LockFlightData();
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  UnlockFlightData();
}

void Counters(benchmark::State& state, size_t waypoints) {
  int onScreen = 0;
  for (const WAYPOINT& wp : WayPointList) onScreen += wp.Visible ? 1 : 0;
  state.counters["waypoints"] = double(waypoints);
  state.counters["waypoints_on_screen"] = onScreen;
  state.counters["near_airspaces"] = double(CAirspaceManager::Instance().GetNearAirspacesRef().size());
  state.counters["scale_km"] = MapWindow::zoom.RealScale();
  state.counters["terrain_step"] = TerrainQuantization();
}

// Arguments: the screen's width and height.
void BM_MapFrame(benchmark::State& state) {
  const unsigned width = unsigned(state.range(0)), height = unsigned(state.range(1));
  Screen screen;
  size_t waypoints = 0;
  if (!SetUp(width, height, screen, waypoints)) {
    TearDown();
    state.SkipWithError("demo region or shared data absent");
    return;
  }
  double lat[2], lon[2];
  Settle(width, height, screen.canvas, lat, lon);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    MoveTo(lat[frame & 1], lon[frame & 1]);
    DrawThreadFrame(false);
    PaintScreen(screen.canvas);
    benchmark::ClobberMemory();
  }
  Counters(state, waypoints);
  TearDown();
}
BENCHMARK(BM_MapFrame)->ArgNames({"w", "h"})->Args({600, 800})->Args({1072, 1448})->Unit(benchmark::kMillisecond);

// The same frames with each layer timed on its own, in the order and with
// the calls of the render pass (RenderMapWindowBg); the counters are
// milliseconds a frame.
void BM_MapFrameLayers(benchmark::State& state) {
  const unsigned width = unsigned(state.range(0)), height = unsigned(state.range(1));
  Screen screen;
  size_t waypoints = 0;
  if (!SetUp(width, height, screen, waypoints)) {
    TearDown();
    state.SkipWithError("demo region or shared data absent");
    return;
  }
  double lat[2], lon[2];
  Settle(width, height, screen.canvas, lat, lon);
  enum { kSetup, kTerrain, kTopology, kTask, kAirspace, kThermalGlide, kAirspaceLabels, kWaypoints, kTrails,
         kFlarm, kOverlays, kBottomBar, kAircraftScale, kCaches, kCopy, kFlip, kLayers };
  const char* names[kLayers] = {"setup", "terrain", "topology", "task", "airspace", "thermal_glide",
                                "airspace_labels", "waypoint_layer", "trails", "flarm", "overlays", "bottom_bar",
                                "aircraft_scale", "caches", "copy", "dither_flip"};
  double total[kLayers] = {};
  using Clock = std::chrono::steady_clock;
  ZVSurface& surface = MapWindow::DrawSurface;
  const PixelRect& rc = MapWindow::MapRect;
  TopCanvas& top = screen.canvas;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    MoveTo(lat[frame & 1], lon[frame & 1]);
    Clock::time_point t = Clock::now();
    const auto lap = [&](int layer) {
      const Clock::time_point now = Clock::now();
      total[layer] += std::chrono::duration<double, std::milli>(now - t).count();
      t = now;
    };
    MapWindow::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MapWindow::ZVUpdateOlc();
    MapWindow::ChangeDrawRect(rc);
    MapWindow::ZVCalculateWaypointReachable(false);
    RasterPoint origin, aircraft;
    MapWindow::CalculateOrigin(rc, &origin);
    const ScreenProjection projection = MapWindow::CalculateScreenPositions(origin, rc, &aircraft);
    const PixelRect& draw = MapWindow::DrawRect;
    lap(kSetup);
    {
      const double sun = GetAzimuth(MapWindow::DisplayAngle);
      ScopeLock lock(CritSec_TerrainDataGraphics);
      MapWindow::DrawTerrain(surface, draw, projection, sun);
    }
    lap(kTerrain);
    MapWindow::DrawTopology(surface, draw, projection, false);
    MapWindow::ResetLabelDeclutter();
    MapWindow::ForgetKeptClear();
    MapWindow::KeepOverlaysClear(surface, rc, IsMultimapOverlaysText(), true);
    lap(kTopology);
    MapWindow::DrawTaskAAT(surface, draw);
    lap(kTask);
    MapWindow::DrawAirSpace(surface, rc, projection);
    lap(kAirspace);
    MapWindow::DrawThermalEstimate(surface, draw, projection);
    MapWindow::DrawGlideThroughTerrain(surface, draw, projection);
    lap(kThermalGlide);
    MapWindow::DrawAirspaceLabels(surface, draw, projection, aircraft);
    lap(kAirspaceLabels);
    MapWindow::DrawWaypointsNew(surface, draw, projection);
    lap(kWaypoints);
    MapWindow::ZVDrawLongTrail(surface, aircraft, draw, projection);
    MapWindow::ZVDrawTrail(surface, aircraft, draw, projection);
    lap(kTrails);
    MapWindow::DrawTask(surface, draw, projection, aircraft);
    lap(kTask);
    MapWindow::DrawTeammate(surface, rc, projection);
    MapWindow::DrawBestCruiseTrack(surface, aircraft);
    MapWindow::DrawBearing(surface, draw, projection);
    MapWindow::DrawWindAtAircraft2(surface, aircraft, draw);
    MapWindow::ZVDrawFLARMTraffic(surface, draw, projection, aircraft);
    lap(kFlarm);
    MapWindow::RenderOverlayGauges(surface, rc);
    MapWindow::DrawHeading(surface, origin, draw);
    MapWindow::DrawZevlook(surface, rc);
    lap(kOverlays);
    MapWindow::DrawBottomBar(surface, rc);
    lap(kBottomBar);
    MapWindow::DrawAircraft(surface, aircraft);
    MapWindow::DrawMapScale(surface, rc, false);
    MapWindow::DrawCompass(surface, rc, MapWindow::DisplayAngle);
    MapWindow::DrawFlightMode(surface, rc);
    MapWindow::DrawGPSStatus(surface, rc);
    lap(kAircraftScale);
    {
      ScopeLock back(MapWindow::BackBuffer_Mutex);
      MapWindow::BackBufferSurface.Copy(0, 0, ScreenSizeX, ScreenSizeY, surface, 0, 0);
    }
    MapWindow::UpdateCaches(ScreenProjection(), false);
    lap(kCaches);
    {
      Canvas canvas = top.Lock();
      ZVSurface screenSurface;
      screenSurface.Attach(&canvas);
      MapWindow::CopyBackBufferTo(screenSurface);
    }
    lap(kCopy);
    top.Flip();
    lap(kFlip);
    benchmark::ClobberMemory();
  }
  const double frames = double(state.iterations());
  for (int i = 0; i < kLayers; ++i) state.counters[names[i]] = total[i] / frames;
  Counters(state, waypoints);
  TearDown();
}
BENCHMARK(BM_MapFrameLayers)->ArgNames({"w", "h"})->Args({600, 800})->Args({1072, 1448})->Unit(benchmark::kMillisecond);

}  // namespace
