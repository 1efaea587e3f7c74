// The map's touch handling, pages, custom and virtual keys in-process:
// pushed presses and releases under a manual clock, on a 600 x 800 screen.
#include <gtest/gtest.h>

#include <string>

#include "InputEventsTestSupport.h"
#include "ScreenSetupTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "lib/math/SineTable.h"
#include "ui/CustomKeys.h"
#include "ui/SetModeType.h"
#include "ui/UpdateConf.h"
#include "ui/VirtualKeys.h"

namespace {

class MapInput : public zvtest::InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    ScreenLandscape = false;
    ScreenScale::screen_scale_int = 2560;
    ScreenSizeX = 600;
    ScreenSizeY = 800;
    BottomSize = 80;
    AircraftMenuSize = 60;
    CompassMenuSize = 60;
    GestureSize = 60;
    IphoneGestures = false;
    UseUngestures = true;
    TopSize = 40;
    DrawBottom = true;
    CustomKeyTime = 700;
    LockModeStatus = false;
    ignorenext = false;
    MouseWasPanMoving = false;
    MapWindow::pressed = false;
    MapWindow::tsDownTime.Reset();
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;
    MapWindow::MapRect = PixelRect{0, 0, 600, 800};
    MapWindow::UpdateActiveScreenZone(MapWindow::MapRect);
    MapWindow::FillScaleListForEngineeringUnits();
    InitSineTable();
    saved_distance = DISTANCEMODIFY;
    DISTANCEMODIFY = 0.001;  // km
    MapWindow::zoom.Reset();
    MapWindow::zoom.ModifyMapScale();
    for (bool* p : {&ConfIP11, &ConfIP12, &ConfIP13, &ConfIP14, &ConfIP15, &ConfIP16, &ConfIP17, &ConfIP21,
                    &ConfIP22, &ConfIP23, &ConfIP24, &ConfIP31, &ConfIP32, &ConfIP33})
      *p = true;
    for (int i = 0; i < 10; ++i) ConfBB[i] = i != 0;
    ConfBB0Auto = false;
    BottomMode = 1;
    Reset_Multimap_Mode();
    Reset_Multimap_Flags();
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    InitModeTable();
    SetModeType(0, 1);  // past the welcome page, on the map
    UpdateConfIP();
    UpdateConfBB();
    InitCustomKeys();
    SetMessageBoxAnswerer(Answer);
    answers = 0;
    UseMenu("T.TXT", "mode=Menu\nlabel=Exit\nlocation=16\nevent=StatusMessage MenuShown\n\n");
    Read();
  }
  void TearDown() override {
    DISTANCEMODIFY = saved_distance;
    SetMessageBoxAnswerer(nullptr);
    CustomKeyModeAircraftIcon = 0;
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;
    InputEventsTest::TearDown();
  }
  static int Answer(const char*, const char*, MsgType_t) {
    ++answers;
    return IdNo;
  }
  // A press at p held for ms, released at q.
  void Press(RasterPoint p, unsigned ms, RasterPoint q) {
    MapWindow::_OnLButtonDown(p);
    clock.AdvanceMS(ms);
    MapWindow::_OnLButtonUp(q);
  }
  void Press(RasterPoint p, unsigned ms) { Press(p, ms, p); }
  bool MenuOpen() const { return std::string(InputEvents::getMode()) == "Menu"; }

  zvtest::ScreenValuesKept kept;
  double saved_distance = 0;
  static int answers;
};

int MapInput::answers = 0;

TEST_F(MapInput, TheMenuCornerByHowLongItIsHeld) {
  const RasterPoint corner{595, 715};  // right of and below the corner, above the bar
  CustomKeyModeAircraftIcon = ckBooster;
  struct Case {
    unsigned ms;
    bool menu;
    bool booster;
  };
  for (const Case& c : {Case{350, true, false}, Case{351, false, false}, Case{800, false, true}}) {
    InputEvents::setMode("default");
    const int thermals = LogCount("FEEL THE THERMAL");
    Press(corner, c.ms);
    EXPECT_EQ(MenuOpen(), c.menu) << c.ms;
    EXPECT_EQ(LogCount("FEEL THE THERMAL") - thermals, c.booster ? 1 : 0) << c.ms;
  }
  // Without a corner key the long press opens the menu.
  InputEvents::setMode("default");
  CustomKeyModeAircraftIcon = ckDisabled;
  Press(corner, 800);
  EXPECT_TRUE(MenuOpen());
  // 1.5 s falls through to the map: the long press lists nearby objects
  // (none: the search widens to 160 km and says so).
  InputEvents::setMode("default");
  Press(corner, 1500);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(LogCount(MsgToken(2248)), 1);
}

