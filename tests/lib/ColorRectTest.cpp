/*
 * Checks the colour conversions and the rectangle overlap test against worked values. Lightness is
 * scaled in place on byte components, HSL values go there and back, and overlap is asked in both
 * argument orders.
 */
#include "lib/ColorRect.h"

#include <gtest/gtest.h>

#include "lib/PixelTypes.h"

namespace {

TEST(Colour, Lightness) {
  struct Case {
    uint8_t r, g, b;
    float light;
    uint8_t er, eg, eb;
  } cases[] = {
      {255, 0, 0, 0.5f, 127, 0, 0},
      {200, 200, 200, 0.5f, 100, 100, 100},
      {200, 100, 100, 1.5f, 239, 210, 210},  // by the formulas: L 0.588 -> 0.882
      {200, 100, 100, 3.0f, 255, 255, 255},  // lightness past 1: every component stops at 255
      {200, 200, 200, 2.0f, 255, 255, 255},
      {10, 20, 30, 1.0f, 10, 20, 30},
      {0, 0, 0, 2.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t r = c.r, g = c.g, b = c.b;
    // The call overwrites its arguments, so copies keep the inputs for the message. Halving 255
    // gives 127.5 and 127 is expected: the fraction is dropped.
    rgb_lightness(r, g, b, c.light);
    EXPECT_EQ(r, c.er) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " x" << c.light;
    EXPECT_EQ(g, c.eg);
    EXPECT_EQ(b, c.eb);
  }
}

TEST(Colour, HslRoundTrip) {
  float H, S, L;
  RGBtoHSL(255, 255, 255, &H, &S, &L);
  EXPECT_FLOAT_EQ(L, 1);
  EXPECT_FLOAT_EQ(S, 0);
  EXPECT_FLOAT_EQ(H, 0);

  RGBtoHSL(0, 0, 255, &H, &S, &L);
  EXPECT_NEAR(H, 2.0 / 3.0, 1e-6);
  // Hue is a fraction of a turn: here (0 - 128) / 255 / 6 is about -0.084, which must come back as
  // about 0.916.
  RGBtoHSL(255, 0, 128, &H, &S, &L);  // hue wraps below 0
  EXPECT_GT(H, 0.9f);
  EXPECT_LT(H, 1.0f);

  for (int rgb : {0x102030, 0xFF8000, 0x00FF7F, 0x7F00FF, 0xC0C0C0, 0x123456}) {
    const float r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    RGBtoHSL(r, g, b, &H, &S, &L);
    float r2, g2, b2;
    HSLtoRGB(&r2, &g2, &b2, H, S, L);
    EXPECT_NEAR(r2, r, 0.01) << std::hex << rgb;
    EXPECT_NEAR(g2, g, 0.01) << std::hex << rgb;
    EXPECT_NEAR(b2, b, 0.01) << std::hex << rgb;
  }
}

// Touching at x = 10 is no overlap; sharing the single pixel at 9,9 is.
TEST(Rect, OverlapExcludesSharedEdges) {
  const PixelRect a{0, 0, 10, 10};
  struct Case {
    PixelRect other;
    bool overlap;
  } cases[] = {
      {{10, 0, 20, 10}, false}, {{0, 10, 10, 20}, false}, {{9, 9, 20, 20}, true},
      {{2, 2, 3, 3}, true},     {{-5, -5, 0, 0}, false},  {{-5, -5, 1, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRectOverlap(&a, &c.other), c.overlap);
    EXPECT_EQ(CheckRectOverlap(&c.other, &a), c.overlap);
  }
}

}  // namespace
