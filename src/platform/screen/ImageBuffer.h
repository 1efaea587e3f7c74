// Views of 8-bit grey pixel buffers.
#pragma once

#include <cstddef>
#include <cstdint>

// Describes grey pixels held elsewhere: neither view allocates or frees, so the owner must keep
// the memory alive while one is used.
struct WritableImageBuffer {
  uint8_t* data = nullptr;
  unsigned pitch = 0;  // bytes between rows
  unsigned width = 0;
  unsigned height = 0;

  uint8_t* At(unsigned x, unsigned y) const { return data + size_t(y) * pitch + x; }
};

struct ConstImageBuffer {
  const uint8_t* data = nullptr;
  unsigned pitch = 0;
  unsigned width = 0;
  unsigned height = 0;

  ConstImageBuffer() = default;
  ConstImageBuffer(const uint8_t* d, unsigned p, unsigned w, unsigned h)
      : data(d), pitch(p), width(w), height(h) {}
  ConstImageBuffer(const WritableImageBuffer& b)  // NOLINT: a writable buffer reads too
      : data(b.data), pitch(b.pitch), width(b.width), height(b.height) {}
  // Rows may be padded: with pitch 608, pixel (5, 2) lies at 2 * 608 + 5 = 1221. Coordinates
  // aren't checked.
  const uint8_t* At(unsigned x, unsigned y) const { return data + size_t(y) * pitch + x; }
};