TEST_F(MapInput, ASwipeTurnsThePageATapZooms) {
  // Right to left: the previous page of group 0, the last side view.
  Press({450, 400}, 100, {150, 400});
  EXPECT_EQ(MapSpaceMode, 22);
  Press({150, 400}, 100, {450, 400});
  EXPECT_EQ(MapSpaceMode, MSM_MAP);
  const double before = MapWindow::zoom.RequestedScale();
  ASSERT_GT(before, 0);
  Press({300, 100}, 100);  // upper half: zoom in
  EXPECT_LT(MapWindow::zoom.RequestedScale(), before);
}

TEST_F(MapInput, InPanTheBottomBarWantsMoreThan144ms) {
  MapWindow::mode._mode |= MapWindow::Mode::MODE_PAN;
  const double scale = MapWindow::zoom.RequestedScale();
  Press({300, 780}, 144);
  EXPECT_EQ(MapWindow::zoom.RequestedScale(), scale);
  EXPECT_EQ(BottomMode, 1);
  Press({300, 780}, 145);  // the lower part of the map in pan: the down key
  EXPECT_EQ(BottomMode, 1);
  EXPECT_EQ(ModeIndex, 0);
}

TEST_F(MapInput, InPanADragPansAndNeverZooms) {
  MapWindow::mode._mode |= MapWindow::Mode::MODE_PAN;
  MapWindow::PanLatitude = 46.0;
  MapWindow::PanLongitude = 8.0;
  PanRefreshed = false;
  const double scale = MapWindow::zoom.RequestedScale();
  MapWindow::_OnLButtonDown({300, 200});
  clock.AdvanceMS(50);
  MapWindow::_OnDragMove({200, 200});
  clock.AdvanceMS(50);
  MapWindow::_OnLButtonUp({200, 200});
  EXPECT_GT(MapWindow::PanLongitude, 8.0);  // dragged left: the map centre moves east
  EXPECT_DOUBLE_EQ(MapWindow::zoom.RequestedScale(), scale);
  EXPECT_FALSE(MouseWasPanMoving);
  EXPECT_FALSE(ignorenext);
}

TEST_F(MapInput, ALongPressOnASideViewIsItsPageEvent) {
  SetModeType(0, 2);  // page 19
  RasterPoint at{0, 0};
  Press({300, 400}, 479);
  EXPECT_NE(TakeSideviewEvent(&at), 11);
  // The draw thread takes the event with the point pressed.
  Press({310, 420}, 480);
  EXPECT_EQ(TakeSideviewEvent(&at), 11);
  EXPECT_EQ(at, (RasterPoint{310, 420}));
  // A press clears a page event not yet taken, but never a tap.
  PostSideviewEvent(4, RasterPoint{0, 0});
  MapWindow::_OnLButtonDown({10, 10});
  MapWindow::_OnLButtonUp({10, 10});
  EXPECT_EQ(TakeSideviewEvent(&at), 0);
  PostSideviewEvent(11, RasterPoint{5, 6});
  MapWindow::_OnLButtonDown({10, 10});
  EXPECT_EQ(TakeSideviewEvent(&at), 11);
  EXPECT_EQ(at, (RasterPoint{5, 6}));
}

