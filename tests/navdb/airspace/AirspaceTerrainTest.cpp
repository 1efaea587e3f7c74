// Limits above ground resolved against a terrain grid.
#include <atomic>
#include <thread>

#include "AirspaceTestSupport.h"
#include "navdb/terrain/RasterTerrain.h"
#include "../terrain/TerrainTestSupport.h"

namespace {

class AirspaceTerrainTest : public AirspaceTest {
protected:
  void SetUp() override {
    AirspaceTest::SetUp();
    // 500 m everywhere west of 7.1 E, 900 m east of it, over 45..47 N, 6..8 E.
    const double step = 0.01;
    const uint32_t n = 200;
    std::vector<int16_t> heights(n * n);
    for (uint32_t r = 0; r < n; r++)
      for (uint32_t c = 0; c < n; c++) heights[r * n + c] = (6 + c * step < 7.1) ? 500 : 900;
    const std::string dem = data.file("t.dem");
    zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(6, 47, step, n, n), heights);
    ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
    LoadOpenAir(
        "AC C\nAN AGL\nAL 300M AGL\nAH 1000M AGL\n"
        "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\nDP 46:00:00 N 007:12:00 E\n");
    ASSERT_EQ(Count(), 1u);
    zone = At(0);
  }
  void TearDown() override {
    RasterTerrain::CloseTerrain();
    AirspaceTest::TearDown();
  }
  CAirspace* zone = nullptr;
};

}  // namespace

TEST_F(AirspaceTerrainTest, LimitsFollowTheGround) {
  char before[33], after[33];
  zone->Hash(before, sizeof before);
  int v = 0;
  // Inside, over the 500 m ground: 800 to 1500 m.
  EXPECT_TRUE(zone->CalculateDistance(nullptr, nullptr, &v, 7.05, 46.1, 1000));
  EXPECT_NEAR(zone->Base()->Altitude, 800, 1);
  EXPECT_NEAR(zone->Top()->Altitude, 1500, 1);
  // Inside, over the 900 m ground: the same altitude is below the base.
  EXPECT_FALSE(zone->CalculateDistance(nullptr, nullptr, &v, 7.15, 46.1, 1000));
  EXPECT_NEAR(zone->Base()->Altitude, 1200, 1);
  EXPECT_EQ(v, -200);
  // Outside to the east: resolved at the border point (900 m ground).
  zone->CalculateDistance(nullptr, nullptr, nullptr, 7.3, 46.1, 1000);
  EXPECT_NEAR(zone->Base()->Altitude, 1200, 1);
  zone->Hash(after, sizeof after);
  EXPECT_STREQ(before, after);
}

TEST_F(AirspaceTerrainTest, BusyTerrainKeepsTheLastResolvedLimits) {
  zone->CalculateDistance(nullptr, nullptr, nullptr, 7.05, 46.1, 1000);
  ASSERT_NEAR(zone->Base()->Altitude, 800, 1);
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    RasterTerrain::Lock();
    held = true;
    while (!release) std::this_thread::yield();
    RasterTerrain::Unlock();
  });
  while (!held) std::this_thread::yield();
  {
    // The manager lock first, as in a warning pass: no wait on the grid.
    ScopeLock guard(mgr().MutexRef());
    zone->CalculateDistance(nullptr, nullptr, nullptr, 7.15, 46.1, 1000);
  }
  release = true;
  holder.join();
  EXPECT_NEAR(zone->Base()->Altitude, 800, 1);
  zone->CalculateDistance(nullptr, nullptr, nullptr, 7.15, 46.1, 1000);
  EXPECT_NEAR(zone->Base()->Altitude, 1200, 1);
}
