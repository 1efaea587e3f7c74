#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "TerrainTestSupport.h"
#include "navdb/terrain/RasterMap.h"
#include "support/TestSupport.h"

namespace {

constexpr double kLeft = 10.0;
constexpr double kTop = 50.0;
constexpr double kStep = 0.01;

// Sample (i, j), column i, row j, lies at the centre of its cell.
double SampleLon(double i) { return kLeft + (i + 0.5) * kStep; }
double SampleLat(double j) { return kTop - (j + 0.5) * kStep; }

class RasterMapGrid : public ::testing::Test {
protected:
  // 4 rows x 5 columns, height 100 * row + 10 * column, one negative sample.
  void SetUp() override {
    std::vector<int16_t> heights;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 5; ++i) heights.push_back(static_cast<int16_t>(100 * j + 10 * i));
    heights[2 * 5 + 3] = -40;
    path_ = dir_.file("grid.dem");
    zvtest::WriteTerrainFile(path_, zvtest::MakeTerrainInfo(kLeft, kTop, kStep, 4, 5), heights);
    ASSERT_TRUE(map_.Open(path_.c_str()));
  }
  zvtest::TempDir dir_;
  std::string path_;
  RasterMap map_;
};

TEST_F(RasterMapGrid, NewGridStartsAtTheFinestRounding) {
  EXPECT_TRUE(map_.Interpolate);
  EXPECT_EQ(map_.Xrounding, 1);
  EXPECT_EQ(map_.Yrounding, 1);
  EXPECT_FALSE(map_.isMapped());
}

TEST_F(RasterMapGrid, InterpolatedHeights) {
  struct Case {
    double i, j;  // fractional sample position
    int expected;
  } cases[] = {
      {0, 0, 0}, {1, 1, 110}, {3, 2, -40}, {2, 1, 120},
      {1.5, 1, 115},  // half-way east
      {1, 1.5, 160},  // half-way south
      {0.5, 0.5, 55},  // on the diagonal: the plane of the south-west half
  };
  // Latitudes truncate southwards and longitudes westwards: a little north and
  // east of a fixed-point boundary lands exactly on it.
  const double tiny = 1e-6;
  for (const Case& c : cases) {
    EXPECT_EQ(map_.GetField(SampleLat(c.j) + tiny, SampleLon(c.i) + tiny), c.expected) << c.i << "," << c.j;
  }
}

TEST_F(RasterMapGrid, NoHeightOutsideTheSampledArea) {
  const int16_t none = TERRAIN_INVALID;
  // The last column and the last row have no cell east or south of them.
  EXPECT_EQ(map_.GetField(SampleLat(1), SampleLon(4)), none);
  EXPECT_EQ(map_.GetField(SampleLat(3), SampleLon(1)), none);
  // The west and north edges lie half a cell outside the first samples.
  EXPECT_EQ(map_.GetField(SampleLat(1), kLeft), none);
  EXPECT_EQ(map_.GetField(kTop, SampleLon(1)), none);
  EXPECT_EQ(map_.GetField(SampleLat(1), -170.0), none);
  EXPECT_EQ(map_.GetField(-80.0, SampleLon(1)), none);
  EXPECT_EQ(map_.GetField(std::numeric_limits<double>::quiet_NaN(), SampleLon(1)), none);
  EXPECT_EQ(map_.GetField(SampleLat(1), 1e300), none);
}

TEST_F(RasterMapGrid, CoarseRoundingTakesEveryNthSample) {
  map_.SetFieldRounding(1.5 * kStep, 1.5 * kStep);
  EXPECT_EQ(map_.Xrounding, 2);
  EXPECT_EQ(map_.Yrounding, 2);
  EXPECT_FALSE(map_.Interpolate);
  // Here sample (i, j) lies at Left + i * step, Top - j * step.
  EXPECT_EQ(map_.GetField(kTop - 2 * kStep, kLeft + 2 * kStep), 220);
  EXPECT_EQ(map_.GetField(kTop - 0.4 * kStep, kLeft + 0.9 * kStep), 0);
  EXPECT_EQ(map_.GetField(kTop - 2 * kStep, kLeft + 4 * kStep), TERRAIN_INVALID);  // last column
  EXPECT_EQ(map_.GetField(kTop + 2 * kStep, kLeft), TERRAIN_INVALID);

  map_.SetFieldRounding(2.4 * kStep, 0);
  EXPECT_EQ(map_.Xrounding, 2);
  EXPECT_EQ(map_.Yrounding, 1);
  EXPECT_FALSE(map_.Interpolate);
  map_.SetFieldRounding(0, 0);
  EXPECT_TRUE(map_.Interpolate);
}

