/*
 * Tests what a visit to the settings sets off. SettingsEnter lowers the change flags, marks the
 * menu active and suspends drawing; SettingsLeave reloads what the flags raised in between ask
 * for, then resumes drawing. The tests play the dialog's part by raising flags by hand, which must
 * happen between the two calls. The flags and most other values here are globals, so tests set
 * what they rely on. The in-flight lock and the detection of a new screen size are tested as well.
 */
#include "app/SettingsChange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/DerivedInfo.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "draw/TerrainRenderer.h"
#include "core/ProfileTestSupport.h"
#include "lib/UTF8.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/terrain/TerrainTestSupport.h"
#include "platform/screen/Canvas.h"

namespace {

class SettingsChangeTest : public CoreDataTest {
protected:
  // SettingsLeave applies nothing unless GlobalRunning is set, and ports restart in RUN_FLY but
  // not in RUN_SIM. The visibility scan flag starts lowered so that a test can see it being
  // raised.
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
  // Tells that a reload was logged at some time, not which visit caused it.
  bool Reloaded() const { return Log().find(". RELOADED") != std::string::npos; }
};

TEST_F(SettingsChangeTest, AVisitThatChangesNothingReloadsNothing) {
  // Raised before the visit on purpose: SettingsEnter has to drop flags left over from earlier.
  WAYPOINTFILECHANGED = TERRAINFILECHANGED = true;
  SettingsEnter();
  EXPECT_TRUE(MenuActive);
  EXPECT_TRUE(MapWindow::IsDrawingThreadSuspended());
  // The list copies the flags' values at this point, so it has to stand after SettingsEnter.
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

// With ZVTopo at 0 a changed map file raises the five other file flags too; with ZVTopo at 1 it
// raises the topology flag and leaves waypoints, terrain and airspace alone.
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
  // Also lowers the flags the first visit raised, without which the checks below would see them.
  SettingsEnter();
  MAPFILECHANGED = true;
  SettingsLeave();
  EXPECT_TRUE(TOPOLOGYFILECHANGED);
  EXPECT_FALSE(WAYPOINTFILECHANGED || TERRAINFILECHANGED || AIRSPACEFILECHANGED);
  ZVTopo = 0;
}

TEST_F(SettingsChangeTest, ATerrainReloadFreesTheShadedImage) {
  InitSineTable();
  std::filesystem::create_directories(dir.file("_Maps"));
  const TERRAIN_INFO info = zvtest::MakeTerrainInfo(8, 47, 0.01, 100, 100);
  zvtest::WriteTerrainFile(dir.file("_Maps/hills.DEM"), info, std::vector<int16_t>(100 * 100, 500));
  CopyTruncateString(szTerrainFile, "hills.DEM");
  RasterTerrain::OpenTerrain();
  ASSERT_NE(RasterTerrain::TerrainMap, nullptr);
  // One byte per pixel, 40 rows of 40. The canvas draws straight into this buffer, which therefore
  // has to outlive it.
  std::vector<uint8_t> pixels(40 * 40, 255);
  Canvas canvas(WritableImageBuffer{pixels.data(), 40, 40, 40});
  ZVSurface surface;
  surface.Attach(&canvas);
  // The grid starts at 8 and 47 and spans 100 steps of 0.01, one degree, so this centre lies in
  // its middle.
  const ScreenProjection projection(46.5, 8.5, 3000, 0, RasterPoint{20, 20});
  ASSERT_TRUE(MapWindow::DrawTerrain(surface, PixelRect{0, 0, 40, 40}, projection, 0));
  // Drawing has to have made a renderer first, or finding none after the visit would prove
  // nothing.
  EXPECT_NE(CurrentTerrainRenderer(), nullptr);

  SettingsEnter();
  TERRAINFILECHANGED = true;
  SettingsLeave();
  // The image and heights of the old grid are gone with it.
  EXPECT_EQ(CurrentTerrainRenderer(), nullptr);
  RasterTerrain::CloseTerrain();
  szTerrainFile[0] = '\0';
}

TEST_F(SettingsChangeTest, NewWaypointsRebuildTheNearestLists) {
  // Any values but zero would do: they show that the lists were really reset.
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
  // The simulator goes first because its check needs the reset flag still lowered; the second
  // visit raises it.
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
  // SettingsLeave gives up before it reaches the step that ends the menu state.
  EXPECT_TRUE(MenuActive);
}

TEST_F(SettingsChangeTest, SettingsLockedInFlight) {
  LockSettingsInFlight = true;
  CALCULATED_INFO.Flying = true;
  // Serves as a probe: opening the configuration lowers this flag, so a flag still raised means
  // that it stayed closed.
  COMPORTCHANGED = true;
  SystemConfiguration(0);
  EXPECT_TRUE(COMPORTCHANGED) << "the configuration did not open";
  EXPECT_NE(Log().find("Settings locked in flight"), std::string::npos);

  RUN_MODE = RUN_SIM;
  SystemConfiguration(0);
  EXPECT_FALSE(COMPORTCHANGED) << "opens anyway in the simulator";
  // The lock is still on, but on the ground it does not hold.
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
  // The call that reports a change also records the new size, so the next one answers false.
  EXPECT_TRUE(ScreenHasChanged());
  EXPECT_FALSE(ScreenHasChanged());
  EXPECT_NE(Log().find("... SCREEN RESOLUTION CHANGE DETECTED: 800 x 600"), std::string::npos);
}

TEST_F(SettingsChangeTest, ReinitScreenReArmsTheGeometryCaches) {
  // All lowered, so that a raised entry afterwards can only come from the visit.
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
  // Some of these sit right beside re-armed entries, such as 23 between 22 and 24, so re-arming a
  // whole range would fail here.
  for (int i : {0, 1, 2, 14, 23, 31, 35, 39}) EXPECT_FALSE(DoInit[i]) << i;
  EXPECT_FALSE(MapWindow::IsDrawingThreadSuspended());
  // Leaves every entry armed and the screen size unknown for whatever runs next in this process.
  for (bool& f : DoInit) f = true;
  ScreenSize = 0;
}

}  // namespace
