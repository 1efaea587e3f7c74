// The final glide bar: lengths and clamps by screen, the join of the two
// arrows, the cross, the texts and the offset it publishes.
#include <gtest/gtest.h>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/FinalGlideBar.h"
#include "draw/LayersTestSupport.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

using MW = MapWindow;

struct FinalGlideBarTest : zvtest::MapFixture {
  zvtest::TaskKept kept;
  short savedMode = GlideBarMode, savedOvertarget = OvertargetMode;
  int savedSize = ScreenSize, savedVarioSize = ZVVarioSize, savedVarioBar = ZVVarioBar;
  double savedMC = MACCREADY;
  void SetUp() override {
    MapFixture::SetUp();
    AltitudeUnit_Config = 1;
    Units::NotifyUnitChanged();
    GlideBarMode = 1;  // the secondary target
    OvertargetMode = 0;
    ScreenSize = ss640x480;
    ZVVarioSize = 0;
    ZVVarioBar = 0;
    MACCREADY = 1;
    zvtest::SetTask({{46.0, 7.0}});
  }
  void TearDown() override {
    GlideBarMode = savedMode;
    OvertargetMode = savedOvertarget;
    ScreenSize = savedSize;
    ZVVarioSize = savedVarioSize;
    ZVVarioBar = savedVarioBar;
    MACCREADY = savedMC;
    MapFixture::TearDown();
  }
  void TwoPointTask() {
    zvtest::SetTask({{46.0, 7.0}, {46.5, 7.0}});
    GlideBarMode = 2;
    MW::DerivedDrawInfo.ValidStart = true;
  }
  static FinalGlideBarLayout Layout() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    return LayoutFinalGlideBar(MW::DrawRect);
  }
};

TEST_F(FinalGlideBarTest, TargetArrivalByScreenAndClamp) {
  struct Case {
    int screen;
    double arrival;
    int h;
    bool above;
    const char* text;
  };
  const Case cases[] = {
      {ss640x480, 30, 30, true, "30"},      {ss640x480, 200, 50, true, "200"},
      {ss800x480, 200, 45, true, "200"},    {ss400x240, -200, -45, false, "-200"},
      {ss480x272, 200, 40, true, "200"},    {ss480x234, -60, -40, false, "-60"},
      {ss600x800, -3001, -50, false, "---"}, {ss600x800, 0, 0, false, "0"},
  };
  for (const Case& c : cases) {
    ScreenSize = c.screen;
    WayPointCalc[0].AltArriv[AltArrivMode] = c.arrival;
    const FinalGlideBarLayout l = Layout();
    SCOPED_TRACE(testing::Message() << c.screen << " " << c.arrival);
    ASSERT_TRUE(l.shown);
    EXPECT_FALSE(l.taskMode);
    EXPECT_EQ(l.h, c.h);
    EXPECT_EQ(l.above, c.above);
    EXPECT_STREQ(l.text, c.text);
    // The arrow's tip points along the bar.
    EXPECT_EQ(l.GlideBar[0].y, 80 - c.h);
    EXPECT_EQ(l.GlideBar[1].y, c.h < 1 ? 80 - c.h + 9 : 80 - c.h - 9);
    // Text 5 below the base over the bar, 15 above the base under it.
    EXPECT_EQ(l.textAt.y, c.h >= 0 ? 85 : 65);
    EXPECT_EQ(l.GlideBarOffset, 18);
  }
}

TEST_F(FinalGlideBarTest, TaskModeOnePixelPerEightMetres) {
  TwoPointTask();
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  struct Case {
    double diff, diff0;
    int h, h0;
    bool reference;
  };
  const Case cases[] = {
      {-100, -100, -12, 0, true},   // equal below: the reference counts as 0
      {-100, -300, -12, -37, true}, // below, notched
      {240, 400, 30, 50, true},     // above, the reference on the head
      {240, 260, 32, 32, false},    // within 4 pixels: one arrow
      {-80, 240, -10, 30, true},
  };
  for (const Case& c : cases) {
    d.TaskAltitudeDifference = c.diff;
    d.TaskAltitudeDifference0 = c.diff0;
    const FinalGlideBarLayout l = Layout();
    SCOPED_TRACE(testing::Message() << c.diff << "/" << c.diff0);
    EXPECT_TRUE(l.taskMode);
    EXPECT_EQ(l.h, c.h);
    EXPECT_EQ(l.h0, c.h0);
    EXPECT_EQ(l.drawReference, c.reference);
  }
  // The notch: the red bar's end at the reference arrow moved down by
  // max(3, h - 2 h0) = 62.
  d.TaskAltitudeDifference = -100;
  d.TaskAltitudeDifference0 = -300;
  const FinalGlideBarLayout notched = Layout();
  EXPECT_EQ(notched.GlideBar0[0].y, 80 + 37 + 62);
  EXPECT_EQ(notched.GlideBar[3].y, notched.GlideBar0[0].y);
  EXPECT_EQ(notched.GlideBar[4].y, notched.GlideBar0[1].y);
  // Above: the reference's base on the current head.
  d.TaskAltitudeDifference = 240;
  d.TaskAltitudeDifference0 = 400;
  const FinalGlideBarLayout above = Layout();
  EXPECT_EQ(above.GlideBar0[3].y, above.GlideBar[0].y);
  EXPECT_EQ(above.GlideBar0[4].y, above.GlideBar[1].y);
}

