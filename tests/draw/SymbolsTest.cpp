#include <gtest/gtest.h>

#include <cmath>

#include "draw/DrawTestSupport.h"

namespace {

using MW = MapWindow;
using Mode = MapWindow::Mode;

struct SymbolsTest : zvtest::MapFixture {};

TEST_F(SymbolsTest, TheSymbolFollowsTheCategoryOrTheSetting) {
  struct Case {
    short category, symbol;
    int grey, black;  // pixel counts
  };
  // Glider: a grey halo round a black glider; aeroplane likewise; the
  // triangle is white round black; symbol 12 draws nothing.
  for (const Case c : {Case{0, 0, 1, 1}, Case{3, 0, 1, 1}, Case{1, 0, 0, 1}, Case{0, 12, 0, 0}}) {
    AircraftCategory = c.category;
    GliderSymbol = c.symbol;
    zvtest::Pixels p(60, 60, 200);
    MW::DrawAircraft(p.surface, {30, 30});
    EXPECT_EQ(p.Count(128) > 0, c.grey == 1) << c.category << "/" << c.symbol;
    EXPECT_EQ(p.Count(0) > 0, c.black == 1) << c.category << "/" << c.symbol;
  }
}

TEST_F(SymbolsTest, TheGliderTurnsWithTheAircraftAngle) {
  // The glider's wings span 33 units across and 22 along the fuselage.
  auto extent = [](double angle, bool horizontal) {
    MW::DisplayAircraftAngle = angle;
    zvtest::Pixels p(80, 80, 255);
    MW::DrawAircraft(p.surface, {40, 40});
    int lo = 80, hi = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (p.at(x, y) != 255) {
          const int v = horizontal ? x : y;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
    return hi - lo;
  };
  EXPECT_GT(extent(0, true), extent(0, false));
  EXPECT_LT(extent(90, true), extent(90, false));
}

TEST_F(SymbolsTest, HeadingLineIsVerticalTrackUpAndAlongTheTrackNorthUp) {
  MW::DrawInfo.TrackBearing = 90;
  const PixelRect rc{0, 0, 100, 100};
  DisplayOrientation = 0;
  {
    zvtest::Pixels p(100, 100);
    MW::DrawHeading(p.surface, {50, 50}, rc);
    EXPECT_EQ(p.at(50, 10), 0);
    EXPECT_EQ(p.at(80, 50), 255);
  }
  DisplayOrientation = 1;
  {
    zvtest::Pixels p(100, 100);
    MW::DrawHeading(p.surface, {50, 50}, rc);
    EXPECT_EQ(p.at(80, 50), 0);
    EXPECT_EQ(p.at(95, 50), 0);  // to the inset edge
    EXPECT_EQ(p.at(97, 50), 255);
    EXPECT_EQ(p.at(50, 10), 255);
  }
  for (bool circling : {true, false}) {
    MW::mode._mode = circling ? Mode::MODE_FLY_CIRCLING : Mode::MODE_FLY_CRUISE;
    MW::DrawInfo.NAVWarning = !circling;
    zvtest::Pixels p(100, 100);
    MW::DrawHeading(p.surface, {50, 50}, rc);
    EXPECT_EQ(p.Count(255), 100 * 100);
  }
}

TEST_F(SymbolsTest, CompassPointsNorthOnTheRotatedMap) {
  const PixelRect rc{0, 0, 100, 100};
  // The extent of the arrow round its centre (87, 13), inside the corner.
  auto extent = [&](double angle, PixelRect& box) {
    zvtest::Pixels p(100, 100, 128);
    MW::DrawCompass(p.surface, rc, angle);
    box = PixelRect{100, 100, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (p.at(x, y) != 128) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
  };
  PixelRect north, turned;
  extent(0, north);
  EXPECT_NEAR(north.top, 1, 1);  // the tip up
  EXPECT_NEAR(north.bottom, 22, 1);
  EXPECT_GT(north.bottom - north.top, north.right - north.left);
  extent(90, turned);  // track east: north points left
  EXPECT_NEAR(turned.left, 76, 1);
  EXPECT_NEAR(turned.right, 97, 1);
  EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top);
}

// The arrow with its outline stays inside the map's corner at every screen
// scale and map angle: drawn on a larger surface, nothing of it may fall
// right of or above the map rectangle.
TEST_F(SymbolsTest, CompassStaysInsideTheCornerAtEveryScale) {
  for (int scale : {1024, 1536, 2048, 2560, 3072}) {
    ScreenScale::screen_scale_int = scale;
    ZVObjects_Create();  // the pens of this scale
    Reset_Single_DoInits(MDI_COMPASS);
    const PixelRect rc{10, 40, 210, 240};
    for (int angle = 0; angle < 360; angle += 15) {
      zvtest::Pixels p(260, 260, 128);
      MW::DrawCompass(p.surface, rc, angle);
      int outside = 0, inside = 0;
      for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 260; ++x)
          if (p.at(x, y) != 128) ++(x >= rc.right || y < rc.top ? outside : inside);
      EXPECT_EQ(outside, 0) << "scale " << scale << " angle " << angle;
      EXPECT_GT(inside, 0);
    }
  }
  ScreenScale::screen_scale_int = 1024;
  ZVObjects_Create();
}

// The turn-rate symbol banks as the glider does: in a right turn (positive
// bank) its right wing goes down, and the fin stays at right angles to the
// wing. On 240x320 at scale 1 the dial's centre is (120, 189), the half wing
// 55 and the fin 15 pixels long.
TEST_F(SymbolsTest, TurnRateSymbolBanksWithTheTurn) {
  const PixelRect rc{0, 0, 240, 320};
  ScreenSizeX = 240;
  ScreenSizeY = 320;
  MW::DrawInfo.Speed = 25;
  MW::DrawInfo.GyroscopeAvailable = false;
  MW::DrawInfo.AccelerationAvailable = false;
  const double cx = 120, cy = 189, wing = 0.9 * 55, fin = 0.8 * 15;
  for (double bank : {15.0, 30.0, 45.0, -30.0, -60.0}) {
    Reset_Single_DoInits(MDI_DRAWTRI);
    MW::DerivedDrawInfo.BankAngle = bank;
    zvtest::Pixels p(240, 320, 100);
    MW::DrawTRI(p.surface, rc);
    const double b = bank * M_PI / 180, s = std::sin(b), c = std::cos(b);
    auto black = [&](double x, double y) { return p.at(int(std::lround(x)), int(std::lround(y))) == 0; };
    EXPECT_TRUE(black(cx + wing * c, cy + wing * s)) << bank << ": the right wing";
    EXPECT_TRUE(black(cx - wing * c, cy - wing * s)) << bank << ": the left wing";
    EXPECT_FALSE(black(cx + wing * c, cy - wing * s)) << bank << ": a right wing on the wrong side";
    EXPECT_TRUE(black(cx + fin * s, cy - fin * c)) << bank << ": the fin";
    EXPECT_FALSE(black(cx - fin * s, cy + fin * c)) << bank << ": a fin below the wing";
  }
}

TEST_F(SymbolsTest, CrossHairHasLightEnds) {
  zvtest::Pixels p(100, 100);
  MW::DrawCrossHairs(p.surface, {50, 50}, PixelRect{0, 0, 100, 100});
  EXPECT_EQ(p.at(50, 50), 50);
  EXPECT_EQ(p.at(60, 50), 50);
  EXPECT_EQ(p.at(50, 40), 50);
  EXPECT_EQ(p.at(70, 50), 237);
  EXPECT_EQ(p.at(30, 50), 237);
  EXPECT_EQ(p.at(50, 30), 237);
  EXPECT_EQ(p.at(50, 70), 237);
}

TEST_F(SymbolsTest, MulticolourDashLineAlternatesColoursAcrossItsWidth) {
  zvtest::Pixels p(101, 20);
  MW::DrawMulticolorDashLine(p.surface, 3, {0, 10}, {100, 10}, ZVColor::Grey(10), ZVColor::Grey(20),
                             PixelRect{0, 0, 101, 20});
  auto rowHas = [&](int y, uint8_t v) {
    for (int x = 0; x < 101; ++x)
      if (p.at(x, y) == v) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(9, 10));
  EXPECT_TRUE(rowHas(10, 20));
  EXPECT_TRUE(rowHas(11, 10));
  EXPECT_FALSE(rowHas(8, 10) || rowHas(12, 10) || rowHas(10, 10));
  zvtest::Pixels none(10, 10);
  MW::DrawMulticolorDashLine(none.surface, 0, {0, 5}, {9, 5}, ZVColor::Grey(0), ZVColor::Grey(0),
                             PixelRect{0, 0, 10, 10});
  EXPECT_EQ(none.Count(255), 100);
}

}  // namespace
