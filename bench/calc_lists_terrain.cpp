// The slow pass's two costly steps: the range lists over 20,000 waypoints of
// the WELT2000 list (the first build after start-up, whose full lists shrink
// the ranges and scan again, and a rebuild), and both glide footprints over
// the SRTM tile (80 rays), which run after every processed fix.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/calc/Welt2000.h"
#include "../tests/navdb/terrain/TerrainTestSupport.h"
#include "calc/GlidePolar.h"
#include "calc/GlideThroughTerrain.h"
#include "calc/Polar.h"
#include "calc/WaypointLists.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

constexpr int kWaypoints = 20000;

void UseBuiltInPolar() {
  InitSineTable();
  std::strcpy(szPolarFile, "no-such-polar.plr");
  CalculateNewPolarCoef();
  GlidePolar::SetBallast();
}

// The 20,000 WELT2000 waypoints nearest central Germany, in memory: the
// densest part of the list, where the range lists overflow.
bool LoadWaypoints() {
  std::vector<zvtest::WeltPoint> points =
      zvtest::ReadWelt2000(std::string(ZV_SHARED_DATA_DIR) + "/waypoints/aerofiles__WELT2000.TXT");
  if (static_cast<int>(points.size()) < kWaypoints) return false;
  auto away = [](const zvtest::WeltPoint& p) {
    double d;
    DistanceBearing(50, 10, p.lat, p.lon, &d, nullptr);
    return d;
  };
  std::partial_sort(points.begin(), points.begin() + kWaypoints, points.end(),
                    [&](const auto& a, const auto& b) { return away(a) < away(b); });
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  AddReservedWaypoints();
  for (int i = 0; i < kWaypoints; ++i) {
    const zvtest::WeltPoint& p = points[i];
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, p.name.c_str());
    wp.Latitude = p.lat;
    wp.Longitude = p.lon;
    wp.Altitude = p.elevation;
    wp.Flags = p.kind == '#' ? AIRPORT | LANDPOINT : p.kind == '*' ? LANDPOINT : TURNPOINT;
    if (!AddWaypoint(wp)) return false;
  }
  InitWayPointCalc();
  return true;
}

void BM_RangeWaypointList(benchmark::State& state) {
  UseBuiltInPolar();
  if (!LoadWaypoints()) {
    state.SkipWithError("WELT2000 list absent or too short");
    return;
  }
  const bool first = state.range(0) != 0;
  NMEA_INFO basic{};
  DERIVED_INFO calc{};
  basic.Latitude = 50;
  basic.Longitude = 10;
  basic.Time = 40000;
  TpFilter = 0;
  Reset_Single_DoInits(MDI_DORANGEWAYPOINTLIST);
  DoRangeWaypointList(&basic, &calc);
  DoRangeWaypointList(&basic, &calc);
  for (auto _ : state) {
    if (first) {
      // Back to the default ranges: the build shrinks them again.
      state.PauseTiming();
      Reset_Single_DoInits(MDI_DORANGEWAYPOINTLIST);
      DoRangeWaypointList(&basic, &calc);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(DoRangeWaypointList(&basic, &calc));
  }
  state.counters["turnpoints"] = RangeTurnpointNumber;
  state.counters["landables"] = RangeLandableNumber;
  state.counters["turnpoint_range"] = RangeTurnpointLimit();
  state.counters["landable_range"] = RangeLandableLimit();
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
}
BENCHMARK(BM_RangeWaypointList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_TerrainFootprint(benchmark::State& state) {
  UseBuiltInPolar();
  const std::string dir = (std::filesystem::temp_directory_path() / "zvbench-footprint").string();
  std::filesystem::create_directories(dir);
  const std::string dem = dir + "/N00E010.DEM";
  if (!zvtest::ConvertHgtTile(std::string(ZV_SHARED_DATA_DIR) + "/terrain/N00E010.hgt", 0, 10, dem) ||
      !RasterTerrain::CreateTerrainMap(dem.c_str())) {
    state.SkipWithError("SRTM tile absent");
    return;
  }
  // A glider at 1500 m in a 5 m/s wind, the next task point 12 km on with
  // 700 m to spare.
  int target;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, "TARGET");
    FindLatitudeLongitude(0.5, 10.5, 60, 12000, &wp.Latitude, &wp.Longitude);
    wp.Altitude = 300;
    wp.Flags = TURNPOINT;
    AddWaypoint(wp);
    InitWayPointCalc();
    target = static_cast<int>(WayPointList.size()) - 1;
    WayPointCalc[target].AltArriv[0] = 700;
    Task[0].Index = target;
    ActiveTaskPoint = 0;
  }
  NMEA_INFO basic{};
  auto calc = std::make_unique<DERIVED_INFO>();
  basic.Latitude = 0.5;
  basic.Longitude = 10.5;
  calc->NavAltitude = 1500;
  calc->TerrainAlt = 400;
  calc->WindSpeed = 5;
  calc->WindBearing = 270;
  FinalGlideTerrain = 3;
  MACCREADY = 1;
  for (auto _ : state) {
    TerrainFootprint(&basic, calc.get());
    benchmark::DoNotOptimize(calc->GlideFootPrint2[0]);
  }
  state.counters["both_valid"] = calc->GlideFootPrint_valid && calc->GlideFootPrint2_valid;
  state.counters["terrain_base"] = calc->TerrainBase;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[0].Index = -1;
    ActiveTaskPoint = -1;
    CloseWayPoints();
  }
  RasterTerrain::CloseTerrain();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TerrainFootprint)->Unit(benchmark::kMillisecond);

}  // namespace

