#include "navdb/terrain/RasterMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/math/Geodesy.h"
#include "platform/os/SystemInfo.h"

RasterMap::RasterMap() = default;

RasterMap::~RasterMap() { Close(); }

void RasterMap::Close() {
  pTerrainMem.reset();
  TerrainInfo.Rows = 0;
  TerrainInfo.Columns = 0;
  TerrainMem = nullptr;
  if (TerrainFile.is_open()) {
    TerrainFile.close();
  }
}

bool RasterMap::FitsAddressSpace(uint64_t size) {
  // Half the address space at most: the program, its heap and the other
  // maps need the rest.
  return size <= std::numeric_limits<size_t>::max() / 2;
}

namespace {

// A header the look-ups can work with: a real step and a grid of at least one
// sample, whose heights the file holds in full.
bool CheckHeader(const TERRAIN_INFO& info, uint64_t fileSize) {
  if (!(info.StepSize > 0) || !std::isfinite(info.StepSize)) {
    StartupStore("... ERROR Terrain StepSize failure");
    return false;
  }
  if (info.Rows == 0 || info.Columns == 0 || !std::isfinite(info.Left) || !std::isfinite(info.Top) ||
      !std::isfinite(info.Right) || !std::isfinite(info.Bottom)) {
    StartupStore("... ERROR Terrain : empty grid or bad edges in header");
    return false;
  }
  if (std::fabs(info.Top) > 90 || std::fabs(info.Bottom) > 90 || std::fabs(info.Left) > 360 ||
      std::fabs(info.Right) > 360) {
    StartupStore("... ERROR Terrain : edges off the globe in header");
    return false;
  }
  // The look-ups work in 1/256 of a sample in 32 bits (coarser roundings in
  // fewer units): every coordinate from the north-west edge to the far side of
  // the last row and column must fit, with room for the half-cell shift. The
  // east and south edges of the header play no part in the look-ups; the
  // sizes do. A step whose inverse is beyond a double fails here too.
  const double fine = 1.0 / info.StepSize * 256.0;  // as the finest rounding sets it
  const double west = info.Left * fine, north = info.Top * fine;
  const double east = west + 256.0 * info.Columns, south = north - 256.0 * info.Rows;
  const auto fits = [](double v) { return std::fabs(v) <= 2147483648.0 - 65536.0; };  // false for NaN
  if (!(fits(west) && fits(east) && fits(north) && fits(south))) {
    StartupStore("... ERROR Terrain StepSize failure");
    return false;
  }
  // Rows x Columns always fits in 64 bits, twice it may not: the count is
  // compared, so that no size wraps into one a short file can hold.
  const uint64_t count = static_cast<uint64_t>(info.Rows) * info.Columns;
  const uint64_t held = fileSize > sizeof(TERRAIN_INFO) ? (fileSize - sizeof(TERRAIN_INFO)) / 2 : 0;
  if (count > held) {
    StartupStore("... ERROR Terrain : file holds %llu heights, header needs %llu", static_cast<unsigned long long>(held),
                 static_cast<unsigned long long>(count));
    return false;
  }
  return true;
}

}  // namespace

