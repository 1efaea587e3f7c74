// The demo region of data/demo (western Germany from Aachen) loaded as the program
// loads it (profile, waypoints, airspace, map set), with the task of the
// recorded flight over it (its C records):
// - the full map pass at 600 x 800 with every layer on: topology, airspace,
//   waypoints with labels, task, both trails, ten FLARM targets, the glide
//   footprint, overlays, bottom bar; the region has no terrain, so a real
//   tile's heights are laid under it for the figure with terrain;
// - one calculation pass per fix of that flight (the fast pass, the per-fix
//   pass and the slow pass with the airspace warnings), with the task
//   active and the contest optimiser fed by the logger.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "calc/Calculations.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/SnailTrail.h"
#include "calc/contest/ContestMgr.h"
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
#include "lib/UTF8.h"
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
#include "platform/screen/Font.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/PngWriter.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"

namespace {

const std::string kDemo = ZV_TEST_DATA_DIR "/../../data/demo";
const std::string kFlight = ZV_SHARED_DATA_DIR "/igc/igcparser__1G_77fv6m71.igc";

struct Fix {
  double time, lat, lon, alt, baro;
  double speed = 0, track = 0;  // from the fix before
};

struct Flight {
  std::vector<Fix> fixes;
  zvbench::Points task;  // start, turn points, finish
};

double IgcDegrees(int degrees, int thousandths, char hemisphere) {
  const double v = degrees + thousandths / 60000.0;
  return hemisphere == 'S' || hemisphere == 'W' ? -v : v;
}

Flight ReadFlight() {
  Flight flight;
  FILE* f = std::fopen(kFlight.c_str(), "r");
  if (f == nullptr) return flight;
  char line[256];
  while (std::fgets(line, sizeof(line), f)) {
    int h, m, s, latd, latm, lond, lonm, pa, ga;
    char ns, ew, v;
    if (std::sscanf(line, "B%2d%2d%2d%2d%5d%c%3d%5d%c%c%5d%5d", &h, &m, &s, &latd, &latm, &ns, &lond, &lonm, &ew,
                    &v, &pa, &ga) != 12)
      continue;
    Fix x;
    x.time = h * 3600 + m * 60 + s;
    x.lat = IgcDegrees(latd, latm, ns);
    x.lon = IgcDegrees(lond, lonm, ew);
    x.alt = ga;
    x.baro = pa;
    if (!flight.fixes.empty()) {
      const Fix& p = flight.fixes.back();
      if (x.time <= p.time) continue;
      double d = 0;
      DistanceBearing(p.lat, p.lon, x.lat, x.lon, &d, &x.track);
      x.speed = d / (x.time - p.time);
    }
    flight.fixes.push_back(x);
  }
  std::fclose(f);
  flight.task = zvbench::ReadIgcTask(kFlight);
  return flight;
}

// Writes the file at path copies times over, each copy's lines after the
// first through rename(line, copy), the first line (a header when header)
// once.
bool WriteTimes(const std::string& path, int copies, bool header,
                const std::function<void(std::string&, int)>& rename) {
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    if (lines.empty()) return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int k = 0; k < copies; ++k) {
    for (size_t i = header && k > 0 ? 1 : 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      if (k > 0) rename(line, k);
      out << line << "\r\n";
    }
  }
  return bool(out);
}

// The demo's waypoints and airspaces copies times over in folder, each
// copy's names told apart so that every copy is a waypoint or an airspace
// of its own at the same place: the region's data that many times.
bool MultiplyDemo(const std::string& folder, int copies) {
  const auto suffix = [](std::string& line, size_t at, int k) { line.insert(at, " " + std::to_string(k)); };
  return WriteTimes(folder + "/_Waypoints/DEMO.cup", copies, true,
                    [&](std::string& line, int k) {
                      // "name",code,...: the code stays, the name changes.
                      const size_t close = line.find('"', 1);
                      if (line.rfind('"', 0) == 0 && close != std::string::npos) suffix(line, close, k);
                    }) &&
         WriteTimes(folder + "/_Airspaces/DEMO.txt", copies, false, [&](std::string& line, int k) {
           if (line.rfind("AN ", 0) == 0) suffix(line, line.size(), k);
         });
}

