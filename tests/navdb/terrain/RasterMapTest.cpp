#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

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
  // A small grid is read onto the heap. Under qemu-user the host's free
  // memory reaches the program cut to 32 bits, now and then below the
  // least the heap copy asks for: the file is then mapped.
  if (!zvtest::UnderEmulation()) {
    EXPECT_FALSE(map_.isMapped());
  }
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

// The renderer's row look-up gives each point the height GetField gives it
// alone, in both of its paths: places on a fine lattice over the grid and
// past its edges, and places no grid holds. On a grid of a power-of-two step
// the lattice meets the coarse rounding's halves exactly.
TEST_F(RasterMapGrid, RowLookupMatchesSinglePoints) {
  RasterMap binary;
  {
    std::vector<int16_t> heights;
    for (int k = 0; k < 4 * 5; ++k) heights.push_back(int16_t(7 * k - 30));
    const std::string path = dir_.file("binary.dem");
    zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(8, 48, 0.125, 4, 5), heights);
    ASSERT_TRUE(binary.Open(path.c_str()));
  }
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double odd[] = {nan, inf, -inf, 1e300, -1e300, 4503599627370497.0, -0.49999999999999994};
  const struct {
    double xr, yr;  // the rounding asked for, in grid steps
  } roundings[] = {{0, 0}, {1.5, 1.5}, {2.4, 0}, {0, 2.6}, {3.7, 2.2}};
  for (RasterMap* map : {&map_, &binary}) {
    const TERRAIN_INFO& info = map->TerrainInfo;
    std::vector<double> lats, lons;
    for (int j = -8; j <= 40; ++j) {
      for (int i = -8; i <= 48; ++i) {
        lats.push_back(info.Top - j * info.StepSize / 8);
        lons.push_back(info.Left + i * info.StepSize / 8);
      }
    }
    for (double v : odd) {
      lats.push_back(v);
      lons.push_back(info.Left + 1.5 * info.StepSize);
      lats.push_back(info.Top - 1.5 * info.StepSize);
      lons.push_back(v);
    }
    for (const auto& r : roundings) {
      map->SetFieldRounding(r.xr * info.StepSize, r.yr * info.StepSize);
      SCOPED_TRACE(testing::Message() << "step " << info.StepSize << ", rounding " << r.xr << " x " << r.yr);
      std::vector<int16_t> row(lats.size());
      map->GetFields(lats.data(), lons.data(), unsigned(lats.size()), row.data());
      for (size_t k = 0; k < lats.size(); ++k)
        ASSERT_EQ(row[k], map->GetField(lats[k], lons[k])) << lats[k] << ", " << lons[k];
    }
  }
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
  size_t heights;    // how many heights the file holds
  const char* log;   // the line that tells why
};

TERRAIN_INFO WithSizes(TERRAIN_INFO info, uint32_t rows, uint32_t columns) {
  info.Rows = rows;
  info.Columns = columns;
  return info;
}

// The run-time log goes to a folder of the test's own while it runs.
class LogToFolder {
public:
  explicit LogToFolder(const std::string& folder) {
    const char* old = std::getenv("ZEVARO_DATA");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("ZEVARO_DATA", folder.c_str(), 1);
  }
  ~LogToFolder() {
    if (had_) {
      setenv("ZEVARO_DATA", old_.c_str(), 1);
    } else {
      unsetenv("ZEVARO_DATA");
    }
  }

private:
  bool had_ = false;
  std::string old_;
};

constexpr const char* kStepFailure = "... ERROR Terrain StepSize failure";

