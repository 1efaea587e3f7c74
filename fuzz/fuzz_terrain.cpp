// A terrain file: its header decides what is read and looked up, so every
// height asked for across and beyond the grid, with fine and coarse
// rounding, interpolated or not, comes from inside the heights read.
#include <cstddef>
#include <cstdint>
#include <cmath>

#include "FuzzSupport.h"
#include "navdb/terrain/RasterMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::MemoryFile file("/nonexistent-zevaro-fuzz/input/terrain.dem", data, size);
  RasterMap map;
  if (!map.Open(file.path())) return 0;
  FUZZ_CHECK(map.isMapLoaded());
  const TERRAIN_INFO& info = map.TerrainInfo;
  double lat = 0, lon = 0;
  map.GetMapCenter(&lat, &lon);
  for (double rounding : {0.0, 1.0, 1000.0}) {
    map.SetFieldRounding(rounding * info.StepSize, rounding * info.StepSize);
    for (bool interpolate : {false, true}) {
      map.Interpolate = interpolate;
      for (int i = -1; i <= 9; ++i) {
        for (int j = -1; j <= 9; ++j) {
          const double y = info.Top + (info.Bottom - info.Top) * j / 8.0;
          const double x = info.Left + (info.Right - info.Left) * i / 8.0;
          map.GetField(y, x);
        }
      }
      map.GetField(lat, lon);
      map.GetField(NAN, INFINITY);
    }
  }
  return 0;
}