// A user data folder holding the demo region (its waypoints and airspaces
// copies times over), loaded as at start-up, with a screen of the size
// given (none when 0). False when the demo or the flight is absent.
bool LoadDemo(Flight& flight, int copies = 1, unsigned width = 0, unsigned height = 0) {
  // Removed when the benchmark ends.
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static std::map<int, Folder> folders;
  std::string& folder = folders[copies].path;
  if (folder.empty()) {
    char name[] = "/tmp/zv-bench-demo-XXXXXX";
    if (mkdtemp(name) == nullptr) return false;
    folder = name;
    std::error_code error;
    std::filesystem::copy(kDemo, folder, std::filesystem::copy_options::recursive, error);
    if (error || (copies > 1 && !MultiplyDemo(folder, copies))) return false;
  }
  setenv("ZEVARO_DATA", (folder + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  flight = ReadFlight();
  if (flight.fixes.empty() || flight.task.size() < 3) return false;
  if (!zvbench::LoadRegion(folder + "/", width, height, 0)) return false;
  if (!IsRealWaypoint(HomeWaypoint)) return false;
  zvbench::SetTask(flight.task);
  return CAirspaceManager::Instance().NumberofAirspaces() > 0 && TopoStore[0] != nullptr;
}

// ---- the map pass

// The demo ships no terrain (none of the shippable data covers it); for the
// cost of the shading, the SRTM tile's heights laid under the region, its
// 1 x 1 degree north-west corner at 51.3 N 5.8 E, as tools/terrain/hgt2dem.py
// writes a terrain file.
bool LoadTerrainUnderRegion() {
  std::ifstream in(ZV_SHARED_DATA_DIR "/terrain/N00E010.hgt", std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint32_t n = 1201;
  if (raw.size() != size_t(n) * n * 2) return false;
  const double step = 1.0 / (n - 1);
  const TERRAIN_INFO info{5.8 - step / 2, 6.8 + step / 2, 51.3 + step / 2, 50.3 - step / 2, step, n, n};
  std::vector<int16_t> h(size_t(n) * n);
  for (size_t i = 0; i < h.size(); ++i)
    h[i] = int16_t(uint16_t(uint8_t(raw[2 * i]) << 8 | uint8_t(raw[2 * i + 1])));
  const std::string dem = std::string(getenv("ZEVARO_DATA")) + "_Maps/UNDER_DEMO.DEM";
  {
    std::ofstream out(dem, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(reinterpret_cast<const char*>(h.data()), std::streamsize(h.size() * 2));
    if (!out) return false;
  }
  ScopeLock lock(CritSec_TerrainDataGraphics);
  return RasterTerrain::CreateTerrainMap(dem.c_str());
}

bool SetUpMapPass(Flight& flight, bool terrain) {
  if (!LoadDemo(flight, 1, 600, 800)) return false;
  if (terrain && !LoadTerrainUnderRegion()) return false;
  zvbench::StartMapWindow(600, 800, terrain);
  zvbench::PlaceAircraft(flight.task);
  return true;
}

void TearDownMapPass() {
  zvbench::StopMapWindow();
  zvbench::CloseRegion();
}

// Arguments: the map scale asked for, in km (the distance the scale bar
// stands for), and 1 for the terrain laid under the region.
void BM_DemoMapPass(benchmark::State& state) {
  Flight flight;
  if (!SetUpMapPass(flight, state.range(1) != 0)) {
    TearDownMapPass();
    state.SkipWithError("demo region or shared flight absent");
    return;
  }
  MapWindow::zoom.Requested() = double(state.range(0));
  // The first frames fill the caches (topology, waypoint and airspace
  // visibility) as the draw thread's first runs do.
  zvbench::SettleFrames();
  // ZV_BENCH_PNG=folder keeps each scale's frame to look at.
  if (const char* png = getenv("ZV_BENCH_PNG")) {
    const Canvas* canvas = MapWindow::DrawSurface.GetCanvas();
    if (canvas != nullptr)
      WriteGreyPNG(std::string(png) + "/demo_map_" + std::to_string(state.range(0)) + "km" +
                       (state.range(1) != 0 ? "_terrain" : "") + ".png",
                   ConstImageBuffer(canvas->buffer));
  }
  // Odd frames one second of flight further on, so nothing of the last
  // frame (the terrain shading above all) is merely reused.
  double lat[2], lon[2];
  lat[0] = GPS_INFO.Latitude;
  lon[0] = GPS_INFO.Longitude;
  FindLatitudeLongitude(lat[0], lon[0], GPS_INFO.TrackBearing, GPS_INFO.Speed, &lat[1], &lon[1]);
  int frame = 0;
  for (auto _ : state) {
    LockFlightData();
    GPS_INFO.Latitude = lat[frame & 1];
    GPS_INFO.Longitude = lon[frame & 1];
    UnlockFlightData();
    ++frame;
    zvbench::DrawThreadFrame(false);
    benchmark::ClobberMemory();
  }
  int waypoints = 0, shapes = 0;
  for (const WAYPOINT& wp : WayPointList) waypoints += wp.Visible ? 1 : 0;
  for (const Topology* t : TopoStore)
    if (t != nullptr) shapes += t->NumShapes();
  state.counters["waypoints_on_screen"] = waypoints;
  state.counters["near_airspaces"] = double(CAirspaceManager::Instance().GetNearAirspacesRef().size());
  state.counters["topology_shapes"] = shapes;
  state.counters["scale_km"] = MapWindow::zoom.RealScale();
  TearDownMapPass();
}
BENCHMARK(BM_DemoMapPass)
    ->ArgNames({"km", "terrain"})
    ->Args({2, 0})
    ->Args({10, 0})
    ->Args({30, 0})
    ->Args({2, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// ---- the calculation pass

size_t FlightFixes() {
  static const size_t n = ReadFlight().fixes.size();
  return n;
}

constexpr int kLaps = 3;

// Each iteration is one fix: the fast and per-fix passes, and the slow pass
// (airspace warnings, waypoint ranges, alternates) after a processed fix, as
// the calculation thread runs them. The flight is flown three times, each a
// new flight on a new day (the reset is not timed). The worst fix is the
// slowest fix's best time over the laps (a run on a shared machine is
// preempted now and then); the raw worst is shown beside it. Argument: the
// copies of the region's waypoints and airspaces (1: the demo's 589 and
// 231; 10: the cost of a fix with ten times the data).
void BM_DemoCalculationPass(benchmark::State& state) {
  Flight flight;
  if (!LoadDemo(flight, int(state.range(0)))) {
    state.SkipWithError("demo region or shared flight absent");
    zvbench::CloseRegion();
    return;
  }
  SetBuiltInPolar();
  GlidePolar::SetBallast();
  AircraftCategory = umGlider;  // the contest engine on
  MACCREADY = 1.5;
  FinalGlideTerrain = 0;        // no terrain in the region
  CAirspaceManager::Instance().SetFarVisible({-180, -90, 180, 90});
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  const auto newFlight = [&] {
    ResetFlightStats(basic.get(), calc.get());
    CContestMgr::Instance().Reset(100);
    zvbench::SetTask(flight.task);
  };
  newFlight();
  std::vector<double> best(flight.fixes.size(), 1e300);
  size_t i = 0;
  double dayOffset = 0, rawWorst = 0, contestKm = 0;
  int startedLaps = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const Fix& x = flight.fixes[i];
    basic->Time = x.time + dayOffset;
    basic->Latitude = x.lat;
    basic->Longitude = x.lon;
    basic->Altitude = x.alt;
    basic->BaroAltitude = x.baro;
    basic->BaroAltitudeAvailable = true;
    basic->Speed = x.speed;
    basic->TrackBearing = x.track;
    basic->NAVWarning = false;
    DoCalculationsVario(basic.get(), calc.get());
    if (DoCalculations(basic.get(), calc.get()) == 1) DoCalculationsSlow(basic.get(), calc.get());
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    best[i] = std::min(best[i], us);
    rawWorst = std::max(rawWorst, us);
    if (ActiveTaskPoint > 0 && i + 1 == flight.fixes.size()) ++startedLaps;
    if (++i == flight.fixes.size()) {
      state.PauseTiming();
      contestKm = CContestMgr::Instance().Result(CContestMgr::TYPE_OLC_CLASSIC)._distance / 1000.0;
      i = 0;
      dayOffset += 86400;
      newFlight();
      state.ResumeTiming();
    }
  }
  const auto worst = std::max_element(best.begin(), best.end());
  state.SetItemsProcessed(state.iterations());
  state.counters["worst_fix_us"] = *worst;
  state.counters["worst_fix"] = double(worst - best.begin());
  state.counters["raw_worst_us"] = rawWorst;
  state.counters["airspaces"] = double(CAirspaceManager::Instance().NumberofAirspaces());
  state.counters["waypoints"] = double(WayPointList.size() - NUMRESWP);
  state.counters["task_started_laps"] = startedLaps;
  state.counters["fixes"] = double(flight.fixes.size());
  state.counters["contest_km"] = contestKm;  // of a whole flight
  zvbench::CloseRegion();
}
BENCHMARK(BM_DemoCalculationPass)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("copies")
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(benchmark::IterationCount(kLaps * std::max<size_t>(FlightFixes(), 1)));

}  // namespace
