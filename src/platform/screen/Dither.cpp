#include "platform/screen/Dither.h"

#include <algorithm>
#include <cstdint>

namespace {

// What a pixel of a given value hands on, looked up instead of computed.
// A value is the pixel's grey (0..255), two quarters from above and a half
// from the left; with every error within [-128, 128] (as at the start),
// quarters lie within [-32, 32] and halves within [-64, 64], so the next value
// is within [-128, 383] and its error within [-128, 128] again.
constexpr int kLowest = -128, kHighest = 383;

struct Share {
  int16_t half, quarter;
  uint8_t out;
};

struct ShareTable {
  Share share[kHighest - kLowest + 1];
  constexpr ShareTable() : share{} {
    for (int v = kLowest; v <= kHighest; ++v) {
      const int white = v > 127;
      const int error = v - (white ? 255 : 0);
      // The shares are rounded towards zero: rounded down, an error of -1
      // would hand on -1 to each of its three neighbours, so one near-white
      // pixel would spread a growing error over the rest of the screen, seen
      // as streaks of dots.
      share[v - kLowest] = Share{int16_t(error / 2), int16_t(error / 4), uint8_t(white ? 255 : 0)};
    }
  }
};
constexpr ShareTable kShares;

// One row's walk. cur[x + 1] holds what pixel x receives from the row above;
// next[x + 1] collects what the pixel below receives. The half passed to the
// right travels in value, so the current row is only read: the next row
// rewrites every entry of it before it is read again.
struct Row {
  const uint8_t* s;
  uint8_t* d;
  const int32_t* cur;
  int32_t* next;
  int32_t value;
  int32_t previous_quarter;

  void Start() {
    value = int32_t(s[0]) + cur[1];
    previous_quarter = 0;
  }
  // Pixel x, not the last of the row.
  void Step(unsigned x) {
    const Share& e = kShares.share[value - kLowest];
    d[x] = e.out;
    next[x] = previous_quarter + e.quarter;
    previous_quarter = e.quarter;
    value = int32_t(s[x + 1]) + cur[x + 2] + e.half;
  }
  void Finish(unsigned last) {
    const Share& e = kShares.share[value - kLowest];
    d[last] = e.out;
    next[last] = previous_quarter + e.quarter;
    next[last + 1] = e.quarter;
  }
  // Pixel x of the row, whichever it is.
  void Any(unsigned x, unsigned last) {
    if (x == 0) Start();
    if (x == last)
      Finish(last);
    else
      Step(x);
  }
};

// Each pixel's error feeds the next one's value, a chain of dependent steps
// that leaves most of the processor idle; K rows are walked together instead,
// each kLag pixels behind the one above, so the K chains overlap. A row reads
// the entry of the row above two pixels ahead of its own, which the row above
// has written by then: the result is the row-by-row walk's, pixel for pixel.
constexpr unsigned kLag = 2;

template <unsigned K>
void Band(const uint8_t* src, unsigned src_pitch, uint8_t* dest, unsigned dest_pitch, unsigned width,
          int32_t* const* errors) {
  Row rows[K];
  for (unsigned r = 0; r < K; ++r)
    rows[r] = Row{src + size_t(r) * src_pitch, dest + size_t(r) * dest_pitch, errors[r], errors[r + 1], 0, 0};
  const unsigned last = width - 1;
  const unsigned end = last + (K - 1) * kLag;  // the last step of the last row
  // Steps at which every row is inside its row and before its last pixel.
  const unsigned steady_from = (K - 1) * kLag + 1;
  const unsigned steady_to = std::max(last, steady_from);  // exclusive
  const auto edge = [&](unsigned t) {
    for (unsigned r = 0; r < K; ++r)
      if (t >= r * kLag && t - r * kLag <= last) rows[r].Any(t - r * kLag, last);
  };
  unsigned t = 0;
  for (; t < steady_from && t <= end; ++t) edge(t);
  Row local[K];  // kept in registers
  for (unsigned r = 0; r < K; ++r) local[r] = rows[r];
  for (; t < steady_to; ++t) {
#pragma GCC unroll 8
    for (unsigned r = 0; r < K; ++r) local[r].Step(t - r * kLag);
  }
  for (unsigned r = 0; r < K; ++r) rows[r] = local[r];
  for (; t <= end; ++t) edge(t);
}

}  // namespace

void Dither::DitherGreyscale(const uint8_t* src, unsigned src_pitch, uint8_t* dest,
                             unsigned dest_pitch, unsigned width, unsigned height) {
  if (width == 0 || height == 0) return;
  constexpr unsigned kBand = 4;
  const size_t row = size_t(width) + 2;
  if (errors_.size() < (kBand + 1) * row) errors_.resize((kBand + 1) * row);
  std::fill(errors_.begin(), errors_.begin() + long(row), 0);
  // errors[r] is what row r of a band receives from above; the last entry,
  // what the band hands on to the next.
  int32_t* errors[kBand + 1];
  for (unsigned r = 0; r <= kBand; ++r) errors[r] = errors_.data() + r * row;
  unsigned y = 0;
  for (; y + kBand <= height; y += kBand) {
    Band<kBand>(src + size_t(y) * src_pitch, src_pitch, dest + size_t(y) * dest_pitch, dest_pitch, width, errors);
    std::swap(errors[0], errors[kBand]);
  }
  for (; y < height; ++y) {
    Band<1>(src + size_t(y) * src_pitch, src_pitch, dest + size_t(y) * dest_pitch, dest_pitch, width, errors);
    std::swap(errors[0], errors[1]);
  }
}
