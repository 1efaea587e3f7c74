// The label declutter's band store, the box-into-view rule, and the map
// texts' colours, boxes and label styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/GlobalsState.h"
#include "lib/UTF8.h"
#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/MapSpaceMode.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"

namespace {

using MW = MapWindow;

// The waypoint fonts of the labels, small enough for a 120 x 160 screen.
struct WaypointFontsLoaded {
  WaypointFontsLoaded() {
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
    tagLOGFONT request;
    request.lfHeight = 9;
    request.lfWeight = 400;
    request.lfPitchAndFamily = 2;
    MapWaypointFont.Create(&request);
    request.lfWeight = 700;
    MapWaypointBoldFont.Create(&request);
  }
  ~WaypointFontsLoaded() {
    TextCache::Flush();
    MapWaypointFont.Release();
    MapWaypointBoldFont.Release();
  }
};

struct MapLabelsTest : zvtest::MapFixture {
  short savedDeclutter = DeclutterMode;
  int savedMaxLabels = ZVMaxLabels;
  Appearance_t savedAppearance = Appearance;
  bool savedTextBlack = ZVTextBlack;
  short savedOutlined = OutlinedTp;
  void SetUp() override {
    MapFixture::SetUp();
    DeclutterMode = 3;
    ZVMaxLabels = 70;
    Appearance = Appearance_t{};
    ZVTextBlack = false;
    OutlinedTp = 0;
    MW::ResetLabelDeclutter();
  }
  void TearDown() override {
    MW::ResetLabelDeclutter();
    DeclutterMode = savedDeclutter;
    ZVMaxLabels = savedMaxLabels;
    Appearance = savedAppearance;
    ZVTextBlack = savedTextBlack;
    OutlinedTp = savedOutlined;
    MapFixture::TearDown();
  }
  static bool Check(PixelRect r) { return MW::checkLabelBlock(&r); }
};

// What the overlay and the scale bracket noted before the labels of a frame
// keeps every label of that frame off them, also the labels drawn whatever
// the declutter (task points, landables) and with the declutter off; a
// page's top view that resets the declutter still keeps off them; the next
// frame starts without them.
TEST_F(MapLabelsTest, LabelsKeepOffWhatTheOverlayAndTheBracketNoted) {
  WaypointFontsLoaded fonts;
  TextInBoxMode_t plain, boxed;
  boxed.Border = true;
  MW::ForgetKeptClear();
  MW::KeepLabelsOff(PixelRect{0, 0, 60, 40});
  for (short declutter : {short(0), short(3)}) {
    DeclutterMode = declutter;
    MW::ResetLabelDeclutter();
    for (bool noOverlap : {false, true})
      for (const TextInBoxMode_t* mode : {&plain, &boxed}) {
        zvtest::Pixels p(120, 160);
        EXPECT_FALSE(MW::TextInBox(p.surface, MW::DrawRect, "FIELD", 20, 15, mode, noOverlap))
            << declutter << noOverlap;
        const int x = mode == &boxed ? 65 : 5;
        EXPECT_TRUE(MW::TextInBox(p.surface, MW::DrawRect, "FIELD", x, 100 + 20 * noOverlap, mode, noOverlap))
            << declutter << noOverlap;
      }
    PixelRect topology{10, 10, 30, 20};
    EXPECT_FALSE(MW::checkLabelBlock(&topology));
  }
  MW::ForgetKeptClear();
  MW::ResetLabelDeclutter();
  zvtest::Pixels p(120, 160);
  EXPECT_TRUE(MW::TextInBox(p.surface, MW::DrawRect, "FIELD", 20, 15, &plain, false));
}

// The aircraft symbol is drawn over the labels last: a label on its box (a
// mark dropped where the aircraft is) is refused, whether it must show or
// not, while one beside it is drawn; the page's own rectangles (KeptClear)
// stay the overlay's, and the next frame starts without the symbol.
TEST_F(MapLabelsTest, LabelsKeepOffTheAircraftSymbol) {
  WaypointFontsLoaded fonts;
  TextInBoxMode_t plain;
  MW::ForgetKeptClear();
  const PixelRect symbol = MW::AircraftSymbolBox({60, 80});
  EXPECT_EQ(symbol, (PixelRect{42, 62, 78, 98}));
  MW::KeepLabelsOffPicture(symbol);
  EXPECT_TRUE(MW::KeptClear().empty());
  for (bool noOverlap : {false, true}) {
    MW::ResetLabelDeclutter();
    zvtest::Pixels p(120, 160);
    EXPECT_FALSE(MW::TextInBox(p.surface, MW::DrawRect, "MK1", 60, 80, &plain, noOverlap)) << noOverlap;
    EXPECT_TRUE(MW::TextInBox(p.surface, MW::DrawRect, "MK1", 84, 80, &plain, noOverlap)) << noOverlap;
  }
  MW::ForgetKeptClear();
  MW::ResetLabelDeclutter();
  zvtest::Pixels p(120, 160);
  EXPECT_TRUE(MW::TextInBox(p.surface, MW::DrawRect, "MK1", 60, 80, &plain, true));
}

// Notes taken out of a frame (to place the aircraft before the topology)
// leave the labels free meanwhile and hold them off again once put back,
// the scale's lines with them.
TEST_F(MapLabelsTest, KeptClearNotesTakenOutAndPutBack) {
  MW::ForgetKeptClear();
  MW::KeepLabelsOff(PixelRect{0, 0, 60, 40});
  MW::KeepScaleLinesOff(PixelRect{0, 120, 30, 140});
  MW::KeptClearNotes notes = MW::TakeKeptClear();
  EXPECT_FALSE(MW::InKeptClear(PixelRect{10, 10, 20, 20}));
  EXPECT_TRUE(MW::ScaleLinesKeptOff().empty());
  MW::PutBackKeptClear(std::move(notes));
  EXPECT_TRUE(MW::InKeptClear(PixelRect{10, 10, 20, 20}));
  EXPECT_EQ(MW::ScaleLinesKeptOff().size(), 1u);
  MW::ForgetKeptClear();
}

// A plain name running past the map's right edge goes left of its point,
// or slides inside where that has no room; past the top it moves down; a
// text cut to a width keeps whole characters, without the blanks before the
// cut.
TEST_F(MapLabelsTest, NamesAtTheEdgeMoveInsideAndCutTextsKeepWholeCharacters) {
  WaypointFontsLoaded fonts;
  const PixelRect clip{0, 0, 120, 160};
  TextInBoxMode_t plain;
  plain.Color = ZVColor::Grey(0);
  zvtest::Pixels p(120, 160, 100);
  p.surface.SetBackgroundTransparent();
  p.surface.SelectObject(MapWaypointFont);
  const int h = p.surface.GetTextHeight("M");
  // The ink's columns and first row of one label drawn alone.
  struct Ink {
    int left = 120, right = -1, top = 160;
  };
  const auto drawn = [&](const char* text, int x, int y) {
    MW::ResetLabelDeclutter();
    zvtest::Pixels q(120, 160, 100);
    q.surface.SetBackgroundTransparent();
    EXPECT_TRUE(MW::TextInBox(q.surface, clip, text, x, y, &plain, true)) << text;
    Ink ink;
    for (int yy = 0; yy < 160; ++yy)
      for (int xx = 0; xx < 120; ++xx)
        if (q.at(xx, yy) < 50) ink = {std::min(ink.left, xx), std::max(ink.right, xx), std::min(ink.top, yy)};
    return ink;
  };
  const int w = p.surface.GetTextWidth("KRAFTWERK");
  ASSERT_LT(w + h, 100);
  const Ink left = drawn("KRAFTWERK", 100, 60);  // room on the left
  EXPECT_LT(left.right, 100 - h / 2);
  EXPECT_GE(left.left, 0);
  const char* wide = "KRAFTWERK WEST";
  const int ww = p.surface.GetTextWidth(wide);
  ASSERT_LT(ww, 110);
  const int x = 121 - ww;  // one past the edge, no room on the left
  ASSERT_LT(x - ww - h, 0);
  const Ink slid = drawn(wide, x, 60);
  EXPECT_GE(slid.right, 110);
  EXPECT_LT(slid.right, 120);
  EXPECT_GE(drawn("TOP", 40, -1).top, 0);
  for (const char* text : {"Niederzier Kohlebunker", "K\xc3\xb6ln Bonn", "AB"}) {
    char cut[64];
    snprintf(cut, sizeof cut, "%s", text);
    const int full = p.surface.GetTextWidth(text);
    MW::FitTextWidth(p.surface, cut, full / 2);
    EXPECT_LE(p.surface.GetTextWidth(cut), full / 2) << text;
    EXPECT_EQ(strncmp(cut, text, strlen(cut)), 0) << text;
    EXPECT_TRUE(ValidateUTF8(cut)) << text;
    if (*cut != '\0') {
      EXPECT_NE(cut[strlen(cut) - 1], ' ') << text;
    }
  }
  char whole[] = "AB";
  MW::FitTextWidth(p.surface, whole, 1000);
  EXPECT_STREQ(whole, "AB");
}

// Screen 120 x 160: bands of 16 rows; row 16 is the last of band 0.
TEST_F(MapLabelsTest, BandsHoldFourteenBoxesAndABoxAcrossTwoUsesBoth) {
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(Check({i * 8, 2, i * 8 + 6, 10})) << i;
  EXPECT_EQ(MW::nVLabelBlocks[0], 14);
  // The array has room for 16, the band for 14.
  EXPECT_FALSE(Check({114, 2, 118, 10}));
  // Across bands 0 and 1: refused while band 0 is full, and nothing kept.
  EXPECT_FALSE(Check({114, 12, 118, 24}));
  EXPECT_EQ(MW::nVLabelBlocks[1], 0);
  EXPECT_EQ(MW::nLabelBlocks, 14);
  // Across bands 1 and 2: kept in both, counted twice.
  EXPECT_TRUE(Check({0, 30, 10, 40}));
  EXPECT_EQ(MW::nVLabelBlocks[1], 1);
  EXPECT_EQ(MW::nVLabelBlocks[2], 1);
  EXPECT_EQ(MW::nLabelBlocks, 16);
  // It blocks boxes of either band.
  EXPECT_FALSE(Check({5, 20, 15, 31}));
  EXPECT_FALSE(Check({5, 39, 15, 45}));
  EXPECT_TRUE(Check({10, 30, 20, 40}));  // right edges are exclusive

  MW::ResetLabelDeclutter();
  EXPECT_EQ(MW::nLabelBlocks, 0);
  EXPECT_TRUE(Check({0, 2, 6, 10}));
}

TEST_F(MapLabelsTest, RowsAtABandEdgeBelongToTheBandAbove) {
  struct Case {
    int top, band;
  } cases[] = {{0, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {144, 8}, {145, 9}, {160, 9}};
  for (const Case& c : cases) {
    MW::ResetLabelDeclutter();
    EXPECT_TRUE(Check({0, c.top, 5, c.top})) << c.top;
    EXPECT_EQ(MW::nVLabelBlocks[c.band], 1) << c.top;
  }
}

TEST_F(MapLabelsTest, BoxesOffTheScreenAreRefusedAndTheBottomIsLowered) {
  EXPECT_FALSE(Check({10, -1, 20, 5}));
  EXPECT_FALSE(Check({10, 161, 20, 170}));
  EXPECT_FALSE(Check({121, 10, 130, 20}));
  EXPECT_FALSE(Check({-20, 10, -1, 20}));
  EXPECT_EQ(MW::nLabelBlocks, 0);
  PixelRect low{10, 150, 20, 400};
  EXPECT_TRUE(MW::checkLabelBlock(&low));
  EXPECT_EQ(low.bottom, 160);
}

TEST_F(MapLabelsTest, WithoutDeclutterEverythingIsAcceptedAndNothingKept) {
  ZVMaxLabels = 0;
  DeclutterMode = 0;
  MW::SaturateLabelDeclutter();
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Check({10, 10, 30, 20}));
  MW::ResetLabelDeclutter();
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Check({10, 10, 30, 20}));
  EXPECT_EQ(MW::nLabelBlocks, 0);

