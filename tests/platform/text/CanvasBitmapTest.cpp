/*
 * Copies small grey bitmaps onto a canvas with the different raster operations and checks the
 * bytes that result. A bitmap is built from a pixel list and drawn over a known background, so the
 * expected values follow from bit arithmetic. The last test does the same for a raw bitmap with
 * padded rows.
 */
#include <gtest/gtest.h>

#include "platform/screen/Bitmap.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/RawBitmap.h"

namespace {

// The list must hold w * h values, row by row without padding, as the pitch equals the width.
Bitmap Grey(unsigned w, unsigned h, std::initializer_list<uint8_t> pixels) {
  UncompressedImage image;
  image.format = UncompressedImage::GRAY;
  image.width = image.pitch = w;
  image.height = h;
  image.data.reset(new uint8_t[pixels.size()]);
  std::copy(pixels.begin(), pixels.end(), image.data.get());
  Bitmap b;
  EXPECT_TRUE(b.Load(image));
  return b;
}

}  // namespace

TEST(CanvasBitmap, StretchMonoAndStretchNot) {
  const Bitmap b = Grey(2, 1, {0, 77});
  VirtualCanvas c(PixelSize{4, 1});
  // 0 takes the first colour and 77 the second, although 77 is a dark grey.
  c.StretchMono(0, 0, 4, 1, b, 0, 0, 2, 1, Color(10, Color::OPAQUE), Color(200, Color::OPAQUE));
  const uint8_t mono[4] = {10, 10, 200, 200};
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(c.GetPixel(x, 0), mono[x]) << x;
  c.StretchNot(b);
  // 255 - 0 = 255 and 255 - 77 = 178, two columns for one source pixel.
  const uint8_t inverted[4] = {255, 255, 178, 178};
  for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(c.GetPixel(x, 0), inverted[x]) << x;
}

TEST(CanvasBitmap, BitmapSourcesAndWholeImageForms) {
  const Bitmap b = Grey(2, 2, {0x0F, 0xF0, 0x33, 0xCC});
  VirtualCanvas c(PixelSize{2, 2});
  c.Clear(Color(0xFF, Color::OPAQUE));
  c.CopyAnd(b);
  EXPECT_EQ(c.GetPixel(1, 1), 0xCC);
  c.Clear(Color(0x01, Color::OPAQUE));
  c.CopyOr(0, 0, 2, 2, b, 0, 0);
  EXPECT_EQ(c.GetPixel(0, 1), 0x33);
  // 0xF0 | 0x01 = 0xF1; 0x33 already has the lowest bit set and stays.
  EXPECT_EQ(c.GetPixel(1, 0), 0xF1);
  c.CopyNot(0, 0, 1, 1, b, 1, 1);
  EXPECT_EQ(c.GetPixel(0, 0), 0x33);
  c.Copy(b);
  EXPECT_EQ(c.GetPixel(1, 0), 0xF0);
}

TEST(RawBitmap, RowsArePaddedAndStretchOntoTheCanvas) {
  RawBitmap raw(3, 2);
  EXPECT_EQ(raw.GetCorrectedWidth(), 4u);
  EXPECT_EQ(raw.GetRow(1) - raw.GetRow(0), 4);
  raw.GetRow(0)[0] = 10;
  raw.GetRow(0)[1] = 20;
  raw.GetRow(0)[2] = 30;
  raw.GetRow(0)[3] = 99;  // padding: never shown
  raw.GetRow(1)[0] = raw.GetRow(1)[1] = raw.GetRow(1)[2] = 40;
  VirtualCanvas c(PixelSize{6, 4});
  // A source width of 3 keeps the padding byte 99 out of the stretch.
  raw.StretchTo(3, 2, c, 0, 0, 6, 4);
  const uint8_t row0[6] = {10, 10, 20, 20, 30, 30};
  for (unsigned x = 0; x < 6; ++x) {
    EXPECT_EQ(c.GetPixel(x, 0), row0[x]) << x;
    EXPECT_EQ(c.GetPixel(x, 1), row0[x]) << x;
    EXPECT_EQ(c.GetPixel(x, 3), 40) << x;
  }
}
