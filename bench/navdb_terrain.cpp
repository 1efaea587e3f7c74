// Terrain height look-ups per second, interpolating and coarse, over the
// real SRTM tile converted to the terrain file layout.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "navdb/terrain/RasterTerrain.h"

namespace {

// The tile as tools/terrain/hgt2dem.py converts it.
bool ConvertTile(const std::string& hgt, const std::string& dem) {
  std::ifstream in(hgt, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const uint32_t n = 1201;
  // A file that can't be opened gives an empty vector, so this one test covers both a missing tile
  // and a wrong size: 1201 x 1201 samples of 2 bytes are 2,884,802 bytes.
  if (raw.size() != static_cast<size_t>(n) * n * 2) return false;
  const double step = 1.0 / (n - 1);
  // The samples lie on the tile's edges, so the bounds reach half a step beyond them: the width is
  // 1 + 1/1200 degrees, which is exactly 1201 cells of 1/1200.
  TERRAIN_INFO info{10 - step / 2, 11 + step / 2, 1 + step / 2, -step / 2, step, n, n};
  std::vector<int16_t> h(static_cast<size_t>(n) * n);
  for (size_t i = 0; i < h.size(); ++i) {
    // The high byte comes first. The casts to unsigned char stop sign extension from spoiling the
    // other byte; the last cast restores the sign: 0xFF 0x9C becomes 0xFF9C, or -100.
    h[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(raw[2 * i]) << 8 |
                                                      static_cast<unsigned char>(raw[2 * i + 1])));
  }
  std::ofstream out(dem, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  // The samples follow the header directly, in the machine's own byte order. The stream is flushed
  // and closed on return, before the caller maps the file.
  out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size() * 2));
  return true;
}

void Lookups(benchmark::State& state, double rounding) {
  const std::string dem = (std::filesystem::temp_directory_path() / "zvbench-N00E010.DEM").string();
  if (!ConvertTile(std::string(ZV_SHARED_DATA_DIR) + "/terrain/N00E010.hgt", dem) ||
      !RasterTerrain::CreateTerrainMap(dem.c_str())) {
    state.SkipWithError("terrain tile absent");
    return;
  }
  // The fixed seed gives both benchmarks the same points.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<std::pair<double, double>> points(4096);
  // Latitude 0 to 1 and longitude 10 to 11, so each look-up falls inside the tile.
  for (auto& p : points) p = {u(rng), 10 + u(rng)};
  long sum = 0;
  for (auto _ : state) {
    // Taken once per pass, so its cost and that of setting the rounding are spread over 4,096
    // look-ups.
    ScopeLock lock(RasterTerrain::mutex);
    RasterTerrain::SetTerrainRounding(rounding, rounding);
    for (const auto& p : points) sum += RasterTerrain::GetTerrainHeight(p.first, p.second);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
  // The map is closed before its file is deleted, and after the loop's last lock is released.
  RasterTerrain::CloseTerrain();
  std::filesystem::remove(dem);
}

void BM_TerrainInterpolated(benchmark::State& state) { Lookups(state, 0); }
// Three grid steps of 1/1200 degree, or 0.0025 degrees.
void BM_TerrainCoarse(benchmark::State& state) { Lookups(state, 3.0 / 1200); }
BENCHMARK(BM_TerrainInterpolated);
BENCHMARK(BM_TerrainCoarse);

}  // namespace