TEST_F(RasterMapGrid, EffectivePixelSize) {
  double pixel = 0;
  EXPECT_EQ(map_.GetEffectivePixelSize(&pixel, 50, 10), 1);
  EXPECT_EQ(pixel, 1.0);
  // One cell diagonal is about 1570 m north-south at 50 N.
  pixel = 100;
  EXPECT_EQ(map_.GetEffectivePixelSize(&pixel, 50, 10), 16);
  EXPECT_EQ(pixel, 100);
  pixel = 1e6;
  EXPECT_EQ(map_.GetEffectivePixelSize(&pixel, 50, 10), 1);
  // Pixels next to nothing: as many as an int holds, never a wrapped count.
  pixel = 1e-300;
  EXPECT_EQ(map_.GetEffectivePixelSize(&pixel, 50, 10), INT_MAX);
  EXPECT_EQ(map_.GetEffectivePixelSize(1e-300), INT_MAX);
}

TEST(RasterMapTriangles, EachHalfOfACellIsItsOwnPlane) {
  zvtest::TempDir dir;
  const std::string path = dir.file("cell.dem");
  // h1 (north-west) 0, h2 (north-east) 100, south row 0 0, and a third row.
  zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(kLeft, kTop, kStep, 3, 3), {0, 100, 0, 0, 0, 0, 0, 0, 0});
  RasterMap map;
  ASSERT_TRUE(map.Open(path.c_str()));
  const double tiny = 1e-6;
  // North-east triangle at fx = 3/4, fy = 1/4: 0.75 * 100 - 0.25 * 100.
  EXPECT_EQ(map.GetField(SampleLat(0.25) + tiny, SampleLon(0.75) + tiny), 50);
  // South-west triangle at fx = 1/4, fy = 3/4: h4 and h3 are 0.
  EXPECT_EQ(map.GetField(SampleLat(0.75) + tiny, SampleLon(0.25) + tiny), 0);
}

struct BadFile {
  const char* what;
  TERRAIN_INFO info;
  size_t heights;  // how many heights the file holds
};

TERRAIN_INFO WithSizes(TERRAIN_INFO info, uint32_t rows, uint32_t columns) {
  info.Rows = rows;
  info.Columns = columns;
  return info;
}

TEST(RasterMapOpen, RefusesBadFiles) {
  const BadFile cases[] = {
      {"step 0", zvtest::MakeTerrainInfo(10, 50, 0, 2, 2), 4},
      {"negative step", zvtest::MakeTerrainInfo(10, 50, -0.01, 2, 2), 4},
      {"no rows", zvtest::MakeTerrainInfo(10, 50, 0.01, 0, 2), 4},
      {"no columns", zvtest::MakeTerrainInfo(10, 50, 0.01, 2, 0), 4},
      {"fewer heights than the header", zvtest::MakeTerrainInfo(10, 50, 0.01, 3, 3), 8},
      // 2 * 65536 * 65536 wraps to 0 in 32 bits.
      {"size beyond 32 bits", zvtest::MakeTerrainInfo(10, 50, 0.01, 65536, 65536), 4},
      // 2 * 2147549185 * 4294836226 is 2^64 + 4: the file's 4 bytes must not
      // pass for it (the edges are not checked against the sizes).
      {"size beyond 64 bits", WithSizes(zvtest::MakeTerrainInfo(10, 50, 0.01, 2, 2), 2147549185u, 4294836226u), 2},
      {"edges off the globe", zvtest::MakeTerrainInfo(10, 1e9, 0.01, 2, 2), 4},
      // 50 degrees in 1/256 of 1e-9 degree steps is far beyond 32 bits.
      {"step too fine for the edges", zvtest::MakeTerrainInfo(10, 50, 1e-9, 2, 2), 4},
  };
  zvtest::TempDir dir;
  for (const BadFile& c : cases) {
    const std::string path = dir.file("bad.dem");
    zvtest::WriteTerrainFile(path, c.info, std::vector<int16_t>(c.heights, 7));
    RasterMap map;
    EXPECT_FALSE(map.Open(path.c_str())) << c.what;
    EXPECT_FALSE(map.isMapLoaded()) << c.what;
    EXPECT_EQ(map.TerrainInfo.Rows * map.TerrainInfo.Columns, 0u) << c.what;
  }
  RasterMap map;
  EXPECT_FALSE(map.Open(""));
  EXPECT_FALSE(map.Open(dir.file("missing.dem").c_str()));
  zvtest::WriteWholeFile(dir.file("short.dem"), std::string(20, 'x'));
  EXPECT_FALSE(map.Open(dir.file("short.dem").c_str()));
}

