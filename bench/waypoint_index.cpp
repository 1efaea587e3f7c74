// The costs that grow with the size of the waypoint database: the map
// frame's waypoint layer (visibility and drawing), the range lists' rebuild
// of the worst fix, the nearest far-visible waypoint at a thermal's end, the
// nearest waypoint of the QNH, the reachability pass and the far-visibility
// scan, the radio station of a frequency, the where-am-I report; and the
// index's build. The layer is drawn
// without fonts or bitmaps: what is timed is its walk and its choices.
// Arguments: the number of waypoints, generated over a country (43-51 N,
// 1 W-11 E). The first 1,000 fall in the 3.2 x 4.8 degrees round the
// aircraft (47 N 5 E), the rest anywhere else, so both sizes show the same
// waypoints and list the same ones: what the larger one costs more is the
// part of the database a frame or a fix does not return.
// Results and their growth: waypoint_index_results.md beside this file;
// the station and where-am-I searches in RESULTS.md.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MapViewSupport.h"
#include "calc/ArrivalAltitude.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/WaypointLists.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "draw/MapWindow.h"
#include "platform/ZVObjects.h"
#include "draw/ScreenProjection.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/SearchStation.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"
#include "ui/WhereAmI.h"

namespace {

const PixelRect kRect{0, 0, 600, 800};
constexpr double kLat = 47.0, kLon = 5.0;
// The waypoints near the aircraft: the whole of the range lists' reach.
constexpr int kNear = 1000;
constexpr double kNearLat = 1.6, kNearLon = 2.4;

// A fixed sequence, the same in every run.
struct Lcg {
  unsigned long long s = 12345;
  double Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(s >> 11) / double(1ULL << 53);
  }
};

void LoadGenerated(int n) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  AddReservedWaypoints();
  Lcg rng;
  for (int i = 0; i < n; ++i) {
    WAYPOINT wp{};
    if (i < kNear) {
      wp.Latitude = kLat + kNearLat * (2 * rng.Next() - 1);
      wp.Longitude = kLon + kNearLon * (2 * rng.Next() - 1);
    } else {
      do {
        wp.Latitude = 43 + 8 * rng.Next();
        wp.Longitude = -1 + 12 * rng.Next();
      } while (std::fabs(wp.Latitude - kLat) < kNearLat && std::fabs(wp.Longitude - kLon) < kNearLon);
    }
    std::snprintf(wp.Name, sizeof(wp.Name), "WP%06d", i);
    wp.Number = int(WayPointList.size());
    wp.Altitude = 300 + 1000 * rng.Next();
    const double kind = rng.Next();
    wp.Flags = kind < 0.05 ? AIRPORT | LANDPOINT : kind < 0.2 ? LANDPOINT : TURNPOINT;
    wp.Style = kind < 0.05 ? 5 : kind < 0.2 ? 3 : 1;
    wp.RunwayLen = 800;
    wp.Visible = wp.FarVisible = true;
    wp.FileNum = 0;
    AddWaypoint(wp);
  }
  InitWayPointCalc();
}

ScreenProjection View() { return zvbench::SetMapView(kLat, kLon, 10, kRect); }

void SetUpScreen() {
  static bool done = false;
  if (done) return;
  done = true;
  static char folder[] = "/tmp/zv-bench-wpindex-XXXXXX";
  zvbench::UseScreen600x800(folder);
  Reset_All_DoInits();
  ZVObjects_Create();
  MapWindow::CreateSurfaces(600, 800);
  MapWindow::MapRect = MapWindow::DrawRect = kRect;
  MapWindow::DrawInfo.Latitude = kLat;
  MapWindow::DrawInfo.Longitude = kLon;
}

int CountVisible() {
  int shown = 0;
  for (const WAYPOINT& wp : WayPointList) shown += wp.Visible ? 1 : 0;
  return shown;
}

// The waypoint layer of one frame: the visibility the screen positions set,
// then the symbols and labels.
void BM_WaypointLayerFrame(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  View();
  ZVSurface& surface = MapWindow::DrawSurface;
  RasterPoint aircraft{};
  MapWindow::CalculateScreenPositions({300, 400}, kRect, &aircraft);
  for (auto _ : state) {
    const ScreenProjection projection = MapWindow::CalculateScreenPositions({300, 400}, kRect, &aircraft);
    MapWindow::DrawWaypointsNew(surface, kRect, projection);
    benchmark::ClobberMemory();
  }
  state.counters["shown"] = CountVisible();
}
BENCHMARK(BM_WaypointLayerFrame)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The far-visibility scan of the waypoints (every 15 s, or when the map
// leaves the last box).
void BM_FarVisibilityScan(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  View();
  for (auto _ : state) {
    MapWindow::ForceVisibilityScan = true;
    MapWindow::ScanVisibility(MapWindow::screenbounds_latlon);
    benchmark::ClobberMemory();
  }
  MapWindow::ForceVisibilityScan = false;
}
BENCHMARK(BM_FarVisibilityScan)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The range lists' rebuild, the worst fix's extra work (every 180 s).
void BM_RangeListRebuild(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  NMEA_INFO basic{};
  basic.Latitude = kLat;
  basic.Longitude = kLon;
  basic.Time = 1000;
  DERIVED_INFO calc{};
  DoInit[MDI_DORANGEWAYPOINTLIST] = true;
  DoRangeWaypointList(&basic, &calc);
  for (auto _ : state) {
    DoRangeWaypointList(&basic, &calc);
    benchmark::ClobberMemory();
  }
  state.counters["turnpoints"] = RangeTurnpointNumber;
  state.counters["landables"] = RangeLandableNumber;
}
BENCHMARK(BM_RangeListRebuild)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The nearest far-visible waypoint at a thermal's end, every waypoint still
// far-visible as after a load (before the first frame).
// One nearest search timed over the generated waypoints.
template <class Search>
void TimeNearest(benchmark::State& state, Search search) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  int found = -1;
  for (auto _ : state) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    found = search();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}