  DeclutterMode = 1;
  EXPECT_TRUE(Check({10, 10, 30, 20}));
  EXPECT_FALSE(Check({40, 10, 60, 20}));  // past the limit of labels
}

TEST_F(MapLabelsTest, SaturatedStoreRefusesUntilReset) {
  MW::SaturateLabelDeclutter();
  EXPECT_FALSE(Check({10, 10, 30, 20}));
  EXPECT_FALSE(Check({10, 150, 30, 160}));
  MW::ResetLabelDeclutter();
  EXPECT_TRUE(Check({10, 10, 30, 20}));
}

TEST_F(MapLabelsTest, ANewScreenSizeRebuildsTheRowTable) {
  EXPECT_TRUE(Check({0, 150, 5, 155}));
  ScreenSizeY = 800;
  ScreenSizeX = 600;
  MW::ResetLabelDeclutter();
  EXPECT_TRUE(Check({0, 790, 5, 799}));
  EXPECT_EQ(MW::nVLabelBlocks[9], 1);
  MW::FreeSlot();
  MW::ResetLabelDeclutter();
  EXPECT_TRUE(Check({0, 85, 5, 90}));
  EXPECT_EQ(MW::nVLabelBlocks[1], 1);
}

TEST_F(MapLabelsTest, BoxesMoveIntoView) {
  const PixelRect clip{0, 0, 120, 160};
  struct Case {
    PixelRect box;
    PixelRect moved;
    RasterPoint offset;
  } cases[] = {
      {{10, 20, 40, 30}, {10, 20, 40, 30}, {0, 0}},       // inside
      {{10, -5, 40, 5}, {5, 0, 35, 10}, {-5, 5}},         // above: down and left alike
      {{100, 20, 122, 30}, {98, 22, 120, 32}, {-2, 2}},   // just past the right
      {{100, 20, 130, 30}, {90, 24, 120, 34}, {-10, 4}},  // far past the right
      {{10, 150, 40, 165}, {10, 145, 40, 160}, {0, -5}},  // below
      {{-3, 20, 10, 30}, {0, 20, 13, 30}, {3, 0}},        // left
      // past the right and below: up by its height and 10
      {{100, 150, 130, 165}, {90, 129, 120, 144}, {-10, -21}},
      // past the right by 2 and below: up by its height less 4
      {{100, 150, 122, 165}, {98, 141, 120, 156}, {-2, -9}},
  };
  for (const Case& c : cases) {
    PixelRect box = c.box;
    RasterPoint offset{7, 7};
    const bool moved = MW::TextInBoxMoveInView(clip, &offset, &box);
    EXPECT_EQ(moved, !(c.box == c.moved)) << c.box.left << "," << c.box.top;
    EXPECT_EQ(box, c.moved) << c.box.left << "," << c.box.top;
    EXPECT_EQ(offset, c.offset) << c.box.left << "," << c.box.top;
  }
}