// On the FLARM radar a tap in the upper part zooms in and one in the lower
// part zooms out: the page takes them as the up and down keys.
TEST_F(MapInput, ATapZoomsTheRadar) {
  MapSpaceMode = PAGE_RADAR;
  RasterPoint at{0, 0};
  TakeSideviewEvent(&at);
  Press({300, 150}, 100);
  EXPECT_EQ(TakeSideviewEvent(&at), 4);
  Press({300, 650}, 100);
  EXPECT_EQ(TakeSideviewEvent(&at), 5);
  Press({300, 400}, 100);  // the middle: no zoom
  const short middle = TakeSideviewEvent(&at);
  EXPECT_NE(middle, 4);
  EXPECT_NE(middle, 5);
  MapSpaceMode = MSM_MAP;
}

TEST_F(MapInput, ALockedScreenAnswersOnlyTheDoubleTapInItsCorner) {
  LockModeStatus = true;
  Press({595, 795}, 100);
  EXPECT_FALSE(MenuOpen());
  MapWindow::_OnLButtonDblClick({10, 10});
  EXPECT_TRUE(LockModeStatus);
  MapWindow::_OnLButtonDblClick({595, 795});
  EXPECT_EQ(LogCount(MsgToken(964)), LockModeStatus ? 0 : 1);
  LockModeStatus = false;
}

TEST_F(MapInput, GroupsPagesAndStripesStep) {
  // Without FLARM the traffic group is skipped both ways.
  SetModeIndex(3);
  NextModeIndex();
  EXPECT_EQ(ModeIndex, 0);
  PreviousModeIndex();
  EXPECT_EQ(ModeIndex, 3);
  GPS_INFO.FLARM_Available = true;
  NextModeIndex();
  EXPECT_EQ(ModeIndex, 4);
  GPS_INFO.FLARM_Available = false;

  // All information pages off: group 1 is skipped.
  for (bool* p : {&ConfIP11, &ConfIP12, &ConfIP13, &ConfIP14, &ConfIP15, &ConfIP16, &ConfIP17}) *p = false;
  UpdateConfIP();
  SetModeIndex(0);
  NextModeIndex();
  EXPECT_EQ(ModeIndex, 2);

  SetModeType(0, 4);
  EXPECT_EQ(MapSpaceMode, 21);
  const short page = MapSpaceMode;
  SetModeType(7, 0);   // outside the table
  SetModeType(2, 10);  // a page group 2 lacks
  SetModeType(-1, 1);
  EXPECT_EQ(MapSpaceMode, page);
  SetModeIndex(5);
  EXPECT_EQ(LogCount("ERR-137 INVALID MODEINDEX"), 1);

  // Only stripe 1: the bar stays on it; circling with the automatic stripe 0
  // it alternates.
  for (int i = 0; i < 10; ++i) ConfBB[i] = false;
  UpdateConfBB();
  BottomBarChange(true);
  EXPECT_EQ(BottomMode, 1);
  BottomBarChange(false);
  EXPECT_EQ(BottomMode, 1);
  ConfBB0Auto = true;
  MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CIRCLING;
  BottomBarChange(true);
  EXPECT_EQ(BottomMode, 0);
  BottomBarChange(true);
  EXPECT_EQ(BottomMode, 1);
}

TEST_F(MapInput, CustomKeysByPlaceAndAction) {
  EXPECT_FALSE(CustomKeyHandler(1000));
  EXPECT_FALSE(CustomKeyHandler(7));
  EXPECT_EQ(LogCount("ERR-725 UNKNOWN CUSTOMKEY"), 1);
  EXPECT_FALSE(CustomKeyHandler(1062));
  EXPECT_EQ(LogCount("ERR-726 INVALID CUSTOMKEY=62"), 1);
  CustomKeyModeLeft = -5;  // a damaged setting
  EXPECT_FALSE(CustomKeyHandler(1));
  EXPECT_EQ(LogCount("ERR-726 INVALID CUSTOMKEY=-5"), 1);
  CustomKeyModeLeft = 0;

  // Toggle map from an information page and back.
  SetModeIndex(1);
  EXPECT_TRUE(CustomKeyHandler(1000 + ckToggleMap));
  EXPECT_EQ(ModeIndex, 0);
  EXPECT_TRUE(CustomKeyHandler(1000 + ckToggleMap));
  EXPECT_EQ(ModeIndex, 1);

  SetModeType(0, 1);
  DisplayOrientation = 5;
  CustomKeyHandler(1000 + ckMapOrient);
  EXPECT_EQ(DisplayOrientation, 0);

  FAI_OptimizerMode = 3;
  CustomKeyHandler(1000 + ckOtimizerPointsToggle);
  EXPECT_EQ(FAI_OptimizerMode, 4u);
  CustomKeyHandler(1000 + ckOtimizerPointsToggle);
  EXPECT_EQ(FAI_OptimizerMode, 3u);

  // On the ground the forced landing only says so; nothing is asked.
  CALCULATED_INFO.Flying = false;
  CustomKeyHandler(1000 + ckForceLanding);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(LogCount(MsgToken(922)), 1);
  CustomKeyHandler(1000 + ckResetOdometer);
  EXPECT_EQ(answers, 1);  // asked, and No changes nothing
}

