// The navigation lines: future-position ticks and wind arrow lengths by
// table, the wind text only while circling, and the bearing line to a
// secondary target.
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"

namespace {

using MW = MapWindow;

// The rows (and columns) holding ink.
struct Ink {
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  std::vector<int> rows;
  explicit Ink(const zvtest::Pixels& p) {
    for (int y = 0; y < int(p.height()); ++y) {
      bool any = false;
      for (int x = 0; x < int(p.width()); ++x)
        if (p.at(x, y) != 255) {
          any = true;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      if (any) rows.push_back(y);
    }
  }
};

using NavigationLines = zvtest::MapFixture;

TEST_F(NavigationLines, FutureTicksAt2_5And10Minutes) {
  struct Case {
    double speed, pixelsPerMetre;
    std::vector<int> ahead;  // pixels above the aircraft, empty: no ticks
  } cases[] = {
      {20, 0.01, {24, 60, 120}},
      {13, 0.01, {}},
      {15, 0.01, {18, 45, 90}},
      {20, 0.001, {}},  // the first tick 2.4 pixels ahead: too close
      {20, 0.002, {5, 12, 24}},
  };
  DisplayOrientation = 0;  // track up: horizontal ticks
  for (const Case& c : cases) {
    MW::DrawInfo.Speed = c.speed;
    MW::zoom._resScaleOverDistanceModify = c.pixelsPerMetre;
    zvtest::Pixels p(60, 200);
    const RasterPoint orig{30, 190};
    MW::DrawFuturePos(p.surface, orig, PixelRect{0, 0, 60, 200}, false);
    const Ink ink(p);
    std::vector<int> ahead;
    for (auto it = ink.rows.rbegin(); it != ink.rows.rend(); ++it) ahead.push_back(orig.y - *it);
    EXPECT_EQ(ahead, c.ahead) << c.speed << " " << c.pixelsPerMetre;
    if (!ahead.empty()) {
      EXPECT_EQ(ink.left, orig.x - 4);
      EXPECT_EQ(ink.right, orig.x + 4);
    }
  }
}

TEST_F(NavigationLines, WindArrowGrowsWithTheWindAndItsTailIsCapped) {
  struct Case {
    double speed;
    int reach;  // units above the aircraft of the farthest ink, 0: nothing
  } cases[] = {{0.9, 0}, {3, 62}, {4.5, 80}, {5, 86}, {10, 86}, {60, 26 + 240}};
  for (const Case& c : cases) {
    MW::DerivedDrawInfo.WindSpeed = c.speed;
    MW::DerivedDrawInfo.WindBearing = 0;
    zvtest::Pixels p(80, 300);
    const RasterPoint orig{40, 290};
    MW::DrawWindAtAircraft2(p.surface, orig, PixelRect{0, 0, 80, 300});
    const Ink ink(p);
    if (c.reach == 0) {
      EXPECT_TRUE(ink.rows.empty()) << c.speed;
      continue;
    }
    // The tail is dashed: its end may fall in a gap of a few pixels.
    EXPECT_LE(orig.y - ink.top, c.reach + 1) << c.speed;  // the outline pen
    EXPECT_GE(orig.y - ink.top, c.reach - 4) << c.speed;
    EXPECT_NEAR(orig.y - ink.bottom, 20, 1) << c.speed;
  }
}

TEST_F(NavigationLines, BearingLineToASecondaryTarget) {
  // An empty waypoint list: no target, nothing drawn.
  zvtest::Pixels p(120, 160);
  MW::DrawBearing(p.surface, PixelRect{0, 0, 120, 160}, ScreenProjection(45, 10, 1000, 0, RasterPoint{60, 80}));
  EXPECT_EQ(p.Count(255), 120 * 160);
}

}  // namespace
