/*
 * Takes a font from a size request to finished pixels: Load picks a face, TextSize measures a
 * text, and Render fills a buffer the caller owns with one byte per pixel, 0 or 255. RenderText
 * joins measuring and drawing for the tests here, and AsciiArt turns the result into a picture to
 * compare with a recorded one. The FontTest fixture sets ZEVARO_SHARE and initialises the fonts
 * before each test, so a test may change that variable without spoiling the next one.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "support/TestSupport.h"

using zvtest::FontTest;
using zvtest::Request;

namespace {

// The spare byte gives Render a real address even for a text 0 pixels wide; pop_back takes it off
// again, so the caller gets exactly BufferSize bytes. The 0xAA fill makes a pixel that Render
// never wrote show up as neither 0 nor 255.
std::vector<uint8_t> RenderText(const Font& font, const char* text, PixelSize* size_out = nullptr) {
  const PixelSize size = font.TextSize(text);
  std::vector<uint8_t> buffer(Font::BufferSize(size) + 1, 0xAA);
  font.Render(text, size, buffer.data());
  if (size_out != nullptr) *size_out = size;
  buffer.pop_back();
  return buffer;
}

// "#" for ink, "." for none, one line per row.
std::string AsciiArt(const std::vector<uint8_t>& pixels, PixelSize size) {
  std::string out;
  for (int y = 0; y < size.cy; ++y) {
    // Rows follow each other without padding, so in a text 30 pixels wide the pixel (4, 2) is byte
    // 2 * 30 + 4 = 64.
    for (int x = 0; x < size.cx; ++x) out += pixels[size_t(y) * size_t(size.cx) + size_t(x)] ? '#' : '.';
    out += '\n';
  }
  return out;
}

}  // namespace

TEST_F(FontTest, FacesLoadFromTheSystemDataDirectory) {
  Font font;
  ASSERT_TRUE(font.Load(Request(20)));
  EXPECT_TRUE(font.IsDefined());
  EXPECT_GT(font.GetHeight(), font.GetAscentHeight());
  EXPECT_GT(font.GetCapitalHeight(), 0u);
  EXPECT_LT(font.GetCapitalHeight(), font.GetAscentHeight());
  EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());
  font.Destroy();
  EXPECT_FALSE(font.IsDefined());
}

TEST_F(FontTest, FaceChoiceFollowsWeightSlantAndPitch) {
  // Widths of one text tell the faces apart: bold is wider than regular,
  // monospace gives every character the same advance.
  struct Case {
    const char* name;
    tagLOGFONT request;
  };
  Font regular, weight600, bold, mono, italic;
  ASSERT_TRUE(regular.Load(Request(20, 400)));
  ASSERT_TRUE(weight600.Load(Request(20, 600)));
  ASSERT_TRUE(bold.Load(Request(20, 700)));
  // The last argument ends up in lfPitchAndFamily, where 1 asks for a fixed pitch; Request fills
  // in 2 by default.
  ASSERT_TRUE(mono.Load(Request(20, 400, false, 1)));
  ASSERT_TRUE(italic.Load(Request(20, 400, true, 1)));
  const char* text = "Waypoint 1234";
  EXPECT_EQ(weight600.TextSize(text).cx, regular.TextSize(text).cx) << "600 is below bold";
  EXPECT_GT(bold.TextSize(text).cx, regular.TextSize(text).cx);
  EXPECT_EQ(mono.TextSize("iiii").cx, mono.TextSize("MMMM").cx);
  EXPECT_NE(regular.TextSize("iiii").cx, regular.TextSize("MMMM").cx);
  // Italic wins over the fixed-pitch request when its file exists.
  EXPECT_NE(italic.TextSize("iiii").cx, italic.TextSize("MMMM").cx);
}

TEST_F(FontTest, DemiBoldIsOnePixelWiderAtTheSamePointSize) {
  Font plain, demi;
  ASSERT_TRUE(plain.Load(Request(12)));
  // 1012 asks for 12 points in demi-bold: the height must equal that of Request(12), not that of a
  // font of 1012 points.
  ASSERT_TRUE(demi.Load(Request(1012)));
  EXPECT_TRUE(demi.IsDemiBold());
  EXPECT_FALSE(plain.IsDemiBold());
  EXPECT_EQ(demi.GetHeight(), plain.GetHeight());
  for (const char* text : {"A", "12.5", "Final glide"})
    EXPECT_EQ(demi.TextSize(text).cx, plain.TextSize(text).cx + 1) << text;
  // The extra pixel comes once per text, not once per glyph, and a text without glyphs does not
  // get it.
  EXPECT_EQ(demi.TextSize("").cx, 0);
  // Emboldened glyphs stay monochrome and have more ink.
  PixelSize ds, ps;
  const std::vector<uint8_t> d = RenderText(demi, "Final glide", &ds);
  const std::vector<uint8_t> p = RenderText(plain, "Final glide", &ps);
  int dink = 0, pink = 0;
  for (uint8_t v : d) {
    EXPECT_TRUE(v == 0 || v == 255);
    dink += v == 255;
  }
  for (uint8_t v : p) pink += v == 255;
  EXPECT_GT(dink, pink);
}

TEST_F(FontTest, EmptyTextAndMissingGlyphs) {
  Font font;
  ASSERT_TRUE(font.Load(Request(16)));
  EXPECT_EQ(font.TextSize("").cx, 0);
  EXPECT_EQ(font.TextSize("").cy, int(font.GetHeight()));
  // U+E000 (private use) has no glyph in the face: it counts as absent.
  EXPECT_EQ(font.TextSize("A\xEE\x80\x80" "B").cx, font.TextSize("AB").cx);
  PixelSize s1, s2;
  // The literal is split before "B" because a hex escape takes in every hex digit after it.
  // Comparing whole buffers shows that the absent glyph leaves neither a placeholder box nor a
  // gap.
  EXPECT_EQ(RenderText(font, "A\xEE\x80\x80" "B", &s1), RenderText(font, "AB", &s2));
}

TEST_F(FontTest, SizesAreHeldToTheirRange) {
  // A wrapped unsigned size must not ask FreeType for gigantic glyphs.
  Font huge, normal;
  // 4294967290 is 2^32 - 6, which is what -6 becomes in a 32-bit unsigned height.
  ASSERT_TRUE(huge.Load(Request(4294967290u)));
  EXPECT_LT(huge.GetHeight(), 400u);
  ASSERT_TRUE(normal.Load(Request(0)));  // 0 means 10 points
  Font ten;
  ASSERT_TRUE(ten.Load(Request(10)));
  EXPECT_EQ(normal.GetHeight(), ten.GetHeight());
}

TEST_F(FontTest, MissingFilesLeaveNoFace) {
  zvtest::TempDir empty;
  // The variable has to change before Initialise, so that the faces are looked for in the empty
  // directory.
  setenv("ZEVARO_SHARE", (empty.path() + "/").c_str(), 1);
  Font::Initialise();
  Font font;
  EXPECT_FALSE(font.Load(Request(20)));
  EXPECT_FALSE(font.IsDefined());
  EXPECT_EQ(font.TextSize("abc").cx, 0);
  // This points the variable back at the build's fonts, and the font object that failed above can
  // then load.
  zvtest::InitFonts();
  EXPECT_TRUE(font.Load(Request(20)));
  // The font holds a face from the line before, so this also shows that a failed load drops the
  // earlier face.
  EXPECT_FALSE(font.LoadFile("/nonexistent/font.ttf", 20));
  EXPECT_FALSE(font.IsDefined()) << "a failed load leaves no face";
}

TEST_F(FontTest, RenderingIsMonochromeInsideItsBox) {
  Font font;
  ASSERT_TRUE(font.Load(Request(20)));
  PixelSize size;
  const std::vector<uint8_t> pixels = RenderText(font, "HI", &size);
  ASSERT_GT(size.cx, 0);
  int ink = 0;
  for (uint8_t p : pixels) {
    EXPECT_TRUE(p == 0 || p == 255);
    ink += p == 255;
  }
  EXPECT_GT(ink, 0);
  // No ink below the baseline for capitals, and a row through the upper
  // half of the capitals crosses three stems.
  const int baseline = int(font.GetAscentHeight());
  for (int y = baseline; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) EXPECT_EQ(pixels[size_t(y * size.cx + x)], 0) << x << "," << y;
  // With the baseline at row 20 and capitals 16 high this is row 20 - 4 = 16, a quarter of the way
  // up. It misses the crossbar of the H, which would join the two stems into one run.
  const int row = baseline - int(font.GetCapitalHeight()) / 4;
  int runs = 0;
  // A run is counted at its first inked pixel, the one with no ink to its left. Testing x == 0
  // first keeps the look to the left inside the row.
  for (int x = 0; x < size.cx; ++x)
    if (pixels[size_t(row * size.cx + x)] && (x == 0 || !pixels[size_t(row * size.cx + x - 1)])) ++runs;
  EXPECT_EQ(runs, 3);
}

TEST_F(FontTest, FixtureStringRendersAsRecorded) {
  Font font;
  ASSERT_TRUE(font.Load(Request(14)));
  PixelSize size;
  const std::vector<uint8_t> pixels = RenderText(font, "Ar 12", &size);
  // The match is byte for byte, including the newline AsciiArt puts after the last row.
  const std::string expected = zvtest::ReadWholeFile(zvtest::FixturePath("platform/text/Ar12_14pt.txt"));
  EXPECT_EQ(AsciiArt(pixels, size), expected);
}

TEST_F(FontTest, GlyphsPartlyOutsideTheBufferAreClipped) {
  Font font;
  ASSERT_TRUE(font.Load(Request(20)));
  const PixelSize full = font.TextSize("WW");
  // A buffer narrower and lower than the text: rendering stays inside it.
  const PixelSize small{full.cx / 2, full.cy / 2};
  // The 16 bytes behind the small buffer are a guard: 0x55 is neither 0 nor 255, so a pixel of
  // either kind written there would show.
  std::vector<uint8_t> buffer(Font::BufferSize(small) + 16, 0x55);
  font.Render("WW", small, buffer.data());
  for (size_t i = Font::BufferSize(small); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x55);
}

TEST_F(FontTest, CopiesShareTheFace) {
  ZVFont a;
  const tagLOGFONT r = Request(18);
  ASSERT_TRUE(a.Create(&r));
  // The copy must keep the face alive after its source lets go of it.
  ZVFont b(a);
  a.Release();
  ASSERT_TRUE(b.IsDefined());
  EXPECT_GT(b.TextSize("copy").cx, 0);
  ZVFont c(std::move(b));
  // Reading b after the move is intended: the moved-from font must report that it has no face.
  EXPECT_FALSE(b.IsDefined());
  EXPECT_TRUE(c.IsDefined());
}
