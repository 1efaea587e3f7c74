// The terrain renderer: colour ramps, colour buffer, height sampling, slope
// lighting and the frame's shading with its cached image.
#include "draw/TerrainRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "lib/ColorRect.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"
#include "platform/screen/ScreenSizeClass.h"

// clang-format off
const COLORRAMP terrain_colors[NUMRAMPS][NUM_COLOR_RAMP_LEVELS] = {
    {{0, 255, 255, 255}, {250, 255, 255, 255}, {500, 244, 234, 175}, {750, 220, 178, 130}, {1000, 202, 142, 114},
     {1250, 222, 200, 189}, {1500, 227, 228, 233}, {1750, 219, 217, 239}, {2000, 206, 205, 245},
     {2250, 194, 193, 250}, {2500, 183, 185, 255}, {5000, 183, 185, 255}, {6000, 183, 185, 255}},
    {{0, 255, 255, 255}, {350, 255, 255, 255}, {700, 244, 234, 175}, {1050, 220, 178, 130}, {1400, 209, 154, 92},
     {1750, 202, 142, 114}, {2100, 155, 89, 59}, {2450, 222, 200, 189}, {2800, 227, 228, 233},
     {3150, 219, 217, 239}, {3500, 206, 205, 245}, {3850, 183, 185, 255}, {7000, 255, 255, 255}},
    {{0, 153, 178, 169}, {368, 180, 205, 181}, {496, 225, 233, 192}, {670, 255, 249, 196}, {905, 255, 249, 196},
     {1222, 255, 219, 173}, {1650, 254, 170, 136}, {2227, 253, 107, 100}, {3007, 255, 255, 255},
     {5000, 255, 255, 255}, {6000, 255, 255, 255}, {7000, 255, 255, 255}, {8000, 255, 255, 255}},
    {{0, 175, 224, 203}, {264, 211, 237, 211}, {396, 254, 254, 234}, {594, 252, 243, 210}, {891, 237, 221, 195},
     {1336, 221, 199, 175}, {2004, 215, 170, 148}, {3007, 255, 255, 255}, {4000, 255, 255, 255},
     {5000, 255, 255, 255}, {6000, 255, 255, 255}, {7000, 255, 255, 255}, {8000, 255, 255, 255}},
    {{0, 165, 220, 201}, {399, 219, 239, 212}, {558, 254, 253, 230}, {782, 254, 247, 211}, {1094, 254, 237, 202},
     {1532, 254, 226, 207}, {2145, 254, 209, 204}, {3004, 255, 255, 255}, {4000, 255, 255, 255},
     {5000, 255, 255, 255}, {6000, 255, 255, 255}, {7000, 255, 255, 255}, {8000, 255, 255, 255}},
    {{0, 47, 101, 147}, {368, 58, 129, 152}, {496, 117, 148, 153}, {670, 155, 178, 140}, {905, 192, 190, 139},
     {1222, 215, 199, 137}, {1650, 229, 203, 171}, {2227, 246, 206, 171}, {3007, 252, 246, 244},
     {5001, 252, 246, 244}, {7000, 252, 246, 244}, {8000, 252, 246, 244}, {9000, 252, 246, 244}},
    {{0, 180, 205, 181}, {199, 180, 205, 181}, {200, 225, 233, 192}, {499, 225, 233, 192}, {500, 255, 249, 196},
     {999, 255, 249, 196}, {1000, 255, 219, 173}, {1499, 255, 219, 173}, {1500, 254, 170, 136},
     {1999, 254, 170, 136}, {2000, 253, 107, 100}, {2499, 253, 107, 100}, {2500, 255, 255, 255}},
    {{0, 255, 255, 255}, {250, 255, 255, 255}, {500, 180, 180, 180}, {750, 170, 170, 170}, {1000, 160, 160, 160},
     {1250, 140, 140, 140}, {1500, 130, 130, 130}, {1750, 120, 120, 120}, {2000, 190, 190, 190},
     {2250, 215, 215, 215}, {2500, 240, 240, 240}, {3000, 240, 240, 240}, {4000, 240, 240, 240}},
    {{0, 255, 255, 255}, {500, 255, 255, 255}, {1000, 180, 180, 180}, {1500, 160, 160, 160}, {2000, 140, 140, 140},
     {2500, 120, 120, 120}, {3000, 190, 190, 190}, {3500, 215, 215, 215}, {4000, 240, 240, 240},
     {4500, 240, 240, 240}, {5000, 240, 240, 240}, {6000, 240, 240, 240}, {7000, 240, 240, 240}},
    {{0, 255, 255, 255}, {250, 255, 255, 255}, {500, 244, 234, 175}, {750, 220, 178, 130}, {1000, 202, 142, 114},
     {1250, 180, 180, 180}, {1500, 160, 160, 160}, {1750, 150, 150, 150}, {2000, 140, 140, 140},
     {2250, 130, 130, 130}, {2500, 200, 200, 200}, {3000, 220, 220, 220}, {4000, 240, 240, 240}},
    {{150, 255, 255, 255}, {350, 255, 255, 255}, {500, 255, 255, 255}, {650, 244, 234, 175}, {800, 244, 234, 175},
     {950, 220, 178, 130}, {1100, 202, 142, 114}, {1500, 175, 175, 175}, {1750, 165, 165, 165},
     {2000, 155, 155, 155}, {2500, 235, 235, 235}, {3000, 245, 245, 245}, {4000, 255, 255, 255}},
    {{0, 255, 255, 255}, {800, 254, 255, 188}, {1900, 194, 135, 93}, {2900, 230, 230, 228}, {4900, 186, 185, 251},
     {6000, 255, 255, 255}, {6000, 255, 255, 255}, {6000, 255, 255, 255}, {6000, 255, 255, 255},
     {6000, 255, 255, 255}, {6000, 255, 255, 255}, {6000, 255, 255, 255}, {6000, 255, 255, 255}},
    {{0, 255, 255, 255}, {100, 197, 216, 246}, {200, 0, 170, 0}, {300, 0, 128, 0}, {400, 0, 85, 0},
     {500, 51, 119, 0}, {700, 153, 187, 0}, {900, 255, 255, 0}, {1000, 241, 227, 0}, {1300, 199, 142, 0},
     {1800, 128, 0, 0}, {3100, 255, 255, 255}, {4900, 160, 191, 237}},
    {{0, 255, 255, 255}, {50, 227, 255, 224}, {51, 255, 255, 0}, {120, 255, 255, 0}, {149, 255, 100, 50},
     {150, 255, 0, 0}, {300, 255, 0, 0}, {500, 220, 0, 0}, {700, 200, 0, 0}, {900, 180, 0, 0},
     {1100, 150, 0, 0}, {1300, 120, 0, 0}, {3500, 100, 0, 0}},
    {{0, 255, 255, 255}, {250, 255, 255, 255}, {400, 61, 179, 139}, {550, 127, 199, 92}, {700, 55, 160, 125},
     {850, 244, 234, 175}, {1250, 220, 178, 130}, {1500, 202, 142, 114}, {1750, 222, 200, 189},
     {2000, 227, 228, 233}, {2300, 219, 217, 239}, {3000, 183, 185, 255}, {6000, 239, 239, 255}},
    {{0, 255, 255, 255}, {50, 255, 255, 255}, {150, 202, 231, 185}, {200, 61, 179, 139}, {250, 127, 199, 92},
     {300, 55, 160, 125}, {350, 244, 234, 175}, {400, 220, 178, 130}, {550, 153, 51, 0}, {650, 202, 142, 114},
     {750, 222, 200, 189}, {1000, 227, 228, 233}, {0, 0, 0, 0}},
};

