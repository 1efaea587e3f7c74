// The full-screen pages at 600 x 800: a FLARM radar frame with 50 targets and
// a full 5000-point trace, and a traffic list page of 50 rows.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ZVTraffic.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "ui/ScreenSetup.h"

namespace {

constexpr int W = 600, H = 800;

// Members are initialised in the order they are declared, so px must stay ahead of canvas, which
// takes its data pointer. Resizing px later would leave that pointer dangling. One byte per pixel,
// with rows W bytes apart.
struct Screen {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(W) * H, 255);
  Canvas canvas{WritableImageBuffer{px.data(), unsigned(W), unsigned(W), unsigned(H)}};
  ZVSurface surface;
  Screen() { surface.Attach(&canvas); }
};

// Both benchmarks call this, and the library may run each function several times; the flag keeps
// the start-up and the scene to the first call.
void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  // A writable array, since mkdtemp puts the made name in place of the X's.
  static char folder[] = "/tmp/zv-bench-pages-XXXXXX";
  if (mkdtemp(folder) != nullptr) setenv("ZEVARO_DATA", (std::string(folder) + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  InitSineTable();
  zvbench::StartScreen(W, H, 0);
  DoInit[MDI_DOTRAFFIC] = false;

  NMEA_INFO& info = MapWindow::DrawInfo;
  info.Latitude = 46.0;
  info.Longitude = 8.0;
  info.Time = 36000;
  info.Altitude = 1500;
  info.TrackBearing = 30;
  // Each target sits 7.3 degrees further round and 180 further out than the one before. Over 50
  // targets the relative altitude runs from -250 to 240 and the climb from -3 to 2.88, so both
  // signs occur.
  for (int k = 0; k < FLARM_MAX_TRAFFIC; ++k) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[k];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 7.3 * k, 400 + 180.0 * k, &t.Latitude, &t.Longitude);
    t.ID = 0xDF0000 + k;
    // Cycles through 1, 2 and 3, never 0.
    t.Status = 1 + k % 3;
    t.RelativeAltitude = -250 + 10.0 * k;
    t.Altitude = info.Altitude + t.RelativeAltitude;
    t.Average30s = -3 + 0.12 * k;
    t.TrackBearing = 11.0 * k;
    t.Speed = 30;
    snprintf(t.Name, sizeof(t.Name), "D-%04d", k);
    snprintf(t.Cn, sizeof(t.Cn), "%02d", k);
  }
  // A full trace spiralling within the radar's range.
  for (int i = 0; i < MAX_FLARM_TRACES; ++i) {
    FLARM_TRACE& p = info.FLARM_RingBuf[i];
    // The last of 5,000 points is 12,597.5 out, after nearly ten turns.
    FindLatitudeLongitude(info.Latitude, info.Longitude, 0.7 * i, 100 + 2.5 * i, &p.fLat, &p.fLon);
    // Runs of 50 points share a colour index from 0 to 8; point 450 starts again at 0.
    p.iColorIdx = (i / 50) % 9;
  }
  // Marks the ring as full, with the last index inside the buffer rather than at either end.
  info.FLARMTRACE_bBuffFull = true;
  info.FLARMTRACE_iLastPtr = 1234;
}

void BM_RadarFrame(benchmark::State& state) {
  SetUp();
  Screen screen;
  // DrawMapSpace takes no page argument; the page is chosen through this global, which is put back
  // to the map after the loop so that the choice doesn't outlive the benchmark.
  MapSpaceMode = PAGE_RADAR;
  for (auto _ : state) {
    MapWindow::DrawMapSpace(screen.surface, PixelRect{0, 0, W, H});
    benchmark::DoNotOptimize(screen.px.data());
  }
  MapSpaceMode = MSM_MAP;
}
BENCHMARK(BM_RadarFrame)->Unit(benchmark::kMillisecond);

void BM_TrafficListPage(benchmark::State& state) {
  SetUp();
  Screen screen;
  MapSpaceMode = PAGE_TRAFFIC;
  for (auto _ : state) {
    // Set again on every pass, so no frame starts from a value left by an earlier one.
    LastDoTraffic = 0;
    MapWindow::DrawMapSpace(screen.surface, PixelRect{0, 0, W, H});
    benchmark::DoNotOptimize(screen.px.data());
  }
  MapSpaceMode = MSM_MAP;
}
BENCHMARK(BM_TrafficListPage)->Unit(benchmark::kMillisecond);

}  // namespace