bool RasterMap::Open(const char* zfilename) {
  if (zfilename == nullptr || zfilename[0] == '\0') {
    return false;
  }
  StartupStore(". Terrain Open RasterMapRaw <%s>", zfilename);

  FILE* fp = std::fopen(zfilename, "rb");
  TERRAIN_INFO info{};
  const bool headerRead = fp != nullptr && std::fread(&info, sizeof(info), 1, fp) == 1;
  uint64_t fileSize = 0;
  // 64-bit offsets: a long is 32 bits on the e-reader.
  if (headerRead && fseeko(fp, 0, SEEK_END) == 0) {
    const off_t end = ftello(fp);
    fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
  }
  if (fp != nullptr) {
    std::fclose(fp);
  }
  if (!headerRead) {
    StartupStore("... ERROR Terrain : failed to read file header");
    return false;
  }
  if (info.StepSize == 0) {
    StartupStore("... ERROR Terrain StepSize failure");
    return false;
  }
  if (!CheckHeader(info, fileSize)) {
    Close();
    StartupStore("... Terrain RasterMapRaw load failed");
    return false;
  }
  TerrainInfo = info;

  const uint64_t size = 2ull * info.Rows * info.Columns;
  StartupStore("... Terrain size is %llu", static_cast<unsigned long long>(size));
  if (!FitsAddressSpace(size)) {
    // Neither read nor mapped whole on a 32-bit device: refused, and said.
    StartupStore("... ERROR Terrain : %llu bytes are more than this device can address",
                 static_cast<unsigned long long>(size));
    DoStatusMessage("Terrain file too large for this device: no terrain");
    Close();
    return false;
  }
  StartupStore("... Available memory is %ukB", CheckFreeRam() / 1024);

  bool ok;
  if (size < TERRAIN_HEAP_LIMIT && OpenHeap(zfilename, size)) {
    ok = true;
  } else if (pTerrainMem) {
    ok = false;  // the heap copy was possible but the file could not be read
  } else {
    ok = OpenMapped(zfilename, size);
  }
  if (!ok) {
    Close();
    StartupStore("... Terrain RasterMapRaw load failed");
    return false;
  }
  // A new grid starts with the finest rounding, which the readers that do not
  // set their own rely on.
  SetFieldRounding(0, 0);
  return true;
}

// Reads the heights into a heap block. False with no block held when memory is
// short (the caller then maps the file); false with the block held when the
// file could not be read.
bool RasterMap::OpenHeap(const char* zfilename, uint64_t size) {
  const size_t count = static_cast<size_t>(size / 2);
  pTerrainMem.reset(new (std::nothrow) int16_t[count]);
  if (!pTerrainMem) {
    return false;
  }
  if (CheckFreeRam() < TERRAIN_MIN_FREE_RAM) {
    pTerrainMem.reset();
    return false;
  }
  StartupStore("... Terrain : use heap memory");
  FILE* fp = std::fopen(zfilename, "rb");
  bool ok = fp != nullptr && std::fseek(fp, sizeof(TERRAIN_INFO), SEEK_SET) == 0 &&
            std::fread(pTerrainMem.get(), sizeof(int16_t), count, fp) == count;
  if (fp != nullptr) {
    std::fclose(fp);
  }
  if (!ok) {
    return false;
  }
  TerrainMem = pTerrainMem.get();
  return true;
}

bool RasterMap::OpenMapped(const char* zfilename, uint64_t size) {
  StartupStore("... Terrain : use memory mapped file");
  TerrainFile.open(zfilename, false);
  if (!TerrainFile.is_open() || TerrainFile.file_size() < sizeof(TERRAIN_INFO) + size) {
    TerrainFile.close();
    return false;
  }
  TerrainFile.map(sizeof(TERRAIN_INFO), static_cast<size_t>(size));
  if (TerrainFile.data() == nullptr || TerrainFile.mapped_size() < size) {
    TerrainFile.close();
    return false;
  }
  TerrainMem = reinterpret_cast<const int16_t*>(TerrainFile.data());
  return true;
}

namespace {

// Cells per look-up step, at least 1. A span of more cells than an int holds
// (or not a number) must not wrap into a count of 0 or below.
int RoundingCells(double cells) {
  if (!(cells >= 1)) return 1;
  if (!(cells < INT_MAX)) return INT_MAX;
  return static_cast<int>(std::lround(cells));
}

}  // namespace

