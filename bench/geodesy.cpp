// Calls per second of DistanceBearing on the WGS84 ellipsoid and on the sphere.
#include <benchmark/benchmark.h>

#include "lib/math/Geodesy.h"

namespace {

void Run(benchmark::State& state, bool wgs84, bool bearing) {
  const bool saved = earth_model_wgs84;
  earth_model_wgs84 = wgs84;
  double lat = 46.0;
  for (auto _ : state) {
    double d = 0, b = 0;
    DistanceBearing(lat, 7.0, 46.7, 8.2, &d, bearing ? &b : nullptr);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(b);
    lat += 1e-9;  // keep the inputs from being folded
  }
  state.SetItemsProcessed(state.iterations());
  earth_model_wgs84 = saved;
}

void BM_DistanceBearingEllipsoid(benchmark::State& s) { Run(s, true, true); }
void BM_DistanceOnlyEllipsoid(benchmark::State& s) { Run(s, true, false); }
void BM_DistanceBearingSphere(benchmark::State& s) { Run(s, false, true); }
void BM_DistanceOnlySphere(benchmark::State& s) { Run(s, false, false); }

}  // namespace

BENCHMARK(BM_DistanceBearingEllipsoid);
BENCHMARK(BM_DistanceOnlyEllipsoid);
BENCHMARK(BM_DistanceBearingSphere);
BENCHMARK(BM_DistanceOnlySphere);