// One row for each ramp, in the order of terrain_colors: the greatest weight out of 128, then the
// red, green and blue that slopes turned from the light are mixed towards. A weight of 63 is just
// under half.
const short terrain_shadow[NUMRAMPS][4] = {
    {63, 60, 10, 10}, {63, 60, 10, 10}, {63, 0, 0, 64},   {63, 0, 0, 64},   {63, 0, 0, 64},   {63, 0, 0, 64},
    {63, 0, 0, 64},   {63, 16, 32, 32}, {63, 16, 32, 32}, {63, 16, 32, 32}, {63, 16, 32, 32}, {63, 16, 32, 32},
    {63, 60, 60, 60}, {63, 60, 60, 60}, {63, 60, 10, 10}, {63, 60, 10, 10},
};

// Laid out like terrain_shadow, for slopes facing the light. A first value of 255 switches the
// highlight off, which leaves ramp 12 as the one that has it.
const short terrain_highlight[NUMRAMPS][4] = {
    {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},     {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},
    {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},     {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},
    {63, 250, 250, 250}, {255, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0},
};

// True starts the colour scale at the lowest height in view, false at 0 m. Ramp 13 gets a
// reference of its own in Height whatever stands here.
const bool terrain_minalt[NUMRAMPS] = {true, true, true, true, true, true, true, true,
                                       true, true, true, false, true, true, true, true};