TEST(RasterMapOpen, RefusesBadFiles) {
  const BadFile cases[] = {
      {"step 0", zvtest::MakeTerrainInfo(10, 50, 0, 2, 2), 4, kStepFailure},
      {"negative step", zvtest::MakeTerrainInfo(10, 50, -0.01, 2, 2), 4, kStepFailure},
      {"no rows", zvtest::MakeTerrainInfo(10, 50, 0.01, 0, 2), 4,
       "... ERROR Terrain : empty grid or bad edges in header"},
      {"no columns", zvtest::MakeTerrainInfo(10, 50, 0.01, 2, 0), 4,
       "... ERROR Terrain : empty grid or bad edges in header"},
      {"fewer heights than the header", zvtest::MakeTerrainInfo(10, 50, 0.01, 3, 3), 8,
       "... ERROR Terrain : file holds 8 heights, header needs 9"},
      // 2 * 65536 * 65536 wraps to 0 in 32 bits.
      {"size beyond 32 bits", WithSizes(zvtest::MakeTerrainInfo(10, 50, 0.01, 2, 2), 65536, 65536), 4,
       "... ERROR Terrain : file holds 4 heights, header needs 4294967296"},
      // 2 * 2147549185 * 4294836226 is 2^64 + 4: the file's 4 bytes must not
      // pass for it (the edges are not checked against the sizes). No 32-bit
      // look-up reaches that far either.
      {"size beyond 64 bits", WithSizes(zvtest::MakeTerrainInfo(10, 50, 0.01, 2, 2), 2147549185u, 4294836226u), 2,
       kStepFailure},
      {"edges off the globe", zvtest::MakeTerrainInfo(10, 1e9, 0.01, 2, 2), 4,
       "... ERROR Terrain : edges off the globe in header"},
      // 50 degrees in 1/256 of 1e-9 degree steps is far beyond 32 bits.
      {"step too fine for the edges", zvtest::MakeTerrainInfo(10, 50, 1e-9, 2, 2), 4, kStepFailure},
      // 256 / step is beyond a double: edges at 0 give no product to compare.
      {"denormal step at 0", zvtest::MakeTerrainInfo(0, 0, 1.7e-309, 3, 4), 12, kStepFailure},
      {"smallest normal step at 0", zvtest::MakeTerrainInfo(0, 0, DBL_MIN, 3, 4), 12, kStepFailure},
      {"step of 1e-300 at an edge of 1e-290", zvtest::MakeTerrainInfo(1e-290, 0, 1e-300, 3, 4), 12, kStepFailure},
      {"step of 1e-7 at the date line and the pole", zvtest::MakeTerrainInfo(-180, 90, 1e-7, 3, 4), 12, kStepFailure},
      // 180 degrees need a step of at least 180 * 256 / (2^31 - 2^16).
      {"step just too fine for the date line", zvtest::MakeTerrainInfo(-180, 10, 2.14e-5, 3, 4), 12, kStepFailure},
      // The sizes reach beyond 32 bits although every edge is near.
      {"more columns than 32 bits reach", WithSizes(zvtest::MakeTerrainInfo(0, 0, 0.001, 2, 2), 1, 1u << 23), 4,
       kStepFailure},
      {"more rows than 32 bits reach", WithSizes(zvtest::MakeTerrainInfo(0, 0, 0.001, 2, 2), 1u << 23, 1), 4,
       kStepFailure},
      {"columns beyond 32 bits from the date line",
       WithSizes(zvtest::MakeTerrainInfo(-180, 10, 2.15e-5, 2, 2), 1, 16777216), 4, kStepFailure},
  };
  zvtest::TempDir dir;
  LogToFolder logTo(dir.path());
  const std::string logFile = dir.file("RUNTIME.log");
  for (const BadFile& c : cases) {
    const std::string path = dir.file("bad.dem");
    zvtest::WriteTerrainFile(path, c.info, std::vector<int16_t>(c.heights, 7));
    std::remove(logFile.c_str());
    RasterMap map;
    EXPECT_FALSE(map.Open(path.c_str())) << c.what;
    EXPECT_FALSE(map.isMapLoaded()) << c.what;
    EXPECT_EQ(map.TerrainInfo.Rows * map.TerrainInfo.Columns, 0u) << c.what;
    EXPECT_NE(zvtest::ReadWholeFile(logFile).find(std::string("] ") + c.log + "\r\n"), std::string::npos)
        << c.what << "\n" << zvtest::ReadWholeFile(logFile);
  }
  RasterMap map;
  EXPECT_FALSE(map.Open(""));
  EXPECT_FALSE(map.Open(dir.file("missing.dem").c_str()));
  zvtest::WriteWholeFile(dir.file("short.dem"), std::string(20, 'x'));
  EXPECT_FALSE(map.Open(dir.file("short.dem").c_str()));
}