TEST_F(MapInput, VirtualKeysFollowTheMapAfterARotation) {
  // Portrait: the right third of the bottom bar steps the stripe.
  BottomMode = 1;
  EXPECT_EQ(ProcessVirtualKey(550, 790, 100, 0), 0);
  EXPECT_EQ(BottomMode, 2);
  // Landscape after a rotation: x 550 is in the middle third now.
  MapWindow::MapRect = PixelRect{0, 0, 1200, 600};
  ScreenSizeX = 1200;
  ScreenSizeY = 600;
  MapWindow::UpdateActiveScreenZone(MapWindow::MapRect);
  ProcessVirtualKey(550, 590, 100, 0);
  EXPECT_EQ(BottomMode, 2);
  EXPECT_EQ(ModeIndex, 1);
  MapWindow::MapRect = PixelRect{0, 0, 600, 800};
  MapWindow::UpdateActiveScreenZone(MapWindow::MapRect);

  // The moving map: up and down keys, held ones too.
  SetModeType(0, 1);
  EXPECT_EQ(ProcessVirtualKey(300, 100, 100, 0), 38);
  EXPECT_EQ(ProcessVirtualKey(300, 100, 2000, 0), 193);
  EXPECT_EQ(ProcessVirtualKey(300, 650, 100, 0), 40);

  // A list without pages stays on its first; "next" on the last wraps.
  SetModeType(2, 1);  // landables
  Numpages = 0;
  ProcessVirtualKey(0, 0, 0, 1);
  EXPECT_EQ(SelectedPage[2], 0);
  Numpages = 3;
  SelectedPage[2] = 2;
  ProcessVirtualKey(0, 0, 0, 2);
  EXPECT_EQ(SelectedPage[2], 0);

  // The airspace list's header sorts like the others, by the box tapped:
  // boxes 0..4 end at x 100, 200, ..., 500.
  SetModeType(2, 3);
  SortBoxY[16] = 100;
  for (int i = 0; i < 5; ++i) SortBoxX[16][i] = short((i + 1) * 100);
  ProcessVirtualKey(250, 50, 100, 0);
  EXPECT_EQ(SortedMode[16], 2);
  ProcessVirtualKey(450, 50, 100, 0);
  EXPECT_EQ(SortedMode[16], 4);
  ProcessVirtualKey(50, 50, 100, 0);
  EXPECT_EQ(SortedMode[16], 0);
  EXPECT_EQ(LogCount("ERR-022"), 0);

  // The welcome page always gives way to the map.
  SetModeType(0, 0);
  ProcessVirtualKey(300, 300, 100, 0);
  EXPECT_EQ(MapSpaceMode, MSM_MAP);
}

// From start-up, the welcome page first; then every page step, either way
// round the map's group, shows a page other than the one before.
TEST_F(MapInput, EveryPageStepFromStartUpShowsAnotherPage) {
  InitModeTable();
  EXPECT_EQ(MapSpaceMode, PAGE_WELCOME);
  for (bool forward : {true, false}) {
    InitModeTable();
    short before = MapSpaceMode;
    for (int step = 0; step < 6; ++step) {
      forward ? NextModeType() : PreviousModeType();
      EXPECT_NE(MapSpaceMode, before) << (forward ? "forward" : "back") << " step " << step;
      before = MapSpaceMode;
    }
  }
  // Leaving the welcome page for the map, the first step goes on to the
  // first side view.
  InitModeTable();
  SetModeType(0, 1);
  NextModeType();
  EXPECT_EQ(MapSpaceMode, 19);
}

