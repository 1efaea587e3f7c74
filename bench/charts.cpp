// Each analysis chart drawn from series of 1000 points, on a 480 x 480 chart
// with the program's fonts (the system data of the build folder): every
// chart must stay well below 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/Sounding.h"
#include "calc/contest/ContestMgr.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/ProfileDefaults.h"
#include "dialogs/dlgAnalysis.h"
#include "draw/ChartPrimitives.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/surface/ZVSurface.h"
#include "ui/ScreenSetup.h"

namespace {

constexpr unsigned SIZE = 480;
constexpr int POINTS = 1000;

// A one-byte-per-pixel image, white at first, with the surface that draws into it. The surface
// keeps the address of the canvas member and the canvas that of the pixels, so a Chart must stay
// where it was built. Members are destroyed in reverse order, which takes the surface down before
// the canvas and the canvas before the pixels.
struct Chart {
  std::vector<uint8_t> px = std::vector<uint8_t>(size_t(SIZE) * SIZE, 255);
  Canvas canvas;
  ZVSurface surface;
  Statistics stats;
  Chart() {
    canvas = Canvas(WritableImageBuffer{px.data(), SIZE, SIZE, SIZE});
    surface.Attach(&canvas);
  }
};

// Fields not set here are zero, altitude and flags included. A name too long for its field is cut
// and still terminated.
WAYPOINT Point(const char* name, double lat, double lon) {
  WAYPOINT wp{};
  std::snprintf(wp.Name, sizeof wp.Name, "%s", name);
  wp.Latitude = lat;
  wp.Longitude = lon;
  return wp;
}

// Sets up the program once per process and returns the same chart from then on, so all benchmarks
// here share one set of data. Draw calls it ahead of its timed loop, which keeps the setup out of
// the results.
Chart& Prepared() {
  static std::unique_ptr<Chart> chart;
  if (chart) return *chart;
  std::string tmpl = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  // Both variables are set before Globals_Init and the font setup, so that whatever looks up a
  // folder from there on finds these.
  if (mkdtemp(tmpl.data()) != nullptr) setenv("ZEVARO_DATA", (tmpl + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
  Globals_Init();
  ZVSetFactorySettings();
  InitSineTable();
  FreeType::Initialise();
  Font::Initialise();
  InitZVScreen(int(SIZE), int(SIZE), 0);
  InitZVFonts();
  ZVObjects_Create();
  SetChartSignalPen();
  CreateWindAnalyser();

  chart = std::make_unique<Chart>();
  Statistics& s = chart->stats;
  // The horizontal value runs from 0 to 999/60 = 16.65. Altitude swings between 200 and 1800 over
  // terrain between 200 and 400.
  for (int i = 0; i < POINTS; ++i) {
    const double h = i / 60.0;
    s.Altitude.least_squares_update(h, 1000 + 800 * std::sin(i / 40.0), 1);
    s.Altitude_Terrain.least_squares_update(h, 300 + 100 * std::sin(i / 13.0), 1);
    s.Task_Speed.least_squares_update(h, 20 + 5 * std::sin(i / 20.0), 1);
    // Yields values from 1 to just under 4 in a sawtooth: i = 8 gives 1 + 2.96 = 3.96, and i = 9
    // wraps to 1 + 0.33 = 1.33.
    s.ThermalAverage.least_squares_update(1 + std::fmod(i * 0.37, 3.0));
    // Even steps feed the base and odd ones the ceiling, so these two series get 500 points each.
    if (i % 2 == 0) s.Altitude_Base.least_squares_update(h, 800 + 200 * std::sin(i / 70.0), 1);
    else s.Altitude_Ceiling.least_squares_update(h, 1700 + 200 * std::sin(i / 70.0), 1);
  }
  // Each level counts as measured once. The dry temperature falls faster than the air temperature,
  // and both fall faster than the dewpoint: level 10 has 15.2, 18.5 and 10.
  for (int l = 0; l < CUSONDE_NUMLEVELS; ++l) {
    CuSonde::cslevels[l].nmeasurements = 1;
    CuSonde::cslevels[l].airTemp = 25 - l * 0.65;
    CuSonde::cslevels[l].dewpoint = 12 - l * 0.2;
    CuSonde::cslevels[l].tempDry = 25 - l * 0.98;
  }
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = 47.6;
    GPS_INFO.Longitude = 7.9;
    GPS_INFO.Time = 12 * 3600;
    for (int v = 0; v < AVERAGECLIMBRATESIZE; ++v) {
      CALCULATED_INFO.AverageClimbRate[v] = -1 - v * 0.01;
      CALCULATED_INFO.AverageClimbRateN[v] = 1;
    }
  }
  {
    ScopeLock lock(CritSec_TaskData);
    // The last position equals the first, which makes a closed triangle. It is still added as a
    // waypoint of its own, so the first and last task points have different indices.
    const double lats[4] = {47.6, 48.2, 47.9, 47.6}, lons[4] = {7.9, 8.4, 9.1, 7.9};
    AddReservedWaypoints();
    for (int i = 0; i < 4; ++i) {
      WAYPOINT wp = Point("tp", lats[i], lons[i]);
      AddWaypoint(wp);
      // AddWaypoint appends, so the new entry is the last one in the list.
      Task[i].Index = int(WayPointList.size()) - 1;
    }
    InitWayPointCalc();
    // The waypoints have to outlive every benchmark, so they are closed at exit. Exit handlers run
    // in reverse order, so this one runs before the static chart is destroyed.
    std::atexit([] {
      ScopeLock guard(CritSec_TaskData);
      CloseWayPoints();
    });
    ActiveTaskPoint = 1;
  }
  // A flight of 1000 fixes for the contest's trace.
  CContestMgr::Instance().Reset(100);
  // One fix every 10 s from 10:00:00 to 12:46:30, weaving round the first task point, with the
  // altitude climbing from 1000 to 1499 and dropping back.
  for (int i = 0; i < POINTS; ++i)
    CContestMgr::Instance().Add(36000 + i * 10, 47.6 + 0.5 * std::sin(i / 150.0), 7.9 + 0.8 * std::sin(i / 230.0),
                                1000 + i % 500);
  return *chart;
}

template <class F>
void Draw(benchmark::State& state, F render) {
  Chart& c = Prepared();
  const PixelRect rc{0, 0, int(SIZE), int(SIZE)};
  for (auto _ : state) {
    // Without the clearing, each chart would be drawn over the one before. Its cost is part of the
    // measured time.
    c.surface.FillRect(&rc, &ZV_WHITE_BRUSH);
    render(c.stats, c.surface, rc);
    // Passing the pixel pointer keeps the compiler from dropping the drawing as unused.
    benchmark::DoNotOptimize(c.px.data());
  }
}

void BM_Barograph(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderBarograph(z, r); }); }
void BM_Climb(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderClimb(z, r); }); }
void BM_Speed(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderSpeed(z, r); }); }
void BM_Wind(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderWind(z, r); }); }
void BM_GlidePolar(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderGlidePolar(z, r); }); }
void BM_Temperature(benchmark::State& s) { Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) { st.RenderTemperature(z, r); }); }
// This chart and the two after it are rendered with both locks held, flight data first and then
// task data. Keep that order the same in all three, since opposite orders in two threads can
// deadlock. Taking the locks is timed too.
void BM_Task(benchmark::State& s) {
  Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) {
    ScopeLock flight(CritSec_FlightData);
    ScopeLock task(CritSec_TaskData);
    st.RenderTask(z, r, false);
  });
}
void BM_Contest(benchmark::State& s) {
  // A global that stays set after this benchmark, so those that run later see it as well.
  contestType = CContestMgr::TYPE_OLC_CLASSIC;
  Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) {
    ScopeLock flight(CritSec_FlightData);
    ScopeLock task(CritSec_TaskData);
    st.RenderContest(z, r);
  });
}
void BM_FAIOptimizer(benchmark::State& s) {
  Draw(s, [](Statistics& st, ZVSurface& z, const PixelRect& r) {
    ScopeLock flight(CritSec_FlightData);
    ScopeLock task(CritSec_TaskData);
    st.RenderFAIOptimizer(z, r);
  });
}

}  // namespace

// Benchmarks run in the order registered here, and the first one selected triggers the setup in
// Prepared. Milliseconds let the results be read directly against the 20 ms limit.
BENCHMARK(BM_Barograph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Climb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Speed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlidePolar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Temperature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Task)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FAIOptimizer)->Unit(benchmark::kMillisecond);