// Ramp 13 is drawn flat, so that its colours depend on the height difference alone.
const bool terrain_doshading[NUMRAMPS] = {true, true, true, true, true, true, true, true,
                                          true, true, true, true, true, false, true, true};
// clang-format on

short minalt = 32767;
// Slope sets this in auto contrast, but DrawTerrain reads it before calling Slope, so an image is
// lit with the value left by the one before; 128 serves the first.
short autobr = 128;
// Counts the height samplings that found a loaded map; a frame drawn from the cached image adds
// none.
unsigned long TerrainRenderer::heightPasses = 0;

namespace {

// Ramp 13 shades heights relative to the aircraft.
constexpr int kAircraftRamp = 13;
// The largest value a height cell can take, so a cell without data does not lower the minimum
// found in Height.
constexpr uint16_t kNoHeight = 32767;
// The grey of a height equal to ZVWaterThreshold.
constexpr uint8_t kWaterGrey = 151;

// The one renderer with its buffers. They are sized for rendererRect, so the two must change
// together.
std::unique_ptr<TerrainRenderer> trenderer;
PixelRect rendererRect{};
// Keeps a lasting failure from filling the log frame after frame; a renderer that gets built
// clears it.
bool creationFailureLogged = false;

// The settings and state one image was computed with.
struct ShadingInputs {
  short contrast, brightness, ramp, shading;
  double whiteness;
  bool autoContrast;
  int waterThreshold;
  // Ramp 13's reference: the aircraft altitude it offsets from (INT_MIN
  // without a fix, when the reference follows the heights in view).
  int aircraftReference;
  // The comparison covers the whole struct. A new setting that changes the picture must be added
  // here and in CurrentInputs, or the old image will be drawn again.
  bool operator==(const ShadingInputs&) const = default;
};

// While this is false, lastInputs and lastProjection describe no image and must not be compared.
bool haveLast = false;
ShadingInputs lastInputs{};
ScreenProjection lastProjection(0, 0, 1, 0, RasterPoint{0, 0});

int CurrentRamp() { return std::clamp<int>(TerrainRamp, 0, NUMRAMPS - 1); }

// Gives 1050 for an aircraft flying at 1200 m and 1300 for one on the ground at that altitude.
// Rounding to whole metres lets the image be reused through smaller changes.
int AircraftReference() {
  if (MapWindow::DrawInfo.NAVWarning) return INT_MIN;
  const int altitude = int(std::lround(MapWindow::DrawInfo.Altitude));
  return MapWindow::DerivedDrawInfo.Flying ? altitude - 150 : altitude + 100;
}

ShadingInputs CurrentInputs() {
  ShadingInputs in{};
  in.contrast = TerrainContrast;
  in.brightness = TerrainBrightness;
  in.ramp = short(CurrentRamp());
  in.shading = Shading;
  in.whiteness = TerrainWhiteness;
  in.autoContrast = AutoContrast;
  in.waterThreshold = ZVWaterThreshold;
  // The other ramps get a constant, so that a climb or descent does not make their image stale.
  in.aircraftReference = in.ramp == kAircraftRamp ? AircraftReference() : 0;
  return in;
}

// The light level (-64..63) of a cell whose neighbours differ by a across
// (wx cells apart) and b along (wy cells apart), on a grid of step P metres;
// 0 on a flat spot. In floating point: the products outgrow 32 bits on
// coarse grids.
int LightLevel(double a, double b, double wx, double wy, double P, int k, int sx, int sy, int sz) {
  if (a == 0 && b == 0) return 0;
  // Divides the normal down so that its upright part stays below about 512; the 1 keeps the
  // divisor from being zero. P 500 with wx and wy 10 gives 50,000, a divisor of 98 and nz 510.
  const double d = std::trunc(P * wy * wx / 512) + 1;
  const double nx = std::trunc(a * wy / d), ny = std::trunc(b * wx / d), nz = std::trunc(P * wy * wx / d);
  const double m = std::trunc(std::sqrt(nx * nx + ny * ny + nz * nz));
  if (m <= 0) return 0;
  // Less sz, the light a level spot receives, so the level is positive facing the light and
  // negative turned away.
  const double lit = std::trunc((sx * nx + sz * nz + sy * ny) / m) - sz;
  // The limits match the 128 light rows of the colour buffer.
  return std::clamp(int(std::trunc(k * lit / 128)), -64, 63);
}

// Pixels grow by 8 bits of weight; the mix of a colour with a target colour.
uint8_t Mix(int target, int colour, int o) { return uint8_t((target * o + colour * (128 - o)) >> 7); }

// The weights add up to 5000, so white stays 255; the 2500 rounds to the nearest grey.
uint8_t Grey(int r, int g, int b) { return uint8_t((3576 * g + 1063 * r + 361 * b + 2500) / 5000); }

}  // namespace

