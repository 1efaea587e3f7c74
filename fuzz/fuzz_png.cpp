// A PNG image, decoded from memory and from a file: both give the same
// image, whose pixels all lie inside what was allocated, and which a bitmap
// takes in each of its kinds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/screen/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UncompressedImage image = LoadPNG(data, size);
  zvfuzz::MemoryFile file("/nonexistent-zevaro-fuzz/input/image.png", data, size);
  const UncompressedImage fromFile = LoadPNGFile(file.path());
  // A file's grey image comes as RGB, the same grey in each channel.
  const bool grey = image.format == UncompressedImage::GRAY && fromFile.format == UncompressedImage::RGB;
  FUZZ_CHECK(image.format == fromFile.format || grey);
  if (image.format == UncompressedImage::INVALID) return 0;
  FUZZ_CHECK(image.width == fromFile.width && image.height == fromFile.height);
  FUZZ_CHECK(image.data != nullptr && image.width > 0 && image.height > 0);
  const unsigned channels =
      image.format == UncompressedImage::GRAY ? 1 : image.format == UncompressedImage::RGB ? 3 : 4;
  FUZZ_CHECK(image.pitch >= image.width * channels);
  for (unsigned y = 0; y < image.height; ++y) {
    const uint8_t* row = image.data.get() + static_cast<size_t>(y) * image.pitch;
    const uint8_t* fileRow = fromFile.data.get() + static_cast<size_t>(y) * fromFile.pitch;
    if (!grey) {
      FUZZ_CHECK(std::memcmp(row, fileRow, static_cast<size_t>(image.width) * channels) == 0);
      continue;
    }
    for (unsigned x = 0; x < image.width; ++x) {
      FUZZ_CHECK(fileRow[3 * x] == row[x] && fileRow[3 * x + 1] == row[x] && fileRow[3 * x + 2] == row[x]);
    }
  }
  for (Bitmap::Type type : {Bitmap::STANDARD, Bitmap::MONO}) {
    Bitmap bitmap;
    bitmap.Load(image, type);
  }
  return 0;
}