// Headers at the bounds of what the look-ups hold: they open, the look-ups
// find their samples, and no rounding, however wide or odd, leaves the grid
// (or overflows on the way).
TEST(RasterMapOpen, ExtremeHeadersTheLookupsHold) {
  struct Good {
    const char* what;
    TERRAIN_INFO info;
  } cases[] = {
      {"step of 1e-300 at 0", zvtest::MakeTerrainInfo(0, 0, 1e-300, 3, 4)},
      {"arc-second step at the date line and the north pole", zvtest::MakeTerrainInfo(-180, 90, 1.0 / 3600, 3, 4)},
      {"arc-second step at the date line, near the south pole",
       zvtest::MakeTerrainInfo(179.99, -89.99, 1.0 / 3600, 3, 4)},
      {"finest step the date line holds", zvtest::MakeTerrainInfo(-180, 10, 2.15e-5, 3, 4)},
      {"as many columns as 32 bits reach from 0",
       WithSizes(zvtest::MakeTerrainInfo(0, 10, 0.001, 2, 2), 3, (1u << 23) - 256)},
  };
  const double odd[] = {0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  zvtest::TempDir dir;
  for (const Good& c : cases) {
    SCOPED_TRACE(c.what);
    const TERRAIN_INFO& info = c.info;
    // Heights 100 * row + 10 * column + 1 in the first four columns, the rest
    // of a long row left sparse.
    const std::string path = dir.file("edge.dem");
    zvtest::WriteTerrainFile(path, info, {});
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(sizeof(TERRAIN_INFO) + 2ull * info.Rows * info.Columns)), 0);
    {
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      for (uint32_t j = 0; j < 3; ++j) {
        const int16_t row[4] = {static_cast<int16_t>(100 * j + 1), static_cast<int16_t>(100 * j + 11),
                                static_cast<int16_t>(100 * j + 21), static_cast<int16_t>(100 * j + 31)};
        out.seekp(static_cast<std::streamoff>(sizeof(TERRAIN_INFO) + 2ull * j * info.Columns));
        out.write(reinterpret_cast<const char*>(row), sizeof(row));
      }
    }
    RasterMap map;
    ASSERT_TRUE(map.Open(path.c_str()));
    const double s = info.StepSize;
    // Sample (1, 1): 111, within the fixed point's rounding.
    EXPECT_NEAR(map.GetField(info.Top - 1.5 * s, info.Left + 1.5 * s), 111, 1);
    EXPECT_EQ(map.GetFieldFine(info.Top - 1 * s, info.Left + 1 * s), 111);
    EXPECT_EQ(map.GetField(info.Top + 3 * s, info.Left + 1.5 * s), TERRAIN_INVALID);
    EXPECT_EQ(map.GetField(info.Top - 1.5 * s, info.Left - 3 * s), TERRAIN_INVALID);
    // A span of exactly 2^32 cells wraps to 0 in an int.
    const double spans[] = {4294967296.0 * s, 3e9 * s, 0.5 * s, 1.5 * s};
    for (double xr : spans) {
      for (double yr : odd) {
        map.SetFieldRounding(xr, yr);
        EXPECT_GE(map.Xrounding, 1);
        EXPECT_GE(map.Yrounding, 1);
        const int16_t h = map.GetField(info.Top - 0.2 * s, info.Left + 0.2 * s);
        EXPECT_TRUE(h == TERRAIN_INVALID || h == 1) << xr << " " << yr << ": " << h;
        map.SetFieldRounding(yr, xr);
        const int16_t g = map.GetField(info.Top - 0.2 * s, info.Left + 0.2 * s);
        EXPECT_TRUE(g == TERRAIN_INVALID || g == 1) << yr << " " << xr << ": " << g;
      }
    }
    map.SetFieldRounding(0, 0);
    EXPECT_TRUE(map.Interpolate);
    EXPECT_NEAR(map.GetField(info.Top - 1.5 * s, info.Left + 1.5 * s), 111, 1);
  }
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