void RasterMap::SetFieldRounding(double xr, double yr) {
  if (TerrainMem == nullptr) {
    return;
  }
  const double step = TerrainInfo.StepSize;
  Xrounding = RoundingCells(xr / step);
  fXrounding = 1.0 / (step * Xrounding);
  fXroundingFine = fXrounding * 256.0;
  Yrounding = RoundingCells(yr / step);
  fYrounding = 1.0 / (step * Yrounding);
  fYroundingFine = fYrounding * 256.0;
  Interpolate = (Xrounding == 1 && Yrounding == 1);
  xlltop = TruncFine(TerrainInfo.Top * fYroundingFine) - 128;
  xlleft = TruncFine(TerrainInfo.Left * fXroundingFine) + 128;
}

namespace {

// TruncFine without a jump, so that a loop of it runs two or four at a time.
inline int32_t TruncFineSelect(double v) {
  v = v > -2147483520.0 ? v : -2147483648.0;  // NaN too
  v = v < 2147483520.0 ? v : 2147483647.0;
  return static_cast<int32_t>(v);
}

}  // namespace

void RasterMap::GetFields(const double* latitude, const double* longitude, unsigned n, int16_t* heights) const {
  if (!Interpolate) {
    GetFieldsFine(latitude, longitude, n, heights);
    return;
  }
  const uint32_t left = static_cast<uint32_t>(xlleft), top = static_cast<uint32_t>(xlltop);
  const double fx256 = fXroundingFine, fy256 = fYroundingFine;
  const uint32_t cols = TerrainInfo.Columns, rows = TerrainInfo.Rows;
  // A cell's offset in 32 bits for grids of fewer than 2^32 cells (all but
  // the largest mapped ones).
  const bool small = uint64_t(cols) * rows < (uint64_t(1) << 32);
  constexpr unsigned kBatch = 64;
  uint32_t px[kBatch], py[kBatch], cell[kBatch], corner[kBatch], f1[kBatch], f2[kBatch];
  for (unsigned first = 0; first < n; first += kBatch) {
    const unsigned count = std::min(kBatch, n - first);
    // First the places in 24.8 fixed point, as GetFieldInterpolate finds
    // them, in a loop without jumps, which the compiler widens.
    for (unsigned j = 0; j < count; ++j) {
      px[j] = static_cast<uint32_t>(TruncFineSelect(longitude[first + j] * fx256)) - left;
      py[j] = top - static_cast<uint32_t>(TruncFineSelect(latitude[first + j] * fy256));
    }
    if (!small) {
      InterpolateFields(px, py, count, heights + first);
      continue;
    }
    // Then each place's cell, its triangle (along a rotated row either half
    // of a cell comes at random: the third corner is an offset, not a jump)
    // and weights, also widened.
    for (unsigned j = 0; j < count; ++j) {
      const uint32_t ix = px[j] >> 8, iy = py[j] >> 8;
      const uint32_t fx = px[j] & 0xff, fy = py[j] & 0xff;
      const bool inside = (ix + 1 < cols) & (iy + 1 < rows);
      const bool upper = fx > fy;
      cell[j] = inside ? iy * cols + ix : UINT32_MAX;
      corner[j] = upper ? 1 : cols;
      f1[j] = upper ? fx : fy;
      f2[j] = upper ? fy : fx;
    }
    // The grid's lines asked for all at once: a step spans several cells, so
    // nearly every place reads lines of its own, which would otherwise come
    // in one or two at a time.
    for (unsigned j = 0; j < count; ++j) {
      const int16_t* row = TerrainMem + (cell[j] == UINT32_MAX ? 0 : cell[j]);
      __builtin_prefetch(row);
      __builtin_prefetch(row + cols + 1);
    }
    int16_t* out = heights + first;
    for (unsigned j = 0; j < count; ++j) {
      if (cell[j] == UINT32_MAX) {
        out[j] = TERRAIN_INVALID;
        continue;
      }
      const int16_t* row = TerrainMem + cell[j];
      const int32_t h1 = row[0], h3 = row[cols + 1], hc = row[corner[j]];
      if (std::max({h1, h3, hc}) == TERRAIN_INVALID) [[unlikely]] {
        out[j] = InterpolateKnown(row, cols, int32_t(px[j] & 0xff), int32_t(py[j] & 0xff));
        continue;
      }
      const int32_t h = h1 + ((int32_t(f1[j]) * (hc - h1) - int32_t(f2[j]) * (hc - h3)) >> 8);
      out[j] = static_cast<int16_t>(static_cast<uint16_t>(h));
    }
  }
}

