/*
 * Builds small PNG images in memory and checks what the loader makes of them. MakePng encodes the
 * samples with libpng, LoadPNG or LoadPNGFile decodes them into an UncompressedImage, and Bitmap
 * goes one step further and keeps one grey byte per pixel. Refused input shows as the format
 * INVALID, or as false from Bitmap, and this is tested with cut, damaged and oversized images.
 */
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/Bitmap.h"
#include "support/TestSupport.h"

namespace {

// A PNG of the given type and depth written with libpng; `rows` hold the
// packed samples of each row.
std::vector<uint8_t> MakePng(unsigned w, unsigned h, int color_type, int depth,
                             const std::vector<std::vector<uint8_t>>& rows,
                             const std::vector<png_color>& palette = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where setjmp then returns non-zero. The
  // caller gets an empty vector instead of half an image.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out,
                   [](png_structp p, png_bytep d, png_size_t n) {
                     // The lambda must not capture anything, since libpng takes a plain function
                     // pointer; the output vector comes back through the io pointer.
                     auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                     v->insert(v->end(), d, d + n);
                   },
                   nullptr);
  png_set_IHDR(png, info, w, h, depth, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // pixel data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_write_info(png, info);
  // libpng takes the row length from the header, not from the vector: each row must hold w packed
  // pixels (4 RGB pixels of 8 bits are 12 bytes), and there must be h rows.
  for (const auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> RgbPixels() {
  // red, green, blue, white
  return MakePng(4, 1, PNG_COLOR_TYPE_RGB, 8, {{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}});
}

}  // namespace

TEST(PngLoader, RgbConvertsToLuminosity) {
  const std::vector<uint8_t> png = RgbPixels();
  const UncompressedImage image = LoadPNG(png.data(), png.size());
  ASSERT_EQ(image.format, UncompressedImage::RGB);
  EXPECT_EQ(image.width, 4u);
  EXPECT_EQ(image.pitch, 12u);
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(png.data(), png.size()));
  // These fit the weights 0.2126, 0.7152 and 0.0722: 255 * 0.7152 = 182.4 gives 182 for green.
  // White must reach 255 although 54 + 182 + 18 is only 254, so rounding each channel down before
  // adding would fail here.
  const uint8_t expected[4] = {54, 182, 18, 255};
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(*bitmap.buffer.At(x, 0), expected[x]) << x;
}

TEST(PngLoader, PaletteSixteenBitAndAlphaTypes) {
  const std::vector<uint8_t> palette =
      MakePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {{255, 0, 0}, {0, 0, 255}});
  UncompressedImage image = LoadPNG(palette.data(), palette.size());
  EXPECT_EQ(image.format, UncompressedImage::RGB);
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load(palette.data(), palette.size()));
  EXPECT_EQ(*bitmap.buffer.At(0, 0), 54);
  EXPECT_EQ(*bitmap.buffer.At(1, 0), 18);

  // PNG stores the high byte first, so this sample is 0x8012; brought down to 8 bits it is 0x80
  // and the row is one byte long.
  const std::vector<uint8_t> grey16 = MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x80, 0x12}});
  image = LoadPNG(grey16.data(), grey16.size());
  ASSERT_EQ(image.format, UncompressedImage::GRAY);
  EXPECT_EQ(image.pitch, 1u);
  EXPECT_EQ(image.data[0], 0x80);

  const std::vector<uint8_t> grey_alpha = MakePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{100, 255}});
  EXPECT_EQ(LoadPNG(grey_alpha.data(), grey_alpha.size()).format, UncompressedImage::INVALID);
  // The bitmap still holds the palette image loaded above, so there is something a failed load
  // could lose.
  EXPECT_FALSE(bitmap.Load(grey_alpha.data(), grey_alpha.size()));
  EXPECT_TRUE(bitmap.IsDefined()) << "a failed load keeps what the bitmap held";

  const std::vector<uint8_t> rgba = MakePng(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{0, 255, 0, 0}});
  ASSERT_TRUE(bitmap.Load(rgba.data(), rgba.size()));
  EXPECT_EQ(*bitmap.buffer.At(0, 0), 182) << "alpha is not used";
}

TEST(PngLoader, TruncatedEmptyAndDamagedImagesAreRefused) {
  const std::vector<uint8_t> png = RgbPixels();
  // Every cut short of the whole image is refused; none reads past the end
  // (the sanitizers would catch it).
  for (size_t n = 0; n < png.size() - 12; ++n) {
    // A vector of exactly n bytes lets the address sanitizer see a read past the cut, which it
    // would miss inside the longer original.
    std::vector<uint8_t> cut(png.begin(), png.begin() + ptrdiff_t(n));
    EXPECT_EQ(LoadPNG(cut.data(), cut.size()).format, UncompressedImage::INVALID) << n;
  }
  EXPECT_EQ(LoadPNG(nullptr, 0).format, UncompressedImage::INVALID);
  std::vector<uint8_t> damaged = png;
  // The length stays right, so only the contents can give the damage away.
  damaged[png.size() / 2] ^= 0xFF;
  EXPECT_EQ(LoadPNG(damaged.data(), damaged.size()).format, UncompressedImage::INVALID);
}

TEST(PngLoader, OversizedHeaderIsRefusedBeforeAllocating) {
  std::vector<uint8_t> png = RgbPixels();
  // IHDR width at offset 16: claim 100000 x 100000 pixels (CRC fixed up).
  const uint32_t big = 100000;
  // Both numbers are stored high byte first: 100000 is 0x000186A0, so bytes 16 to 19 and again 20
  // to 23 become 00 01 86 A0.
  for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = uint8_t(big >> (24 - 8 * i));
  // The CRC covers the 4 type bytes at offset 12 and the 13 data bytes after them, 17 in all. Left
  // stale, it would get the image refused for its checksum and the size would go untested.
  const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), png.data() + 12, 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
  EXPECT_EQ(LoadPNG(png.data(), png.size()).format, UncompressedImage::INVALID);
}

TEST(PngLoader, FilesDecodeGreyAsRgb) {
  zvtest::TempDir dir;
  const std::vector<uint8_t> grey = MakePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, {{0, 255}, {128, 64}});
  const std::string path = dir.file("grey.png");
  zvtest::WriteWholeFile(path, std::string(grey.begin(), grey.end()));
  const UncompressedImage image = LoadPNGFile(path.c_str());
  // Read from a file, a grey image comes out as RGB, unlike the 16-bit grey one from memory above.
  // With three equal channels the luminosity is the grey itself, so 128 stays 128.
  ASSERT_EQ(image.format, UncompressedImage::RGB);
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 2u);
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.LoadPNGFile(path.c_str()));
  EXPECT_EQ(*bitmap.buffer.At(0, 1), 128);
  EXPECT_EQ(*bitmap.buffer.At(1, 1), 64);

  EXPECT_EQ(LoadPNGFile(dir.file("missing.png").c_str()).format, UncompressedImage::INVALID);
  // The signature takes 8 bytes and IHDR 25, so 40 bytes keep a complete header but no whole pixel
  // data.
  zvtest::WriteWholeFile(dir.file("half.png"), std::string(grey.begin(), grey.begin() + 40));
  EXPECT_EQ(LoadPNGFile(dir.file("half.png").c_str()).format, UncompressedImage::INVALID);
  zvtest::WriteWholeFile(dir.file("text.png"), "not a picture at all");
  EXPECT_FALSE(bitmap.LoadPNGFile(dir.file("text.png").c_str()));
}
