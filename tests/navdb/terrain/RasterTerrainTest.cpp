/*
 * Checks how the process-wide terrain grid is opened from a file name setting, queried and closed.
 * The fixture points ZEVARO_DATA at a temporary folder, tests put files in its _Maps subfolder and
 * name one in szTerrainFile, and OpenTerrain then either sets TerrainMap or leaves it null. The
 * grid and the setting are static state shared by the tests, so both are reset around each one.
 * The last test skips the setting and loads by full path while other threads read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "TerrainTestSupport.h"
#include "core/Globals.h"
#include "navdb/terrain/RasterTerrain.h"
#include "support/TestSupport.h"

namespace {

class RasterTerrainTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", dir_.path().c_str(), 1);
    std::filesystem::create_directories(dir_.file("_Maps"));
    RasterTerrain::CloseTerrain();
  }
  void TearDown() override {
    RasterTerrain::CloseTerrain();
    szTerrainFile[0] = '\0';
  }
  // Three rows by four columns from 50 N, 10 E in 0.01 degree steps cover 49.97 to 50.00 N and
  // 10.00 to 10.04 E. With all 12 heights equal, interpolation between samples also gives 321.
  void WriteGrid(const char* name) {
    zvtest::WriteTerrainFile(dir_.file(std::string("_Maps/") + name), zvtest::MakeTerrainInfo(10, 50, 0.01, 3, 4),
                             std::vector<int16_t>(12, 321));
  }
  zvtest::TempDir dir_;
};

TEST_F(RasterTerrainTest, WithoutAGridEverythingIsInsideAndNothingKnown) {
  EXPECT_EQ(RasterTerrain::GetTerrainHeight(49.98, 10.01), TERRAIN_INVALID);
  EXPECT_TRUE(RasterTerrain::WaypointIsInTerrainRange(-80, 170));
  // Arbitrary values that show a failed call leaves its outputs untouched.
  double lat = 7, lon = 8;
  EXPECT_FALSE(RasterTerrain::GetTerrainCenter(&lat, &lon));
  EXPECT_EQ(lat, 7);
  EXPECT_EQ(lon, 8);
}

TEST_F(RasterTerrainTest, OpensTheFileOfTheSetting) {
  WriteGrid("alps.dem");
  std::strcpy(szTerrainFile, "alps.dem");
  RasterTerrain::OpenTerrain();
  ASSERT_NE(RasterTerrain::TerrainMap, nullptr);
  {
    ScopeLock lock(RasterTerrain::mutex);
    RasterTerrain::SetTerrainRounding(0, 0);
    EXPECT_EQ(RasterTerrain::GetTerrainHeight(49.985, 10.015), 321);
  }
  EXPECT_TRUE(RasterTerrain::WaypointIsInTerrainRange(49.98, 10.0));
  // The north-east corner itself: the edges count as inside.
  EXPECT_TRUE(RasterTerrain::WaypointIsInTerrainRange(50.0, 10.04));
  EXPECT_FALSE(RasterTerrain::WaypointIsInTerrainRange(50.001, 10.01));
  EXPECT_FALSE(RasterTerrain::WaypointIsInTerrainRange(49.98, 9.99));
  double lat = 0, lon = 0;
  EXPECT_TRUE(RasterTerrain::GetTerrainCenter(&lat, &lon));
  // Middle of the edges: 50 - 3 * 0.01 / 2 and 10 + 4 * 0.01 / 2.
  EXPECT_DOUBLE_EQ(lat, 49.985);
  EXPECT_DOUBLE_EQ(lon, 10.02);
  RasterTerrain::CloseTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
}

TEST_F(RasterTerrainTest, SettingWithoutTerrainExtensionIsRefusedAndKept) {
  // The file exists, so the refusal comes from its extension.
  WriteGrid("alps.txt");
  std::strcpy(szTerrainFile, "alps.txt");
  RasterTerrain::OpenTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
  EXPECT_STREQ(szTerrainFile, "alps.txt");
}

TEST_F(RasterTerrainTest, InvalidFileClearsTheSetting) {
  zvtest::WriteWholeFile(dir_.file("_Maps/broken.DEM"), "too short");
  std::strcpy(szTerrainFile, "broken.DEM");
  RasterTerrain::OpenTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
  EXPECT_STREQ(szTerrainFile, "");
}

// A file that is not there (a card not yet mounted, a copy not finished) may
// come back: the pilot's choice stays for the next start.
TEST_F(RasterTerrainTest, MissingFileKeepsTheSetting) {
  std::strcpy(szTerrainFile, "alps.DEM");
  RasterTerrain::OpenTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
  EXPECT_STREQ(szTerrainFile, "alps.DEM");
}

TEST_F(RasterTerrainTest, FileNameLeavingTheMapsFolderIsNotOpened) {
  WriteGrid("alps.dem");
  // This path leads back to the grid just written, so a null map means the name was refused, not
  // that the file was missing.
  std::strcpy(szTerrainFile, "../_Maps/alps.dem");
  RasterTerrain::OpenTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
}

// Readers on other threads hold the grid lock for their look-ups while the
// main thread closes and reopens the grid: they see a grid or none, never a
// freed one.
TEST_F(RasterTerrainTest, ReopeningWhileOtherThreadsRead) {
  WriteGrid("alps.dem");
  const std::string path = dir_.file("_Maps/alps.dem");
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(path.c_str()));
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        // Taken anew in each pass, so the main thread gets its turn between look-ups.
        ScopeLock lock(RasterTerrain::mutex);
        RasterTerrain::SetTerrainRounding(0, 0);
        const short h = RasterTerrain::GetTerrainHeight(49.985, 10.015);
        // TERRAIN_INVALID is a valid answer when a reader gets in between the close and the
        // reopening.
        if (h != 321 && h != TERRAIN_INVALID) ++wrong;
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    RasterTerrain::CloseTerrain();
    ASSERT_TRUE(RasterTerrain::CreateTerrainMap(path.c_str()));
  }
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
