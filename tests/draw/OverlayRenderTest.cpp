// The map's overlay at each size: its values, the gates, the kind of a
// target, labels kept off one another, and the terrain warning.
#include "draw/PagesRenderSupport.h"

using namespace pagesrender;

namespace {

// The map's screen of a size, on final to a field, with every value of the
// overlay on; with gates a paraglider's before the start of a task.
void WholeOverlay(PagesRender& t, const Size& s, bool gates) {
  t.Screen(s);
  FinalApproach(6);
  Overlay_TopLeft = Overlay_TopMid = Overlay_TopRight = 1;
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = Overlay_LeftDown = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  OvertargetMode = 1;
  AircraftCategory = gates ? 1 : 0;
  PGNumberOfGates = gates ? 5 : 0;
  ActiveGate = gates ? 1 : -1;
  if (gates) {
    // Gates need a start and a second point.
    LockTaskData();
    WayPointList.push_back(WayPointList[NUMRESWP]);
    WayPointCalc.push_back(WAYPOINT_CALCULATED{});
    Task[1].Index = NUMRESWP + 1;
    UnlockTaskData();
  }
  MapSpaceMode = MSM_MAP;
}

// The map's overlay with every value on. Before a paraglider's start
// (overlay-gates) a pilot must see at the right the gate's time and state,
// the time to it, the time left after flying to the start (grey) and under
// them, at the right edge, the speed that makes the gate ("---" here, the
// start not yet computed), none of it towards the map's middle.
TEST_F(PagesRender, Overlay) {
  for (const Size& s : kSizes)
    for (bool gates : {false, true}) {
      WholeOverlay(*this, s, gates);
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawZevlook(p.surface, PixelRect{0, 0, s.w, s.h});
      zvtest::ExpectMatchesReference(p, Name(gates ? "overlay-gates" : "overlay", s));
    }
  AircraftCategory = 0;
  PGNumberOfGates = 0;
  ActiveGate = -1;
}

// Before a paraglider's start the overlay's right column holds the times to
// the gate and the speed that makes it, the widest of them the speed in
// miles an hour. Circling, the aircraft sits in the map's middle, where no
// value may be drawn over it: the rectangles the overlay notes for what it
// writes (the same texts) keep off the symbol's box at every size.
TEST_F(PagesRender, GateValuesKeepOffTheCentredAircraft) {
  const Size sizes[] = {{240, 320}, {480, 272}, {600, 800}, {800, 600}, {1072, 1448}};
  const int speedUnit = SpeedUnit_Config;
  for (const Size& s : sizes) {
    SpeedUnit_Config = 0;  // miles an hour
    Units::NotifyUnitChanged();
    WholeOverlay(*this, s, true);
    // Just under the speed the overlay writes as a number (300 m/s).
    const int toGate = GateTime(ActiveGate) - LocalTime();
    ASSERT_GT(toGate, 0);
    WayPointCalc[NUMRESWP].Distance = 299.0 * toGate;
    MW::mode._mode = MW::Mode::MODE_FLY_CIRCLING;
    RasterPoint origin;
    MW::CalculateOrigin(PixelRect{0, 0, s.w, s.h}, &origin);
    const PixelRect aircraft = MW::AircraftSymbolBox(origin);
    MW::ForgetKeptClear();
    zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
    MW::KeepZevlookClear(p.surface, PixelRect{0, 0, s.w, s.h});
    // The speed is there to keep off: a value right of the middle, near the aircraft's height.
    bool speed = false;
    for (const PixelRect& r : MW::KeptClear()) {
      EXPECT_FALSE(r.left < aircraft.right && aircraft.left < r.right && r.top < aircraft.bottom &&
                   aircraft.top < r.bottom)
          << s.w << "x" << s.h << ": a value (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
          << ") over the aircraft at (" << origin.x << "," << origin.y << ")";
      speed = speed || (r.top > aircraft.top - s.h / 4 && r.left > origin.x);
    }
    EXPECT_TRUE(speed) << s.w << "x" << s.h;
    MW::mode._mode = MW::Mode::MODE_FLY_CRUISE;
  }
  SpeedUnit_Config = speedUnit;
  Units::NotifyUnitChanged();
  AircraftCategory = 0;
  PGNumberOfGates = 0;
  ActiveGate = -1;
}

// Home as the overlay's target, the task's point the same field: the name at
// the top left carries the kind of target, "HOM FIELD", where the task point
// reads "FIELD" alone; a pilot must see that he no longer flies the task.
TEST_F(PagesRender, OverlayNamesTheKindOfATargetOtherThanTheTask) {
  const int home = HomeWaypoint;
  short* const places[] = {&Overlay_TopLeft,    &Overlay_TopMid,     &Overlay_TopRight,   &Overlay_LeftTop,
                           &Overlay_LeftMid,    &Overlay_LeftBottom, &Overlay_LeftDown,   &Overlay_RightTop,
                           &Overlay_RightMid,   &Overlay_RightBottom};
  short kept[std::size(places)];
  for (size_t k = 0; k < std::size(places); ++k) kept[k] = *places[k];
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}}) {
    Screen(s);
    FinalApproach(6);
    Overlay_TopLeft = 1;
    Overlay_TopMid = Overlay_TopRight = 0;
    Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = Overlay_LeftDown = 0;
    Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 0;
    HomeWaypoint = NUMRESWP;
    MapSpaceMode = MSM_MAP;
    std::vector<std::unique_ptr<zvtest::Pixels>> shots;
    for (short mode : {1, 5}) {
      OvertargetMode = mode;
      shots.push_back(std::make_unique<zvtest::Pixels>(unsigned(s.w), unsigned(s.h), 100));
      MW::DrawZevlook(shots.back()->surface, PixelRect{0, 0, s.w, s.h});
    }
    int differ = 0;
    for (int y = 0; y < s.h / 8; ++y)
      for (int x = 0; x < s.w / 2; ++x) differ += shots[0]->at(x, y) != shots[1]->at(x, y);
    EXPECT_GT(differ, 0) << "home reads like the task point";
    zvtest::ExpectMatchesReference(*shots[1], Name("overlay-home", s));
  }
  HomeWaypoint = home;
  OvertargetMode = 1;
  for (size_t k = 0; k < std::size(places); ++k) *places[k] = kept[k];
}

