// One terrain elevation grid: the file header, the heights (a heap copy or a
// read-only mapping of the file) and the look-up rounding.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "lib/MappedFile.h"

// The terrain file's 48-byte header, kept as read (little-endian).
struct _TERRAIN_INFO {
  double Left;
  double Right;
  double Top;
  double Bottom;
  double StepSize;
  uint32_t Rows;
  uint32_t Columns;
};
using TERRAIN_INFO = _TERRAIN_INFO;
static_assert(sizeof(TERRAIN_INFO) == 48);

// No height known there.
constexpr int16_t TERRAIN_INVALID = 32767;

// Grids up to this size are copied to the heap, larger ones are mapped.
constexpr uint64_t TERRAIN_HEAP_LIMIT = 10485760;
// A heap copy must leave at least this much memory free.
constexpr uint64_t TERRAIN_MIN_FREE_RAM = 5242880;

// Truncation toward zero to 32 bits; values beyond the range (and NaN) are
// clamped, so that they land outside every grid instead of being undefined.
inline int32_t TruncFine(double v) {
  if (!(v > -2147483520.0)) return INT32_MIN;
  if (!(v < 2147483520.0)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

class RasterMap {
public:
  RasterMap();
  ~RasterMap();
  RasterMap(const RasterMap&) = delete;
  RasterMap& operator=(const RasterMap&) = delete;

  bool Open(const char* zfilename);
  // Whether a grid of size bytes can be read or mapped whole on this target.
  static bool FitsAddressSpace(uint64_t size);
  void Close();

  bool isMapLoaded() const { return TerrainMem != nullptr; }
  // The heights are a mapping of the file rather than a heap copy.
  bool isMapped() const { return TerrainMem != nullptr && !pTerrainMem; }

  void SetFieldRounding(double xr, double yr);

  int16_t GetField(double Latitude, double Longitude) const {
    return Interpolate ? GetFieldInterpolate(Latitude, Longitude) : GetFieldFine(Latitude, Longitude);
  }

  // Triangular interpolation between the four samples around the point, in
  // 24.8 fixed point. Sample (i, j) lies at Left + (i + 1/2) * StepSize,
  // Top - (j + 1/2) * StepSize. A sample without a height never enters the
  // sum: see InterpolateKnown.
  int16_t GetFieldInterpolate(double Latitude, double Longitude) const {
    const uint32_t lx = static_cast<uint32_t>(TruncFine(Longitude * fXroundingFine)) - static_cast<uint32_t>(xlleft);
    const uint32_t ly = static_cast<uint32_t>(xlltop) - static_cast<uint32_t>(TruncFine(Latitude * fYroundingFine));
    const uint32_t ix = lx >> 8, fx = lx & 0xff;
    const uint32_t iy = ly >> 8, fy = ly & 0xff;
    const uint32_t cols = TerrainInfo.Columns;
    if (ix + 1 >= cols || iy + 1 >= TerrainInfo.Rows) {
      return TERRAIN_INVALID;
    }
    const int16_t* row = TerrainMem + static_cast<size_t>(iy) * cols + ix;
    const int32_t ifx = static_cast<int32_t>(fx), ify = static_cast<int32_t>(fy);
    // Only the corners of the point's triangle are tested: a corner off it has
    // no weight, and one of the triangle's is always as near the point.
    // Branches rather than selects: they measured faster.
    const int32_t h1 = row[0];
    const int32_t h3 = row[cols + 1];
    if (h1 == TERRAIN_INVALID || h3 == TERRAIN_INVALID) [[unlikely]] {
      return InterpolateKnown(row, cols, ifx, ify);
    }
    int32_t h;
    if (ifx > ify) {
      const int32_t h2 = row[1];
      if (h2 == TERRAIN_INVALID) [[unlikely]] {
        return InterpolateKnown(row, cols, ifx, ify);
      }
      h = h1 + ((ifx * (h2 - h1) - ify * (h2 - h3)) >> 8);
    } else {
      const int32_t h4 = row[cols];
      if (h4 == TERRAIN_INVALID) [[unlikely]] {
        return InterpolateKnown(row, cols, ifx, ify);
      }
      h = h1 + ((ify * (h4 - h1) - ifx * (h4 - h3)) >> 8);
    }
    return static_cast<int16_t>(static_cast<uint16_t>(h));
  }

  // One stored sample; here sample (i, j) lies at Left + i * StepSize,
  // Top - j * StepSize. The last row and column are never returned.
  int16_t GetFieldFine(double Latitude, double Longitude) const {
    const uint64_t lx = static_cast<uint64_t>(TruncFine(std::round((Longitude - TerrainInfo.Left) * fXrounding))) *
                        static_cast<uint64_t>(Xrounding);
    const uint64_t ly = static_cast<uint64_t>(TruncFine(std::round((TerrainInfo.Top - Latitude) * fYrounding))) *
                        static_cast<uint64_t>(Yrounding);
    if (lx >= static_cast<uint64_t>(TerrainInfo.Columns) - 1 || ly >= static_cast<uint64_t>(TerrainInfo.Rows) - 1) {
      return TERRAIN_INVALID;
    }
    return TerrainMem[lx + static_cast<uint64_t>(TerrainInfo.Columns) * ly];
  }

  // GetField of n points, each exactly as alone.
  void GetFields(const double* latitude, const double* longitude, unsigned n, int16_t* heights) const;
  // GetFieldFine of n points, each exactly as alone.
  void GetFieldsFine(const double* latitude, const double* longitude, unsigned n, int16_t* heights) const;
  // GetFieldInterpolate's heights at n places it has found: the grid's
  // columns and rows in 24.8 fixed point, counted from xlleft and xlltop.
  void InterpolateFields(const uint32_t* px, const uint32_t* py, unsigned n, int16_t* heights) const;

  int GetEffectivePixelSize(double* pixel_D, double latitude, double longitude) const;
  int GetEffectivePixelSize(double dist) const;
  bool GetMapCenter(double* lat, double* lon) const;
  bool IsInside(double lat, double lon) const;
  float GetFieldStepSize() const;

  // Read directly by the terrain renderer.
  int xlleft = 0;
  int xlltop = 0;
  bool Interpolate = false;
  double fXrounding = 0;
  double fYrounding = 0;
  double fXroundingFine = 0;
  double fYroundingFine = 0;
  int Xrounding = 1;
  int Yrounding = 1;
  TERRAIN_INFO TerrainInfo{};
  const int16_t* TerrainMem = nullptr;

private:
  // The interpolation in a triangle with a corner of no height: its known
  // corners, weighted as in the plane and scaled back to a whole; no height
  // when the samples nearest the point have none. row is the cell's
  // north-west corner.
  static int16_t InterpolateKnown(const int16_t* row, uint32_t cols, int32_t fx, int32_t fy);

  bool OpenHeap(const char* zfilename, uint64_t size);
  bool OpenMapped(const char* zfilename, uint64_t size);

  std::unique_ptr<int16_t[]> pTerrainMem;
  memory_mapped_file::read_only_mmf TerrainFile;
};