// The terrain check of the way to the next task point on a 3" grid: a crest
// 3 km wide at its base on the way, the far obstacle's walk raised 50 m at a
// time until it clears. Arg: the way in km (the crest lies 2 km before its end).
void BM_FarObstacle(benchmark::State& state) {
  UseBuiltInPolar();
  const std::string dir = (std::filesystem::temp_directory_path() / "zvbench-farobstacle").string();
  std::filesystem::create_directories(dir);
  const double way = state.range(0) * 1000.0, lat0 = 0.5, lon0 = 10;
  const double step = 1.0 / 1200, crestLon = lon0 + (way - 2000) / 111319.5;
  const uint32_t rows = 60, cols = uint32_t((way + 3000) / 111319.5 / step) + 10;
  std::vector<int16_t> h(size_t(rows) * cols);
  for (uint32_t j = 0; j < rows; ++j)
    for (uint32_t i = 0; i < cols; ++i) {
      const double x = std::fabs(lon0 - 0.004 + i * step - crestLon) * 111319.5;
      h[size_t(j) * cols + i] = int16_t(std::max(0.0, 1000 * (1 - x / 1500)));
    }
  const std::string dem = dir + "/ridge.dem";
  zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(lon0 - 0.004, lat0 + rows * step / 2, step, rows, cols), h);
  if (!RasterTerrain::CreateTerrainMap(dem.c_str())) {
    state.SkipWithError("terrain not written");
    return;
  }
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, "GOAL");
    FindLatitudeLongitude(lat0, lon0, 90, way, &wp.Latitude, &wp.Longitude);
    wp.Flags = TURNPOINT;
    AddWaypoint(wp);
    InitWayPointCalc();
    const int goal = static_cast<int>(WayPointList.size()) - 1;
    WayPointCalc[goal].AltArriv[0] = 100;
    Task[0].Index = goal;
    ActiveTaskPoint = 0;
  }
  NMEA_INFO basic{};
  auto calc = std::make_unique<DERIVED_INFO>();
  basic.Latitude = lat0;
  basic.Longitude = lon0;
  MACCREADY = 0;
  // 200 m short of clearing the crest.
  const double perMetre =
      GlidePolar::MacCreadyAltitude(MACCREADY, 1.0, 90, 0, 0, nullptr, nullptr, true, nullptr, 1e6, 1.0);
  calc->NavAltitude = 1000 + perMetre * (way - 2000) - 200;
  calc->WaypointDistance = way;
  calc->WaypointBearing = 90;
  for (auto _ : state) {
    CheckGlideThroughTerrain(&basic, calc.get());
    benchmark::DoNotOptimize(calc->FarObstacle_AltArriv);
  }
  state.counters["far_altarriv"] = calc->FarObstacle_AltArriv;
  state.counters["far_m"] = calc->FarObstacle_Dist;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[0].Index = -1;
    ActiveTaskPoint = -1;
    CloseWayPoints();
  }
  RasterTerrain::CloseTerrain();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FarObstacle)->Arg(17)->Arg(60)->Unit(benchmark::kMicrosecond);
