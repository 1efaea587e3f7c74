// The tour's legibility checks on small screens made by hand: each check
// finds the fault it is for, and leaves a sound screen alone.
#include "Legibility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A white screen of w x h, or a 50 % checkerboard.
zv::FlippedScreen Screen(unsigned w, unsigned h, bool checkerboard = false) {
  zv::FlippedScreen s;
  s.width = w;
  s.height = h;
  s.frame.assign(size_t(w) * h, 255);
  if (checkerboard)
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) s.frame[size_t(y) * w + x] = (x + y) % 2 == 0 ? 0 : 255;
  return s;
}

// A text of `glyphs` block glyphs at (x, y): each glyph is 2-pixel strokes
// round a box of 6 x h, glyphs 2 pixels apart, inked black on the frame.
zv::DrawnText Text(zv::FlippedScreen& s, const std::string& text, int x, int y, int glyphs, int h = 12) {
  zv::DrawnText t;
  t.text = text;
  const int w = glyphs * 8 - 2;
  t.ink = {x, y, x + w, y + h};
  t.box = t.ink;
  t.clip = {0, 0, int(s.width), int(s.height)};
  t.mask.assign(size_t(w) * size_t(h), 0);
  for (int g = 0; g < glyphs; ++g)
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < 6; ++xx) {
        const bool stroke = xx < 2 || xx >= 4 || yy < 2 || yy >= h - 2;
        if (!stroke) continue;
        t.mask[size_t(yy) * size_t(w) + size_t(g * 8 + xx)] = 1;
        s.frame[size_t(y + yy) * s.width + size_t(x + g * 8 + xx)] = 0;
      }
  return t;
}

// A picture: a black square of n at (x, y).
zv::DrawnPicture Picture(zv::FlippedScreen& s, int x, int y, int n) {
  zv::DrawnPicture p;
  p.caller = "MapWindow::DrawAircraft";
  p.ink = {x, y, x + n, y + n};
  p.clip = {0, 0, int(s.width), int(s.height)};
  p.mask.assign(size_t(n) * size_t(n), 1);
  for (int yy = y; yy < y + n; ++yy)
    for (int xx = x; xx < x + n; ++xx) s.frame[size_t(yy) * s.width + size_t(xx)] = 0;
  return p;
}

std::vector<std::string> Kinds(const zv::FlippedScreen& s, const zvtest::UnitNames* units = nullptr) {
  std::vector<std::string> kinds;
  for (const zvtest::Illegible& f : zvtest::CheckLegibility("fixture", s, units)) kinds.push_back(f.kind);
  return kinds;
}

TEST(Legibility, TextOnACheckerboardIsJudgedAtItsStrokes) {
  // A selected row: black text on a 50 % dither. Around the text as a whole
  // black and white are even, so the ink "stands out"; along its strokes
  // half the touching pixels are as black as the strokes.
  zv::FlippedScreen row = Screen(60, 30, true);
  row.texts.push_back(Text(row, "Aachen", 10, 8, 4));
  EXPECT_GE(zvtest::InkContrast(row, row.texts[0]), 0.6);
  EXPECT_GT(zvtest::SurroundDither(row, row.texts[0]), 0.9);
  EXPECT_EQ(Kinds(row), std::vector<std::string>{"strokes"});

  zv::FlippedScreen plain = Screen(60, 30);
  plain.texts.push_back(Text(plain, "Aachen", 10, 8, 4));
  EXPECT_LT(zvtest::SurroundDither(plain, plain.texts[0]), 0.05);
  EXPECT_TRUE(Kinds(plain).empty());
  // Its own outline is an outlined text's surround.
  row.texts[0].outline = 255;
  EXPECT_TRUE(Kinds(row).empty());
}

// What a window left of a text: its columns from x0 to x1, marked erased.
zv::DrawnText Piece(const zv::DrawnText& t, int x0, int x1) {
  zv::DrawnText p = t;
  p.erased = true;
  p.ink = {x0, t.ink.top, x1, t.ink.bottom};
  p.mask.clear();
  for (int y = t.ink.top; y < t.ink.bottom; ++y)
    for (int x = x0; x < x1; ++x)
      p.mask.push_back(t.mask[size_t(y - t.ink.top) * size_t(t.ink.GetWidth()) + size_t(x - t.ink.left)]);
  return p;
}