// Blends linearly between the two ramp entries around h. On ramp 0, 625 m lies halfway between 500
// and 750, so f is 128 and the colour 232, 206, 152. Heights below the first entry take its
// colour.
void TerrainRampColor(const COLORRAMP* ramp, int h, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (h < ramp[0].h) {
    r = ramp[0].r;
    g = ramp[0].g;
    b = ramp[0].b;
    return;
  }
  // Finds the last entry not above h. The search stops one short of the end, so that ramp[j + 1]
  // exists.
  int j = 0;
  for (int k = 1; k < NUM_COLOR_RAMP_LEVELS - 1; k++)
    if (ramp[k].h <= h) j = k;
  const COLORRAMP& p0 = ramp[j];
  const COLORRAMP& p1 = ramp[j + 1];
  // A ramp that does not rise further (ramp 15 ends at 0 m, ramp 11 repeats
  // 6,000 m) keeps the colour reached.
  if (p1.h <= p0.h) {
    r = p0.r;
    g = p0.g;
    b = p0.b;
    return;
  }
  // Above the ramp's last height f is held at 256, which keeps the last colour.
  const int f = std::clamp(((h - p0.h) * 256) / (p1.h - p0.h), 0, 256);
  r = uint8_t((p0.r * (256 - f) + p1.r * f) / 256);
  g = uint8_t((p0.g * (256 - f) + p1.g * f) / 256);
  b = uint8_t((p0.b * (256 - f) + p1.b * f) / 256);
}

// Fills 128 rows, one for each light level from -64 to 63, with 256 columns. Column i stands for
// 16 * i metres above the reference and column 255 is kept white. Slope reads the buffer by the
// same layout, so both must change together.
void BuildTerrainColorBuffer(uint8_t* colorBuf, const COLORRAMP* ramp, const short* shadow, const short* highlight,
                             double whiteness) {
  for (int i = 0; i < 255; i++) {
    uint8_t r0, g0, b0;
    TerrainRampColor(ramp, 16 * i, r0, g0, b0);
    for (int l = -64; l < 64; l++) {
      int r = r0, g = g0, b = b0;
      int o = 0;
      const short* target = nullptr;
      if (l < 0) {
        // Each level of shade adds 1/128 of the shadow colour, up to the ramp's limit.
        o = std::min<int>(-l, shadow[0]);
        target = shadow;
      } else if (l > 0 && highlight[0] != 255) {
        // Highlights grow half as fast: level 40 mixes in 20/128, and level 63 reaches no more
        // than 31/128.
        o = std::min<int>(highlight[0], l / 2);
        target = highlight;
      }
      if (target != nullptr && o > 0) {
        r = Mix(target[1], r, o);
        g = Mix(target[2], g, o);
        b = Mix(target[3], b, o);
      }
      uint8_t rr = uint8_t(r), gg = uint8_t(g), bb = uint8_t(b);
      rgb_lightness(rr, gg, bb, float(whiteness));
      colorBuf[(l + 64) * 256 + i] = Grey(rr, gg, bb);
    }
  }
  // White in every light row, for cells without data and for heights past the table's end.
  for (int l = -64; l < 64; l++) colorBuf[(l + 64) * 256 + 255] = 255;
}

