// a * b / c of screen coordinates exactly, in 64-bit arithmetic on every
// target (32-bit ARM has no 128-bit integer). Both factors are differences
// of two ints, so their magnitudes stay below 2^32 and the product of the
// magnitudes below 2^64: it fits an unsigned 64-bit integer.
#pragma once

#include <cstdint>

// a * b / c rounded toward zero, as signed division rounds; c != 0 and
// |a|, |b| < 2^32.
inline int64_t MulDivTrunc(int64_t a, int64_t b, int64_t c) {
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  const uint64_t ua = a < 0 ? uint64_t(-a) : uint64_t(a);
  const uint64_t ub = b < 0 ? uint64_t(-b) : uint64_t(b);
  const uint64_t uc = c < 0 ? uint64_t(0) - uint64_t(c) : uint64_t(c);
  const uint64_t q = ua * ub / uc;
  return negative ? -int64_t(q) : int64_t(q);
}

// The same in 16.16 fixed point: a * b * 65536 / c rounded toward zero.
inline int64_t MulDivTrunc16(int64_t a, int64_t b, int64_t c) {
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  const uint64_t ua = a < 0 ? uint64_t(-a) : uint64_t(a);
  const uint64_t ub = b < 0 ? uint64_t(-b) : uint64_t(b);
  const uint64_t uc = c < 0 ? uint64_t(0) - uint64_t(c) : uint64_t(c);
  const uint64_t p = ua * ub;
  // The whole part, then the 16 bits of the fraction from the remainder
  // (below c < 2^33, so the shift fits).
  const uint64_t q = p / uc, r = p % uc;
  const uint64_t fixed = (q << 16) + (r << 16) / uc;
  return negative ? -int64_t(fixed) : int64_t(fixed);
}