// A sliver of a value between two menu buttons (two columns of a stroke
// beside a button's black edge) or beside a message box (half a letter)
// holds nothing to read: no contrast verdict. A piece as wide as a glyph on
// the same edge is still judged, and so is a whole text dithered into its
// surround.
TEST(Legibility, ASliverBesideAWindowIsNoTextToRead) {
  for (const int width : {2, 4, 6}) {
    zv::FlippedScreen s = Screen(60, 30);
    const zv::DrawnText whole = Text(s, "860", 10, 8, 3);
    // The buttons' black edges and the bar's black round the piece.
    for (uint8_t& px : s.frame) px = 0;
    s.texts.push_back(Piece(whole, 10, 10 + width));
    if (width < 6)
      EXPECT_TRUE(Kinds(s).empty()) << width;
    else
      EXPECT_EQ(Kinds(s), std::vector<std::string>{"contrast"}) << width;
  }
  zv::FlippedScreen dark = Screen(60, 30);
  zv::DrawnText t = Text(dark, "860", 10, 8, 3);
  for (uint8_t& px : dark.frame) px = 0;
  dark.texts.push_back(t);
  EXPECT_EQ(Kinds(dark), std::vector<std::string>{"contrast"});
}

// Two values drawn at one place in the gap between menu buttons leave two
// slivers on one another: nothing to read, no overlap. A sliver over a
// whole text still spoils that text.
TEST(Legibility, SliversOnOneAnotherAreNoOverlap) {
  zv::FlippedScreen s = Screen(60, 30);
  const zv::DrawnText clock = Text(s, "13:03:57", 10, 8, 3);
  const zv::DrawnText distance = Text(s, "17.9 nm", 10, 8, 3);
  s.texts = {Piece(clock, 10, 12), Piece(distance, 10, 12)};
  EXPECT_TRUE(Kinds(s).empty());
  s.texts = {clock, Piece(distance, 10, 12)};
  EXPECT_EQ(Kinds(s), std::vector<std::string>{"overlap"});
}

TEST(Legibility, TextOverAPictureIsFound) {
  // A label across the aircraft symbol, and one clear of it by 3 pixels.
  zv::FlippedScreen over = Screen(80, 40);
  over.pictures.push_back(Picture(over, 20, 10, 12));
  over.texts.push_back(Text(over, "CTR", 26, 14, 3));
  const std::vector<zvtest::Illegible> found = zvtest::CheckLegibility("fixture", over);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, "picture");
  EXPECT_EQ(found[0].b, "MapWindow::DrawAircraft");

  zv::FlippedScreen beside = Screen(80, 40);
  beside.pictures.push_back(Picture(beside, 20, 10, 12));
  beside.texts.push_back(Text(beside, "CTR", 35, 14, 3));
  EXPECT_TRUE(Kinds(beside).empty());
}