TEST_F(MapInput, MultimapFlagsOfThePageShown) {
  SetModeType(0, 4);  // page 21
  EXPECT_FALSE(IsMultimapWaypoints());
  EXPECT_EQ(GetMultimap_Labels(), 3);
  SetModeType(1, 0);  // an information page: the moving map's flags
  EXPECT_EQ(Get_Current_Multimap_Type(), 1);
  EXPECT_TRUE(IsMultimapWaypoints());
  AircraftCategory = umGlider;
  GlideBarMode = 0;
  ZVVarioBar = 0;
  ThermalBar = 0;
  EXPECT_FALSE(IsMultimapOverlaysGauges());
  // A powered aircraft always has gauges; the other categories only by their settings.
  struct Case {
    short category;
    short glideBar, varioBar, thermalBar;
    bool gauges;
  } cases[] = {{umGAaircraft, 0, 0, 0, true},  {umParaglider, 0, 0, 0, false}, {umCar, 0, 0, 0, false},
               {umParaglider, 0, 0, 2, true}, {umGlider, 1, 0, 0, true},     {umGlider, 0, 3, 0, true}};
  for (const Case& c : cases) {
    AircraftCategory = c.category;
    GlideBarMode = c.glideBar;
    ZVVarioBar = c.varioBar;
    ThermalBar = unsigned(c.thermalBar);
    EXPECT_EQ(HaveGauges(), c.gauges) << c.category << " " << c.glideBar << c.varioBar << c.thermalBar;
  }
  AircraftCategory = umGlider;
  GlideBarMode = 0;
  ZVVarioBar = 0;
  ThermalBar = 0;
  HaveGaugesDrawn = true;
  const bool text = IsMultimapOverlaysText();
  for (int i = 0; i < 4; ++i) ToggleMultimapOverlays();
  EXPECT_EQ(IsMultimapOverlaysText(), text);
  EXPECT_EQ(Multimap_Flags_Overlays_Gauges[1], true);
  HaveGaugesDrawn = false;
}

}  // namespace

namespace {

// Back to the moving map in one gesture from every page: the bottom bar's
// centre held (the factory centre key), a paraglider's screen as a glider's,
// and the menus' "ModeType MAP" button the same in one tap of the menu.
TEST_F(MapInput, HoldingTheBottomBarCentreShowsTheMovingMapFromEveryPage) {
  const short saved_category = AircraftCategory;
  AircraftCategory = umParaglider;
  UseUngestures = false;
  GPS_INFO.FLARM_Available = true;  // the traffic pages take part
  const RasterPoint centre{300, 799};
  for (short group = 0; group <= 4; ++group) {
    for (short type = 0; type <= ModeTableTop[group]; ++type) {
      const short page = ModeTable[group][type];
      if (page < 0 || page == MSM_MAP || page == 0) continue;
      SetModeType(group, type);
      ASSERT_EQ(MapSpaceMode, page);
      Press(centre, 900);
      EXPECT_EQ(MapSpaceMode, MSM_MAP) << "held on page " << group + 1 << "." << type + 1;
      SetModeType(group, type);
      InputEvents::eventModeType("MAP");
      EXPECT_EQ(MapSpaceMode, MSM_MAP) << "menu button on page " << group + 1 << "." << type + 1;
    }
  }
  // From the map the same hold goes on to the pages it was left for.
  SetModeType(1, 6);
  Press(centre, 900);
  ASSERT_EQ(MapSpaceMode, MSM_MAP);
  Press(centre, 900);
  EXPECT_EQ(ModeIndex, 1);
  // A short tap still steps the groups.
  SetModeType(0, 1);
  Press(centre, 100);
  EXPECT_EQ(ModeIndex, 1);
  AircraftCategory = saved_category;
  GPS_INFO.FLARM_Available = false;
}

}  // namespace
