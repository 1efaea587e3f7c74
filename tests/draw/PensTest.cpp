/*
 * Checks that the shared pens and brushes follow the global settings for screen scale, screen
 * size, trail scale and airspace colours. These objects are globals too, so a test changes the
 * settings, calls ZVObjects_Create or SnailTrail_Create, and only then reads widths, colours and
 * styles. The fixture saves the settings and rebuilds the objects afterwards, which keeps one
 * test's scale out of the next. ApplySnailResize is tested as a plain function of its two
 * arguments, without the fixture.
 */
#include <gtest/gtest.h>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

class Pens : public ::testing::Test {
protected:
  void SetUp() override {
    saved_scale = ScreenScale::screen_scale_int;
    saved_size = ScreenSize;
    saved_snail = SnailScale;
    saved_ratio = ScreenPixelRatio;
    std::copy(std::begin(MapWindow::iAirspaceColour), std::end(MapWindow::iAirspaceColour), saved_colour);
  }
  void TearDown() override {
    ScreenScale::screen_scale_int = saved_scale;
    ScreenSize = saved_size;
    SnailScale = saved_snail;
    ScreenPixelRatio = saved_ratio;
    std::copy(std::begin(saved_colour), std::end(saved_colour), MapWindow::iAirspaceColour);
    // The settings must be back before this call, because the objects are made from them. It also
    // replaces the objects after the test that deletes them.
    ZVObjects_Create();
  }
  int saved_scale = 0, saved_size = 0;
  short saved_snail = 10;
  float saved_ratio = 1;
  int saved_colour[MapWindow::AIRSPACECLASSCOUNT] = {};
};

}  // namespace

TEST(ApplySnailResize, EighthsPerStepNeverBelowOne) {
  // A change of 10 keeps the size, and each step away from it adds or takes an eighth: 16 with 14
  // gives 16 + 4 * 2 = 24. 8 with 2 would come to 0 and is held at 1.
  struct Case {
    short size, change, result;
  } cases[] = {{8, 10, 8}, {8, 12, 10}, {8, 2, 1}, {3, 9, 3}, {16, 14, 24}, {8, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(ApplySnailResize(c.size, c.change), c.result) << c.size << "," << c.change;
  // A damaged setting is held to its range instead of growing the trail without bound.
  EXPECT_EQ(ApplySnailResize(8, 32000), ApplySnailResize(8, 20));
  EXPECT_EQ(ApplySnailResize(8, -32000), 1);
}

TEST_F(Pens, WidthsFollowTheScreenScale) {
  // At 1024 a numbered pen is as wide as its number; at 2048, further down, N1 becomes 2 wide.
  ScreenScale::screen_scale_int = 1024;
  ScreenSize = 6;
  ZVObjects_Create();
  EXPECT_EQ(ZVPen_Black_N3.width, 3);
  EXPECT_EQ(ZVPen_White_N5.width, 5);
  EXPECT_EQ(MapWindow::hpStartFinishThick.width, 4);
  EXPECT_EQ(MapWindow::hpStartFinishThick.color.luminosity, taskcolor.luminosity);
  EXPECT_EQ(MapWindow::hpAircraft, &ZVPen_Black_N4);
  EXPECT_EQ(ZVPen_GABRG.width, 3);
  EXPECT_EQ(MapWindow::hpTerrainLine.style, Pen::DASH);
  ScreenSize = 3;  // a small screen
  ScreenScale::screen_scale_int = 2048;
  ZVObjects_Create();
  EXPECT_EQ(MapWindow::hpAircraft, &ZVPen_Black_N5);
  // Doubling the scale alone would turn the 3 above into 6, so the 10 shows that the screen size
  // counts as well.
  EXPECT_EQ(ZVPen_GABRG.width, 10);
  EXPECT_EQ(ZVPen_Black_N1.width, 2);
}

TEST_F(Pens, BrushesAndVarioBrushes) {
  ZVObjects_Create();
  EXPECT_EQ(ZVBrush_Red.color.luminosity, 54);
  EXPECT_EQ(ZVBrush_Vario_neg4.color.luminosity, 7);
  EXPECT_EQ(ZVBrush_Vario_0.color.luminosity, 189);
  EXPECT_EQ(ZVBrush_Vario_pos2.color.luminosity, 127);
  EXPECT_EQ(MapWindow::hAirspaceBrushes[1].color.alpha, 127);
  EXPECT_EQ(MapWindow::hAirspaceBrushes[1].color.luminosity, MapWindow::Colours[1].luminosity);
  EXPECT_EQ(MapWindow::hInvBackgroundBrush[9], &ZV_BLACK_BRUSH);
  for (int k = 0; k < MapWindow::NUMAIRSPACECOLORS; ++k)
    EXPECT_EQ(MapWindow::hAirSpaceSldBrushes[k].color, MapWindow::Colours[k]) << k;  // solid, opaque
}

TEST_F(Pens, AirspaceColourIndexesAreHeldToThePalette) {
  // The values index the Colours palette, where 400 or -7 would read outside the array. They must
  // give the last and the first entry, while 2 stays as it is.
  MapWindow::iAirspaceColour[0] = 400;
  MapWindow::iAirspaceColour[1] = -7;
  MapWindow::iAirspaceColour[2] = 2;
  ZVObjects_Create();
  EXPECT_EQ(MapWindow::hAirspacePens[0].color, MapWindow::Colours[MapWindow::NUMAIRSPACECOLORS - 1]);
  EXPECT_EQ(MapWindow::hAirspacePens[1].color, MapWindow::Colours[0]);
  EXPECT_EQ(MapWindow::hAirspacePens[2].color, MapWindow::Colours[2]);
  EXPECT_EQ(MapWindow::hBigAirspacePens[2].color.luminosity, MapWindow::Colours[2].ChangeBrightness(0.75).luminosity);
}

TEST_F(Pens, TrailPens) {
  ScreenPixelRatio = 1.0f;
  SnailScale = 10;
  SnailTrail_Create();
  EXPECT_EQ(MapWindow::hSnailPens[0].width, 8);
  EXPECT_EQ(MapWindow::hSnailPens[0].style, Pen::DASH);
  EXPECT_EQ(MapWindow::hSnailPens[5].width, 4);
  EXPECT_EQ(MapWindow::hSnailPens[7].width, 3);
  EXPECT_EQ(MapWindow::hSnailPens[7].color.luminosity, 255);
  EXPECT_EQ(MapWindow::hSnailPens[15].width, 6);
  // Eight steps below 10 take all eight eighths of the 8 pixel pen, which leaves 0, so the minimum
  // of 1 applies.
  SnailScale = 2;
  SnailTrail_Create();
  EXPECT_EQ(MapWindow::hSnailPens[0].width, 1);
}

TEST_F(Pens, AfterDeleteBrushesFillNothingButPensStillDraw) {
  ZVObjects_Create();
  ZVObjects_Delete();
  VirtualCanvas canvas(PixelSize{10, 10});
  // The canvas starts at 255, so an untouched pixel can be told from the black line, which runs
  // through the same point 5,5.
  canvas.Clear(Color(255, Color::OPAQUE));
  ZVPaintSurface surface(canvas);
  const PixelRect rc{0, 0, 10, 10};
  surface.FillRect(&rc, &ZVBrush_Petrol);
  EXPECT_EQ(canvas.GetPixel(5, 5), 255);
  surface.SelectObject(ZVPen_Black_N1);
  surface.DrawLine(0, 5, 9, 5);
  EXPECT_EQ(canvas.GetPixel(5, 5), 0);
}