// A file of that many heights, sparse, so that it costs no disk.
std::string SparseTerrainFile(const zvtest::TempDir& dir, uint32_t rows, uint32_t columns, uint64_t heightsHeld) {
  const std::string path = dir.file("big.dem");
  zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(0, 10, 0.001, rows, columns), {});
  EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(sizeof(TERRAIN_INFO) + 2 * heightsHeld)), 0);
  return path;
}

TEST(RasterMapOpen, LargeGridsAreMappedSmallOnesCopied) {
  zvtest::TempDir dir;
  {
    // 5,242,880 heights, exactly 10 MiB.
    RasterMap map;
    ASSERT_TRUE(map.Open(SparseTerrainFile(dir, 2048, 2560, 2048ull * 2560).c_str()));
    EXPECT_TRUE(map.isMapped());
    EXPECT_EQ(map.GetField(9.5, 0.5), 0);
  }
  {
    // A few hundred heights fewer go to the heap (there are more than 5 MiB free here).
    RasterMap map;
    ASSERT_TRUE(map.Open(SparseTerrainFile(dir, 2047, 2561, 2047ull * 2561).c_str()));
    EXPECT_FALSE(map.isMapped());
  }
  {
    // Mapped grids that the file does not hold in full are refused too.
    RasterMap map;
    EXPECT_FALSE(map.Open(SparseTerrainFile(dir, 2048, 2560, 2048ull * 2560 - 1).c_str()));
    EXPECT_FALSE(map.isMapLoaded());
  }
}

// The real SRTM tile against heights taken from it with gdallocationinfo
// (tools/terrain/make_reference.py): each point's interpolated height must
// match the triangular interpolation of the four samples around it.
TEST(RasterMapRealTile, MatchesGdalReference) {
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  zvtest::TempDir dir;
  const std::string dem = dir.file("N00E010.DEM");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, dem));
  RasterMap map;
  ASSERT_TRUE(map.Open(dem.c_str()));
  std::ifstream ref(zvtest::FixturePath("navdb/terrain/N00E010_reference.txt"));
  ASSERT_TRUE(ref.good());
  const double step = 1.0 / 1200;
  std::string line;
  int points = 0;
  while (std::getline(ref, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double lat, lon;
    int nearest, nw, ne, sw, se;
    ASSERT_TRUE(in >> lat >> lon >> nearest >> nw >> ne >> sw >> se) << line;
    const double x = (lon - 10) / step, y = (1 - lat) / step;
    // The table holds 9 decimals: a point within that of a sample is on it.
    const double fx = std::max(0.0, x - std::floor(x + 1e-4)), fy = std::max(0.0, y - std::floor(y + 1e-4));
    const double expected = fx > fy ? nw + fx * (ne - nw) - fy * (ne - se) : nw + fy * (sw - nw) - fx * (sw - se);
    const int got = map.GetField(lat, lon);
    EXPECT_NEAR(got, expected, 1.5) << line;
    // The nearest sample GDAL reports is one of the four around the point.
    const int nearCorner = fx < 0.5 ? (fy < 0.5 ? nw : sw) : (fy < 0.5 ? ne : se);
    if (std::fabs(fx - 0.5) > 0.01 && std::fabs(fy - 0.5) > 0.01) {
      EXPECT_EQ(nearest, nearCorner) << line;
    }
    ++points;
  }
  EXPECT_GT(points, 200);
}

}  // namespace
