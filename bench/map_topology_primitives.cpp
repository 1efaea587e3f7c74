// The canvas primitives a dense map's topology spends its frame in: roads as
// polylines of short wide segments in the road pens of the two e-reader sizes
// (5 and 8 pixels), and small lakes as opaque rings. The same made-up shapes
// on every run (a generator of its own).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/screen/Canvas.h"

namespace {

constexpr unsigned kWidth = 1072, kHeight = 1448;

struct Random {
  uint64_t state = 20261228;
  int Below(int n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((state >> 33) % uint64_t(n));
  }
};

// 2,000 roads of 12 points, each step 3 to 12 pixels in any direction, as
// the projection leaves them after dropping points within 2 pixels.
std::vector<std::vector<RasterPoint>> Roads() {
  Random rnd;
  std::vector<std::vector<RasterPoint>> roads(2000);
  for (std::vector<RasterPoint>& road : roads) {
    RasterPoint p{rnd.Below(int(kWidth)), rnd.Below(int(kHeight))};
    for (int i = 0; i < 12; ++i) {
      road.push_back(p);
      p.x += rnd.Below(25) - 12;
      p.y += rnd.Below(25) - 12;
    }
  }
  return roads;
}

// Range 0: the pen's width.
void BM_RoadPolylines(benchmark::State& state) {
  std::vector<uint8_t> px(size_t(kWidth) * kHeight, 255);
  Canvas canvas(WritableImageBuffer{px.data(), kWidth, kWidth, kHeight});
  canvas.pen = Pen(Pen::SOLID, uint8_t(state.range(0)), Color(0, Color::OPAQUE));
  const std::vector<std::vector<RasterPoint>> roads = Roads();
  for (auto _ : state) {
    for (const std::vector<RasterPoint>& road : roads) canvas.DrawPolyline(road.data(), unsigned(road.size()));
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_RoadPolylines)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);

// 1,000 lakes of 20 points, 10 to 60 pixels across, filled in the colour of
// their outline (no outline drawn).
void BM_LakeRings(benchmark::State& state) {
  std::vector<uint8_t> px(size_t(kWidth) * kHeight, 255);
  Canvas canvas(WritableImageBuffer{px.data(), kWidth, kWidth, kHeight});
  canvas.pen = Pen(Pen::SOLID, 2, Color(120, Color::OPAQUE));
  canvas.brush = Brush(Color(120, Color::OPAQUE));
  Random rnd;
  std::vector<std::vector<RasterPoint>> lakes(1000);
  for (std::vector<RasterPoint>& lake : lakes) {
    const int cx = rnd.Below(int(kWidth)), cy = rnd.Below(int(kHeight)), r = 5 + rnd.Below(26);
    for (int i = 0; i < 20; ++i) {
      const double a = i * 2 * M_PI / 20, k = 0.7 + 0.3 * rnd.Below(100) / 100.0;
      lake.push_back({cx + int(r * k * std::sin(a)), cy - int(r * k * std::cos(a))});
    }
  }
  for (auto _ : state) {
    for (const std::vector<RasterPoint>& lake : lakes) canvas.DrawPolygon(lake.data(), unsigned(lake.size()));
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_LakeRings)->Unit(benchmark::kMillisecond);

}  // namespace