TEST_F(FinalGlideBarTest, BeforeAValidStartTheBarIsEmpty) {
  TwoPointTask();
  MW::DerivedDrawInfo.ValidStart = false;
  MW::DerivedDrawInfo.TaskAltitudeDifference = 500;
  const FinalGlideBarLayout l = Layout();
  EXPECT_FALSE(l.valid);
  EXPECT_EQ(l.h, 0);
  EXPECT_FALSE(l.drawReference);
  EXPECT_FALSE(l.cross);
  EXPECT_STREQ(l.text, "---");
}

TEST_F(FinalGlideBarTest, CrossAndTexts) {
  WayPointCalc[0].AltArriv[AltArrivMode] = -40;
  MW::DerivedDrawInfo.NextAltitudeDifference = -40;
  MACCREADY = 0;
  EXPECT_TRUE(Layout().cross);
  MACCREADY = 0.5;
  EXPECT_FALSE(Layout().cross);
  TwoPointTask();
  MACCREADY = 1;
  MW::DerivedDrawInfo.TaskTimeToGo = 900001;
  EXPECT_TRUE(Layout().cross);
  MW::DerivedDrawInfo.TaskTimeToGo = 3600;
  EXPECT_FALSE(Layout().cross);
  // A paraglider above the glide path reads its arrival altitude.
  MW::DerivedDrawInfo.TaskAltitudeDifference = 120;
  MW::DerivedDrawInfo.TaskAltitudeArrival = 1320;
  EXPECT_STREQ(Layout().text, "120");
  AircraftCategory = 1;
  EXPECT_STREQ(Layout().text, "1320");
  // Feet.
  AltitudeUnit_Config = 0;
  Units::NotifyUnitChanged();
  EXPECT_STREQ(Layout().text, "4331");
  AltitudeUnit_Config = 1;
  Units::NotifyUnitChanged();
}

TEST_F(FinalGlideBarTest, NoTargetNoBarAndNoOffset) {
  OvertargetMode = 5;  // home
  HomeWaypoint = -1;
  GlideBarOffset = 33;
  zvtest::Pixels p(120, 160, 200);
  MW::DrawFinalGlide(p.surface, MW::DrawRect);
  EXPECT_EQ(GlideBarOffset, 0);
  EXPECT_EQ(p.Count(200), 120 * 160);
  OvertargetMode = 0;
  GlideBarMode = 0;
  GlideBarOffset = 33;
  MW::DrawFinalGlide(p.surface, MW::DrawRect);
  EXPECT_EQ(GlideBarOffset, 0);
}

TEST_F(FinalGlideBarTest, AboveAndBelowWithTheReferenceArrow) {
  zvtest::FontsLoaded fonts({}, {&MapWaypointBoldFont});
  TwoPointTask();
  zvtest::Pixels p(120, 160, 200);
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  d.TaskAltitudeDifference = 240;
  d.TaskAltitudeDifference0 = 400;
  MW::DrawFinalGlide(p.surface, PixelRect{0, 0, 60, 160});
  const int offsetAbove = GlideBarOffset;
  d.TaskAltitudeDifference = -80;
  d.TaskAltitudeDifference0 = -240;
  MACCREADY = 0;  // and below the glide at MacCready zero: the cross
  MW::DrawFinalGlide(p.surface, PixelRect{60, 0, 120, 160});
  zvtest::ExpectMatchesReference(p, "final_glide_bar.png");
  // The bar's width or its text's, whichever is wider, and one more.
  EXPECT_GE(offsetAbove, 19);
  EXPECT_LE(offsetAbove, 40);
}

}  // namespace