// _ready is set at the very end, so a return on the way leaves a renderer that DrawTerrain
// discards. When memory runs out, the terrain layer is also toggled.
TerrainRenderer::TerrainRenderer(const PixelRect& rc) {
  const int quantization = TerrainQuantization();
  // At least 1, as it is a divisor below and the grid step in Height.
  dtquant = unsigned(std::max(1, quantization));
  if (rc.right <= 0 || rc.bottom <= 0) {
    if (!creationFailureLogged) {
      StartupStore(". CRITICAL PROBLEM, cannot render terrain. rcright=%d rcbottom=%d%s", rc.right, rc.bottom, "");
      creationFailureLogged = true;
    }
    return;
  }
  const unsigned width = unsigned(std::max(1, rc.GetWidth())), height = unsigned(std::max(1, rc.GetHeight()));
  // One cell covers dtquant by dtquant pixels: 800 pixels at a step of 2 give 400 columns.
  const unsigned cols = std::max(1u, width / dtquant), rows = std::max(1u, height / dtquant);
  try {
    sbuf = std::make_unique<CSTScreenBuffer>(cols, rows);
  } catch (const std::bad_alloc&) {
    OutOfMemory(__FILE__, __LINE__);
    ToggleMultimapTerrain();
    return;
  }
  // Read back from the buffer, so that the height grid has the same rows and columns as the image
  // Slope writes.
  ixs = sbuf->GetWidth();
  iys = sbuf->GetHeight();
  const size_t cells = size_t(ixs) * iys;
  // This form of new returns null on failure instead of throwing, hence the test below and no
  // catch.
  hBuf.reset(new (std::nothrow) uint16_t[cells]);
  if (!hBuf) {
    StartupStore("------ TerrainRenderer: malloc(%u) failed!%s", unsigned(cells * sizeof(uint16_t)), "");
    OutOfMemory(__FILE__, __LINE__);
    ToggleMultimapTerrain();
    return;
  }
  colorBuf.reset(new (std::nothrow) uint8_t[TERRAIN_COLOR_BUFFER_SIZE]);
  if (!colorBuf) {
    OutOfMemory(__FILE__, __LINE__);
    ToggleMultimapTerrain();
    return;
  }
  creationFailureLogged = false;
  _dirty = true;
  _ready = true;
}

// Rebuilds the table when the ramp differs from the one it was made for. Whiteness is not compared
// here: DrawTerrain sets color_ramp to null when it changes, to force a rebuild.
void TerrainRenderer::ColorTable(double whiteness) {
  const COLORRAMP* wanted = terrain_colors[ramp];
  if (color_ramp == wanted) return;
  BuildTerrainColorBuffer(colorBuf.get(), wanted, terrain_shadow[ramp], terrain_highlight[ramp], whiteness);
  color_ramp = wanted;
}

