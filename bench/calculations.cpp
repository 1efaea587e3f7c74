// One per-fix pass (fast pass and per-fix pass, as the calculation thread
// runs them) on the fixes of a recorded flight, with the ground speed and
// track of each fix from the one before, and the uncached height required
// of the glide polar.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

struct Fix {
  double time, lat, lon, alt, baro;
  double speed = 0, track = 0;  // from the fix before
};

// B records: time, position, validity, pressure and GPS altitudes.
std::vector<Fix> ReadIGCFixes(const std::string& path) {
  std::vector<Fix> fixes;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return fixes;
  char line[256];
  while (std::fgets(line, sizeof(line), f)) {
    int h, m, s, latd, latm, lond, lonm, pa, ga;
    char ns, ew, v;
    if (std::sscanf(line, "B%2d%2d%2d%2d%5d%c%3d%5d%c%c%5d%5d", &h, &m, &s, &latd, &latm, &ns, &lond, &lonm,
                    &ew, &v, &pa, &ga) != 12)
      continue;
    Fix x;
    x.time = h * 3600 + m * 60 + s;
    x.lat = (latd + latm / 60000.0) * (ns == 'S' ? -1 : 1);
    x.lon = (lond + lonm / 60000.0) * (ew == 'W' ? -1 : 1);
    x.alt = ga;
    x.baro = pa;
    if (!fixes.empty()) {
      const Fix& p = fixes.back();
      if (x.time <= p.time) continue;
      double d = 0;
      DistanceBearing(p.lat, p.lon, x.lat, x.lon, &d, &x.track);
      x.speed = d / (x.time - p.time);
    }
    fixes.push_back(x);
  }
  std::fclose(f);
  return fixes;
}

void SetUpPolar() {
  InitSineTable();
  SetBuiltInPolar();
  GlidePolar::SetBallast();
}

// Airfields around the recorded flight: a task over three of them with the
// second point active, home and two alternates, so that every fix computes
// the glide values of the task point, home, the alternates and the targets.
void SetUpTask() {
  struct Field {
    const char* name;
    double lat, lon, alt;
  } fields[] = {{"RARON", 46.3036, 7.8233, 638},    {"INTERLAKEN", 46.6758, 7.8792, 577},
                {"SION", 46.2196, 7.3268, 482},     {"MUENSTER", 46.4867, 8.2617, 1340},
                {"REICHENBACH", 46.6128, 7.6778, 700}};
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  AddReservedWaypoints();
  for (const Field& f : fields) {
    WAYPOINT wp{};
    CopyTruncateString(wp.Name, f.name);
    wp.Latitude = f.lat;
    wp.Longitude = f.lon;
    wp.Altitude = f.alt;
    wp.Flags = AIRPORT | TURNPOINT;
    AddWaypoint(wp);
  }
  InitWayPointCalc();
  for (TASK_POINT& p : Task) p = TASK_POINT{};
  const int task[] = {NUMRESWP, NUMRESWP + 1, NUMRESWP + 2, NUMRESWP};
  for (int k = 0; k < 4; ++k) {
    Task[k].Index = task[k];
    Task[k].AATTargetLat = WayPointList[task[k]].Latitude;
    Task[k].AATTargetLon = WayPointList[task[k]].Longitude;
  }
  ActiveTaskPoint = 1;
  HomeWaypoint = NUMRESWP;
  Alternate1 = NUMRESWP + 3;
  Alternate2 = NUMRESWP + 4;
  MACCREADY = 1.5;
}

void RunPerFixPass(benchmark::State& state) {
  const std::vector<Fix> fixes = ReadIGCFixes(std::string(ZV_SHARED_DATA_DIR) + "/igc/igcparser__20211015.igc");
  if (fixes.empty()) {
    state.SkipWithError("shared flight recording absent");
    return;
  }
  SetUpPolar();
  // A paraglider's flight: take-off, climbs, thermal history, landing.
  AircraftCategory = umParaglider;
  TakeOffSpeedThreshold = 1.39;
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ResetFlightStats(basic.get(), calc.get());
  size_t i = 0;
  double dayOffset = 0;  // fix times keep growing when the flight repeats
  for (auto _ : state) {
    const Fix& x = fixes[i];
    basic->Time = x.time + dayOffset;
    basic->Latitude = x.lat;
    basic->Longitude = x.lon;
    basic->Altitude = x.alt;
    basic->BaroAltitude = x.baro;
    basic->BaroAltitudeAvailable = true;
    basic->Speed = x.speed;
    basic->TrackBearing = x.track;
    DoCalculationsVario(basic.get(), calc.get());
    benchmark::DoNotOptimize(DoCalculations(basic.get(), calc.get()));
    if (++i == fixes.size()) {
      i = 0;
      dayOffset += 86400;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PerFixPass(benchmark::State& state) { RunPerFixPass(state); }
BENCHMARK(BM_PerFixPass);

void BM_PerFixPassWithTask(benchmark::State& state) {
  SetUpTask();
  RunPerFixPass(state);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  ActiveTaskPoint = HomeWaypoint = Alternate1 = Alternate2 = -1;
  for (TASK_POINT& p : Task) p = TASK_POINT{};
}
BENCHMARK(BM_PerFixPassWithTask);

void BM_MacCreadyAltitudeUncached(benchmark::State& state) {
  SetUpPolar();
  double d = 1000;
  for (auto _ : state) {
    double v = 0, t = 0;
    benchmark::DoNotOptimize(GlidePolar::MacCreadyAltitude_heightadjust(1.5, d, 40, 6, 250, nullptr, &v, true,
                                                                        &t, 300, 1));
    d = d < 100000 ? d + 137 : 1000;
  }
}
BENCHMARK(BM_MacCreadyAltitudeUncached);

void BM_MacCreadyAltitudeCached(benchmark::State& state) {
  SetUpPolar();
  for (auto _ : state) {
    double v = 0, t = 0;
    benchmark::DoNotOptimize(
        GlidePolar::MacCreadyAltitude(1.5, 25000, 40, 6, 250, nullptr, &v, true, &t, 300, 1));
  }
}
BENCHMARK(BM_MacCreadyAltitudeCached);

}  // namespace