// The grey levels a text leaves on a mid-grey map, each taken to the
// nearest expected level within one step (the text blend may lose one).
std::vector<int> Levels(const zvtest::Pixels& p, const std::vector<int>& expected) {
  std::vector<int> seen;
  for (uint8_t v : p.px) {
    if (v == 100) continue;
    int level = v;
    for (int e : expected)
      if (std::abs(e - v) <= 1) level = e;
    if (std::find(seen.begin(), seen.end(), level) == seen.end()) seen.push_back(level);
  }
  std::sort(seen.begin(), seen.end());
  return seen;
}

TEST_F(MapLabelsTest, WrittenTextColoursFollowTheAppearance) {
  WaypointFontsLoaded fonts;
  struct Case {
    uint8_t colour;
    bool inverse, invertable, textBlack, outlined;
    std::vector<int> levels;
  } cases[] = {
      {255, false, false, false, false, {0}},       // white on the normal map draws black
      {238, false, false, false, false, {69}},
      {255, true, false, false, false, {255}},      // inverse appearance: as given
      {255, true, true, true, false, {0}},          // unless invertable on a black-text map
      {255, true, false, true, false, {255}},
      {77, false, false, false, false, {77}},       // not in the table
      {0, true, false, false, true, {0, 255}},      // black outlined in white
      {77, true, false, false, true, {0, 77}},      // others outlined in black
  };
  for (const Case& c : cases) {
    Appearance.InverseInfoBox = c.inverse;
    ZVTextBlack = c.textBlack;
    zvtest::Pixels p(120, 40, 100);
    p.surface.SelectObject(MapWaypointFont);
    p.surface.SetBackgroundTransparent();
    MW::ZVWriteText(p.surface, "Abc", 20, 10, c.outlined, 0, ZVColor::Grey(c.colour), c.invertable, nullptr);
    EXPECT_EQ(Levels(p, c.levels), c.levels) << int(c.colour);
    EXPECT_EQ(p.canvas.text_color, Color(0, Color::OPAQUE));
  }
}