// Samples the ground under the grid into hBuf and derives what Slope needs: pixelsize_d, epx and
// minalt. DrawTerrain must set ramp and do_shading first, as this reads the one and may clear the
// other. The terrain lock is held throughout, so the map cannot be replaced by another holder
// between rows.
void TerrainRenderer::Height(const RasterPoint& corner, const ScreenProjection& projection) {
  ScopeLock lock(RasterTerrain::mutex);
  RasterMap* map = RasterTerrain::TerrainMap;
  if (map == nullptr || !map->isMapLoaded()) return;
  heightPasses++;

  const int q = int(dtquant), half = q / 2;
  const RasterPoint centre{corner.x + (half * 2 + int(ixs) * q) / 2, corner.y + (half * 2 + int(iys) * q) / 2};
  double X0, Y0, X1, Y1, X2, Y2;
  projection.Screen2LonLat(centre, X0, Y0);
  // The centre and its neighbours one grid step right and down are turned into positions, to
  // measure a step on the ground.
  projection.Screen2LonLat(RasterPoint{centre.x + q, centre.y}, X1, Y1);
  projection.Screen2LonLat(RasterPoint{centre.x, centre.y + q}, X2, Y2);
  double dx = 0, dy = 0;
  DistanceBearing(Y0, X0, Y1, X1, &dx, nullptr);
  DistanceBearing(Y0, X0, Y2, X2, &dy, nullptr);
  // The root mean square of both steps: 60 m and 80 m give about 70.7 m.
  pixelsize_d = std::sqrt((dx * dx + dy * dy) / 2);
  // A third of the longitude and latitude one grid step spans, whatever
  // the rotation.
  const double xr = std::max(std::fabs(X1 - X0), std::fabs(X2 - X0)) / 3;
  const double yr = std::max(std::fabs(Y1 - Y0), std::fabs(Y2 - Y0)) / 3;
  map->SetFieldRounding(xr, yr);
  // How many cells away Slope takes its neighbours. At 0 a cell would be compared with itself.
  epx = unsigned(std::max(1, map->GetEffectivePixelSize(&pixelsize_d, Y0, X0)));

  // On a grid of 400 by 240 the limit is 60 cells; beyond it too many neighbours would be held at
  // the edges for a useful slope.
  if (epx > std::min(ixs, iys) / 4) do_shading = false;
  const double scale = MapWindow::zoom.RealScale();
  if (scale > (AutoContrast ? 18.0 : 14.3)) do_shading = false;

  // In strips of a few columns, a row of a strip at a time: its points
  // projected, then looked up, each exactly as one point alone would be. A
  // strip's rows keep to a small part of the elevation grid, which a whole
  // screen row (rotated, or a step wider than a cell) does not.
  constexpr unsigned kStrip = 32;
  double lons[kStrip], lats[kStrip];
  int16_t fields[kStrip];
  uint16_t lowest = kNoHeight;
  for (unsigned col0 = 0; col0 < ixs; col0 += kStrip) {
    // The last strip may be narrower: 100 columns make strips of 32, 32, 32 and 4.
    const unsigned n = std::min(kStrip, ixs - col0);
    for (unsigned row = 0; row < iys; row++) {
      // Half a step in, so the height comes from the middle of the cell's block of pixels.
      const RasterPoint first{corner.x + half + int(col0) * q, corner.y + half + int(row) * q};
      projection.Screen2LonLatRow(first, q, n, lons, lats);
      map->GetFields(lats, lons, n, fields);
      uint16_t* out = hBuf.get() + size_t(row) * ixs + col0;
      for (unsigned col = 0; col < n; col++) {
        const int16_t h = fields[col];
        // Heights below sea level become 0, as the buffer is unsigned.
        const uint16_t v = h == TERRAIN_INVALID ? kNoHeight : uint16_t(std::max<int16_t>(h, 0));
        out[col] = v;
        lowest = std::min(lowest, v);
      }
    }
  }

  minalt = terrain_minalt[ramp] ? short(lowest) : 0;
  // Replaces the minimum set above: the ramp's 0 m then stands for the aircraft's reference
  // height, or for 150 m above the lowest ground in view without a fix. The offsets match
  // AircraftReference, which decides when the image is stale.
  if (ramp == kAircraftRamp) {
    const double altitude = MapWindow::DrawInfo.Altitude;
    double reference;
    if (MapWindow::DrawInfo.NAVWarning)
      reference = double(lowest) + 150;
    else if (MapWindow::DerivedDrawInfo.Flying)
      reference = altitude - 150;
    else
      reference = altitude + 100;
    // Held to the range of a short before the cast, which would be undefined outside it.
    minalt = short(std::clamp(reference, -32768.0, 32767.0));
  }
}