// More heights than 32 bits count, mapped: the look-ups reach the far corner.
// A 32-bit target cannot map the grid (refused, as its own test shows).
TEST(RasterMapOpen, HugeGridFindsItsFarCorner) {
  if (sizeof(size_t) < 8) GTEST_SKIP() << "a 9.8 GB grid is beyond a 32-bit address space";
  zvtest::TempDir dir;
  const uint32_t n = 70000;
  const TERRAIN_INFO info = zvtest::MakeTerrainInfo(-40, 40, 0.001, n, n);
  const std::string path = dir.file("huge.dem");
  zvtest::WriteTerrainFile(path, info, {});
  const uint64_t count = static_cast<uint64_t>(n) * n;
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(sizeof(TERRAIN_INFO) + 2 * count)), 0);
  {
    // The last two rows' last two heights.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    const int16_t north[2] = {1000, 1010}, south[2] = {1100, 1110};
    out.seekp(static_cast<std::streamoff>(sizeof(TERRAIN_INFO) + 2 * (count - n - 2)));
    out.write(reinterpret_cast<const char*>(north), sizeof(north));
    out.seekp(static_cast<std::streamoff>(sizeof(TERRAIN_INFO) + 2 * (count - 2)));
    out.write(reinterpret_cast<const char*>(south), sizeof(south));
  }
  RasterMap map;
  ASSERT_TRUE(map.Open(path.c_str()));
  ASSERT_TRUE(map.isMapped());
  const double s = info.StepSize, far = n - 2;
  // South of the equator the fixed point truncates northwards: a little south
  // of a boundary lands on it.
  const double tiny = 1e-6 * s;
  EXPECT_EQ(map.GetField(info.Top - (far + 0.5) * s - tiny, info.Left + (far + 0.5) * s + tiny), 1000);
  EXPECT_EQ(map.GetField(info.Top - (far + 1) * s - tiny, info.Left + (far + 0.5) * s + tiny), 1050);
  EXPECT_EQ(map.GetField(info.Top - (far + 0.5) * s, info.Left + (far + 1.6) * s), TERRAIN_INVALID);
  EXPECT_EQ(map.GetFieldFine(info.Top - far * s, info.Left + far * s), 1000);
  map.SetFieldRounding(2 * s, 2 * s);
  EXPECT_EQ(map.GetField(info.Top - far * s, info.Left + far * s), 1000);
  EXPECT_EQ(map.GetField(info.Top - (far + 1) * s, info.Left + far * s), TERRAIN_INVALID);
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

namespace {

// A grid of 7.2 GB (a sparse file): its size is read past 4 GiB, so a 64-bit
// target maps it; a 32-bit one, whose address space cannot hold it, refuses it
// and says so instead of wrapping the size.
TEST(RasterMapSize, AGridBeyondTheAddressSpaceIsRefusedNotWrapped) {
  zvtest::TempDir dir;
  const std::string path = dir.file("huge.dem");
  constexpr uint32_t kSide = 60000;
  zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(kLeft, kTop, 0.0001, kSide, kSide), {});
  const uint64_t size = 2ull * kSide * kSide;
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(sizeof(TERRAIN_INFO) + size)), 0);
  EXPECT_EQ(RasterMap::FitsAddressSpace(size), sizeof(size_t) >= 8);
  RasterMap map;
  EXPECT_EQ(map.Open(path.c_str()), sizeof(size_t) >= 8);
  map.Close();
}

}  // namespace
