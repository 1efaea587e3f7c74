#include "app/SettingsChange.h"

#include <gtest/gtest.h>

#include "core/DerivedInfo.h"
#include "draw/MapWindow.h"
#include "core/ProfileTestSupport.h"

namespace {

class SettingsChangeTest : public CoreDataTest {
protected:
  void SetUp() override {
    CoreDataTest::SetUp();
    GlobalRunning = true;
    RUN_MODE = RUN_FLY;
    MapWindow::ForceVisibilityScan = false;
  }
  void TearDown() override {
    GlobalRunning = false;
    RUN_MODE = RUN_WELCOME;
    MapWindow::ResumeDrawingThread();
    CoreDataTest::TearDown();
  }
  bool Reloaded() const { return Log().find(". RELOADED") != std::string::npos; }
};

TEST_F(SettingsChangeTest, AVisitThatChangesNothingReloadsNothing) {
  WAYPOINTFILECHANGED = TERRAINFILECHANGED = true;
  SettingsEnter();
  EXPECT_TRUE(MenuActive);
  EXPECT_TRUE(MapWindow::IsDrawingThreadSuspended());
  for (bool flag : {COMPORTCHANGED, MAPFILECHANGED, AIRSPACEFILECHANGED, AIRFIELDFILECHANGED,
                    WAYPOINTFILECHANGED, TERRAINFILECHANGED, TOPOLOGYFILECHANGED, POLARFILECHANGED,
                    FONTSCHANGED, AIRCRAFTTYPECHANGED, SNAILCHANGED}) {
    EXPECT_FALSE(flag);
  }
  SettingsLeave();
  EXPECT_FALSE(MenuActive);
  EXPECT_FALSE(MapWindow::IsDrawingThreadSuspended());
  EXPECT_FALSE(Reloaded());
  EXPECT_FALSE(MapWindow::ForceVisibilityScan);
  EXPECT_FALSE(ZVForceComPortReset);
}

TEST_F(SettingsChangeTest, AMapFileOfTheOldFormReloadsEverything) {
  ZVTopo = 0;
  SettingsEnter();
  MAPFILECHANGED = true;
  SettingsLeave();
  EXPECT_TRUE(WAYPOINTFILECHANGED && TERRAINFILECHANGED && AIRSPACEFILECHANGED &&
              AIRFIELDFILECHANGED && TOPOLOGYFILECHANGED);
  EXPECT_TRUE(Reloaded());
  EXPECT_TRUE(MapWindow::ForceVisibilityScan);

  ZVTopo = 1;
  SettingsEnter();
  MAPFILECHANGED = true;
  SettingsLeave();
  EXPECT_TRUE(TOPOLOGYFILECHANGED);
  EXPECT_FALSE(WAYPOINTFILECHANGED || TERRAINFILECHANGED || AIRSPACEFILECHANGED);
  ZVTopo = 0;
}

TEST_F(SettingsChangeTest, NewWaypointsRebuildTheNearestLists) {
  RangeLandableNumber = 5;
  SortedNumber = 7;
  LastDoRangeWaypointListTime = 99;
  SettingsEnter();
  WAYPOINTFILECHANGED = true;
  SettingsLeave();
  EXPECT_TRUE(Reloaded());
  EXPECT_EQ(RangeLandableNumber, 0);
  EXPECT_EQ(SortedNumber, 0);
  EXPECT_EQ(LastDoRangeWaypointListTime, 0);
  EXPECT_TRUE(ZVForceDoCommon && ZVForceDoNearest && ZVForceDoRecent);
}

TEST_F(SettingsChangeTest, PortsRestartExceptInTheSimulator) {
  RUN_MODE = RUN_SIM;
  SettingsEnter();
  COMPORTCHANGED = true;
  SettingsLeave();
  EXPECT_FALSE(ZVForceComPortReset);

  RUN_MODE = RUN_FLY;
  SettingsEnter();
  COMPORTCHANGED = true;
  SettingsLeave();
  EXPECT_TRUE(ZVForceComPortReset);
}

TEST_F(SettingsChangeTest, NothingIsAppliedOutsideTheRun) {
  GlobalRunning = false;
  SettingsEnter();
  WAYPOINTFILECHANGED = true;
  SettingsLeave();
  EXPECT_FALSE(Reloaded());
  EXPECT_TRUE(MenuActive);
}

TEST_F(SettingsChangeTest, SettingsLockedInFlight) {
  LockSettingsInFlight = true;
  CALCULATED_INFO.Flying = true;
  COMPORTCHANGED = true;
  SystemConfiguration(0);
  EXPECT_TRUE(COMPORTCHANGED) << "the configuration did not open";
  EXPECT_NE(Log().find("Settings locked in flight"), std::string::npos);

  RUN_MODE = RUN_SIM;
  SystemConfiguration(0);
  EXPECT_FALSE(COMPORTCHANGED) << "opens anyway in the simulator";
  CALCULATED_INFO.Flying = false;
  RUN_MODE = RUN_FLY;
  COMPORTCHANGED = true;
  SystemConfiguration(0);
  EXPECT_FALSE(COMPORTCHANGED);
}

TEST_F(SettingsChangeTest, ScreenChangesAreSeenOnce) {
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  ScreenHasChanged();  // records (false on the very first call of the run)
  EXPECT_FALSE(ScreenHasChanged());
  ScreenSizeX = 800;
  ScreenSizeY = 600;
  EXPECT_TRUE(ScreenHasChanged());
  EXPECT_FALSE(ScreenHasChanged());
  EXPECT_NE(Log().find("... SCREEN RESOLUTION CHANGE DETECTED: 800 x 600"), std::string::npos);
}

TEST_F(SettingsChangeTest, ReinitScreenReArmsTheGeometryCaches) {
  for (bool& f : DoInit) f = false;
  TopSize = 30;
  ScreenSize = 1;
  ZVProfileResetDefault();  // the size class is known now
  ScreenSize = 0;
  ZVProfileResetDefault();  // unknown: HideUnits waits
  ScreenSize = 3;
  SettingsEnter();
  FONTSCHANGED = true;
  SettingsLeave();
  EXPECT_EQ(TopSize, 0);
  EXPECT_TRUE(HideUnits) << "applied once the screen is known";
  for (int i : {19, 15, 40, 16, 22, 24, 30, 33, 34, 32, 36, 37, 38}) EXPECT_TRUE(DoInit[i]) << i;
  for (int i : {0, 1, 2, 14, 23, 31, 35, 39}) EXPECT_FALSE(DoInit[i]) << i;
  EXPECT_FALSE(MapWindow::IsDrawingThreadSuspended());
  for (bool& f : DoInit) f = true;
  ScreenSize = 0;
}

}  // namespace
