// One whole moving-map frame as a pilot sees it, at 600 x 800 and 1072 x 1448:
// the demo region (data/demo) with the SRTM tile's heights laid under it and
// 20,000 waypoints (the demo's and the WELT2000 points nearest to it), every
// layer on (terrain, topology, airspace, waypoints with labels, task, both
// trails, ten FLARM targets, overlays, bottom bar), the glider moved one
// second of flight between frames so the terrain is computed again; then the
// copy to the screen, the dither and the update of the emulated e-paper
// (no PNG written). BM_MapFrameLayers times the same frame layer by layer.
// The third argument is the map set: 0 the demo's (country outlines), 1 a
// generated one at a real map set's density (20,000 roads, 3,000 lakes,
// 1,500 towns over 3 x 4.5 degrees round the region), 10 the same ten times
// as dense.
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
#include "../tests/draw/DenseMapSet.h"
#include "MapSceneSupport.h"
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
  profile.close();
  for (int factor : {1, 10}) {
    zvtest::DenseMapCounts counts;
    counts.roads *= factor;
    counts.lakes *= factor;
    counts.towns *= factor;
    if (!zvtest::WriteDenseMapSet(folder + "/_Maps/DENSE" + std::to_string(factor), counts)) return false;
  }
  made = folder;
  return true;
}

// The profile names the map set of the run: DEMO for 0, else DENSE<map>.
bool ChooseMapSet(const std::string& folder, int map) {
  const std::string path = folder + "/_Configuration/DEFAULT_PROFILE.prf";
  static std::string base;
  if (base.empty()) {
    std::ifstream in(path, std::ios::binary);
    base.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (base.empty()) return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << base << "MapFile=\"" << (map == 0 ? std::string("DEMO") : "DENSE" + std::to_string(map)) << "\"\r\n";
  return bool(out);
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
bool SetUp(unsigned width, unsigned height, int map, Screen& screen, size_t& waypoints) {
  std::string folder;
  if (!MakeDataFolder(folder) || !ChooseMapSet(folder, map)) return false;
  const auto task = zvbench::ReadIgcTask(kFlight);
  if (task.size() < 3) return false;
  setenv("ZEVARO_DATA", (folder + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  const int model = width > 800 ? kModelGloHD : kModelTouch;
  if (!zvbench::LoadRegion(folder + "/", width, height, model)) return false;
  waypoints = WayPointList.size() - NUMRESWP;
  zvbench::SetTask(task);
  {
    ScopeLock lock(CritSec_TerrainDataGraphics);
    if (!RasterTerrain::CreateTerrainMap((folder + "/_Maps/DEMO.DEM").c_str())) return false;
  }
  zvbench::StartMapWindow(width, height, true);
  zvbench::PlaceAircraft(task);
  MapWindow::zoom.Requested() = 10;  // km

  char dir[] = "/tmp/zv-bench-screen-XXXXXX";
  if (mkdtemp(dir) == nullptr) return false;
  screen.folder = dir;
  ScreenSettings s;
  s.width = width;
  s.height = height;
  s.model = model;
  s.output_dir = screen.folder;
  s.video_memory = screen.folder + "/fb0.raw";
  s.write_png = false;
  screen.canvas.Create(std::make_unique<EmulatedFramebuffer>(s));
  return screen.canvas.IsDefined();
}

void TearDown() {
  zvbench::StopMapWindow();
  zvbench::CloseRegion();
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
// visibility) as the draw thread's first runs do; ZV_BENCH_PNG=folder keeps
// the grey frame to look at. Gives the two positions the frames alternate
// between, a few pixels apart along the track: a smaller move (a second of
// flight at this scale) would reuse the terrain image.
void Settle(unsigned width, unsigned height, int map, TopCanvas& top, double lat[2], double lon[2]) {
  zvbench::SettleFrames();
  PaintScreen(top);
  if (const char* png = getenv("ZV_BENCH_PNG")) {
    const std::string name = std::string(png) + "/map_frame_" + std::to_string(width) + "x" + std::to_string(height) +
                             "_map" + std::to_string(map);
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
  int shapes = 0;
  for (const Topology* layer : TopoStore) shapes += layer != nullptr ? layer->CachedCount() : 0;
  state.counters["topology_cached"] = shapes;
}

// The scene at the benchmark's size and map set (its arguments: width,
// height, map set),
// settled; false, the run skipped, when the data is absent.
bool Start(benchmark::State& state, Screen& screen, size_t& waypoints, double lat[2], double lon[2]) {
  const unsigned width = unsigned(state.range(0)), height = unsigned(state.range(1));
  if (!SetUp(width, height, int(state.range(2)), screen, waypoints)) {
    TearDown();
    state.SkipWithError("demo region or shared data absent");
    return false;
  }
  Settle(width, height, int(state.range(2)), screen.canvas, lat, lon);
  return true;
}

// The two screens, each with the three map sets.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "map"});
  for (int map : {0, 1, 10}) b->Args({600, 800, map})->Args({1072, 1448, map});
}

// Arguments: the screen's width and height, the map set.
void BM_MapFrame(benchmark::State& state) {
  Screen screen;
  size_t waypoints = 0;
  double lat[2], lon[2];
  if (!Start(state, screen, waypoints, lat, lon)) return;
  int frame = 0;
  const unsigned long passes = TerrainRenderer::heightPasses;
  for (auto _ : state) {
    ++frame;
    MoveTo(lat[frame & 1], lon[frame & 1]);
    zvbench::DrawThreadFrame(false);
    PaintScreen(screen.canvas);
    benchmark::ClobberMemory();
  }
  // The terrain's samplings a frame: 1 when each frame moves the map.
  state.counters["terrain_passes"] = double(TerrainRenderer::heightPasses - passes) / double(state.iterations());
  Counters(state, waypoints);
  TearDown();
}
BENCHMARK(BM_MapFrame)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The same frames with each layer timed on its own, in the order and with
// the calls of the render pass (RenderMapWindowBg); the counters are
// milliseconds a frame.
void BM_MapFrameLayers(benchmark::State& state) {
  Screen screen;
  size_t waypoints = 0;
  double lat[2], lon[2];
  if (!Start(state, screen, waypoints, lat, lon)) return;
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
BENCHMARK(BM_MapFrameLayers)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
