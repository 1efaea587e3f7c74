/*
 * Checks the values that the program's global settings start from. Globals_Init sets the base
 * values, and ZVProfileResetDefault puts the factory settings on top. The settings are shared by
 * the whole test process, so some tests first write other values to see them replaced, and some
 * put a neutral state back at the end. The DoInit flags, the radio record and the HideUnits
 * default, which depends on the screen size, are covered as well.
 */
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calc/GlidePolar.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"

namespace {

TEST(Globals, StartValuesOthersRelyOn) {
  // These differ from the start values, so the checks below show that Globals_Init writes them and
  // does not just find them.
  MACCREADY = 3;
  ActiveTaskPoint = 4;
  std::strcpy(szWaypointFile, "x.cup");
  InfoType[10] = 77;
  Globals_Init();

  EXPECT_EQ(ActiveTaskPoint, -1);
  EXPECT_DOUBLE_EQ(QNH, 1013.25);
  EXPECT_DOUBLE_EQ(BUGS, 1.0);
  EXPECT_DOUBLE_EQ(MACCREADY, 0);
  EXPECT_EQ(ProgramStarted, psInitInProgress);
  EXPECT_FALSE(GlobalRunning);
  EXPECT_STREQ(strAssetNumber, "DUM");
  EXPECT_EQ(HomeWaypoint, -1);
  EXPECT_EQ(ZVTargetIndex, -1);
  EXPECT_EQ(PGCloseTime, 86399);
  EXPECT_EQ(FAI28_45Threshold, 500000u);
  EXPECT_DOUBLE_EQ(WEIGHTS[0], 250);
  EXPECT_DOUBLE_EQ(POLARV[2], 40);
  EXPECT_DOUBLE_EQ(NearestAirspaceHDist, -1);
  EXPECT_EQ(GlobalModelType, 10000);
  EXPECT_EQ(PDABatteryPercent, 100);
  EXPECT_FALSE(BgMapColorTextBlack[3]);
  EXPECT_TRUE(BgMapColorTextBlack[4]);
  EXPECT_STREQ(szWaypointFile, "");
  EXPECT_STREQ(PilotName_Config, "");
  EXPECT_EQ(InfoType[10], 0);
  for (int i = 0; i < NUMDEV; ++i) {
    EXPECT_EQ(dwSpeedIndex[i], 2u);
    EXPECT_EQ(dwIpPort[i], 23u);
  }
  EXPECT_EQ(CustomMenu1, 54);
  EXPECT_EQ(CustomMenu8, 33);
  EXPECT_EQ(CustomMenu10, 0);
  EXPECT_FALSE(Multimap_Flags_Waypoints[4]);
  EXPECT_EQ(Multimap_Labels[4], 3);
  EXPECT_EQ(Multimap1, 1);
}

TEST(DoInit, HelpersTouchOnlyUsedPositions) {
  for (bool& f : DoInit) f = false;

  // Position 42 is the first one past the used range and -1 lies before it; neither call may set a
  // flag.
  Reset_Single_DoInits(42);
  Reset_Single_DoInits(-1);
  for (int i = 0; i < DOINIT_SIZE; ++i) EXPECT_FALSE(DoInit[i]) << i;

  // Resetting a position sets its flag to true; the language file has position 31.
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  EXPECT_TRUE(DoInit[31]);

  Reset_All_DoInits();
  // The master flag is left alone, so it is still false from the loop at the top.
  EXPECT_FALSE(DoInit[MDI_MASTER]);
  for (int i = 1; i <= 41; ++i) EXPECT_TRUE(DoInit[i]) << i;
  EXPECT_FALSE(DoInit[42]);

  EXPECT_TRUE(Valid_DoInit_Position(0));
  EXPECT_TRUE(Valid_DoInit_Position(41));
  EXPECT_FALSE(Valid_DoInit_Position(42));
  EXPECT_FALSE(Valid_DoInit_Position(-1));
  for (bool& f : DoInit) f = true;
}

TEST(FactoryDefaults, ValuesOfTheReset) {
  Globals_Init();
  ZVProfileResetDefault();
  EXPECT_EQ(InfoType[0], 1326913302);
  // The same number as four bytes: 0x4F, 0x17, 0x17, 0x16.
  EXPECT_EQ(static_cast<unsigned>(InfoType[0]), 0x4F171716u);
  EXPECT_DOUBLE_EQ(BUGS_Config, 1.0);
  EXPECT_EQ(DisplayOrientation_Config, 2);
  EXPECT_DOUBLE_EQ(SAFTEYSPEED, 55.556);
  EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778);
  EXPECT_DOUBLE_EQ(GlidePolar::SafetyMacCready, 0.5);
  EXPECT_EQ(MapWindow::iAirspaceMode[17], 3);
  EXPECT_EQ(MapWindow::AirspaceOpacity, 30);
  EXPECT_TRUE(MapWindow::zoom._circleZoom);
  EXPECT_STREQ(szWaypointFile, "DEMO.cup");
  EXPECT_STREQ(szLanguageFile, "ENGLISH.LNG");
  EXPECT_STREQ(szInputFile, "");
  EXPECT_FALSE(ConfBB[0]);
  EXPECT_TRUE(ConfBB[9]);
  EXPECT_TRUE(ConfIP17);
  EXPECT_TRUE(ConfIP33);
  EXPECT_EQ(debounceTimeout, 180u);
  EXPECT_EQ(dwIpPort[5], 23u);
  EXPECT_TRUE(CheckSum);
  EXPECT_TRUE(earth_model_wgs84);
}

TEST(FactoryDefaults, HideUnitsFollowsTheScreenOnceItIsKnown) {
  struct Case {
    int screenSize;
    bool hidden;
  };
  for (Case c : {Case{1, true}, Case{3, true}, Case{8, true}, Case{5, false}}) {
    // Zero stands for a size not yet known: the reset leaves HideUnits false and
    // ZVApplyScreenSizeDefaults decides later, for example true for size 3 and false for size 5.
    ScreenSize = 0;
    ZVProfileResetDefault();
    EXPECT_FALSE(HideUnits);
    ScreenSize = c.screenSize;
    ZVApplyScreenSizeDefaults();
    EXPECT_EQ(HideUnits, c.hidden) << c.screenSize;

    // Known at the reset: applied at once.
    ZVProfileResetDefault();
    EXPECT_EQ(HideUnits, c.hidden) << c.screenSize;
  }

  // A profile's choice made before the size was known is kept.
  ScreenSize = 0;
  ZVProfileResetDefault();
  HideUnits = true;
  ZVHideUnitsLoaded();
  // Size 5 alone would give false, so true here shows that ZVHideUnitsLoaded protected the loaded
  // value.
  ScreenSize = 5;
  ZVApplyScreenSizeDefaults();
  EXPECT_TRUE(HideUnits);
  ScreenSize = 0;
}

TEST(Radio, StartUpDefaults) {
  RadioPara.Changed = true;
  std::strcpy(RadioPara.ActiveName, "X");
  InitRadioDefaults();
  EXPECT_DOUBLE_EQ(RadioPara.ActiveFrequency, 118.0);
  EXPECT_DOUBLE_EQ(RadioPara.PassiveFrequency, 118.0);
  EXPECT_EQ(RadioPara.Volume, 6);
  EXPECT_EQ(RadioPara.Squelch, 3);
  EXPECT_EQ(RadioPara.Vox, 5);
  EXPECT_FALSE(RadioPara.Changed);
  EXPECT_STREQ(RadioPara.ActiveName, "");
}

}  // namespace
