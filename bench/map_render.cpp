// One full render pass of the moving map at 600 x 800 with the layers that
// exist, and the projection of one screen's worth of points.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/math/SineTable.h"

namespace {

void SetUpMap() {
  // The run-time log goes to a folder of the run's own.
  static char folder[] = "/tmp/zv-bench-map-XXXXXX";
  if (mkdtemp(folder) != nullptr) setenv("ZEVARO_DATA", (std::string(folder) + "/").c_str(), 1);
  InitSineTable();
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  BottomSize = 0;
  extGPSCONNECT = true;
  DisplayOrientation = 0;
  ZVObjects_Create();
  MapWindow::CreateSurfaces(600, 800);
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

}  // namespace