// Below a screen scale of 1 (240x320) a black text keeps its white outline
// and a white one its black ring: both colours are drawn.
TEST_F(MapLabelsTest, OutlinesStayBelowAScaleOfOne) {
  WaypointFontsLoaded fonts;
  Appearance.InverseInfoBox = true;
  for (int scale : {512, 768, 1024})
    for (uint8_t colour : {uint8_t(0), uint8_t(255)}) {
      ScreenScale::screen_scale_int = scale;
      zvtest::Pixels p(120, 40, 100);
      p.surface.SelectObject(MapWaypointFont);
      p.surface.SetBackgroundTransparent();
      MW::ZVWriteText(p.surface, "Abc", 20, 10, true, 0, ZVColor::Grey(colour), false, nullptr);
      int dark = 0, light = 0;
      for (uint8_t v : p.px) {
        dark += v < 30;
        light += v > 225;
      }
      EXPECT_GT(dark, 10) << scale << " " << int(colour);
      EXPECT_GT(light, 10) << scale << " " << int(colour);
    }
  ScreenScale::screen_scale_int = 1024;
}

TEST_F(MapLabelsTest, WrittenTextAlignsOnItsPoint) {
  WaypointFontsLoaded fonts;
  Appearance.InverseInfoBox = true;
  for (short align : {0, 1, 2}) {
    zvtest::Pixels p(120, 40, 255);
    p.surface.SelectObject(MapWaypointFont);
    p.surface.SetBackgroundTransparent();
    MW::ZVWriteText(p.surface, "MMMM", 60, 20, false, align, ZVColor::Grey(0), false, nullptr);
    int minX = 999, maxX = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (p.at(x, y) == 0) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
    if (align == 0) {
      EXPECT_GE(minX, 60);
    } else if (align == 1) {
      EXPECT_LT(maxX, 60);
    } else {
      EXPECT_NEAR((minX + maxX) / 2.0, 60, 2);
    }
  }
}

