/*
 * Checks how the moving map chooses and keeps its scale: the list of scales for each distance
 * unit, stepping and limiting on that list, a separate scale for cruise, circling and pan, and
 * automatic zoom. The code under test works on static members of MapWindow, so the fixture sets
 * units, window size and task state before a test and clears the flight mode after it. A case sets
 * the unit, fills the list if it depends on it, sends a zoom event or a wanted scale, and reads
 * the result back. Expected values are often written as scale times 1.4, because the list's
 * nominal figures are 1.4 times the scale held by the zoom.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Units.h"
#include "draw/DrawTestSupport.h"
#include "draw/Sideview.h"

namespace {

using MW = MapWindow;
using Mode = MapWindow::Mode;

struct ZoomTest : zvtest::MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    // The unit has to be chosen before NotifyUnitChanged, and both before a test fills the scale
    // list, since the list's entries depend on the unit.
    DistanceUnit_Config = 2;  // kilometres
    Units::NotifyUnitChanged();
    MW::DrawRect = PixelRect{0, 0, 600, 800};
    AATEnabled = false;
    ActiveTaskPoint = -1;
  }
  void TearDown() override {
    // The mode is static, so a circling or pan mode left by one test would otherwise select
    // another scale slot in the next.
    MW::mode = Mode{};
    MapFixture::TearDown();
  }
};

TEST_F(ZoomTest, ScaleListHoldsTheNominalScalesOfTheUnit) {
  MW::FillScaleListForEngineeringUnits();
  ASSERT_EQ(MW::ScaleListCount, 24);
  // An integer ratio R / W would make every entry infinite or zero.
  for (int i = 0; i < MW::ScaleListCount; ++i) {
    EXPECT_TRUE(std::isfinite(MW::ScaleList[i]));
    EXPECT_GT(MW::ScaleList[i], 0);
  }
  struct Case {
    double wanted, found;
    int index;
  };
  // A wanted value between entries gives a neighbouring one: 3.6 finds 3.5 at index 14. The values
  // 0.01 and 75 are the two ends, index 0 and 23 of the 24 entries.
  for (const Case c : {Case{0.01, 0.01, 0}, Case{1.0, 1.0, 11}, Case{75, 75, 23}, Case{3.6, 3.5, 14}}) {
    EXPECT_NEAR(MW::FindMapScale(c.wanted / 1.4) * 1.4, c.found, 1e-9);
    EXPECT_EQ(MW::ScaleCurrent, c.index) << c.wanted;
  }
}

TEST_F(ZoomTest, MileListsHaveTheirOwnEntries) {
  struct Case {
    int unitConfig;
    int count;
    double first;
  };
  for (const Case c : {Case{0, 22, 0.00946967387991466}, Case{1, 22, 0.00822858884486437}}) {
    DistanceUnit_Config = c.unitConfig;
    Units::NotifyUnitChanged();
    MW::FillScaleListForEngineeringUnits();
    EXPECT_EQ(MW::ScaleListCount, c.count);
    // The tolerance is far below the first entry itself, so the two mile lists, whose first
    // entries differ by about 0.0012, cannot be mistaken for each other.
    EXPECT_NEAR(MW::FindMapScale(c.first / 1.4) * 1.4, c.first, 1e-12);
    EXPECT_EQ(MW::ScaleCurrent, 0);
  }
}

TEST_F(ZoomTest, StepsMoveAlongTheListAndStopAtItsEnds) {
  MW::FillScaleListForEngineeringUnits();
  struct Case {
    double from;
    int step;
    double to;
  };
  // A step of 3 moves three entries, from 1.0 at index 11 to 3.5 at index 14. A step of 8 is not
  // eight entries: it doubles or halves the scale, 1.0 to 2.0 or 0.5. Past either end the scale
  // stays put.
  for (const Case c : {Case{1.0, 3, 3.5}, Case{1.0, -3, 0.35}, Case{1.0, 8, 2.0}, Case{1.0, -8, 0.5},
                       Case{0.01, -1, 0.01}, Case{75, 1, 75}}) {
    MW::FindMapScale(c.from / 1.4);
    EXPECT_NEAR(MW::StepMapScale(c.step) * 1.4, c.to, 1e-9) << c.from << " step " << c.step;
  }
}

TEST_F(ZoomTest, LimitNeverGoesBelowTheModeMinimum) {
  MW::FillScaleListForEngineeringUnits();
  struct Case {
    unsigned mode;
    bool autoZoom;
    short category;
    double minimumMetres;
  };
  for (const Case c : {Case{Mode::MODE_FLY_CIRCLING, false, 0, 50}, Case{Mode::MODE_FLY_CIRCLING, false, 1, 10},
                       Case{Mode::MODE_FLY_CRUISE, true, 0, 600}, Case{Mode::MODE_FLY_CRUISE, false, 0, 100},
                       Case{Mode::MODE_FLY_CRUISE, false, 2, 10}}) {
    MW::mode._mode = c.mode;
    MW::zoom._autoZoom = c.autoZoom;
    AircraftCategory = c.category;
    const double limited = MW::LimitMapScale(0.0001);
    // The minimum is in metres and the scale in kilometres, so 50 m means limited * 1.4 is at
    // least 0.05. The tiny addend absorbs rounding when the limit is met exactly.
    EXPECT_GE(limited * 1.4 + 1e-12, c.minimumMetres / 1000) << "mode " << c.mode << " category " << c.category;
    EXPECT_LE(MW::LimitMapScale(1000), 160);
  }
}

TEST_F(ZoomTest, AScaleThatIsNoNumberIsTheLargest) {
  // A scale from a calculation (the target zoom distance) may be anything.
  for (const bool list : {false, true}) {
    // The first round leaves the list as it stands; the second fills it, so the same limits are
    // checked again on a filled list.
    if (list) MW::FillScaleListForEngineeringUnits();
    const double largest = MW::LimitMapScale(1000);
    EXPECT_DOUBLE_EQ(MW::LimitMapScale(std::nan("")), largest) << list;
    EXPECT_DOUBLE_EQ(MW::LimitMapScale(HUGE_VAL), largest) << list;
    // Minus infinity counts as a very small scale and ends at the minimum, unlike NaN and plus
    // infinity.
    EXPECT_DOUBLE_EQ(MW::LimitMapScale(-HUGE_VAL), MW::LimitMapScale(0.0001)) << list;
    MW::zoom.EventSetZoom(std::nan(""));
    MW::zoom.UpdateMapScale();
    EXPECT_DOUBLE_EQ(MW::zoom.Scale(), largest) << list;
    EXPECT_GT(MW::zoom.DrawScale(), 0) << list;
  }
}

TEST_F(ZoomTest, EachModeKeepsItsOwnScale) {
  MW::FillScaleListForEngineeringUnits();
  MW::zoom.Reset();
  EXPECT_NEAR(MW::zoom.RequestedScale(), 2.5, 1e-9);
  // The sign is opposite to StepMapScale: here a positive step makes the scale smaller, there
  // larger.
  MW::zoom.EventScaleZoom(1);  // one step in
  const double cruise = MW::zoom.RequestedScale();
  EXPECT_LT(cruise, 2.5);

  MW::mode.Fly(Mode::MODE_FLY_CIRCLING);
  EXPECT_NEAR(MW::zoom.RequestedScale() * 1.4, 0.1, 1e-9);

  MW::mode.Fly(Mode::MODE_FLY_CRUISE);
  EXPECT_DOUBLE_EQ(MW::zoom.RequestedScale(), cruise);

  // Pan starts at the scale shown and zooms on its own slot.
  MW::Event_Pan(1);
  EXPECT_DOUBLE_EQ(MW::zoom.RequestedScale(), cruise);
  MW::zoom.EventScaleZoom(-1);
  EXPECT_GT(MW::zoom.RequestedScale(), cruise);
  MW::Event_Pan(0);
  EXPECT_DOUBLE_EQ(MW::zoom.RequestedScale(), cruise);

  // Without the circling slot circling uses the cruise scale.
  MW::zoom.CircleZoom(false);
  MW::mode.Fly(Mode::MODE_FLY_CIRCLING);
  EXPECT_DOUBLE_EQ(MW::zoom.RequestedScale(), cruise);
}

TEST_F(ZoomTest, ACopiedZoomRequestsOnItsOwnScales) {
  // The fixtures reset the map's zoom by assigning a fresh one; the copy's
  // requested scale must live in the copy, not in the object it came from.
  MW::Zoom original;
  original.Reset();
  const double cruise = original.RequestedScale();
  MW::Zoom copy;
  copy = original;
  copy.RequestedScale(cruise / 2);
  EXPECT_DOUBLE_EQ(original.RequestedScale(), cruise);
  EXPECT_DOUBLE_EQ(copy.RequestedScale(), cruise / 2);
  // Reads the slot itself, as RequestedScale could return the right number while still pointing
  // into another object.
  EXPECT_DOUBLE_EQ(copy._modeScale[MW::Zoom::SCALE_CRUISE], cruise / 2);
}

TEST_F(ZoomTest, ModifyMapScaleGivesPixelsPerDegree) {
  MW::zoom.Reset();
  MW::zoom.ModifyMapScale();
  // 2.5 km over 30 reference pixels.
  EXPECT_NEAR(MW::zoom.DrawScale(), 30 / (2500.0 / 111194), 1e-6);
  EXPECT_NEAR(MW::zoom.RealScale(), 2.5, 1e-12);
}

TEST_F(ZoomTest, AZoomStepEndsAutomaticZoomInCruiseOnly) {
  MW::zoom.Reset();
  MW::zoom.AutoZoom(true);
  MW::mode._mode = Mode::MODE_FLY_CIRCLING;
  MW::zoom.EventScaleZoom(1);
  EXPECT_TRUE(MW::zoom.AutoZoom());
  MW::mode._mode = Mode::MODE_FLY_CRUISE;
  MW::zoom.EventScaleZoom(1);
  EXPECT_FALSE(MW::zoom.AutoZoom());
}

// On a side-view or radar page a zoom step is the page's own up or down,
// except while panning.
TEST_F(ZoomTest, OnAMultimapPageAZoomStepIsThePageEvent) {
  MW::zoom.Reset();
  const double scale = MW::zoom.RequestedScale();
  RasterPoint at;
  // Takes out an event that may still be pending, so that the first case sees only its own.
  TakeSideviewEvent(&at);
  struct Case {
    short page;
    // Only the sign decides the event: 1 and 2 give 4, -1 and -4 give 5.
    int vswitch;
    short event;
  } cases[] = {{19, 1, 4}, {22, -1, 5}, {18, 2, 4}, {23, -4, 5}};
  for (const Case& c : cases) {
    MapSpaceMode = c.page;
    MW::zoom.EventScaleZoom(c.vswitch);
    EXPECT_EQ(TakeSideviewEvent(&at), c.event) << c.page;
    EXPECT_DOUBLE_EQ(MW::zoom.RequestedScale(), scale) << c.page;
  }
  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_PAN;
  MW::zoom.EventScaleZoom(1);
  EXPECT_EQ(TakeSideviewEvent(&at), 0);
  EXPECT_NE(MW::zoom.RequestedScale(), scale);
  MapSpaceMode = MSM_MAP;
}

}  // namespace

namespace {

TEST_F(ZoomTest, AParagliderNearTheNextPointGetsAutomaticZoomOnce) {
  AircraftCategory = 1;
  AutoZoom_Config = true;
  PGAutoZoomThreshold = 5000;
  MW::zoom.Reset();
  MW::zoom.AutoZoom(false);
  struct Step {
    double distance;
    bool userOff;  // the pilot switches it off before this step
    bool on;
  };
  // With a threshold of 5000, coming down to 4000 switches it on. Switched off at 3000 it stays
  // off, also at 5100 and 5300; after that excursion beyond the threshold, 4000 switches it on
  // again.
  for (const Step s : {Step{8000, false, false}, Step{4000, false, true}, Step{3000, true, false},
                       Step{5100, false, false}, Step{5300, false, false}, Step{4000, false, true}}) {
    if (s.userOff) MW::zoom.EventAutoZoom(0);
    MW::DerivedDrawInfo.ZoomDistance = s.distance;
    MW::zoom.UpdateMapScale();
    EXPECT_EQ(MW::zoom.AutoZoom(), s.on) << s.distance;
  }
  AutoZoom_Config = false;
}

TEST_F(ZoomTest, AutomaticZoomShowsTheDistanceToTheNextPoint) {
  MW::zoom.Reset();
  MW::zoom.EventAutoZoom(1);
  DisplayOrientation = 0;  // track up in cruise: a factor of 4
  MW::DerivedDrawInfo.ZoomDistance = 4000;
  MW::zoom.UpdateMapScale();
  // 4000 m divided by 4 is 1000 m, which is 1.0 in the zoom's kilometres.
  EXPECT_NEAR(MW::zoom.Scale(), 1.0, 1e-9);
}

}  // namespace
