#include <gtest/gtest.h>

#include "core/GlobalsState.h"
#include "navdb/terrain/CSTScreenBuffer.h"
#include "platform/screen/Canvas.h"
#include "platform/surface/ZVSurface.h"

namespace {

TEST(CSTScreenBuffer, StartsWhiteAndStretchesItsTopLeftPart) {
  CSTScreenBuffer buffer(6, 4);
  EXPECT_EQ(buffer.GetCorrectedWidth(), 8u);
  for (unsigned i = 0; i < buffer.GetCorrectedWidth() * buffer.GetHeight(); ++i) {
    ASSERT_EQ(buffer.GetBuffer()[i], 0xFF);
  }
  // Left half black, right half white.
  for (unsigned y = 0; y < 4; ++y)
    for (unsigned x = 0; x < 3; ++x) buffer.GetRow(y)[x] = 0;

  VirtualCanvas canvas(PixelSize{12, 8});
  ZVSurface surface;
  ASSERT_TRUE(surface.Attach(&canvas));
  ScreenLandscape = false;
  // Portrait target at least as high as the buffer is wide: the whole width.
  buffer.DrawStretch(surface, PixelRect{0, 0, 12, 8}, 1);
  EXPECT_EQ(canvas.GetPixel(1, 1), 0);
  EXPECT_EQ(canvas.GetPixel(5, 6), 0);
  EXPECT_EQ(canvas.GetPixel(7, 1), 255);
  EXPECT_EQ(canvas.GetPixel(11, 7), 255);

  // Landscape: a slice of the target's aspect ratio, 4 * 12 / 8 = 6 columns;
  // with scale 2 the top-left 3 x 2 part, all black, fills the target.
  ScreenLandscape = true;
  buffer.DrawStretch(surface, PixelRect{0, 0, 12, 8}, 2);
  EXPECT_EQ(canvas.GetPixel(11, 7), 0);
  ScreenLandscape = false;
}

}  // namespace
