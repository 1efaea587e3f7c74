#include "platform/screen/Dither.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// What a pixel of a given value hands on, looked up instead of computed.
// A value is the pixel's grey (0..255), two quarters from above and a half
// from the left; with every error within [-128, 128] (as at the start),
// quarters lie within [-32, 32] and halves within [-64, 64], so the next value
// is within [-128, 383] and its error within [-128, 128] again.
constexpr int kLowest = -128, kHighest = 383;

struct Share {
  int16_t half;
  int8_t quarter;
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
      share[v - kLowest] = Share{int16_t(error / 2), int8_t(error / 4), uint8_t(white ? 255 : 0)};
    }
  }
};
constexpr ShareTable kShares;

const Share& ShareOf(ptrdiff_t value) { return kShares.share[value - kLowest]; }

// The quarters row q: q[x] is the quarter pixel x of the row above hands
// down, to the pixel below and the one below-left, so pixel x receives
// q[x] + q[x + 1] (q[width] stays 0: nothing comes from beyond the edge).
// A row reads its entries two ahead of the pixel it finishes and rewrites the
// entry of that pixel with its own quarter, so one row holds the flow from
// each row to the next.

// Pixel x of a row whose value is known: returns the next pixel's value.
ptrdiff_t Step(const uint8_t* s, uint8_t* d, int8_t* q, size_t x, ptrdiff_t value) {
  const Share& e = ShareOf(value);
  d[x] = e.out;
  q[x] = e.quarter;
  return ptrdiff_t(s[x + 1]) + q[x + 1] + q[x + 2] + e.half;
}

// Pixel x of a row, whichever it is.
ptrdiff_t Any(const uint8_t* s, uint8_t* d, int8_t* q, size_t x, size_t last, ptrdiff_t value) {
  if (x == 0) value = ptrdiff_t(s[0]) + q[0] + q[1];
  if (x < last) return Step(s, d, q, x, value);
  const Share& e = ShareOf(value);
  d[last] = e.out;
  q[last] = e.quarter;
  return 0;
}

// Each pixel's value waits for the one before it, a chain of dependent steps
// that leaves most of the processor idle; three rows are walked together
// instead, each four pixels behind the one above, so the chains overlap. A
// row reads the quarters row up to two entries ahead of its own pixel, which
// the row above has written by then (two pixels behind would do, but would
// tie each row's step to the one just made above it): the result is the
// row-by-row walk's, pixel for pixel. Three rows keep every running value in
// a register.
constexpr unsigned kLag = 4;

template <unsigned K>
void Band(const uint8_t* src, unsigned src_pitch, uint8_t* dest, unsigned dest_pitch, unsigned width, int8_t* q) {
  const uint8_t* s[K];
  uint8_t* d[K];
  ptrdiff_t v[K] = {};
  for (unsigned r = 0; r < K; ++r) {
    s[r] = src + size_t(r) * src_pitch;
    d[r] = dest + size_t(r) * dest_pitch;
  }
  const unsigned last = width - 1;
  const unsigned end = last + (K - 1) * kLag;  // the last step of the last row
  const auto edge = [&](unsigned t) {
    for (unsigned r = 0; r < K; ++r)
      if (t >= r * kLag && t - r * kLag <= last) v[r] = Any(s[r], d[r], q, t - r * kLag, last, v[r]);
  };
  // Steps at which every row is past its first pixel and before its last.
  const unsigned steady_from = (K - 1) * kLag + 1;
  unsigned t = 0;
  for (; t < steady_from && t <= end; ++t) edge(t);
  if constexpr (K == 3) {
    const uint8_t *s0 = s[0], *s1 = s[1], *s2 = s[2];
    uint8_t *d0 = d[0], *d1 = d[1], *d2 = d[2];
    ptrdiff_t v0 = v[0], v1 = v[1], v2 = v[2];
    for (size_t x = t; x < last; ++x) {
      v0 = Step(s0, d0, q, x, v0);
      v1 = Step(s1, d1, q, x - kLag, v1);
      v2 = Step(s2, d2, q, x - 2 * kLag, v2);
    }
    t = std::max(t, last);
    v[0] = v0;
    v[1] = v1;
    v[2] = v2;
  }
  for (; t <= end; ++t) edge(t);
}

constexpr unsigned kBand = 3;

}  // namespace

void Dither::DitherGreyscale(const uint8_t* src, unsigned src_pitch, uint8_t* dest,
                             unsigned dest_pitch, unsigned width, unsigned height) {
  if (width == 0 || height == 0) return;
  quarters_.assign(size_t(width) + 1, 0);
  int8_t* q = quarters_.data();
  unsigned y = 0;
  for (; y + kBand <= height; y += kBand)
    Band<kBand>(src + size_t(y) * src_pitch, src_pitch, dest + size_t(y) * dest_pitch, dest_pitch, width, q);
  for (; y < height; ++y)
    Band<1>(src + size_t(y) * src_pitch, src_pitch, dest + size_t(y) * dest_pitch, dest_pitch, width, q);
}
