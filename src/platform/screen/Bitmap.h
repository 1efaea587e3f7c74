// Pictures as 8-bit luminosity buffers, converted from decoded images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lib/PixelTypes.h"
#include "platform/screen/ImageBuffer.h"

struct UncompressedImage {
  enum Format { INVALID = 0, RGB = 1, RGBA = 2, GRAY = 3 };
  Format format = INVALID;
  unsigned pitch = 0;
  unsigned width = 0;
  unsigned height = 0;
  std::unique_ptr<uint8_t[]> data;
};

// PNG decoding through libpng (PngLoader.cpp). Every failure, a damaged,
// truncated or oversized image included, gives an INVALID image.
UncompressedImage LoadPNG(const void* data, size_t size);
UncompressedImage LoadPNGFile(const char* path);

class Bitmap {
public:
  enum Type { STANDARD = 0, MONO = 1 };

  WritableImageBuffer buffer;  // pitch = width, owned

  Bitmap() = default;
  ~Bitmap() { Reset(); }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Bitmap(Bitmap&& other) noexcept : buffer(other.buffer) { other.buffer = WritableImageBuffer{}; }
  Bitmap& operator=(Bitmap&& other) noexcept {
    std::swap(buffer, other.buffer);
    return *this;
  }

  bool IsDefined() const { return buffer.data != nullptr; }
  // Decodes a PNG held in memory; on failure the bitmap keeps what it held.
  bool Load(const void* data, size_t size, Type type = STANDARD);
  bool LoadPNGFile(const char* path);
  // Converts a decoded image to luminosity (BT.709), replacing the pixels.
  bool Load(const UncompressedImage& image, Type type = STANDARD);
  // Frees the pixels; the size is kept.
  void Reset();
  PixelSize GetSize() const { return {int(buffer.width), int(buffer.height)}; }
  ConstImageBuffer GetBuffer() const { return buffer; }
};