// A picture drawn through a helper that ends in drawing it: the debug build
// records the helper's frames, the optimised one jumps through them and
// names a function further out instead. Both must give the same key, or a
// finding listed as pending in one build is new in the other.
TEST(Legibility, APicturesKeyIsTheSameInBothBuilds) {
  struct Case {
    const char *debug, *optimised, *drawer;
  } cases[] = {
      {"ZVIcon::Draw < MapWindow::DrawBitmapIn < MapWindow::DrawThermalEstimate",
       "MapWindow::DrawThermalEstimate < MapWindow::RenderOverlays < MapWindow::RenderMapWindowBg",
       "MapWindow::DrawThermalEstimate"},
      {"MapWindow::DrawBitmapIn < MapWindow::DrawFlarmTraffic < MapWindow::RenderOverlays",
       "MapWindow::DrawFlarmTraffic < MapWindow::RenderOverlays < MapWindow::RenderMapWindowBg",
       "MapWindow::DrawFlarmTraffic"},
      // No helper: the chain is the same, its innermost function the key.
      {"MapWindow::DrawAircraft < MapWindow::RenderMapWindowBg < MapWindow::RenderMapWindow",
       "MapWindow::DrawAircraft < MapWindow::RenderMapWindowBg < MapWindow::RenderMapWindow",
       "MapWindow::DrawAircraft"},
  };
  for (const Case& c : cases) {
    const zvtest::Illegible debug{"s", "picture", "129", c.debug, ""}, optimised{"s", "picture", "129", c.optimised, ""};
    EXPECT_EQ(zvtest::PictureDrawer(c.debug), c.drawer);
    EXPECT_EQ(zvtest::FailureKey("600x800/4", debug), zvtest::FailureKey("600x800/4", optimised)) << c.drawer;
  }
  // Only a picture's other text is a chain: two texts keep theirs whole.
  const zvtest::Illegible overlap{"s", "overlap", "ZVIcon::Draw < A", "B", ""};
  EXPECT_EQ(zvtest::FailureKey("600x800/4", overlap), "600x800/4\toverlap\tB\tZVIcon::Draw < A");
}

TEST(Legibility, ValuesWithoutABlankBetweenThemReadAsOne) {
  struct Case {
    const char *left, *right;
    int gap;  // between their inks, pixels
    bool together;
  } cases[] = {
      {"32°", "28.1", 1, true},    // a bearing and a distance read "32°28.1"
      {"261°", "-31.8", 2, true},  // a sign is the start of a value
      {"32°", "28.1", 6, false},   // a blank's room (half the height) apart
      {"384", "m", 1, false},      // a value and its unit belong together
      {"Wind", "28", 1, false},    // a word before a value
  };
  for (const Case& c : cases) {
    zv::FlippedScreen s = Screen(120, 30);
    s.texts.push_back(Text(s, c.left, 10, 8, 3));
    s.texts.push_back(Text(s, c.right, 10 + 22 + c.gap, 8, 3));
    EXPECT_EQ(zvtest::RunTogether(s.texts[0], s.texts[1]), c.together) << c.left << " " << c.right;
    EXPECT_FALSE(zvtest::RunTogether(s.texts[1], s.texts[0])) << "the right one is never before the left";
    EXPECT_EQ(Kinds(s) == std::vector<std::string>{"together"}, c.together) << c.left << " " << c.right;
  }
  // One line above the other, however close, is no run.
  zv::FlippedScreen lines = Screen(120, 40);
  lines.texts.push_back(Text(lines, "32°", 10, 4, 3));
  lines.texts.push_back(Text(lines, "28.1", 33, 20, 3));
  EXPECT_TRUE(Kinds(lines).empty());
}

TEST(Legibility, NumbersCarryTheChosenUnits) {
  // Feet, knots and nautical miles, as a pilot may set them.
  const zvtest::UnitNames units{{"ft", "m", "kt", "nm", "ft"},
                                {"km", "nm", "mi", "kh", "km/h", "kt", "mh", "mph", "ms", "m/s", "fm", "fpm", "m",
                                 "ft"}};
  struct Case {
    const char* text;
    const char* wrong;
  } cases[] = {
      {"Arrival +1260 ft", ""},
      {"120 km/h", "km/h"},   // a speed left in the factory's unit
      {"3.5m/s", "m/s"},      // no blank between
      {"42.0 km", "km"},
      {"38 kt", ""},
      {"12 min", ""},          // not metres: a word goes on
      {"A320 mph", ""},        // a name's digits are no value
      {"L/D 19.3", ""},
      {"Dist 12.5 nm, 98 kh", "kh"},
  };
  for (const Case& c : cases) EXPECT_EQ(zvtest::WrongUnit(c.text, units), c.wrong) << c.text;

  zv::FlippedScreen s = Screen(80, 30);
  s.texts.push_back(Text(s, "120 km/h", 10, 8, 4));
  EXPECT_EQ(Kinds(s, &units), std::vector<std::string>{"unit"});
  EXPECT_TRUE(Kinds(s).empty()) << "without unit settings nothing is checked";
}

}  // namespace
