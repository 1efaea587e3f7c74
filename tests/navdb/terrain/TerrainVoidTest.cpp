// Grids with cells of no height (TERRAIN_INVALID): a look-up never mixes that
// value into a height, and has none only where the nearest sample has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "TerrainTestSupport.h"
#include "navdb/terrain/RasterMap.h"
#include "support/TestSupport.h"

namespace {

constexpr double kLeft = 10.0;
constexpr double kTop = 50.0;
constexpr double kStep = 0.01;
constexpr int16_t kNone = TERRAIN_INVALID;

// 4 rows x 5 columns, height 400 + 100 * row + 10 * column, no height at
// column 2, row 1:
//   400 410 420 430 440
//   500 510  -  530 540
//   600 610 620 630 640
//   700 710 720 730 740
class VoidGrid : public ::testing::Test {
protected:
  void SetUp() override {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 5; ++i) heights_.push_back(static_cast<int16_t>(400 + 100 * j + 10 * i));
    heights_[1 * 5 + 2] = kNone;
    path_ = dir_.file("void.dem");
    zvtest::WriteTerrainFile(path_, zvtest::MakeTerrainInfo(kLeft, kTop, kStep, 4, 5), heights_);
    ASSERT_TRUE(map_.Open(path_.c_str()));
  }
  zvtest::TempDir dir_;
  std::string path_;
  std::vector<int16_t> heights_;
  RasterMap map_;
};

struct Point {
  const char* what;
  double i, j;  // fractional sample position
  int expected;
};

TEST_F(VoidGrid, InterpolationLeavesTheVoidOut) {
  // Sample (i, j) at the centre of its cell. A little north and east of a
  // fixed-point boundary lands exactly on it.
  const Point cases[] = {
      {"the void's centre", 2, 1, kNone},
      {"a quarter cell west of the void's centre", 1.75, 1, kNone},
      {"a quarter cell south-west of it", 1.75, 1.25, kNone},
      {"nearer the void, inside a triangle of known corners", 2.25, 0.75, kNone},
      {"the void's west edge: as near the known sample", 1.5, 1, 510},
      {"the void's south edge", 2, 1.5, 620},
      {"a quarter cell west of the void's edge", 1.25, 1, 510},
      {"half a cell off the void, diagonally, triangle without the void", 1.5, 1.5, 565},
      {"half a cell off the void, diagonally, the void in the triangle", 2.5, 0.5, 475},
      {"a cell with the void at a corner, off the point's triangle", 2.75, 0.25, 452},
      {"the known samples next to the void", 1, 1, 510},
      {"", 3, 1, 530},
      {"", 2, 0, 420},
      {"", 2, 2, 620},
      {"a cell without the void", 3.5, 2.5, 685},
  };
  const double tiny = 1e-6;
  for (const Point& c : cases) {
    const double lat = kTop - (c.j + 0.5) * kStep + tiny, lon = kLeft + (c.i + 0.5) * kStep + tiny;
    EXPECT_EQ(map_.GetFieldInterpolate(lat, lon), c.expected) << c.what << " (" << c.i << ", " << c.j << ")";
  }
  // At the centres themselves the fixed point may fall 1/256 of a cell short:
  // the height is still the sample's, within the rounding.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 4; ++i) {
      const int stored = heights_[static_cast<size_t>(j * 5 + i)];
      const int got = map_.GetFieldInterpolate(kTop - (j + 0.5) * kStep, kLeft + (i + 0.5) * kStep);
      if (stored == kNone) {
        EXPECT_EQ(got, kNone);
      } else {
        EXPECT_NEAR(got, stored, 1) << i << "," << j;
      }
    }
  }
}

TEST_F(VoidGrid, OneSampleLookupsGiveTheSampleOrNoHeight) {
  // Here sample (i, j) lies at Left + i * step, Top - j * step.
  const Point fine[] = {
      {"on the void", 2, 1, kNone},
      {"nearer the void", 1.6, 1.4, kNone},
      {"nearer the west sample", 1.4, 1, 510},
      {"nearer the south sample", 2, 1.6, 620},
  };
  for (const Point& c : fine) {
    EXPECT_EQ(map_.GetFieldFine(kTop - c.j * kStep, kLeft + c.i * kStep), c.expected) << c.what;
  }
  // Every second column, every row: the coarse look-up lands on the void too.
  map_.SetFieldRounding(2 * kStep, 0);
  ASSERT_FALSE(map_.Interpolate);
  const Point coarse[] = {
      {"on the void", 2, 1, kNone},
      {"rounded onto the void's column", 2.9, 1, kNone},
      {"rounded onto the first column", 0.9, 1, 500},
      {"the void's column, next row", 2, 2, 620},
  };
  for (const Point& c : coarse) {
    EXPECT_EQ(map_.GetField(kTop - c.j * kStep, kLeft + c.i * kStep), c.expected) << c.what;
  }
}

