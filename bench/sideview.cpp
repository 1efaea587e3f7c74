// Side-view frames at 600 x 800: the track page along a line through a German
// OpenAir file (profile, 160 terrain samples, the airspace cut, the top view),
// and a visual-glide frame with ten boxes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <string>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "lib/ZipFile.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/ScreenScale.h"

namespace {

const std::string kShared = ZV_SHARED_DATA_DIR;

// Both benchmarks call this first, and the body runs once in a process: later calls return at the
// flag, so the surfaces, the position and the track of 60 set here are shared.
void SetUpScreen() {
  static bool done = false;
  if (done) return;
  done = true;
  // An array and not a pointer to a literal, because mkdtemp writes the folder's name over the
  // X's.
  static char folder[] = "/tmp/zv-bench-sideview-XXXXXX";
  if (mkdtemp(folder) != nullptr) setenv("ZEVARO_DATA", (std::string(folder) + "/").c_str(), 1);
  InitSineTable();
  ScreenScale::screen_scale_int = 2560;
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  BottomSize = 0;
  ZVObjects_Create();
  MapWindow::CreateSurfaces(600, 800);
  MapWindow::DrawInfo.Latitude = 50.0;
  MapWindow::DrawInfo.Longitude = 8.5;
  MapWindow::DrawInfo.TrackBearing = 60;
  MapWindow::DrawInfo.Speed = 30;
  MapWindow::DerivedDrawInfo.NavAltitude = 1500;
  MapWindow::DerivedDrawInfo.Average30s = -1;
  for (int t = 0; t < MapWindow::AIRSPACECLASSCOUNT; ++t) MapWindow::iAirspaceMode[t] = 3;
  AltitudeMode = 0;
}

void BM_TrackPageFrame(benchmark::State& state) {
  SetUpScreen();
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  // The benchmark library may call this function several times with growing iteration counts, so
  // each call closes the airspaces before loading the file again.
  mgr.CloseAirspaces();
  ZZIP_FILE* fp = openzip((kShared + "/openair/openairrs__Germany.txt").c_str(), "rt");
  if (fp == nullptr) {
    state.SkipWithError("shared data absent: openair/openairrs__Germany.txt");
    return;
  }
  mgr.FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  mgr.SetFarVisible({-180, -90, 180, 90});
  MapSpaceMode = SV_MODE_TRACK;
  SetSideviewPage(0);
  Multimap_Flags_Airspace[2] = true;
  Multimap_SizeY[2] = 50;
  const PixelRect rc{0, 0, 600, 800};
  // Loading is done by now, so the time covers the drawing alone.
  for (auto _ : state) MapWindow::ZVDrawMultimap_Asp(MapWindow::DrawSurface, rc);
  state.counters["airspaces"] = Sideview_iNoHandeldSpaces;
  mgr.CloseAirspaces();
}
BENCHMARK(BM_TrackPageFrame)->Unit(benchmark::kMillisecond);

void BM_VisualGlideFrame(benchmark::State& state) {
  SetUpScreen();
  WayPointList.assign(12, WAYPOINT{});
  WayPointCalc.assign(12, WAYPOINT_CALCULATED{});
  // Entry i of both lists describes one point. The bearings fan out 44 degrees to each side of the
  // track of 60, from 16 at i = 0 to 104 at i = 11, while the arrival altitude falls from 400
  // through 0 at i = 5 to -480.
  for (int i = 0; i < 12; ++i) {
    snprintf(WayPointList[i].Name, sizeof WayPointList[i].Name, "Field number %d", i);
    WayPointCalc[i].Distance = 2000.0 + 1000 * i;
    WayPointCalc[i].Bearing = 60 - 44 + 8.0 * i;
    WayPointCalc[i].AltArriv[0] = 400.0 - 80 * i;
    WayPointCalc[i].GR = 25;
    SortedTurnpointIndex[i] = i;
  }
  SortedNumber = 12;
  MapSpaceMode = SV_MODE_VISUALGLIDE;
  SetSideviewPage(3);
  Multimap_SizeY[5] = 30;
  ScreenLandscape = false;
  const PixelRect rc{0, 0, 600, 800};
  for (auto _ : state) {
    // Raised again before each frame, so that every frame starts from the same state whatever the
    // one before did with the flag.
    NearestDataReady = true;
    MapWindow::ZVDrawMultimap_Asp(MapWindow::DrawSurface, rc);
  }
  state.counters["boxes"] = Sideview_VGBox_Number;
  // The lists are global: the count goes back to 0 with them, as the sorted indices 0 to 11 no
  // longer have entries behind them.
  WayPointList.clear();
  WayPointCalc.clear();
  SortedNumber = 0;
}
BENCHMARK(BM_VisualGlideFrame)->Unit(benchmark::kMillisecond);

}  // namespace