TEST_F(MapLabelsTest, BoxedTextReachingTheClipBottomDrawsNothing) {
  WaypointFontsLoaded fonts;
  zvtest::Pixels p(120, 40, 100);
  p.surface.SelectObject(MapWaypointFont);
  p.surface.SelectObject(ZV_BLACK_PEN);
  p.surface.SelectObject(ZV_WHITE_BRUSH);
  const int h = p.surface.GetTextHeight("Freq");
  const PixelRect clip{0, 0, 120, 40};
  MW::ZVWriteBoxedText(p.surface, clip, "Freq", 10, 40 - h - 3, 0, ZVColor::Grey(0), ZVColor::Grey(0));
  EXPECT_EQ(p.Count(100), 120 * 40);
  MW::ZVWriteBoxedText(p.surface, clip, "Freq", 10, 40 - h - 4, 0, ZVColor::Grey(0), ZVColor::Grey(0));
  EXPECT_LT(p.Count(100), 120 * 40);
}

// A label drawn whatever the declutter whose place is taken moves a line up
// or down to a free one; with none it overlaps, and is kept all the same.
TEST_F(MapLabelsTest, LabelsMayOverlapOnlyWhenAskedAndAreKeptAnyway) {
  WaypointFontsLoaded fonts;
  zvtest::Pixels p(120, 160, 100);
  p.surface.SetBackgroundTransparent();
  const PixelRect clip{0, 0, 120, 160};
  TextInBoxMode_t plain;
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "ONE", 30, 50, &plain, true));
  const int kept = MW::nLabelBlocks;
  EXPECT_GE(kept, 1);
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "TWO", 32, 51, &plain, true));
  const std::vector<uint8_t> before = p.px;
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "TWO", 32, 51, &plain, false));
  EXPECT_GT(MW::nLabelBlocks, kept);  // kept in its new place
  // Not a pixel of it where ONE was drawn.
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x)
      if (before[size_t(y) * 120 + size_t(x)] != 100) {
        EXPECT_EQ(p.at(x, y), before[size_t(y) * 120 + size_t(x)]) << x << "," << y;
      }
  const int kept2 = MW::nLabelBlocks;
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "SIX", 30, 90, &plain, false));
  EXPECT_GT(MW::nLabelBlocks, kept2);
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "SIX", 31, 91, &plain, true));
  // One that only grazes another moves no further than it needs: less than
  // half a line, not a whole one. (At this declutter a box reaches 5 px
  // above its text: TWO's overlaps ONE's by 2 px.)
  {
    auto inkTop = [](const zvtest::Pixels& now, const std::vector<uint8_t>& was) {
      for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 120; ++x)
          if (now.at(x, y) != was[size_t(y) * 120 + size_t(x)]) return y;
      return -1;
    };
    p.surface.SelectObject(MapWaypointFont);  // the plain labels' font
    const int h = p.surface.GetTextHeight("TWO");
    MW::ResetLabelDeclutter();
    zvtest::Pixels alone(120, 160, 100);
    alone.surface.SetBackgroundTransparent();
    const std::vector<uint8_t> empty = alone.px;
    ASSERT_TRUE(MW::TextInBox(alone.surface, clip, "TWO", 30, 20 + h + 3, &plain, false));
    const int asked = inkTop(alone, empty);
    MW::ResetLabelDeclutter();
    zvtest::Pixels g(120, 160, 100);
    g.surface.SetBackgroundTransparent();
    ASSERT_TRUE(MW::TextInBox(g.surface, clip, "ONE", 30, 20, &plain, true));
    const std::vector<uint8_t> one = g.px;
    ASSERT_TRUE(MW::TextInBox(g.surface, clip, "TWO", 30, 20 + h + 3, &plain, false));
    const int moved = inkTop(g, one) - asked;
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, h / 2);
  }
  // No free place anywhere: it is drawn all the same.
  MW::ResetLabelDeclutter();
  MW::SaturateLabelDeclutter();
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "TEN", 30, 120, &plain, false));
  // No mode, or a point far off the clip: nothing.
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "X", 30, 120, nullptr, false));
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "X", 127, 120, &plain, false));
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "X", 30, 163, &plain, false));
  // In a side view's top view a plain label that would run off the clip's
  // side moves inside; one wider than the view is not drawn cut.
  MapSpaceMode = PAGE_SIDEVIEW_TRACK;
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "A LONG NAME", 100, 20, &plain, false));
  EXPECT_FALSE(MW::TextInBox(p.surface, clip, "A VERY LONG NAME FOR THIS VIEW", 100, 40, &plain, false));
  MapSpaceMode = MSM_MAP;
}

