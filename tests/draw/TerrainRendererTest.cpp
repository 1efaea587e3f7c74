// Terrain shading: the colour buffer worked by hand, the heights of the
// SRTM tile N00E010 shaded into a reference image, and the cached image
// that an unchanged view draws again without sampling, and the row-wise
// sampling and kept light levels against the plain point-by-point shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// The shading computed point by point as it is defined: each sample
// projected and looked up alone, each slope worked out in floating point.
// The renderer samples a row at a time and keeps the light levels of the
// slopes it met; the picture must be the same to the last grey level.
std::vector<uint16_t> PlainHeights(const TerrainRenderer& r, const RasterPoint& corner,
                                   const ScreenProjection& projection) {
  const RasterMap* map = RasterTerrain::TerrainMap;
  const int q = int(r.dtquant), half = q / 2;
  std::vector<uint16_t> heights;
  for (unsigned row = 0; row < r.iys; row++)
    for (unsigned col = 0; col < r.ixs; col++) {
      double lon, lat;
      projection.Screen2LonLat(RasterPoint{corner.x + half + int(col) * q, corner.y + half + int(row) * q}, lon, lat);
      const int16_t h = map->GetField(lat, lon);
      heights.push_back(h == TERRAIN_INVALID ? 32767 : uint16_t(std::max<int16_t>(h, 0)));
    }
  return heights;
}

std::vector<uint8_t> PlainSlope(const TerrainRenderer& r, int k, int sx, int sy, int sz) {
  const double P = std::max(1.0, std::trunc(r.pixelsize_d));
  const uint8_t* colours = r.colorBuf.get();
  const unsigned e = r.epx;
  std::vector<uint8_t> grey;
  for (unsigned y = 0; y < r.iys; y++) {
    const uint16_t* h_row = r.hBuf.get() + size_t(y) * r.ixs;
    const unsigned up = y >= e ? y - e : 0, down = std::min(y + e, r.iys - 1);
    const double wy = double(down - up);
    for (unsigned x = 0; x < r.ixs; x++) {
      const uint16_t h = h_row[x];
      if (h == 32767) {
        grey.push_back(colours[64 * 256 + 255]);
        continue;
      }
      if (int(h) == ZVWaterThreshold) {
        grey.push_back(151);
        continue;
      }
      const unsigned i = std::min(255u, unsigned(uint16_t(int(h) - minalt + 1)) / 16);
      const unsigned left = x >= e ? x - e : 0, right = std::min(x + e, r.ixs - 1);
      const double wx = double(right - left);
      const double a = double(h_row[right]) - double(h_row[left]);
      const double b = double(r.hBuf[size_t(down) * r.ixs + x]) - double(r.hBuf[size_t(up) * r.ixs + x]);
      int l = 0;
      if (r.do_shading && !(a == 0 && b == 0)) {
        const double d = std::trunc(P * wy * wx / 512) + 1;
        const double nx = std::trunc(a * wy / d), ny = std::trunc(b * wx / d), nz = std::trunc(P * wy * wx / d);
        const double m = std::trunc(std::sqrt(nx * nx + ny * ny + nz * nz));
        if (m > 0) {
          const double lit = std::trunc((sx * nx + sz * nz + sy * ny) / m) - sz;
          l = std::clamp(int(std::trunc(k * lit / 128)), -64, 63);
        }
      }
      grey.push_back(colours[(l + 64) * 256 + i]);
    }
  }
  return grey;
}

struct PlainCase {
  const char* what;
  double lat, lon, angle, km;
  unsigned quantization;
  int width, height;
  int water;  // ZVWaterThreshold
};

