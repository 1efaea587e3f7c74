// Terrain shading: heights sampled on a coarse screen grid, coloured through
// one of 16 height ramps, lit by a light direction, turned grey and
// stretched onto the map (MapWindow::DrawTerrain). The image is kept and
// drawn again while the view and the terrain settings stay the same.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "navdb/terrain/CSTScreenBuffer.h"
#include "lib/PixelTypes.h"

class ScreenProjection;

// One point of a colour ramp: from this height (m) the colour (r, g, b).
struct COLORRAMP {
  short h;
  uint8_t r, g, b;
};

constexpr int NUMRAMPS = 16;
constexpr int NUM_COLOR_RAMP_LEVELS = 13;
// Entries of the colour buffer: 128 light levels of 256 height indexes.
constexpr unsigned TERRAIN_COLOR_BUFFER_SIZE = 128 * 256;

extern const COLORRAMP terrain_colors[NUMRAMPS][NUM_COLOR_RAMP_LEVELS];
// Strength (255: none), red, green, blue.
extern const short terrain_shadow[NUMRAMPS][4];
extern const short terrain_highlight[NUMRAMPS][4];
// Heights are counted from the lowest visible one.
extern const bool terrain_minalt[NUMRAMPS];
// Slopes are lit.
extern const bool terrain_doshading[NUMRAMPS];

// The ramp's colour at height h (metres): linear between the point at or
// below it (of the first 12) and the next; from a point whose next is not
// higher on, that point's colour.
void TerrainRampColor(const COLORRAMP* ramp, int h, uint8_t& r, uint8_t& g, uint8_t& b);
// The grey levels of a ramp: entry (l + 64) * 256 + i for light level l in
// -64..63 and height index i (16 m steps); index 255 white.
void BuildTerrainColorBuffer(uint8_t* colorBuf, const COLORRAMP* ramp, const short* shadow, const short* highlight,
                             double whiteness);

class TerrainRenderer {
public:
  // A renderer for the rectangle; _ready tells whether every buffer was made.
  explicit TerrainRenderer(const PixelRect& rc);
  ~TerrainRenderer() = default;
  TerrainRenderer(const TerrainRenderer&) = delete;
  TerrainRenderer& operator=(const TerrainRenderer&) = delete;

  // Samples the heights of the grid whose top-left is corner (under
  // RasterTerrain::mutex) and sets minalt.
  void Height(const RasterPoint& corner, const ScreenProjection& projection);
  // Turns the heights into grey levels with the light vector.
  void Slope(int sx, int sy, int sz);
  // Rebuilds the colour buffer for the current ramp when it is another's.
  void ColorTable(double whiteness);

  bool _dirty = true;
  bool _ready = false;
  unsigned ixs = 0, iys = 0;
  unsigned dtquant = 2;
  unsigned epx = 1;
  std::unique_ptr<CSTScreenBuffer> sbuf;
  double pixelsize_d = 0;
  std::unique_ptr<uint16_t[]> hBuf;
  std::unique_ptr<uint8_t[]> colorBuf;
  bool do_shading = false;
  const COLORRAMP* color_ramp = nullptr;  // the ramp colorBuf holds
  int ramp = 0;                           // the ramp of the frame

  // Times the heights were sampled, since the start (tests).
  static unsigned long heightPasses;

  // Light levels of the inner cells (neighbours epx away on every side) by
  // their height differences across and along, kept while the lighting, the
  // step and epx stay the same: a moving map meets the same slopes again.
  static constexpr int kLightSpan = 255;
  static constexpr int8_t kLightUnknown = INT8_MIN;
  struct LightKey {
    double step;
    unsigned epx;
    int contrast, sx, sy, sz;
    bool operator==(const LightKey&) const = default;
  };
  std::unique_ptr<int8_t[]> lightLevels;
  LightKey lightKey{};
  bool haveLightKey = false;
};

// Frees the renderer and its buffers; the next terrain frame makes a new one.
void CloseTerrainRenderer();
// The renderer of the last terrain frame, null when there is none (tests).
const TerrainRenderer* CurrentTerrainRenderer();

// The height subtracted before indexing, and the brightness the last slope
// pass chose under AutoContrast.
extern short minalt;
extern short autobr;
