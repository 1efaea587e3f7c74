/*
 * Writes terrain files as a raw TERRAIN_INFO followed directly by 16-bit heights in the machine's
 * byte order, row by row from the north. MakeTerrainInfo derives the right and bottom edges from
 * the corner, step and counts, so the header agrees with itself. ConvertHgtTile turns a square
 * tile into such a header and heights and hands both to WriteTerrainFile.
 */
#include "TerrainTestSupport.h"

#include <cmath>
#include <fstream>

namespace zvtest {

void WriteTerrainFile(const std::string& path, const TERRAIN_INFO& info, const std::vector<int16_t>& heights) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(reinterpret_cast<const char*>(heights.data()), static_cast<std::streamsize>(heights.size() * 2));
}

TERRAIN_INFO MakeTerrainInfo(double left, double top, double step, uint32_t rows, uint32_t columns) {
  TERRAIN_INFO info{};
  info.Left = left;
  info.Top = top;
  info.Right = left + columns * step;
  info.Bottom = top - rows * step;
  info.StepSize = step;
  info.Rows = rows;
  info.Columns = columns;
  return info;
}

bool ConvertHgtTile(const std::string& hgt, int lat0, int lon0, const std::string& dem) {
  std::ifstream in(hgt, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The side follows from the size: 2884802 bytes give 1201. A tile that cannot be read gives 0
  // and is refused below, before n - 1 divides.
  const auto n = static_cast<uint32_t>(std::lround(std::sqrt(raw.size() / 2.0)));
  if (n < 2 || static_cast<size_t>(n) * n * 2 != raw.size()) return false;
  const double step = 1.0 / (n - 1);
  std::vector<int16_t> heights(static_cast<size_t>(n) * n);
  for (size_t i = 0; i < heights.size(); ++i) {
    const auto hi = static_cast<unsigned char>(raw[2 * i]);
    const auto lo = static_cast<unsigned char>(raw[2 * i + 1]);
    // The high byte comes first: 0x01, 0x90 is 400. Unsigned bytes keep a low byte above 127 from
    // spreading its sign over the high one.
    heights[i] = static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
    if (heights[i] == -32768) heights[i] = TERRAIN_INVALID;  // a void of the tile
  }
  // Samples lie on whole fractions of a degree; the file's edges are half a
  // step outside them.
  TERRAIN_INFO info = MakeTerrainInfo(lon0 - step / 2, lat0 + 1 + step / 2, step, n, n);
  WriteTerrainFile(dem, info, heights);
  return true;
}

}  // namespace zvtest
