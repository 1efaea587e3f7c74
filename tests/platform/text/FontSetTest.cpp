/*
 * Checks how the font set is chosen and sized from global screen settings. The first tests take
 * the parts alone: parsing a font description, the user's resize and the renderer quality. The
 * fixture tests then set the globals, call InitZVFonts and compare the fonts' pixel heights with a
 * plain face loaded at the expected size. As the settings are read from globals, they must be set
 * before that call.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "support/TestSupport.h"

namespace {

class FontSet : public zvtest::FontTest {
protected:
  void SetUp() override {
    FontTest::SetUp();
    // Points the data directory at a temporary one, where the test for unlisted screens later
    // reads RUNTIME.log.
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    ScreenSize = 6;
    ScreenLandscape = false;
    ScreenSizeX = 600;
    Screen0Ratio = 1.0;
    ScreenGeometry = 2;
    FontMapWaypoint = 10;
    FontBottomBar = 10;
  }
  // The fonts are emptied before the base class tears down, and the handler is reset so that later
  // tests do not call into this one's.
  void TearDown() override {
    DeInitZVFonts();
    SetMainWindowFontHandler(nullptr);
    ScreenSize = 0;
    FontMapWaypoint = 10;
    unsetenv("ZEVARO_DATA");
    FontTest::TearDown();
  }
  // The height in pixels of a plain face loaded at the size.
  static unsigned HeightAt(unsigned points) {
    Font f;
    EXPECT_TRUE(f.Load(zvtest::Request(points)));
    return f.GetHeight();
  }
  zvtest::TempDir user;
};

// Lives at namespace scope because the handler is a lambda without captures and can write to
// nothing local.
const ZVFont* main_window_font = nullptr;

}  // namespace

TEST(FontSpec, FourteenFieldsOrNothing) {
  tagLOGFONT r;
  propGetFontSettingsFromString("43,0,0,0,600,1,0,0,0,0,0,3,2,Tahoma", &r);
  EXPECT_EQ(r.lfHeight, 43u);
  EXPECT_EQ(r.lfWeight, 600);
  EXPECT_TRUE(r.lfItalic);
  EXPECT_EQ(r.lfPitchAndFamily, 2);
  EXPECT_STREQ(r.lfFaceName, "Tahoma");
  EXPECT_EQ(r.lfQuality, GetFontRenderer()) << "the quality field is replaced";
  tagLOGFONT kept = r;
  propGetFontSettingsFromString("20,0,0,0,400,0,0,0,0,0,0,3,2", &kept);
  EXPECT_EQ(kept.lfHeight, 43u) << "13 fields leave the request as it was";
}

// The result is height + height * (change - 10) / 16, with 10 as neutral: 32 with 12 gives 32 + 64
// / 16 = 36, and 16 with 0 gives 16 - 160 / 16 = 6.
TEST(FontSpec, CustomResizeInSixteenthsHeldToRange) {
  struct Case {
    unsigned height;
    short change;
    unsigned result;
  } cases[] = {{32, 12, 36}, {32, 8, 28}, {32, 10, 32}, {16, 0, 6}};
  for (const Case& c : cases) {
    tagLOGFONT r;
    r.lfHeight = c.height;
    ApplyCustomResize(&r, c.change);
    EXPECT_EQ(r.lfHeight, c.result) << c.height << "," << c.change;
  }
  // Damaged settings are held to 0..20, and the result stays a sane size.
  tagLOGFONT r;
  r.lfHeight = 32;
  // Held to 0, this gives 32 - 320 / 16 = 12.
  ApplyCustomResize(&r, -30000);
  EXPECT_EQ(r.lfHeight, 12u);
  r.lfHeight = 2;
  ApplyCustomResize(&r, 0);
  EXPECT_GE(r.lfHeight, 1u);
  // The height is unsigned, so a result below zero would show up as a huge number.
  EXPECT_LT(r.lfHeight, 1000u);
}

TEST(FontSpec, RendererQuality) {
  const short saved = FontRenderer;
  // Setting 4 gives the same quality as setting 0.
  const int expected[] = {6, 4, 0, 3, 6};
  for (short i = 0; i < 5; ++i) {
    FontRenderer = i;
    EXPECT_EQ(GetFontRenderer(), expected[i]);
  }
  FontRenderer = saved;
}

TEST_F(FontSet, Row6SizesWeightsAndDemiBold) {
  InitZVFonts();
  EXPECT_TRUE(MapWindowFont.IsDefined());
  EXPECT_EQ(MapWindowFont.GetHeight(), HeightAt(40));
  EXPECT_EQ(MapWaypointFont.GetHeight(), HeightAt(32));
  EXPECT_EQ(ZVXBigFont.GetHeight(), HeightAt(75));
  EXPECT_TRUE(ZVXInfoBigFont.IsDemiBold()) << "weight 600 is demi-bold";
  EXPECT_EQ(ZVXInfoBigFont.GetHeight(), HeightAt(43));
  EXPECT_FALSE(ZVXBigFont.IsDemiBold());
  // Visual glide: 600 / 22 = 27: bottom 27, top 27 demi-bold.
  EXPECT_EQ(ZVXVisualBotFont.GetHeight(), HeightAt(27));
  EXPECT_TRUE(ZVXVisualTopFont.IsDemiBold());
  EXPECT_GT(BottomSize, int(ZVXBottomBarValueFont.GetHeight()));
}

TEST_F(FontSet, ResizeSettingsAndTheMainWindow) {
  FontMapWaypoint = 12;
  SetMainWindowFontHandler([](const ZVFont& f) { main_window_font = &f; });
  main_window_font = nullptr;
  InitZVFonts();
  // The waypoint font is 32 at the neutral setting; 12 raises it to 36.
  EXPECT_EQ(MapWaypointFont.GetHeight(), HeightAt(36));
  EXPECT_EQ(main_window_font, &MapWindowFont);
}

TEST_F(FontSet, NarrowScreenVisualGlideFonts) {
  ScreenSizeX = 200;
  InitZVFonts();
  // 200 / 22 would give 9; a narrow screen gets 10 and 11 instead, with the top font not
  // demi-bold.
  EXPECT_EQ(ZVXVisualBotFont.GetHeight(), HeightAt(10));
  EXPECT_EQ(ZVXVisualTopFont.GetHeight(), HeightAt(11));
  EXPECT_FALSE(ZVXVisualTopFont.IsDemiBold());
}

TEST_F(FontSet, UnlistedScreenUsesItsShapeScaledOrTheDefaultRow) {
  ScreenSize = 0;
  ScreenLandscape = true;
  ScreenGeometry = 3;  // the 800 x 480 row
  Screen0Ratio = 0.5;
  InitZVFonts();
  ScreenSize = 13;
  Screen0Ratio = 1.0;
  ZVFont reference;
  {
    InitZVFonts();
    // Keeps a copy, because the next InitZVFonts loads MapWindowFont again at half the ratio.
    reference = MapWindowFont;
  }
  ScreenSize = 0;
  Screen0Ratio = 0.5;
  InitZVFonts();
  EXPECT_LT(MapWindowFont.GetHeight(), reference.GetHeight());
  // Has to be checked before the size 7 case below, which writes these lines to the same log.
  EXPECT_EQ(zvtest::ReadWholeFile(user.file("RUNTIME.log")).find("Unknown unsupported"), std::string::npos);

  ScreenSize = 7;  // landscape without a row: default row and one line per table
  InitZVFonts();
  const std::string log = zvtest::ReadWholeFile(user.file("RUNTIME.log"));
  EXPECT_NE(log.find(". >> (Fonts) Unknown unsupported screen geometry or resolution"), std::string::npos);
  EXPECT_NE(log.find(". >> (ZVFonts) Unknown unsupported screen geometry or resolution"), std::string::npos);
  EXPECT_TRUE(MapWindowFont.IsDefined());
}

TEST_F(FontSet, DeInitEmptiesEveryFont) {
  InitZVFonts();
  DeInitZVFonts();
  EXPECT_FALSE(MapWindowFont.IsDefined());
  EXPECT_FALSE(ZVXVisualTopFont.IsDefined());
}
