#include "platform/screen/Dither.h"

#include <algorithm>

void Dither::DitherGreyscale(const uint8_t* src, unsigned src_pitch, uint8_t* dest,
                             unsigned dest_pitch, unsigned width, unsigned height) {
  if (width == 0 || height == 0) return;
  const size_t row = size_t(width) + 2;
  if (errors_.size() < 2 * row) errors_.resize(2 * row);
  std::fill(errors_.begin(), errors_.end(), 0);
  int32_t* rows[2] = {errors_.data(), errors_.data() + row};
  for (unsigned y = 0; y < height; ++y) {
    int32_t* current = rows[y & 1];
    int32_t* next = rows[(y + 1) & 1];
    const uint8_t* s = src + size_t(y) * src_pitch;
    uint8_t* d = dest + size_t(y) * dest_pitch;
    int32_t value = int32_t(s[0]) + current[1];
    int32_t previous = 0;
    for (unsigned x = 0; x < width; ++x) {
      int32_t error;
      if (value > 127) {
        d[x] = 255;
        error = value - 255;
      } else {
        d[x] = 0;
        error = value;
      }
      current[x + 2] += error >> 1;
      if (x + 1 < width) value = int32_t(s[x + 1]) + current[x + 2];
      if (x > 0) next[x] = (previous >> 2) + (error >> 2);
      previous = error;
    }
    next[width] = previous >> 2;
  }
}