// Turns the heights into the grey image in sbuf, a cell at a time. It needs the results of Height
// and ColorTable for the same ramp; sx, sy and sz are the light direction scaled to 255.
void TerrainRenderer::Slope(int sx, int sy, int sz) {
  int k = TerrainContrast;
  if (AutoContrast) {
    const double s = MapWindow::zoom.RealScale();
    struct Step {
      double above;
      int contrast, brightness;
    };
    static constexpr Step kSteps[] = {{10.8, 51, 114}, {5.4, 64, 128}, {3.58, 64, 166}, {2.55, 102, 179},
                                      {1.43, 128, 179}, {1.1, 179, 191}, {0.72, 204, 191}, {0.54, 204, 204}};
    k = 218;
    autobr = 218;
    // The table falls from large to small scales and the first match counts, so the order matters.
    // Scale 6 passes 10.8 and stops at 5.4 with contrast 64 and brightness 128; at 0.54 or less
    // the 218 set above remains.
    for (const Step& step : kSteps) {
      if (s > step.above) {
        k = step.contrast;
        autobr = short(step.brightness);
        break;
      }
    }
  }
  const double P = std::max(1.0, std::trunc(pixelsize_d));
  const uint8_t* colours = colorBuf.get();
  const uint8_t flatWhite = colours[64 * 256 + 255];
  const int water = ZVWaterThreshold;
  const unsigned e = epx;

  // The inner cells' light levels come from the table, each computed once.
  constexpr int span = kLightSpan, side = 2 * kLightSpan + 1;
  // Stays null without shading or when the table could not be allocated; the loop then takes the
  // edge path, which computes levels directly.
  int8_t* known = nullptr;
  if (do_shading) {
    if (!lightLevels) lightLevels.reset(new (std::nothrow) int8_t[size_t(side) * side]);
    // Holds what a light level depends on besides the two height differences. A change in one of
    // these makes the stored levels wrong, so the table is emptied.
    const LightKey key{P, e, k, sx, sy, sz};
    if (lightLevels && !(key == lightKey && haveLightKey)) {
      std::fill_n(lightLevels.get(), size_t(side) * side, kLightUnknown);
      lightKey = key;
      haveLightKey = true;
    }
    known = lightLevels.get();
  }
  const double inner = 2.0 * e;

  for (unsigned y = 0; y < iys; y++) {
    uint8_t* row = sbuf->GetRow(y);
    const uint16_t* h_row = hBuf.get() + size_t(y) * ixs;
    // The neighbours' rows, held within the grid near its edges.
    const unsigned up = y >= e ? y - e : 0, down = std::min(y + e, iys - 1);
    // The distance really spanned. With e 4, the first row reaches from row 0 to row 4 and uses 4,
    // not 8, so its slope is not understated.
    const double wy = double(down - up);
    const uint16_t* h_up = hBuf.get() + size_t(up) * ixs;
    const uint16_t* h_down = hBuf.get() + size_t(down) * ixs;
    // Each cell's grey level with the light level light(x) gives.
    const auto shade = [&](unsigned x, auto light) {
      const uint16_t h = h_row[x];
      if (h == kNoHeight) {
        row[x] = flatWhite;
        return;
      }
      // Tested before the ramp lookup, so water keeps one grey whatever the ramp or the slope.
      if (int(h) == water) {
        row[x] = kWaterGrey;
        return;
      }
      // One column for 16 m. A height 2 m or more below minalt turns negative, wraps to a large
      // unsigned value and ends in column 255: 1000 against 1050 gives -49, then 65487, and so
      // white. Heights 4079 m or more above minalt land there too.
      const unsigned i = std::min(255u, unsigned(uint16_t(int(h) - minalt + 1)) / 16);
      row[x] = do_shading ? colours[(light(x) + 64) * 256 + i] : colours[64 * 256 + i];
    };
    // Near the edges the neighbours are held within the grid.
    const auto edge = [&](unsigned x) {
      const unsigned left = x >= e ? x - e : 0, right = std::min(x + e, ixs - 1);
      const double wx = double(right - left);
      const double a = double(h_row[right]) - double(h_row[left]);
      const double b = double(h_down[x]) - double(h_up[x]);
      return LightLevel(a, b, wx, wy, P, k, sx, sy, sz);
    };
    const auto inside = [&](unsigned x) {
      const int a = int(h_row[x + e]) - int(h_row[x - e]), b = int(h_down[x]) - int(h_up[x]);
      // As unsigned, a sum below zero becomes huge, so one comparison checks both ends of -span to
      // span. Steeper differences have no entry and are computed on the spot.
      if (unsigned(a + span) >= unsigned(side) || unsigned(b + span) >= unsigned(side))
        return LightLevel(a, b, inner, inner, P, k, sx, sy, sz);
      int8_t& entry = known[(a + span) * side + (b + span)];
      if (entry == kLightUnknown) entry = int8_t(LightLevel(a, b, inner, inner, P, k, sx, sy, sz));
      return int(entry);
    };
    // Rows nearer than e to the top or bottom have a shortened vertical distance, for which the
    // table does not hold.
    if (known == nullptr || y < e || y + e > iys - 1) {
      for (unsigned x = 0; x < ixs; x++) shade(x, edge);
      continue;
    }
    // The inner columns: x - e and x + e both within the row.
    const unsigned lo = std::min(e, ixs), hi = std::max(lo, ixs > e ? ixs - e : 0u);
    // With 400 columns and e 3, columns 0 to 2 and 397 to 399 take the edge path and 3 to 396 the
    // table. On a grid too narrow for inner columns hi equals lo and the middle loop is empty.
    for (unsigned x = 0; x < lo; x++) shade(x, edge);
    for (unsigned x = lo; x < hi; x++) shade(x, inside);
    for (unsigned x = hi; x < ixs; x++) shade(x, edge);
  }
}

