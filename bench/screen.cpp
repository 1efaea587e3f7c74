// Full-screen dither and e-paper update at the e-readers' resolutions,
// large polygon fills and wide outlines.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen/Canvas.h"
#include "platform/screen/Dither.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/TopCanvas.h"

namespace {

std::vector<uint8_t> GreyPicture(unsigned w, unsigned h) {
  std::vector<uint8_t> px(size_t(w) * h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) px[size_t(y) * w + x] = uint8_t((x * 7 + y * 3) & 0xFF);
  return px;
}

void BM_Dither(benchmark::State& state) {
  const unsigned w = unsigned(state.range(0)), h = unsigned(state.range(1));
  const std::vector<uint8_t> src = GreyPicture(w, h);
  std::vector<uint8_t> dest(size_t(w + 8) * h);
  Dither dither;
  for (auto _ : state) {
    dither.DitherGreyscale(src.data(), w, dest.data(), w + 8, w, h);
    benchmark::DoNotOptimize(dest.data());
  }
}
BENCHMARK(BM_Dither)->Args({600, 800})->Args({1072, 1448})->Unit(benchmark::kMillisecond);

// A temporary folder for the emulated screen, removed at the end.
struct ScreenFolder {
  std::string path;
  ScreenFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "zevaro-bench-XXXXXX").string();
    path = mkdtemp(t.data()) ? t : std::string();
  }
  ~ScreenFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Dither and update through the emulated device (range 2: write the PNG).
void BM_FlipEmulated(benchmark::State& state) {
  ScreenFolder folder;
  ScreenSettings s;
  s.width = unsigned(state.range(0));
  s.height = unsigned(state.range(1));
  s.model = 2;  // no frame synchronisation
  s.output_dir = folder.path;
  s.video_memory = folder.path + "/fb0.raw";
  s.write_png = state.range(2) != 0;
  TopCanvas screen;
  screen.Create(std::make_unique<EmulatedFramebuffer>(s));
  if (!screen.IsDefined()) {
    state.SkipWithError("no emulated screen");
    return;
  }
  const std::vector<uint8_t> src = GreyPicture(s.width, s.height);
  std::copy(src.begin(), src.end(), screen.buffer.data);
  for (auto _ : state) screen.Flip();
}
BENCHMARK(BM_FlipEmulated)
    ->Args({600, 800, 0})
    ->Args({1072, 1448, 0})
    ->Args({600, 800, 1})
    ->Unit(benchmark::kMillisecond);

// A 64-pointed star larger than the canvas, opaque (range 0 = 255) or blended.
void BM_PolygonFill(benchmark::State& state) {
  const unsigned w = 600, h = 800;
  std::vector<uint8_t> px(size_t(w) * h, 255);
  Canvas canvas(WritableImageBuffer{px.data(), w, w, h});
  canvas.brush = Brush(Color(0, uint8_t(state.range(0))));
  std::vector<RasterPoint> star;
  for (int i = 0; i < 128; ++i) {
    const double r = (i % 2) ? 300 : 700, a = i * M_PI / 64;
    star.push_back({int(300 + r * std::sin(a)), int(400 - r * std::cos(a))});
  }
  for (auto _ : state) {
    canvas.DrawPolygon(star.data(), unsigned(star.size()));
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_PolygonFill)->Arg(255)->Arg(128)->Unit(benchmark::kMillisecond);

// The outline of a 400-sided ring crossing the edges of a 1072 x 1448
// canvas, in the wide pens of the map's airspace borders (range 0: width).
void BM_WideOutline(benchmark::State& state) {
  const unsigned w = 1072, h = 1448;
  std::vector<uint8_t> px(size_t(w) * h, 0);
  Canvas canvas(WritableImageBuffer{px.data(), w, w, h});
  canvas.pen = Pen(Pen::SOLID, uint8_t(state.range(0)), Color(255, Color::OPAQUE));
  std::vector<RasterPoint> ring;
  for (int i = 0; i <= 400; ++i) {
    const double r = 600 + 40 * std::sin(i * 0.7), a = i * 2 * M_PI / 400;
    ring.push_back({int(500 + r * std::sin(a)), int(700 - r * std::cos(a))});
  }
  for (auto _ : state) {
    canvas.DrawPolyline(ring.data(), unsigned(ring.size()));
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_WideOutline)->Arg(4)->Arg(13)->Arg(44)->Unit(benchmark::kMillisecond);

}  // namespace
