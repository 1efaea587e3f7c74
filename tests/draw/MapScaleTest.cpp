/*
 * Checks the map scale from two sides: the status texts as strings, and the drawing as grey values
 * in an off-screen bitmap. PrepareMapScaleTexts builds the texts from terrain validity, zoom, mode
 * and bottom bar settings; DrawMapScale puts the bracket and texts on a surface, which the tests
 * then scan pixel by pixel. Nearly all input is shared static state of MapWindow and plain
 * globals, so each test sets what it depends on before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "draw/DrawTestSupport.h"
#include "core/Units.h"
#include "draw/InfoBoxes.h"
#include "lib/UTF8.h"
#include "platform/ZVFonts.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"
#include "ui/ScreenSetupTestSupport.h"

namespace {

using MW = MapWindow;
using Mode = MapWindow::Mode;

struct MapScaleTest : zvtest::MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    MW::zoom.Reset();
    MW::zoom.ModifyMapScale();
    // With both off, the status line gets neither the bottom bar's word nor [TE] unless a test
    // turns them on.
    DrawBottom = false;
    UseTotalEnergy = false;
  }
  // The row of the bracket's lower arm: the white run left of x = right - 3.
  static int BracketBottom(const zvtest::Pixels& p) {
    // Two columns left of the vertical arm (115 against 117 at width 120), so the scan from the
    // bottom up meets the lower horizontal arm first.
    const int x = int(p.width()) - 5;
    for (int y = int(p.height()) - 1; y >= 0; --y)
      if (p.at(x, y) == 255) return y;
    return -1;
  }
};

TEST_F(MapScaleTest, TheBracketSitsAboveTheBottomBarUnlessPanning) {
  BottomSize = 30;
  zvtest::Pixels cruise(120, 160, 100);
  MW::DrawMapScale(cruise.surface, PixelRect{0, 0, 120, 160});
  EXPECT_EQ(BracketBottom(cruise), 160 - 4 - 30);
  EXPECT_EQ(cruise.at(117, 156 - 30 - 20), 255);  // the right arm
  EXPECT_EQ(cruise.at(118, 156 - 30 - 20), 0);    // on its black band

  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_PAN;
  zvtest::Pixels pan(120, 160, 100);
  MW::DrawMapScale(pan.surface, PixelRect{0, 0, 120, 160});
  EXPECT_EQ(BracketBottom(pan), 156);

  ScreenLandscape = true;
  Reset_Single_DoInits(MDI_DRAWMAPSCALE);
  zvtest::Pixels landscape(640, 480, 100);
  MW::DrawMapScale(landscape.surface, PixelRect{0, 0, 640, 480});
  // Still in pan mode, yet 40 rows higher than 476; BottomSize is 30 here, so this gap is not
  // taken from it.
  EXPECT_EQ(BracketBottom(landscape), 476 - 40);

  // Leaving pan moves it back on the next frame.
  ScreenLandscape = false;
  MW::mode._mode = Mode::MODE_FLY_CRUISE;
  zvtest::Pixels back(120, 160, 100);
  MW::DrawMapScale(back.surface, PixelRect{0, 0, 120, 160});
  EXPECT_EQ(BracketBottom(back), 160 - 4 - 30);
}

TEST_F(MapScaleTest, TerrainWarningCountsFramesWithoutTerrain) {
  zvtest::LanguageLoaded language("_@M1335 \"TERRAIN?\"\r\n_@M1336 \"NO TERRAIN\"\r\n");
  // One frame with terrain first, so that frame 1 of the loop is the first one without it.
  MW::DerivedDrawInfo.TerrainValid = true;
  MW::MapScaleTexts texts;
  MW::PrepareMapScaleTexts(texts);
  MW::DerivedDrawInfo.TerrainValid = false;
  for (int frame = 1; frame <= 200; ++frame) {
    MW::PrepareMapScaleTexts(texts);
    const bool early = frame <= 120;
    EXPECT_STREQ(texts.line2, early ? "TERRAIN?" : "NO TERRAIN") << frame;
    // Dimming ends one frame before the wording changes: frame 120 still reads TERRAIN? but is no
    // longer dim.
    EXPECT_EQ(texts.dimLine2, frame <= 119) << frame;
  }
  MW::DerivedDrawInfo.TerrainValid = true;
  MW::PrepareMapScaleTexts(texts);
  EXPECT_STREQ(texts.line2, "");
  EXPECT_FALSE(texts.dimLine2);
}

TEST_F(MapScaleTest, StatusWordsAndTheScale) {
  zvtest::LanguageLoaded language("_@M1337 \"AZM\"\r\n_@M1338 \"PAN\"\r\n_@M1342 \"B2\"\r\n");
  DistanceUnit_Config = 2;
  Units::NotifyUnitChanged();
  // The fixture reset the zoom before the units changed, so it is reset again for the 3.5 expected
  // in line1.
  MW::zoom.Reset();
  MW::DerivedDrawInfo.TerrainValid = true;
  UseTotalEnergy = true;
  MW::zoom.AutoZoom(true);
  DrawBottom = true;
  BottomMode = 2;
  MW::MapScaleTexts texts;
  MW::PrepareMapScaleTexts(texts);
  EXPECT_STREQ(texts.line2, "[TE] AZM B2");
  EXPECT_NE(std::string(texts.line1).find("3.5"), std::string::npos) << texts.line1;

  // Target pan: the pan word, no coordinates.
  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_TARGET_PAN;
  // Drops the B2 word; [TE] and AZM stay, as their settings are untouched.
  DrawBottom = false;
  MW::PrepareMapScaleTexts(texts);
  EXPECT_STREQ(texts.line2, "[TE] AZM PAN");
}

TEST_F(MapScaleTest, TheTerrainWarningIsAWordOfItsOwn) {
  zvtest::LanguageLoaded language("_@M1335 \"[no terrain]\"\r\n_@M1341 \"1 Navigation\"\r\n");
  MW::DerivedDrawInfo.TerrainValid = false;
  DrawBottom = true;
  BottomMode = 1;
  MW::MapScaleTexts texts;
  MW::PrepareMapScaleTexts(texts);
  EXPECT_STREQ(texts.line2, "[no terrain] 1 Navigation");
}

// The warning of the first frames without terrain, on a mid-grey map in both
// appearances at 600x800. Once dithered (here: cut at half grey) its text
// must keep both black and white pixels, a text and an outline to tell
// apart, and it must look other than the normal status text.
TEST_F(MapScaleTest, TheFreshTerrainWarningReadsOnGreyscale) {
  zvtest::ScreenValuesKept kept;
  FreeType::Initialise();
  Font::Initialise();
  TextCache::Flush();
  const int w = 600, h = 200;
  InitZVScreen(600, 800, 0);
  InitZVFonts();
  ZVObjects_Create();
  BottomSize = 0;
  OverColorRef = 0;  // the factory overlay colour, black
  const PixelRect rc{0, 0, w, h};
  const Appearance_t saved = Appearance;
  for (bool inverse : {true, false}) {
    Appearance.InverseInfoBox = inverse;
    // Indexed by the warning flag: 0 is the normal text, 1 the warning.
    double whiteShare[2] = {};
    for (bool warning : {false, true}) {
      MW::MapScaleTexts texts;
      strcpy(texts.line2, "[no terrain]");
      texts.dimLine2 = warning;
      // Filled with 128, so a pixel still at that value counts as untouched map and is left out of
      // the tally.
      zvtest::Pixels p(w, h, 128);
      p.surface.SetBackgroundTransparent();  // as the map's surface
      Reset_Single_DoInits(MDI_DRAWMAPSCALE);
      MW::DrawMapScale(p.surface, rc, texts);
      int black = 0, white = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w - 20; ++x) {  // left of the bracket
          const int v = p.at(x, y);
          if (v == 128) continue;
          ++(v < 128 ? black : white);
        }
      // With nothing drawn the divisor is 1 and the share 0, which fails the lower bound instead
      // of dividing by zero.
      const double share = double(white) / std::max(1, black + white);
      EXPECT_GT(share, 0.2) << "inverse " << inverse << " warning " << warning;
      EXPECT_LT(share, 0.8) << "inverse " << inverse << " warning " << warning;
      whiteShare[warning] = share;
    }
    EXPECT_GT(std::fabs(whiteShare[0] - whiteShare[1]), 0.1) << "inverse " << inverse;
  }
  // EXPECT checks carry on after a failure, so this restoring is reached even then.
  Appearance = saved;
  DeInitZVFonts();
  TextCache::Flush();
}

TEST_F(MapScaleTest, LongLanguageTextsAreCutToTheBuffer) {
  // Two-byte characters, so a cut could split one.
  std::string longText;
  // 45 characters of two bytes give 90 bytes per text.
  for (int i = 0; i < 45; ++i) longText += "\xC3\xA9";
  zvtest::LanguageLoaded language("_@M1335 \"" + longText + "\"\r\n_@M1337 \"" + longText + "\"\r\n_@M1338 \"" +
                                  longText + "\"\r\n");
  MW::DerivedDrawInfo.TerrainValid = false;
  MW::zoom.AutoZoom(true);
  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_TARGET_PAN;
  MW::MapScaleTexts texts;
  MW::PrepareMapScaleTexts(texts);
  EXPECT_LT(strlen(texts.line2), sizeof(texts.line2));
  // Two whole texts and a space make 181 bytes, so more than 190 means part of the third was kept
  // too.
  EXPECT_GT(strlen(texts.line2), 190u);
  EXPECT_TRUE(ValidateUTF8(texts.line2));
}

}  // namespace