namespace {

// std::round (halves away from zero) without a library call, which the
// compiler can widen, for TruncFineSelect to take: v - trunc(v) is exact,
// and beyond 2^31 (NaN too) v stays, which it clamps as it clamps the
// rounded value.
inline double RoundSelect(double v) {
  const double t = std::fabs(v) < 2147483648.0 ? double(int32_t(v)) : v;
  const double f = v - t;
  return t + (f >= 0.5 ? 1.0 : 0.0) - (f <= -0.5 ? 1.0 : 0.0);
}

}  // namespace

void RasterMap::GetFieldsFine(const double* latitude, const double* longitude, unsigned n, int16_t* heights) const {
  const double left = TerrainInfo.Left, top = TerrainInfo.Top, fx = fXrounding, fy = fYrounding;
  const uint64_t xr = static_cast<uint64_t>(Xrounding), yr = static_cast<uint64_t>(Yrounding);
  const uint64_t cols = TerrainInfo.Columns, rows = TerrainInfo.Rows;
  constexpr unsigned kBatch = 64;
  constexpr uint64_t kOutside = UINT64_MAX;
  uint64_t lx[kBatch], ly[kBatch];
  for (unsigned first = 0; first < n; first += kBatch) {
    const unsigned count = std::min(kBatch, n - first);
    // GetFieldFine's sample, first the places in a loop without jumps.
    for (unsigned j = 0; j < count; ++j) {
      lx[j] = static_cast<uint64_t>(TruncFineSelect(RoundSelect((longitude[first + j] - left) * fx))) * xr;
      ly[j] = static_cast<uint64_t>(TruncFineSelect(RoundSelect((top - latitude[first + j]) * fy))) * yr;
    }
    // As GetFields asks for its lines, then reads.
    for (unsigned j = 0; j < count; ++j) {
      lx[j] = lx[j] >= cols - 1 || ly[j] >= rows - 1 ? kOutside : lx[j] + cols * ly[j];
      __builtin_prefetch(TerrainMem + (lx[j] == kOutside ? 0 : lx[j]));
    }
    int16_t* out = heights + first;
    for (unsigned j = 0; j < count; ++j) out[j] = lx[j] == kOutside ? TERRAIN_INVALID : TerrainMem[lx[j]];
  }
}

void RasterMap::InterpolateFields(const uint32_t* px, const uint32_t* py, unsigned n, int16_t* heights) const {
  // Along a rotated row either half of a cell comes at random: all corners
  // are read, then chosen, as a conditional read compiles to a jump.
  const uint32_t cols = TerrainInfo.Columns, rows = TerrainInfo.Rows;
  for (unsigned i = 0; i < n; ++i) {
    const uint32_t ix = px[i] >> 8, iy = py[i] >> 8;
    if (ix + 1 >= cols || iy + 1 >= rows) {
      heights[i] = TERRAIN_INVALID;
      continue;
    }
    const int32_t fx = static_cast<int32_t>(px[i] & 0xff), fy = static_cast<int32_t>(py[i] & 0xff);
    const int16_t* row = TerrainMem + static_cast<size_t>(iy) * cols + ix;
    const bool upper = fx > fy;
    const int32_t h1 = row[0], h2 = row[1], h4 = row[cols], h3 = row[cols + 1];
    const int32_t hc = upper ? h2 : h4;
    const int32_t f1 = upper ? fx : fy, f2 = upper ? fy : fx;
    if ((h1 == TERRAIN_INVALID) | (h3 == TERRAIN_INVALID) | (hc == TERRAIN_INVALID)) [[unlikely]] {
      heights[i] = InterpolateKnown(row, cols, fx, fy);
      continue;
    }
    const int32_t h = h1 + ((f1 * (hc - h1) - f2 * (hc - h3)) >> 8);
    heights[i] = static_cast<int16_t>(static_cast<uint16_t>(h));
  }
}