// haveLast goes with the buffers, so a new renderer cannot pass for one that holds an image.
void CloseTerrainRenderer() {
  trenderer.reset();
  haveLast = false;
}

// Null while there is no renderer. The pointer ends with CloseTerrainRenderer, which DrawTerrain
// also calls when the rectangle changes.
const TerrainRenderer* CurrentTerrainRenderer() { return trenderer.get(); }

// Draws the cached image when nothing it depends on has changed, else computes it in the order
// colour table, heights, slopes. False means nothing was drawn, and SharedTopView then paints a
// plain background.
bool MapWindow::DrawTerrain(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                            double sunAzimuth) {
  {
    // Held just for this test; Height takes the lock again and looks at the map anew.
    ScopeLock lock(RasterTerrain::mutex);
    if (RasterTerrain::TerrainMap == nullptr) return false;
  }
  if (trenderer && !trenderer->_ready) {
    StartupStore("... DRAWTERRAIN trenderer not null, but terrain not ready! Recovering.\n");
    CloseTerrainRenderer();
  }
  // Grid and image are sized for one rectangle, so another one needs a new renderer.
  if (trenderer && rc != rendererRect) CloseTerrainRenderer();
  if (!trenderer) {
    trenderer = std::make_unique<TerrainRenderer>(rc);
    rendererRect = rc;
    if (!trenderer->_ready) {
      CloseTerrainRenderer();
      return false;
    }
  }
  TerrainRenderer& r = *trenderer;

  // An image computed for this view with these settings is drawn again.
  const ShadingInputs inputs = CurrentInputs();
  if (!r._dirty && haveLast && inputs == lastInputs && projection == lastProjection) {
    r.sbuf->DrawStretch(surface, rc, 1);
    return true;
  }
  if (haveLast && inputs.whiteness != lastInputs.whiteness) r.color_ramp = nullptr;

  // Stays set until the image is complete, so that one left half done is not reused.
  r._dirty = true;
  r.ramp = inputs.ramp;
  r.do_shading = Shading != 0 && terrain_doshading[r.ramp];
  r.ColorTable(TerrainWhiteness);
  r.Height(RasterPoint{rc.left, rc.top}, projection);

  // Brightness sets the sun's height: 128 gives 40 after integer division and so an elevation of
  // 50 degrees, 255 gives 90. A low sun lengthens the horizontal part of the light and so deepens
  // the relief.
  const int b = AutoContrast ? autobr : TerrainBrightness;
  const double elevation = b * 80 / 255 + 10;
  // The light as a vector of length 255: azimuth 90 at elevation 50 gives about 163, 0 and 195.
  const int sx = int(fastcosine(elevation) * fastsine(sunAzimuth) * 255);
  const int sy = int(fastcosine(elevation) * fastcosine(sunAzimuth) * 255);
  const int sz = int(fastsine(elevation) * 255);
  r.Slope(sx, sy, sz);

  // The values this image was made with (also after a dirty frame, so the
  // next frame never takes an image of another view for its own).
  lastInputs = inputs;
  lastProjection = projection;
  haveLast = true;
  r._dirty = false;
  r.sbuf->DrawStretch(surface, rc, 1);
  return true;
}
