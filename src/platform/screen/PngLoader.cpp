// PNG decoding into uncompressed 8-bit images. libpng reports errors by
// longjmp: every path out of a failed decode frees what it allocated.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "platform/screen/Bitmap.h"

namespace {

// Bigger images are refused before anything is allocated for them.
constexpr png_uint_32 kMaxDimension = 8192;
constexpr size_t kMaxBytes = size_t(64) << 20;

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};

// Never reads past the end of the block: a short read is a decoding error.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > src->size - src->position) png_error(png, "read past the end of the image");
  std::memcpy(out, src->data + src->position, length);
  src->position += length;
}

void Silent(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

UncompressedImage::Format MapColorType(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY: return UncompressedImage::GRAY;
    case PNG_COLOR_TYPE_RGB: return UncompressedImage::RGB;
    case PNG_COLOR_TYPE_RGB_ALPHA: return UncompressedImage::RGBA;
    default: return UncompressedImage::INVALID;
  }
}

struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

struct FileCloser {
  FILE* file = nullptr;
  ~FileCloser() {
    if (file != nullptr) std::fclose(file);
  }
};

// The decode itself, with libpng's error jump armed; the image's buffer
// belongs to the caller's object, so a jump leaves nothing behind.
bool Decode(ReadStructs& s, UncompressedImage& image, bool from_file) {
  png_set_user_limits(s.png, kMaxDimension, kMaxDimension);
  // libpng reads each of these chunks whole into memory of the size its
  // header claims, up to 2 GB in a damaged file (its own limit is only a
  // warning on reading). None of them changes the pixels: they are skipped.
  static const png_byte kSkipped[] = "iCCP\0sPLT\0tEXt\0zTXt\0iTXt\0eXIf\0pCAL\0sCAL\0hIST";
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, kSkipped, int(sizeof kSkipped / 5));
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_info(s.png, s.info);
  png_set_strip_16(s.png);
  png_set_packing(s.png);
  png_set_expand(s.png);
  if (from_file) png_set_gray_to_rgb(s.png);
  png_read_update_info(s.png, s.info);

  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  const UncompressedImage::Format format = MapColorType(png_get_color_type(s.png, s.info));
  if (format == UncompressedImage::INVALID || width == 0 || height == 0) return false;
  const size_t row_bytes = png_get_rowbytes(s.png, s.info);
  const unsigned channels = png_get_channels(s.png, s.info);
  if (row_bytes < size_t(width) * channels || row_bytes > kMaxBytes / height) return false;

  image.data.reset(new uint8_t[row_bytes * height]);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(s.png, image.data.get() + y * row_bytes, nullptr);
  png_read_end(s.png, nullptr);
  image.format = format;
  image.pitch = unsigned(row_bytes);
  image.width = width;
  image.height = height;
  return true;
}

UncompressedImage Run(bool from_file, MemorySource* memory, FILE* file) {
  UncompressedImage image;
  ReadStructs s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Silent);
  if (s.png == nullptr) return {};
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return {};
  if (memory != nullptr)
    png_set_read_fn(s.png, memory, ReadFromMemory);
  else
    png_init_io(s.png, file);
  if (!Decode(s, image, from_file)) return {};
  return image;
}

}  // namespace

UncompressedImage LoadPNG(const void* data, size_t size) {
  if (data == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
    return {};
  MemorySource source{static_cast<const uint8_t*>(data), size, 0};
  return Run(false, &source, nullptr);
}

UncompressedImage LoadPNGFile(const char* path) {
  if (path == nullptr) return {};
  FileCloser f;
  f.file = std::fopen(path, "rb");
  if (f.file == nullptr) return {};
  uint8_t signature[8];
  if (std::fread(signature, 1, 8, f.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return {};
  std::rewind(f.file);
  return Run(true, nullptr, f.file);
}
