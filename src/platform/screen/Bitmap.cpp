/*
 * Turns decoded images into one byte of luminosity per pixel. Both PNG loaders decode first and
 * hand a valid image to the converting Load, which alone replaces the pixels.
 */
#include "platform/screen/Bitmap.h"

#include <cstring>

#include "platform/screen/Color.h"

bool Bitmap::Load(const void* data, size_t size, Type type) {
  const UncompressedImage image = LoadPNG(data, size);
  return image.format != UncompressedImage::INVALID && Load(image, type);
}

bool Bitmap::LoadPNGFile(const char* path) {
  // The "::" picks the free decoder; without it the name would mean this member function.
  const UncompressedImage image = ::LoadPNGFile(path);
  return image.format != UncompressedImage::INVALID && Load(image, STANDARD);
}

bool Bitmap::Load(const UncompressedImage& image, Type) {
  if (image.format == UncompressedImage::INVALID || image.data == nullptr) return false;
  unsigned channels = 1;
  if (image.format == UncompressedImage::RGB) channels = 3;
  else if (image.format == UncompressedImage::RGBA) channels = 4;
  // A row must hold all its pixels: 100 RGB pixels need a pitch of at least 300.
  if (image.pitch < image.width * channels) return false;
  // Released only after the checks, so a rejected image leaves the old picture in place.
  Reset();
  const size_t n = size_t(image.width) * image.height;
  buffer.data = new uint8_t[n + 1];
  buffer.pitch = buffer.width = image.width;
  buffer.height = image.height;
  for (unsigned y = 0; y < image.height; ++y) {
    // Source rows are found by their own pitch, so padding at their ends is skipped.
    const uint8_t* s = image.data.get() + size_t(y) * image.pitch;
    uint8_t* d = buffer.At(0, y);
    if (channels == 1) {
      std::memcpy(d, s, image.width);
      continue;
    }
    // The step of 3 or 4 bytes passes over an alpha value, which has no effect on the result.
    for (unsigned x = 0; x < image.width; ++x, s += channels)
      d[x] = Luminosity8::FromRGB(s[0], s[1], s[2]);
  }
  return true;
}

void Bitmap::Reset() {
  delete[] buffer.data;
  // Null makes IsDefined false and a second Reset harmless, as in the destructor.
  buffer.data = nullptr;
}
