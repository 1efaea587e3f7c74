// Terrain files for the tests: written from a header and heights, or
// converted from an SRTM tile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "navdb/terrain/RasterMap.h"

namespace zvtest {

// Writes the header and the heights (as many as given, which may be fewer
// than the header announces).
void WriteTerrainFile(const std::string& path, const TERRAIN_INFO& info, const std::vector<int16_t>& heights);

// A grid of rows x columns with its north-west corner at (top, left).
TERRAIN_INFO MakeTerrainInfo(double left, double top, double step, uint32_t rows, uint32_t columns);

// Converts an SRTM .hgt tile (pixel-is-point, voids -32768) as
// tools/terrain/hgt2dem.py does; false when the tile cannot be read.
bool ConvertHgtTile(const std::string& hgt, int lat0, int lon0, const std::string& dem);

}  // namespace zvtest
