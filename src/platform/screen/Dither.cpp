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
    // current[x + 1] holds what pixel x receives from the row above; next[x + 1]
    // collects what the pixel below receives. The half passed to the right
    // travels in value, so the current row is only read: the next row
    // rewrites every entry of it before it is read again. The shares are
    // rounded towards zero: rounded down, an error of -1 would hand on -1 to
    // each of its three neighbours, so one near-white pixel would spread a
    // growing error over the rest of the screen, seen as streaks of dots.
    const int32_t* current = rows[y & 1];
    int32_t* next = rows[(y + 1) & 1];
    const uint8_t* s = src + size_t(y) * src_pitch;
    uint8_t* d = dest + size_t(y) * dest_pitch;
    int32_t value = int32_t(s[0]) + current[1];
    int32_t previous_quarter = 0;
    const unsigned last = width - 1;
    for (unsigned x = 0; x < last; ++x) {
      const int32_t white = value > 127;
      const int32_t error = value - (white ? 255 : 0);
      d[x] = uint8_t(-white);
      const int32_t quarter = error / 4;
      next[x] = previous_quarter + quarter;
      previous_quarter = quarter;
      value = int32_t(s[x + 1]) + current[x + 2] + error / 2;
    }
    const int32_t white = value > 127;
    const int32_t error = value - (white ? 255 : 0);
    d[last] = uint8_t(-white);
    next[last] = previous_quarter + error / 4;
    next[width] = error / 4;
  }
}