// Each label style once, at places that make the box move into view. A
// pilot sees every label stand out from the grey map: boxed ones in their
// white box, the bold and plain ones in a halo of the other colour.
TEST_F(MapLabelsTest, LabelStylesReference) {
  WaypointFontsLoaded fonts;
  zvtest::Pixels p(120, 160, 160);
  p.surface.SetBackgroundTransparent();
  const PixelRect clip{0, 0, 120, 160};
  TextInBoxMode_t border;
  border.Border = true;
  TextInBoxMode_t white;
  white.WhiteBorder = true;
  white.AlligneCenter = true;
  TextInBoxMode_t fill;
  fill.FillBackground = true;
  fill.AlligneRight = true;
  TextInBoxMode_t bold;
  bold.WhiteBold = true;
  TextInBoxMode_t plain;
  plain.Color = ZVColor::Grey(255);
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Border", 20, -2, &border, true));
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Centre", 60, 40, &white, true));
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Right", 118, 70, &fill, true));
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Bold", 10, 100, &bold, true));
  OutlinedTp = 1;
  bold.Color = ZVColor::Grey(255);
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Tp", 70, 100, &bold, true));
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Plain", 10, 130, &plain, true));
  EXPECT_TRUE(MW::TextInBox(p.surface, clip, "Edge", 110, 150, &border, true));
  zvtest::ExpectMatchesReference(p, "label_styles.png");
}

}  // namespace

