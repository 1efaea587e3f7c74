// Terrain height under the glider: the converted SRTM tile against the heights
// GDAL reads from it (the terrain tests' reference table), the no-data value
// and heights below sea level.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "../navdb/terrain/TerrainTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/PassSteps.h"
#include "navdb/terrain/RasterTerrain.h"

namespace {

class TerrainHeight : public zvtest::FlightComputerTest {
protected:
  void TearDown() override {
    RasterTerrain::CloseTerrain();
    FlightComputerTest::TearDown();
  }
  void At(double lat, double lon, double navAltitude) {
    Place(lat, lon, navAltitude);
    ::TerrainHeight(basic_.get(), calc_.get());
  }
};

TEST_F(TerrainHeight, RealTileAgainstGdal) {
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  const std::string dem = dir_.file("N00E010.DEM");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, dem));
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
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
    // The triangle of the four samples around the point that holds it.
    const double x = (lon - 10) / step, y = (1 - lat) / step;
    const double fx = std::max(0.0, x - std::floor(x + 1e-4)), fy = std::max(0.0, y - std::floor(y + 1e-4));
    const double expected = fx > fy ? nw + fx * (ne - nw) - fy * (ne - se) : nw + fy * (sw - nw) - fx * (sw - se);
    At(lat, lon, 1500);
    EXPECT_TRUE(calc_->TerrainValid) << line;
    EXPECT_NEAR(calc_->TerrainAlt, std::max(0.0, expected), 1.5) << line;
    EXPECT_DOUBLE_EQ(calc_->AltitudeAGL, 1500 - calc_->TerrainAlt) << line;
    EXPECT_DOUBLE_EQ(calc_->TerrainBase, calc_->TerrainAlt) << line;
    ++points;
  }
  EXPECT_GT(points, 200);

  // Off the tile there is no height: the whole navigation altitude is above
  // the ground.
  At(2.5, 10.5, 1500);
  EXPECT_FALSE(calc_->TerrainValid);
  EXPECT_EQ(calc_->TerrainAlt, 0);
  EXPECT_EQ(calc_->AltitudeAGL, 1500);
}

TEST_F(TerrainHeight, BelowSeaLevelCountsAsSeaLevel) {
  // 2 x 2 samples of -40 m (a depression) with a no-data corner.
  const std::string dem = dir_.file("low.dem");
  zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(30.0, 32.0, 0.01, 3, 3),
                           {-40, -40, -40, -40, -40, -40, -40, -40, TERRAIN_INVALID});
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  FinalGlideTerrain = 1;  // the footprint sets the base then
  calc_->TerrainBase = 77;
  At(31.985, 30.005, 200);
  EXPECT_TRUE(calc_->TerrainValid);
  EXPECT_EQ(calc_->TerrainAlt, 0);
  EXPECT_EQ(calc_->AltitudeAGL, 200);
  EXPECT_EQ(calc_->TerrainBase, 77);
}

TEST_F(TerrainHeight, WithoutTerrainNoHeight) {
  calc_->TerrainValid = true;
  calc_->TerrainAlt = 300;
  At(46, 8, 1200);
  EXPECT_FALSE(calc_->TerrainValid);
  EXPECT_EQ(calc_->TerrainAlt, 0);
  EXPECT_EQ(calc_->AltitudeAGL, 1200);
  EXPECT_EQ(calc_->TerrainBase, 0);
}

}  // namespace