int16_t RasterMap::InterpolateKnown(const int16_t* row, uint32_t cols, int32_t fx, int32_t fy) {
  const int32_t h1 = row[0], h2 = row[1], h4 = row[cols], h3 = row[cols + 1];
  const auto known = [](int32_t h) { return h != TERRAIN_INVALID; };
  // A point half-way between two samples is as near to either.
  const bool west = fx <= 128, east = fx >= 128, north = fy <= 128, south = fy >= 128;
  if (!((west && north && known(h1)) || (east && north && known(h2)) || (west && south && known(h4)) ||
        (east && south && known(h3)))) {
    return TERRAIN_INVALID;
  }
  const int32_t corner[4] = {h1, h2, h4, h3};
  int64_t weight[4];
  if (fx > fy) {
    weight[0] = 256 - fx, weight[1] = fx - fy, weight[2] = 0, weight[3] = fy;
  } else {
    weight[0] = 256 - fy, weight[1] = 0, weight[2] = fy - fx, weight[3] = fx;
  }
  int64_t sum = 0, total = 0;
  for (int k = 0; k < 4; ++k) {
    if (known(corner[k])) sum += weight[k] * corner[k], total += weight[k];
  }
  if (total == 0) {
    // The centre of a cell whose known corners are off the point's triangle:
    // all four corners weighted by their nearness instead.
    const int64_t gx = 256 - fx, gy = 256 - fy;
    const int64_t near[4] = {gx * gy, fx * gy, gx * fy, int64_t{fx} * fy};
    sum = 0;
    for (int k = 0; k < 4; ++k) {
      if (known(corner[k])) sum += near[k] * corner[k], total += near[k];
    }
  }
  // Rounded down, as the shift of the full triangle: never beyond the corners used.
  const int64_t h = sum / total - (sum % total < 0 ? 1 : 0);
  return static_cast<int16_t>(h);
}

namespace {

// A pixel count of at least 1; a pixel size near 0 must not overflow the int.
int ClampedCount(double n) {
  if (!(n > 1)) return 1;
  return n < static_cast<double>(INT_MAX) ? static_cast<int>(n) : INT_MAX;
}

}  // namespace

int RasterMap::GetEffectivePixelSize(double* pixel_D, double latitude, double longitude) const {
  const double step = TerrainInfo.StepSize * 1.4142135623730951;
  if (*pixel_D <= 0 || step == 0) {
    *pixel_D = 1.0;
    return 1;
  }
  double dx = 0, dy = 0;
  DistanceBearing(latitude, longitude, latitude + step, longitude, &dx, nullptr);
  DistanceBearing(latitude, longitude, latitude, longitude + step, &dy, nullptr);
  const double n = std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / *pixel_D);
  return ClampedCount(n);
}

int RasterMap::GetEffectivePixelSize(double dist) const {
  if (dist == 0) {
    return 1;
  }
  return ClampedCount(std::round(2 * static_cast<float>(TerrainInfo.StepSize * 100000) / 1000 / dist));
}

bool RasterMap::GetMapCenter(double* lat, double* lon) const {
  if (TerrainMem == nullptr) {
    return false;
  }
  *lat = (TerrainInfo.Top + TerrainInfo.Bottom) / 2;
  *lon = (TerrainInfo.Left + TerrainInfo.Right) / 2;
  return true;
}

bool RasterMap::IsInside(double lat, double lon) const {
  return lat >= TerrainInfo.Bottom && lat <= TerrainInfo.Top && lon >= TerrainInfo.Left && lon <= TerrainInfo.Right;
}

float RasterMap::GetFieldStepSize() const {
  if (TerrainMem == nullptr) {
    return 0;
  }
  return static_cast<float>(TerrainInfo.StepSize * 100000);
}