void BM_ThermalEndNearest(benchmark::State& state) {
  TimeNearest(state, [] { return FindNearestFarVisibleWayPoint(kLon + 0.01, kLat - 0.02, 15000, 0); });
}
BENCHMARK(BM_ThermalEndNearest)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The nearest waypoint of the automatic QNH and the status page (100 km).
void BM_NearestWaypoint(benchmark::State& state) {
  TimeNearest(state, [] { return FindNearestWayPoint(kLon + 0.01, kLat - 0.02, 100000); });
}
BENCHMARK(BM_NearestWaypoint)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The map's once-a-second reachability pass, one slot a pass as the frames
// take them (the mean over the slots): the screen and far-visible flags of a
// shown map, the arrivals the flight computer gave the range list's
// landables.
void BM_ReachablePass(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  View();
  RasterPoint aircraft{};
  MapWindow::CalculateScreenPositions({300, 400}, kRect, &aircraft);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    MapWindow::ForceVisibilityScan = true;
    MapWindow::ScanVisibility(MapWindow::screenbounds_latlon);
    MapWindow::ForceVisibilityScan = false;
  }
  // The built-in polar.
  std::strcpy(szPolarFile, "no-such-polar.plr");
  CalculateNewPolarCoef();
  GlidePolar::SetBallast();
  NMEA_INFO basic{};
  basic.Latitude = kLat;
  basic.Longitude = kLon;
  basic.Time = 1000;
  DERIVED_INFO calc{};
  calc.NavAltitude = 1500;
  DoInit[MDI_DORANGEWAYPOINTLIST] = true;
  DoRangeWaypointList(&basic, &calc);
  DoRangeWaypointList(&basic, &calc);
  for (int i = 0; i < RangeLandableNumber; ++i) CalculateWaypointArrivalAltitude(&basic, &calc, RangeLandableIndex[i]);
  MapWindow::DrawInfo = basic;
  MapWindow::DerivedDrawInfo = calc;
  for (auto _ : state) {
    MapWindow::ZVCalculateWaypointReachable(true);
    benchmark::ClobberMemory();
  }
  int reachable = 0;
  for (const WAYPOINT& wp : WayPointList) reachable += wp.Reachable ? 1 : 0;
  state.counters["reachable"] = reachable;
}
BENCHMARK(BM_ReachablePass)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The landables carry one of the 760 channels of 25 kHz from 118.000 MHz,
// drawn at random: about 0.3 a channel at 1,000 waypoints, 26 at 100,000.
// The frequency of the first landable near the aircraft, the same at both
// sizes, as is its nearest station.
double GiveFrequencies() {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  Lcg rng;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    WAYPOINT& wp = WayPointList[i];
    if (!(wp.Flags & LANDPOINT)) continue;
    std::snprintf(wp.Freq, sizeof(wp.Freq), "%.3f", 118.0 + 0.025 * int(rng.Next() * 760));
  }
  WaypointIndexChanged();
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (WayPointList[i].Freq[0] != '\0') return std::atof(WayPointList[i].Freq);
  }
  return 0;
}

void AtAircraft() {
  ScopeLock lock(CritSec_FlightData);
  GPS_INFO.Latitude = kLat;
  GPS_INFO.Longitude = kLon;
}

// The station of a frequency, as a radio driver asks it for the name it
// shows whenever a frequency is set.
void BM_StationOfFrequency(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  const double freq = GiveFrequencies();
  AtAircraft();
  // The first search builds what it keeps.
  int found = SearchStation(freq);
  for (auto _ : state) {
    found = SearchStation(freq);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_StationOfFrequency)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The where-am-I report without a map set: the nearest waypoint and
// airport within 70 km.
void BM_WhereAmI(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  AtAircraft();
  MapWindow::PanLatitude = kLat;
  MapWindow::PanLongitude = kLon;
  size_t length = 0;
  for (auto _ : state) {
    length = ComposeWhereAmI().size();
    benchmark::DoNotOptimize(length);
  }
  state.counters["length"] = double(length);
}
BENCHMARK(BM_WhereAmI)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The index built anew (after a load or an edit), with its bytes a waypoint.
void BM_WaypointIndexBuild(benchmark::State& state) {
  SetUpScreen();
  LoadGenerated(int(state.range(0)));
  std::vector<uint32_t> near;
  for (auto _ : state) {
    WaypointIndexChanged();
    near.clear();
    WaypointsNear(kLat, kLon, 1000, near);
    benchmark::DoNotOptimize(near.data());
  }
  state.counters["bytes_per_waypoint"] = double(WaypointIndexBytes()) / double(state.range(0));
}
BENCHMARK(BM_WaypointIndexBuild)->ArgName("waypoints")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
