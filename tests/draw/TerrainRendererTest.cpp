// Terrain shading: the colour buffer worked by hand, the heights of the
// SRTM tile N00E010 shaded into a reference image, and the cached image
// that an unchanged view draws again without sampling.
#include <gtest/gtest.h>

#include <cstring>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/TerrainRenderer.h"
#include "draw/TopologyTestSupport.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/terrain/TerrainTestSupport.h"

namespace {

using MW = MapWindow;

struct ColourBufferCase {
  int ramp, l, i;
  int grey;
};

TEST(TerrainColours, ColourBufferEntriesWorkedByHand) {
  // Ramp 0, height 640 m (index 40): between 500 (244 234 175) and 750
  // (220 178 130), f = 140 * 256 / 250 = 143: (230 202 149), grey 204.
  // In full shadow (l = -64) o = 63 towards (60 10 10): (146 107 80), 113;
  // at l = -10 o = 10: (216 187 138), 190. Ramp 0 has no highlight.
  // Ramp 13, 48 m (index 3): f = 245 between white and (227 255 224):
  // (228 255 225), 247; 160 m is red (255 0 0), 54; 4,064 m lies past its
  // last point: that point's (100 0 0), 21. It has no shadow below 0 either
  // way: its buffer is used at level 0 only.
  // Ramp 15, 640 m: between 550 (153 51 0) and 650 (202 142 114), f = 230:
  // (197 132 102), 144; from 1,000 m on (the next point is 0 m) the colour
  // of 1,000 m (227 228 233), 228, and shaded (144 120 123), 125.
  const ColourBufferCase cases[] = {
      {0, 0, 0, 255},  {0, 0, 40, 204},   {0, -64, 40, 113}, {0, -10, 40, 190}, {0, 20, 40, 204},
      {0, 63, 255, 255}, {0, -64, 255, 255}, {13, 0, 3, 247}, {13, 0, 10, 54},  {13, 0, 254, 21},
      {15, 0, 40, 144}, {15, 0, 70, 228},  {15, 0, 254, 228}, {15, -64, 70, 125},
  };
  std::vector<uint8_t> buffer(TERRAIN_COLOR_BUFFER_SIZE);
  for (const ColourBufferCase& c : cases) {
    BuildTerrainColorBuffer(buffer.data(), terrain_colors[c.ramp], terrain_shadow[c.ramp], terrain_highlight[c.ramp],
                            1.0);
    EXPECT_EQ(buffer[size_t((c.l + 64) * 256 + c.i)], c.grey) << "ramp " << c.ramp << " l " << c.l << " i " << c.i;
  }
  // Ramps whose last points do not rise (11 repeats 6,000 m, 15 ends at 0 m)
  // give the colour reached at every height beyond.
  for (int ramp : {11, 15}) {
    uint8_t r0, g0, b0, r1, g1, b1;
    TerrainRampColor(terrain_colors[ramp], 6000, r0, g0, b0);
    TerrainRampColor(terrain_colors[ramp], 32000, r1, g1, b1);
    EXPECT_EQ(r0, r1);
    EXPECT_EQ(g0, g1);
    EXPECT_EQ(b0, b1);
  }
  // A whiter terrain is lighter.
  std::vector<uint8_t> whiter(TERRAIN_COLOR_BUFFER_SIZE);
  BuildTerrainColorBuffer(whiter.data(), terrain_colors[0], terrain_shadow[0], terrain_highlight[0], 1.3);
  BuildTerrainColorBuffer(buffer.data(), terrain_colors[0], terrain_shadow[0], terrain_highlight[0], 1.0);
  EXPECT_GT(whiter[64 * 256 + 40], buffer[64 * 256 + 40]);
}

struct TerrainTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  zvtest::TempDir dem;
  void SetUp() override {
    MapFixture::SetUp();
    CommandQuantization = 2;
    TerrainRamp = 0;
    TerrainContrast = 128;
    TerrainBrightness = 128;
    TerrainWhiteness = 1.0;
    AutoContrast = true;
    Shading = 1;
    ZVWaterThreshold = 0;
    CloseTerrainRenderer();
  }
  void TearDown() override {
    CloseTerrainRenderer();
    RasterTerrain::CloseTerrain();
    CommandQuantization = 0;
    TerrainRamp = 0;
    MapFixture::TearDown();
  }
  bool LoadTile() {
    const std::string hgt = zvtest::SharedDataPath("terrain/N00E010.hgt");
    if (hgt.empty()) return false;
    const std::string file = dem.file("N00E010.DEM");
    return zvtest::ConvertHgtTile(hgt, 0, 10, file) && RasterTerrain::CreateTerrainMap(file.c_str());
  }
  bool Shade(zvtest::Pixels& p, double lat, double lon, double angle, double km, double sun = 315) {
    const ScreenProjection projection = zvtest::SetMapView(lat, lon, angle, km, rc);
    return MW::DrawTerrain(p.surface, rc, projection, sun);
  }
};