// A label without a box drawn over the terrain's dithered shading (a
// checkerboard) stands in a halo of the other colour: the pixels right
// around its strokes are of the halo's colour, not half of them the dots'.
TEST_F(MapLabelsTest, ABareLabelStandsInAHaloOverTheDither) {
  WaypointFontsLoaded fonts;
  const PixelRect clip{0, 0, 120, 40};
  for (const uint8_t colour : {0, 255}) {
    TextInBoxMode_t plain;
    plain.Color = ZVColor::Grey(colour);
    const bool dark = colour < 128;
    // Its ink, drawn alone on the halo's colour.
    zvtest::Pixels alone(120, 40, dark ? 255 : 0);
    alone.surface.SetBackgroundTransparent();
    ASSERT_TRUE(MW::TextInBox(alone.surface, clip, "Kerpen", 10, 8, &plain, false));
    MW::ResetLabelDeclutter();
    zvtest::Pixels dither(120, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) dither.px[size_t(y) * 120 + x] = (x + y) % 2 ? 0 : 255;
    dither.surface.SetBackgroundTransparent();
    ASSERT_TRUE(MW::TextInBox(dither.surface, clip, "Kerpen", 10, 8, &plain, false));
    MW::ResetLabelDeclutter();
    const auto ink = [&](int x, int y) { return (alone.at(x, y) < 128) == dark; };
    int around = 0, halo = 0;
    for (int y = 1; y < 39; ++y)
      for (int x = 1; x < 119; ++x) {
        if (ink(x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) near = near || ink(x + dx, y + dy);
        if (!near) continue;
        ++around;
        halo += (dither.at(x, y) < 128) != dark;
      }
    ASSERT_GT(around, 50) << int(colour);
    EXPECT_GT(double(halo) / around, 0.85) << int(colour) << ": " << halo << " of " << around;
  }
}
