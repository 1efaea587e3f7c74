/*
 * Draws text on a canvas and checks the pixels and measured sizes, with the fixture supplying a
 * loaded font, a white canvas and the line height h. Plain drawing is tested first, in transparent
 * and opaque mode and over the edges, then formatted text with its wrapping, alignment and
 * underline, then clipped text. Expected pixels come from a second canvas, from the cached
 * rendering blended by hand, or from a recorded picture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "support/TestSupport.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/TextCache.h"

using zvtest::FontTest;
using zvtest::Request;

namespace {

// The base SetUp has to run before the font is loaded. The font is declared before the canvas that
// has it selected, so the canvas is destroyed first.
class CanvasText : public FontTest {
protected:
  void SetUp() override {
    FontTest::SetUp();
    ASSERT_TRUE(font.Load(Request(14)));
    canvas.Create(PixelSize{240, 120});
    canvas.Clear(Color(255, Color::OPAQUE));
    canvas.Select(font);
    h = int(font.GetHeight());
  }
  // Counts pixels darker than 128 in rows top to bottom - 1. Rows off the canvas are skipped, so
  // callers may pass ranges that run past it.
  int InkInRows(int top, int bottom) const {
    int n = 0;
    for (int y = std::max(0, top); y < bottom && y < int(canvas.GetHeight()); ++y)
      for (unsigned x = 0; x < canvas.GetWidth(); ++x) n += canvas.GetPixel(x, unsigned(y)) < 128;
    return n;
  }
  Font font;
  VirtualCanvas canvas;
  int h = 0;
};

}  // namespace

TEST_F(CanvasText, TransparentBlackInkOnWhiteGivesBlack) {
  canvas.SetBackgroundTransparent();
  canvas.SetTextColor(Color(0, Color::OPAQUE));
  canvas.DrawText(10, 10, "HI");
  const PixelSize size = canvas.CalcTextSize("HI");
  int black = 0, other = 0;
  for (int y = 10; y < 10 + size.cy; ++y)
    for (int x = 10; x < 10 + size.cx; ++x) {
      const uint8_t p = canvas.GetPixel(unsigned(x), unsigned(y));
      black += p == 0;
      other += p != 0 && p != 255;
    }
  EXPECT_GT(black, 0);
  // Inside the box a pixel is either full ink or untouched: the glyphs have no grey edges.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(InkInRows(0, 10), 0);
  EXPECT_EQ(InkInRows(10 + size.cy, 120), 0);
}

TEST_F(CanvasText, OpaqueModePaintsTheWholeBox) {
  // A black canvas makes the painted box stand out: 200 can come from the background colour alone,
  // and the 0 just right of the box shows where painting stopped.
  canvas.Clear(Color(0, Color::OPAQUE));
  canvas.SetBackgroundOpaque();
  canvas.SetBackgroundColor(Color(200, Color::OPAQUE));
  canvas.SetTextColor(Color(0, Color::OPAQUE));
  canvas.DrawText(0, 0, "Wx");
  const PixelSize size = canvas.CalcTextSize("Wx");
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const uint8_t p = canvas.GetPixel(unsigned(x), unsigned(y));
      EXPECT_TRUE(p == 200 || p == 0) << int(p);
    }
  EXPECT_EQ(canvas.GetPixel(unsigned(size.cx), 0), 0) << "nothing beyond the box";
}

TEST_F(CanvasText, TextPartlyOffTheCanvasShiftsTheSource) {
  canvas.SetBackgroundTransparent();
  const PixelSize size = canvas.CalcTextSize("MMM");
  VirtualCanvas whole(PixelSize{size.cx, size.cy});
  whole.Clear(Color(255, Color::OPAQUE));
  whole.Select(font);
  whole.SetBackgroundTransparent();
  whole.DrawText(0, 0, "MMM");
  // Five columns and three rows are off the canvas, so canvas pixel (0, 0) must show pixel (5, 3)
  // of the text drawn whole.
  canvas.DrawText(-5, -3, "MMM");
  for (int y = 0; y + 3 < size.cy; ++y)
    for (int x = 0; x + 5 < size.cx; ++x)
      ASSERT_EQ(canvas.GetPixel(unsigned(x), unsigned(y)), whole.GetPixel(unsigned(x + 5), unsigned(y + 3)));
}

// Transparent text blends only the rendering's inked columns of each row:
// the canvas must come out as the blend of the whole box would leave it,
// also where the text runs off any edge (the rows and columns shift then).
TEST_F(CanvasText, TransparentTextOverAnyEdgeBlendsAsTheWholeBox) {
  const char* text = "Wj, 42";
  const TextRendering r = TextCache::Get(font, text);
  ASSERT_NE(r.data, nullptr);
  const int w = int(canvas.GetWidth()), ch = int(canvas.GetHeight());
  // Beside one place fully inside, the text crosses the left, right, top and bottom edge and the
  // top left corner. At -width + 3 just its last three columns are visible, at w - 9 its first
  // nine.
  const struct { int x, y; } places[] = {{10, 10}, {-7, 20}, {-int(r.width) + 3, 5}, {w - 9, 30},
                                          {40, -5}, {60, ch - 4}, {-3, -2}};
  for (const auto& at : places) {
    SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
    std::vector<uint8_t> expected(size_t(w) * ch);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < w; ++x) {
        // Neighbouring pixels differ by 7 across and 13 down, so a source read one column or row
        // off gives a different blend.
        const uint8_t grey = uint8_t((x * 7 + y * 13) % 256);
        canvas.buffer.At(unsigned(x), unsigned(y))[0] = grey;
        expected[size_t(y) * w + x] = grey;
      }
    const int ink = 90;
    for (int y = 0; y < int(r.height); ++y)
      for (int x = 0; x < int(r.width); ++x) {
        const int cx = at.x + x, cy = at.y + y;
        if (cx < 0 || cy < 0 || cx >= w || cy >= ch) continue;
        uint8_t& d = expected[size_t(cy) * w + cx];
        // The coverage byte weighs the step from the canvas grey to the ink, and the shift rounds
        // down. Full coverage over 0 gives 255 * 90 >> 8 = 89, one short of the ink, while
        // coverage 0 changes nothing. For negative steps this relies on an arithmetic shift.
        d = uint8_t(d + ((int(r.At(unsigned(x), unsigned(y))[0]) * (ink - int(d))) >> 8));
      }
    canvas.SetBackgroundTransparent();
    canvas.SetTextColor(Color(uint8_t(ink), Color::OPAQUE));
    canvas.DrawText(at.x, at.y, text);
    // The whole canvas is compared, so a pixel written outside the text box fails too.
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(int(canvas.GetPixel(unsigned(x), unsigned(y))), int(expected[size_t(y) * w + x]))
            << "pixel " << x << ", " << y;
  }
}

TEST_F(CanvasText, NoFontDrawsAndMeasuresNothing) {
  VirtualCanvas c(PixelSize{50, 20});
  c.Clear(Color(255, Color::OPAQUE));
  EXPECT_EQ(c.CalcTextSize("abc").cx, 0);
  c.DrawText(0, 0, "abc");
  for (unsigned x = 0; x < 50; ++x) EXPECT_EQ(c.GetPixel(x, 5), 255);
  PixelRect rc{0, 0, 50, 20};
  // 0x400 makes the call write the measured bottom into the rectangle. Without a font nothing is
  // measured and the 20 stays.
  c.DrawFormattedText(&rc, "abc", 0x400);
  EXPECT_EQ(rc.bottom, 20);
}

TEST_F(CanvasText, FormattedTextLinesThatFit) {
  struct Case {
    int lines_high;
    int drawn_lines;
  } cases[] = {{3, 2}, {4, 3}};
  for (const Case& c : cases) {
    canvas.Clear(Color(255, Color::OPAQUE));
    canvas.SetBackgroundTransparent();
    // With room for 3 lines the third would end exactly on the bottom edge and is left out; it is
    // drawn once the rectangle is 4 lines high.
    PixelRect rc{0, 0, 240, h * c.lines_high};
    canvas.DrawFormattedText(&rc, "AAA\nBBB\nCCC", 0);
    for (int line = 0; line < 3; ++line)
      EXPECT_EQ(InkInRows(line * h, (line + 1) * h) > 0, line < c.drawn_lines)
          << c.lines_high << " lines high, line " << line;
  }
}

TEST_F(CanvasText, WordWrapAndMeasuring) {
  const int two = canvas.CalcTextSize("one two").cx;
  // The width holds exactly "one two", so with wrapping (0x10) "six" moves to a second line and
  // the bottom becomes 2 * h. The rectangle is set anew before the next calls because measuring
  // overwrites it.
  PixelRect rc{0, 0, two, 200};
  canvas.DrawFormattedText(&rc, "one two six", 0x10 | 0x400);
  EXPECT_EQ(rc.bottom, 2 * h);
  rc = {0, 0, two, 200};
  // Empty text has no lines when wrapping, but counts as one line without it, as the next call
  // shows.
  canvas.DrawFormattedText(&rc, "", 0x10 | 0x400);
  EXPECT_EQ(rc.bottom, 0);
  rc = {0, 0, two, 200};
  canvas.DrawFormattedText(&rc, "", 0x400);
  EXPECT_EQ(rc.bottom, h);
  // Control characters become spaces, carriage returns vanish.
  rc = {0, 10, 240, 200};
  // The newline alone breaks the text, giving two lines, and the measured bottom counts from the
  // rectangle's top: 10 + 2 * h.
  canvas.DrawFormattedText(&rc, "a\r\nb\tc", 0x400);
  EXPECT_EQ(rc.bottom, 10 + 2 * h);
}

TEST_F(CanvasText, AlignmentAndUnderline) {
  canvas.SetBackgroundTransparent();
  const int w = canvas.CalcTextSize("II").cx;
  // Scans column by column from the left and gives -1 for a blank canvas. It sees the whole
  // canvas, so earlier text has to be cleared before the next drawing.
  auto first_ink_column = [&]() {
    for (unsigned x = 0; x < canvas.GetWidth(); ++x)
      for (unsigned y = 0; y < canvas.GetHeight(); ++y)
        if (canvas.GetPixel(x, y) < 128) return int(x);
    return -1;
  };
  PixelRect rc{0, 0, 200, h};
  canvas.DrawFormattedText(&rc, "II", 0x2);
  const int right = first_ink_column();
  EXPECT_GE(right, 200 - w);
  canvas.Clear(Color(255, Color::OPAQUE));
  canvas.DrawFormattedText(&rc, "II", 0x1 | 0x2);  // centre wins
  const int centre = first_ink_column();
  EXPECT_GE(centre, (200 - w) / 2);
  EXPECT_LT(centre, right);
  canvas.Clear(Color(255, Color::OPAQUE));
  rc = {0, 0, 200, 2 * h};
  canvas.DrawFormattedText(&rc, "II", 0x800);
  // The underline sits one row below the ascent and covers exactly the text width, columns 0 to w
  // - 1.
  const unsigned row = font.GetAscentHeight() + 1;
  for (int x = 0; x < w; ++x) EXPECT_LT(canvas.GetPixel(unsigned(x), row), 128) << x;
  EXPECT_EQ(canvas.GetPixel(unsigned(w), row), 255);
}

TEST_F(CanvasText, ClippedTextCutsWithoutHalfCharacters) {
  canvas.SetBackgroundTransparent();
  const std::string text = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // six "é"
  const int w = canvas.CalcTextSize(text.c_str()).cx;
  // These characters take two bytes, C3 A9. A cut counted in bytes could fall between them and
  // leave a broken sequence at the end, so the text has to be shortened by whole characters.
  canvas.DrawClippedText(0, 0, w / 2, text.c_str());
  // About half drawn, never past the width.
  for (int x = w / 2 + 1; x < 240; ++x)
    for (int y = 0; y < h; ++y) EXPECT_EQ(canvas.GetPixel(unsigned(x), unsigned(y)), 255);
  EXPECT_GT(InkInRows(0, h), 0);
}

TEST_F(CanvasText, FixtureStringOnTheCanvas) {
  // The recorded rendering of "Ar 12" at 14 points, drawn at (3, 2): the
  // extent and every pixel, and nothing outside the text box.
  const std::string art = zvtest::ReadWholeFile(zvtest::FixturePath("platform/text/Ar12_14pt.txt"));
  canvas.SetBackgroundTransparent();
  canvas.DrawText(3, 2, "Ar 12");
  const PixelSize size = canvas.CalcTextSize("Ar 12");
  const size_t columns = art.find('\n');
  ASSERT_NE(columns, std::string::npos);
  EXPECT_EQ(size.cx, int(columns));
  // The picture's rows are equally long and end in a newline, so a row takes columns + 1 bytes and
  // the file size gives the height.
  EXPECT_EQ(size.cy, int(art.size() / (columns + 1)));
  for (int y = 0; y < int(canvas.GetHeight()); ++y)
    for (int x = 0; x < int(canvas.GetWidth()); ++x) {
      const int tx = x - 3, ty = y - 2;
      const bool inside = tx >= 0 && ty >= 0 && tx < size.cx && ty < size.cy;
      // The test for inside comes first and keeps the index within the picture for pixels around
      // the text.
      const bool ink = inside && art[size_t(ty) * (columns + 1) + size_t(tx)] == '#';
      ASSERT_EQ(canvas.GetPixel(unsigned(x), unsigned(y)), ink ? 0 : 255) << x << "," << y;
    }
}