#define ZV_REQUIRE_TILE()                                                          \
  do {                                                                             \
    if (zvtest::SharedDataPath("terrain/N00E010.hgt").empty())                      \
      GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";                    \
    ASSERT_TRUE(LoadTile());                                                        \
  } while (0)

TEST_F(TerrainTest, ReferenceImageOfTheTile) {
  ZV_REQUIRE_TILE();
  zvtest::Pixels p(120, 160);
  ASSERT_TRUE(Shade(p, 0.5, 10.5, 0, 8));
  zvtest::ExpectMatchesReference(p, "terrain-n00e010.png");
  EXPECT_GT(minalt, 0);  // counted from the lowest height in view
}

TEST_F(TerrainTest, OutsideTheGridIsWhite) {
  ZV_REQUIRE_TILE();
  TerrainRamp = 2;  // no white below 3,000 m
  zvtest::Pixels p(120, 160);
  // The tile's northern edge through the middle of the map.
  ASSERT_TRUE(Shade(p, 1.0, 10.5, 0, 3));
  for (int x = 0; x < 120; x += 7) {
    EXPECT_EQ(p.at(x, 10), 255) << x;
    EXPECT_LT(p.at(x, 150), 255) << x;
  }
}

TEST_F(TerrainTest, AnUnchangedFrameSamplesNoHeights) {
  ZV_REQUIRE_TILE();
  zvtest::Pixels first(120, 160), again(120, 160);
  ASSERT_TRUE(Shade(first, 0.5, 10.5, 0, 3));
  const unsigned long passes = TerrainRenderer::heightPasses;
  ASSERT_TRUE(Shade(again, 0.5, 10.5, 0, 3));
  EXPECT_EQ(TerrainRenderer::heightPasses, passes);
  EXPECT_EQ(first.px, again.px);
  // Less than a pixel of movement, less than half a degree of rotation.
  ASSERT_TRUE(Shade(again, 0.5 + 0.00001, 10.5, 0.4, 3));
  EXPECT_EQ(TerrainRenderer::heightPasses, passes);

  struct Change {
    const char* what;
    void (*apply)();
  };
  const Change changes[] = {
      {"contrast", [] { AutoContrast = false; }},
      {"contrast value", [] { TerrainContrast = 200; }},
      {"brightness", [] { TerrainBrightness = 60; }},
      {"automatic contrast", [] { AutoContrast = true; }},
      {"ramp", [] { TerrainRamp = 3; }},
      {"shading", [] { Shading = 0; }},
      {"whiteness", [] { TerrainWhiteness = 1.2; }},
      {"water height", [] { ZVWaterThreshold = -1000; }},
      {"ramp 13", [] { TerrainRamp = 13; }},
      {"the aircraft's altitude under ramp 13", [] { MW::DrawInfo.Altitude = 900; }},
      {"in flight under ramp 13", [] { MW::DerivedDrawInfo.Flying = true; }},
  };
  for (const Change& c : changes) {
    c.apply();
    const unsigned long before = TerrainRenderer::heightPasses;
    ASSERT_TRUE(Shade(again, 0.5, 10.5, 0, 3)) << c.what;
    EXPECT_EQ(TerrainRenderer::heightPasses, before + 1) << c.what;
    ASSERT_TRUE(Shade(again, 0.5, 10.5, 0, 3)) << c.what;
    EXPECT_EQ(TerrainRenderer::heightPasses, before + 1) << c.what << ", drawn again";
  }
  // Moved by a few pixels, or rotated by a degree.
  const unsigned long before = TerrainRenderer::heightPasses;
  ASSERT_TRUE(Shade(again, 0.5 + 0.002, 10.5, 0, 3));
  ASSERT_TRUE(Shade(again, 0.5 + 0.002, 10.5, 1, 3));
  EXPECT_EQ(TerrainRenderer::heightPasses, before + 2);
}

TEST_F(TerrainTest, ANewRectangleMakesANewRenderer) {
  ZV_REQUIRE_TILE();
  zvtest::Pixels p(120, 160);
  ASSERT_TRUE(Shade(p, 0.5, 10.5, 0, 3));
  ASSERT_NE(CurrentTerrainRenderer(), nullptr);
  EXPECT_EQ(CurrentTerrainRenderer()->ixs, 60u);
  EXPECT_EQ(CurrentTerrainRenderer()->iys, 80u);
  const ScreenProjection projection = zvtest::SetMapView(0.5, 10.5, 0, 3, rc);
  ASSERT_TRUE(MW::DrawTerrain(p.surface, PixelRect{0, 0, 120, 100}, projection, 315));
  EXPECT_EQ(CurrentTerrainRenderer()->iys, 50u);
  // Ramp 11 counts from sea level.
  TerrainRamp = 11;
  ASSERT_TRUE(Shade(p, 0.5, 10.5, 0, 3));
  EXPECT_EQ(minalt, 0);
  // Without terrain the pass fills the background instead.
  RasterTerrain::CloseTerrain();
  EXPECT_FALSE(Shade(p, 0.5, 10.5, 0, 3));
  CloseTerrainRenderer();
  EXPECT_EQ(CurrentTerrainRenderer(), nullptr);
}

// The grid of a renderer filled by hand.
struct GridTest : zvtest::MapFixture {
  std::unique_ptr<TerrainRenderer> r;
  void SetUp() override {
    MapFixture::SetUp();
    CommandQuantization = 2;
    ZVWaterThreshold = 0;
    AutoContrast = false;
    TerrainContrast = 128;
    r = std::make_unique<TerrainRenderer>(PixelRect{0, 0, 16, 8});
    ASSERT_TRUE(r->_ready);
    ASSERT_EQ(r->ixs, 8u);
    ASSERT_EQ(r->iys, 4u);
  }
  void TearDown() override {
    CommandQuantization = 0;
    AutoContrast = true;
    MapFixture::TearDown();
  }
  void Fill(std::initializer_list<uint16_t> heights) {
    size_t i = 0;
    for (uint16_t h : heights) r->hBuf[i++] = h;
  }
  uint8_t Grey(unsigned x, unsigned y) { return r->sbuf->GetRow(y)[x]; }
};

TEST_F(GridTest, RampThirteenShadesRelativeToTheAircraft) {
  r->ramp = 13;
  r->ColorTable(1.0);
  r->do_shading = false;
  minalt = 1000 - 150;  // in flight at 1,000 m
  for (unsigned i = 0; i < 32; i++) r->hBuf[i] = 1100;
  Fill({800, 849, 850, 900, 1000, 1100, 32767, 0});
  r->Slope(0, 0, 255);
  EXPECT_EQ(Grey(0, 0), 255);  // more than 150 m below: white
  EXPECT_EQ(Grey(1, 0), 255);
  EXPECT_EQ(Grey(2, 0), 255);  // 850 - 850 + 1 m: index 0, white
  EXPECT_EQ(Grey(3, 0), 247);  // 51 m: index 3
  EXPECT_EQ(Grey(4, 0), 148);  // 151 m: index 9, between yellow and red
  EXPECT_EQ(Grey(5, 0), 54);   // above: red
  EXPECT_EQ(Grey(6, 0), 255);  // no height
  EXPECT_EQ(Grey(7, 0), 151);  // the water height
}

TEST_F(GridTest, HeightsBeyond4080MetresAboveTheLowestAreWhite) {
  r->ramp = 0;
  r->ColorTable(1.0);
  r->do_shading = false;
  minalt = 100;
  Fill({100 + 4078, 100 + 4080, 100 + 4200, 100});
  r->Slope(0, 0, 255);
  EXPECT_LT(Grey(0, 0), 255);
  EXPECT_EQ(Grey(1, 0), 255);
  EXPECT_EQ(Grey(2, 0), 255);
}

TEST_F(GridTest, SlopesAreLitAndStayInRangeOnAnyGrid) {
  r->ramp = 0;
  r->ColorTable(1.0);
  r->do_shading = true;
  minalt = 0;
  r->epx = 3;
  // A ridge along the middle columns, lit along x.
  for (unsigned i = 0; i < 32; i++) r->hBuf[i] = uint16_t((i % 8) >= 2 && (i % 8) <= 5 ? 1500 : 500);
  const unsigned index = (500 + 1) / 16;
  const uint8_t flat = r->colorBuf[64 * 256 + index];
  const uint8_t deepest = r->colorBuf[0 * 256 + index];
  ASSERT_LT(deepest, flat);
  // 50 m a step: the side facing away from the light in full shadow, the
  // other lit (ramp 0 has no highlight: as flat).
  r->pixelsize_d = 50;
  r->Slope(180, 0, 90);
  EXPECT_EQ(Grey(6, 1), deepest);
  EXPECT_EQ(Grey(1, 1), flat);
  // Steps of thousands of kilometres: products far beyond 32 bits, and a
  // slope that flattens out.
  r->pixelsize_d = 3e9;
  r->Slope(180, 0, 90);
  for (unsigned x = 0; x < 8; x++) EXPECT_EQ(Grey(x, 1), r->colorBuf[64 * 256 + (r->hBuf[8 + x] + 1) / 16]) << x;
}

}  // namespace
