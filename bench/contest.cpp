// The contest optimiser on the recorded flights of more than an hour, fed
// fix by fix from their B records: the incremental update (mean and worst
// Add) and the distances reached (compare tests/data/calc/contest_optima.txt),
// a whole flight, and one round of the seven solver steps plus the
// refresh on request at the end of the finished flight.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/calc/IgcFixes.h"
#include "calc/contest/ContestMgr.h"
#include "core/Settings.h"

namespace {

using Fix = zvtest::LoggedFix;

struct Flight {
  std::string name;
  std::vector<Fix> fixes;
};

const std::vector<Flight>& Flights() {
  static std::vector<Flight> flights = [] {
    std::vector<Flight> out;
    const std::string folder = std::string(ZV_SHARED_DATA_DIR) + "/igc";
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::vector<Fix> fixes = zvtest::ReadLoggedFixes(folder + "/" + e->d_name);
        // Flights over an hour (not the format's examples of a few fixes).
        if (fixes.size() >= 100 && fixes.back().time - fixes.front().time > 3600) out.push_back({e->d_name, fixes});
      }
      closedir(d);
    }
    std::sort(out.begin(), out.end(), [](const Flight& a, const Flight& b) { return a.name < b.name; });
    return out;
  }();
  return flights;
}

CContestMgr& Mgr() { return CContestMgr::Instance(); }

// A new flight whose first fix runs the first solver step, so that every
// run of a flight solves the same steps at the same fixes.
void NewFlight() {
  earth_model_wgs84 = true;
  FAI_OptimizerMode = 5;
  FAI28_45Threshold = 500000;
  for (double t = 1; Mgr().Step() % 7 != 0; ++t) Mgr().Add(t, 0, 0, 0);
  Mgr().Reset(100);
}

// Every fix of the flight, each Add timed: the iteration's time is the
// whole flight's. The worst Add is the slowest fix's best time over the
// runs (a run on a shared machine is preempted now and then); the raw worst
// is shown beside it.
void BM_ContestFlight(benchmark::State& state) {
  const Flight& flight = Flights()[state.range(0)];
  state.SetLabel(flight.name + " (" + std::to_string(flight.fixes.size()) + " fixes, " +
                 std::to_string(int((flight.fixes.back().time - flight.fixes.front().time) / 60)) + " min)");
  std::vector<double> best(flight.fixes.size(), 1e300);
  std::vector<unsigned> steps(flight.fixes.size());
  double rawWorst = 0, total = 0;
  size_t adds = 0;
  for (auto _ : state) {
    NewFlight();
    for (size_t i = 0; i < flight.fixes.size(); ++i) {
      const Fix& x = flight.fixes[i];
      steps[i] = Mgr().Step() % 7;
      const auto t0 = std::chrono::steady_clock::now();
      Mgr().Add(x.time, x.lat, x.lon, int(x.alt));
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      best[i] = std::min(best[i], us);
      rawWorst = std::max(rawWorst, us);
      total += us;
      ++adds;
    }
  }
  state.counters["mean_add_us"] = total / adds;
  state.counters["worst_add_us"] = *std::max_element(best.begin(), best.end());
  state.counters["raw_worst_us"] = rawWorst;
  // The worst fix of each solver step.
  double stepWorst[7] = {};
  for (size_t i = 0; i < best.size(); ++i) stepWorst[steps[i]] = std::max(stepWorst[steps[i]], best[i]);
  for (int k = 0; k < 7; ++k) state.counters["worst_step" + std::to_string(k) + "_us"] = stepWorst[k];
  state.counters["classic_km"] = Mgr().Result(CContestMgr::TYPE_OLC_CLASSIC)._distance / 1000.0;
  state.counters["fai3tps_km"] = Mgr().Result(CContestMgr::TYPE_FAI_3_TPS)._distance / 1000.0;
  state.counters["league_km"] = Mgr().Result(CContestMgr::TYPE_OLC_LEAGUE)._distance / 1000.0;
  state.counters["faiolc_km"] = Mgr().Result(CContestMgr::TYPE_OLC_FAI)._distance / 1000.0;
}

// The finished flight: seven more fixes where it ended (each solver once)
// and the refresh on request.
void BM_ContestRound(benchmark::State& state) {
  const Flight& flight = Flights()[state.range(0)];
  state.SetLabel(flight.name);
  NewFlight();
  for (const Fix& x : flight.fixes) Mgr().Add(x.time, x.lat, x.lon, int(x.alt));
  Fix last = flight.fixes.back();
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) {
      last.time += 1;
      Mgr().Add(last.time, last.lat, last.lon, int(last.alt));
    }
    Mgr().RefreshFAIOptimizer();
  }
}

// Each flight; on a shared machine the least of a few repetitions is the
// figure (the others wait for other processes).
void FlightArgs(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < Flights().size(); ++i) b->Arg(static_cast<int64_t>(i));
  b->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

BENCHMARK(BM_ContestFlight)->Apply(FlightArgs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ContestRound)->Apply(FlightArgs)->Unit(benchmark::kMicrosecond);

}  // namespace