// The four samples around a point, as the look-up sees them, from the point's
// position in cells; false near a boundary, where the fixed point may fall on
// either side, and outside the interpolated area.
struct Around {
  int16_t corner[4];   // north-west, north-east, south-west, south-east
  int16_t nearest;
};

bool SamplesAround(const std::vector<int16_t>& h, uint32_t rows, uint32_t cols, double x, double y, Around* a) {
  x -= 0.5, y -= 0.5;
  const double ix = std::floor(x), iy = std::floor(y), fx = x - ix, fy = y - iy;
  const auto clear = [](double f) { return f > 0.01 && f < 0.99 && std::fabs(f - 0.5) > 0.01; };
  if (!clear(fx) || !clear(fy) || ix < 0 || iy < 0 || ix + 1 >= cols || iy + 1 >= rows) return false;
  const size_t k = static_cast<size_t>(iy) * cols + static_cast<size_t>(ix);
  a->corner[0] = h[k], a->corner[1] = h[k + 1], a->corner[2] = h[k + cols], a->corner[3] = h[k + cols + 1];
  a->nearest = a->corner[(fy > 0.5 ? 2 : 0) + (fx > 0.5 ? 1 : 0)];
  return true;
}

// Random points over a part of a grid (in cells): a height only where the
// nearest sample has one, and never beyond the known samples around the point.
void CheckBounds(const RasterMap& map, const std::vector<int16_t>& h, double x0, double x1, double y0, double y1,
                 int points, unsigned seed) {
  const TERRAIN_INFO& info = map.TerrainInfo;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1);
  int checked = 0;
  for (int n = 0; n < points; ++n) {
    const double x = ux(rng), y = uy(rng);
    Around a;
    if (!SamplesAround(h, info.Rows, info.Columns, x, y, &a)) continue;
    const int got = map.GetFieldInterpolate(info.Top - y * info.StepSize, info.Left + x * info.StepSize);
    ++checked;
    if (a.nearest == kNone) {
      ASSERT_EQ(got, kNone) << x << "," << y;
      continue;
    }
    int lo = 32767, hi = -32768;
    for (int16_t c : a.corner) {
      if (c != kNone) lo = std::min<int>(lo, c), hi = std::max<int>(hi, c);
    }
    ASSERT_GE(got, lo) << x << "," << y;
    ASSERT_LE(got, hi) << x << "," << y;
  }
  EXPECT_GT(checked, points / 2);
}

TEST(TerrainVoids, RandomGridWithVoidsStaysWithinTheKnownSamples) {
  // Heights across the whole range, a quarter of them unknown.
  const uint32_t rows = 12, cols = 15;
  std::mt19937 rng(3141);
  std::vector<int16_t> h(rows * cols);
  for (int16_t& v : h) v = rng() % 4 == 0 ? kNone : static_cast<int16_t>(static_cast<int>(rng() % 65535) - 32768);
  zvtest::TempDir dir;
  const std::string path = dir.file("voids.dem");
  zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(-3.7, 12.2, 0.05, rows, cols), h);
  RasterMap map;
  ASSERT_TRUE(map.Open(path.c_str()));
  CheckBounds(map, h, 0, cols, 0, rows, 20000, 1);
}

TEST(TerrainVoids, RealTileWithVoids) {
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  zvtest::TempDir dir;
  const std::string dem = dir.file("N00E010.DEM");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, dem));
  // Punch holes into the heights: a block, a row, single cells.
  std::vector<int16_t> h;
  TERRAIN_INFO info;
  {
    const std::string raw = zvtest::ReadWholeFile(dem);
    std::memcpy(&info, raw.data(), sizeof(info));
    h.resize(static_cast<size_t>(info.Rows) * info.Columns);
    std::memcpy(h.data(), raw.data() + sizeof(info), h.size() * 2);
  }
  const uint32_t n = info.Columns;
  for (uint32_t j = 400; j < 420; ++j)
    for (uint32_t i = 300; i < 330; ++i) h[j * n + i] = kNone;
  for (uint32_t i = 100; i < 200; ++i) h[700 * n + i] = kNone;
  for (uint32_t k = 0; k < 50; ++k) h[(500 + 7 * k) * n + 600 + 3 * k] = kNone;
  zvtest::WriteTerrainFile(dem, info, h);
  RasterMap map;
  ASSERT_TRUE(map.Open(dem.c_str()));
  // Points around the holes.
  CheckBounds(map, h, 290, 340, 390, 430, 50000, 2);
  CheckBounds(map, h, 95, 205, 695, 705, 50000, 3);
  CheckBounds(map, h, 595, 755, 495, 850, 100000, 4);
}

}  // namespace