struct PlainTest : TerrainTest {
  zvtest::TempDir grid;
  // Compares the renderer with the plain computation for each case; counts
  // the cells without a height, at the water height and with neighbours
  // more than one cell away, so that a case shows it reaches them.
  void Compare(const PlainCase& c, unsigned& holes, unsigned& waters, unsigned& wide) {
    SCOPED_TRACE(c.what);
    CommandQuantization = c.quantization;
    ZVWaterThreshold = c.water;
    AutoContrast = false;
    const PixelRect rect{0, 0, c.width, c.height};
    const ScreenProjection projection = zvtest::SetMapView(c.lat, c.lon, c.angle, c.km, rect);
    TerrainRenderer r(rect);
    ASSERT_TRUE(r._ready);
    r.ramp = 0;
    r.ColorTable(1.0);
    r.do_shading = true;
    r.Height(RasterPoint{0, 0}, projection);
    const std::vector<uint16_t> heights = PlainHeights(r, RasterPoint{0, 0}, projection);
    ASSERT_EQ(heights.size(), size_t(r.ixs) * r.iys);
    size_t differing = 0;
    for (size_t i = 0; i < heights.size(); i++) {
      differing += heights[i] != r.hBuf[i];
      holes += heights[i] == 32767;
      waters += int(heights[i]) == c.water;
    }
    EXPECT_EQ(differing, 0u) << "heights differ";
    wide += r.epx > 1 && r.do_shading;
    // Two lights and two contrasts, each twice (the second time from the
    // light levels kept).
    const int lights[][4] = {{128, -127, 127, 180}, {255, 180, 0, 90}, {128, -127, 127, 180}};
    for (const auto& light : lights) {
      for (int pass = 0; pass < 2; pass++) {
        TerrainContrast = short(light[0]);
        r.Slope(light[1], light[2], light[3]);
        const std::vector<uint8_t> grey = PlainSlope(r, light[0], light[1], light[2], light[3]);
        size_t wrong = 0;
        for (unsigned y = 0; y < r.iys; y++)
          for (unsigned x = 0; x < r.ixs; x++) wrong += r.sbuf->GetRow(y)[x] != grey[size_t(y) * r.ixs + x];
        EXPECT_EQ(wrong, 0u) << "grey levels differ, light " << light[1] << " " << light[2] << " " << light[3];
      }
    }
  }
};

TEST_F(PlainTest, TheTileShadesAsPointByPoint) {
  ZV_REQUIRE_TILE();
  const PlainCase cases[] = {
      {"the tile's middle, north up", 0.5, 10.5, 0, 8, 2, 120, 160, 0},
      {"rotated", 0.5, 10.5, 37, 8, 2, 120, 160, 0},
      {"rotated the other way, a step of 3, a grid not a whole number of strips", 0.5, 10.5, 213.7, 3, 3, 121,
       163, 0},
      {"zoomed out: the nearest sample, no interpolation", 0.5, 10.5, 90, 30, 4, 120, 160, 0},
      {"zoomed in: neighbours several cells away", 0.4, 10.6, 10, 0.3, 2, 120, 160, 0},
      {"the tile's north-east corner, beyond it no height", 1.0, 11.0, 20, 3, 2, 120, 160, 0},
      {"the tile's south-west corner, wide", 0.0, 10.0, 300, 8, 2, 240, 120, 0},
  };
  unsigned holes = 0, waters = 0, wide = 0;
  for (const PlainCase& c : cases) Compare(c, holes, waters, wide);
  EXPECT_GT(holes, 0u);
  EXPECT_GT(wide, 0u);
}

TEST_F(PlainTest, VoidsSeaAndWaterShadeAsPointByPoint) {
  // A grid of hills with a hole of no data, a dip below sea level and a
  // plateau at the water height.
  const uint32_t n = 300;
  const double step = 1.0 / 1200;
  std::vector<int16_t> h(size_t(n) * n);
  for (uint32_t row = 0; row < n; row++)
    for (uint32_t col = 0; col < n; col++) {
      int v = int(600 + 400 * std::sin(col * 0.07) * std::cos(row * 0.05) + (col * 7 + row * 3) % 23);
      if (row >= 120 && row < 140 && col >= 150 && col < 175) v = TERRAIN_INVALID;
      if (row >= 60 && row < 90 && col >= 60 && col < 100) v = -20 - int(col % 7);
      if (row >= 180 && row < 220 && col >= 90 && col < 130) v = 321;
      h[size_t(row) * n + col] = int16_t(v);
    }
  const std::string file = grid.file("HILLS.DEM");
  zvtest::WriteTerrainFile(file, zvtest::MakeTerrainInfo(10.0, 1.0, step, n, n), h);
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(file.c_str()));
  const double lat = 1.0 - 150 * step, lon = 10.0 + 130 * step;
  const PlainCase cases[] = {
      {"north up", lat, lon, 0, 1, 2, 120, 160, 321},
      {"rotated", lat, lon, 37, 1, 2, 120, 160, 321},
      {"rotated, a step of 4, water at sea level", lat, lon, 143, 1.5, 4, 120, 160, 0},
      {"zoomed in on the hole", 1.0 - 130 * step, 10.0 + 162 * step, 71, 0.2, 2, 120, 160, 321},
  };
  unsigned holes = 0, waters = 0, wide = 0;
  for (const PlainCase& c : cases) Compare(c, holes, waters, wide);
  EXPECT_GT(holes, 0u);
  EXPECT_GT(waters, 0u);
  EXPECT_GT(wide, 0u);
}