// On the moving map at 600x800: the frame's labels keep off the big values
// and the scale's status line, noted before they are drawn, but not the open
// map between them; the
// automatic MacCready mode shows as a whole letter in a box inside the
// screen, clear of its value.
TEST_F(PagesRender, OverlayKeepsLabelsOffAndShowsTheWholeModeLetter) {
  const Size s{600, 800};
  Screen(s);
  FinalApproach(6);
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  MW::DerivedDrawInfo.AutoMacCready = true;
  AutoMcMode = 3;
  MapSpaceMode = MSM_MAP;
  UseTotalEnergy = true;
  MW::ResetLabelDeclutter();
  MW::ForgetKeptClear();
  zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
  MW::KeepOverlaysClear(p.surface, PixelRect{0, 0, s.w, s.h}, true, true);
  MW::DrawZevlook(p.surface, PixelRect{0, 0, s.w, s.h});
  MW::DrawMapScale(p.surface, PixelRect{0, 0, s.w, s.h}, false);
  UseTotalEnergy = false;
  // Every dark pixel of the values and the texts lies in a rectangle kept clear.
  int outside = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (p.at(x, y) < 50 && !MW::InKeptClear(PixelRect{x, y, x + 1, y + 1})) ++outside;
  EXPECT_EQ(outside, 0);
  EXPECT_FALSE(MW::InKeptClear(PixelRect{280, 380, 320, 420}));  // the middle of the map
  // The mode box: black, its right edge inside the screen, with black right
  // of the letter's last white column.
  int boxRight = -1, letterRight = -1, boxTop = s.h, boxBottom = -1;
  for (int yy = 0; yy < s.h / 2; ++yy)
    for (int x = s.w - 60; x < s.w; ++x) {
      // A row of the box: black at the screen's last columns but two.
      if (p.at(s.w - 3, yy) != 0) continue;
      boxTop = std::min(boxTop, yy);
      boxBottom = std::max(boxBottom, yy);
      if (p.at(x, yy) == 0) boxRight = std::max(boxRight, x);
      if (p.at(x, yy) > 200) letterRight = std::max(letterRight, x);
    }
  ASSERT_GE(boxBottom, boxTop) << "no mode box";
  EXPECT_LT(boxRight, s.w - 1);
  EXPECT_GT(letterRight, 0);
  EXPECT_LT(letterRight, boxRight);
  MW::ResetLabelDeclutter();
  MW::DerivedDrawInfo.AutoMacCready = false;
}

// Without terrain, the status words beside the scale ("[NO TERRAIN]", the
// auto zoom, the bottom bar's stripe) grow leftwards along the wind's line
// at the lower left: in portrait they would run over the wind. The pilot
// must read both: the words wrap onto a line above, clear of the wind.
TEST_F(PagesRender, TerrainWarningKeepsOffTheWind) {
  zvtest::LanguageLoaded language("_@M1336 \"[NO TERRAIN]\"\r\n_@M1337 \"AutoZoom\"\r\n_@M1341 \"1 Navigation\"\r\n");
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}}) {
    Screen(s);
    BottomSize = 0;
    Overlay_LeftDown = 1;
    MapSpaceMode = MSM_MAP;
    MW::DerivedDrawInfo.TerrainValid = false;
    MW::DerivedDrawInfo.WindSpeed = 8.8;
    MW::DerivedDrawInfo.WindBearing = 261;
    DrawBottom = true;
    BottomMode = 1;
    MW::zoom.AutoZoom(true);
    const PixelRect rc{0, 0, s.w, s.h};
    // Past the frames of the fresh warning: the words of no terrain.
    for (int frame = 0; frame < 130; ++frame) {
      MW::MapScaleTexts texts;
      MW::PrepareMapScaleTexts(texts);
    }
    MW::ResetLabelDeclutter();
    MW::ForgetKeptClear();
    zvtest::Pixels wind(unsigned(s.w), unsigned(s.h), 100), scale(unsigned(s.w), unsigned(s.h), 100);
    MW::KeepOverlaysClear(wind.surface, rc, true, true);
    MW::DrawZevlook(wind.surface, rc);
    MW::DrawMapScale(scale.surface, rc, false);
    int windInk = 0, met = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w / 2; ++x) {
        if (wind.at(x, y) == 100) continue;
        ++windInk;
        for (int dx = -2; dx <= 2; ++dx)
          if (x + dx >= 0 && scale.at(x + dx, y) != 100) {
            ++met;
            break;
          }
      }
    const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_GT(windInk, 0) << where << ": no wind";
    EXPECT_EQ(met, 0) << where;
    if (s.w == 600) {
      // Both on one map: the wind alone on its line at the lower left, the
      // words of no terrain above the scale's line on the right.
      zvtest::Pixels both(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawZevlook(both.surface, rc);
      MW::DrawMapScale(both.surface, rc, false);
      zvtest::ExpectMatchesReference(both, "terrain-warning-wind-600x800.png");
    }
    MW::zoom.AutoZoom(false);
    DrawBottom = false;
  }
  MW::ForgetKeptClear();
  MW::ResetLabelDeclutter();
}


}  // namespace
