/*
 * Encodes a grey image row by row into a temporary file beside the target and renames it only
 * after both encoding and closing succeed, so a failed write leaves an earlier picture untouched.
 */
#include "platform/screen/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

bool WriteTo(FILE* file, const ConstImageBuffer& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports a later error by jumping back here, where setjmp then returns non-zero and the
  // structures are freed.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  // The screen is rewritten on every update: speed over size.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (unsigned y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteGreyPNG(const std::string& path, const ConstImageBuffer& image) {
  if (image.data == nullptr || image.width == 0 || image.height == 0) return false;
  const std::string temp = path + ".tmp";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteTo(file, image);
  // Buffered bytes may be written out only now, so a full disk can show up first in fclose.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
