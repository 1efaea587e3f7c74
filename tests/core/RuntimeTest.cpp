/*
 * Checks how ZVProfileInitRuntime turns the profile settings into the globals used at run time.
 * The fixture resets the settings before each test; a test then sets globals or loads a small
 * profile file, makes the call and reads the results. Loading has to come before the call, which
 * carries the loaded values over.
 */
#include <gtest/gtest.h>

#include "calc/AltitudeAlarms.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "draw/InfoBoxes.h"
#include "core/Profile.h"
#include "draw/MapWindow.h"
#include "ProfileTestSupport.h"

namespace {

using RuntimeTest = CoreDataTest;

TEST_F(RuntimeTest, FactoryProfileGivesTheseRunTimeValues) {
  ZVProfileInitRuntime();
  EXPECT_DOUBLE_EQ(BUGS, 1.0);
  EXPECT_EQ(AutoMcMode, 3);
  EXPECT_EQ(DisplayOrientation, 2);
  EXPECT_DOUBLE_EQ(TakeOffSpeedThreshold, 11.12);
  EXPECT_TRUE(CALCULATED_INFO.AutoMacCready);
  EXPECT_TRUE(EnableNavBaroAltitude);
  EXPECT_EQ(GlobalModelType, 0);
  EXPECT_EQ(MapWindow::GliderScreenPositionY, 40);
  EXPECT_DOUBLE_EQ(SPEEDMODIFY, 3.6);
  EXPECT_EQ(OverColorRef, 0) << "black";
  // Both times are in seconds: 12:00 is 43200 and 23:59 is 86340.
  EXPECT_EQ(PGOpenTime, 12 * 3600);
  EXPECT_EQ(PGCloseTime, 23 * 3600 + 59 * 60);
  for (bool changed : {WAYPOINTFILECHANGED, TERRAINFILECHANGED, TOPOLOGYFILECHANGED,
                       AIRSPACEFILECHANGED, AIRFIELDFILECHANGED, POLARFILECHANGED}) {
    EXPECT_TRUE(changed);
  }
  EXPECT_FALSE(MAPFILECHANGED);
}

TEST_F(RuntimeTest, AircraftCategoryDecidesTakeOffSpeedAndAreaTask) {
  struct Case {
    short category;
    bool optimise;
    double threshold;
    bool aat;
  };
  // PGOptimizeRoute alone does not turn AATEnabled on: the glider and car cases set it too and
  // still expect false.
  for (Case c : {Case{umParaglider, true, 1.39, true}, Case{umParaglider, false, 1.39, false},
                 Case{umGlider, true, 11.12, false}, Case{umCar, true, 0.83, false},
                 Case{umGAaircraft, false, 11.12, false}}) {
    AircraftCategory = c.category;
    PGOptimizeRoute = c.optimise;
    // Cleared in every pass, because the first case turns it on and the later ones expect false.
    AATEnabled = false;
    ZVProfileInitRuntime();
    EXPECT_DOUBLE_EQ(TakeOffSpeedThreshold, c.threshold) << c.category;
    EXPECT_EQ(AATEnabled, c.aat) << c.category;
  }
}

TEST_F(RuntimeTest, AlarmAltitudesDropTheMillimetres) {
  AlarmMaxAltitude1 = 1500999;
  AlarmMaxAltitude2 = 999;
  AlarmMaxAltitude3 = 3000000;
  ZVProfileInitRuntime();
  // The division by 1000 drops the rest without rounding: 1500999 gives 1500, and 999 gives 0.
  EXPECT_EQ(ZValarms[0].triggervalue, 1500);
  EXPECT_EQ(ZValarms[1].triggervalue, 0);
  EXPECT_EQ(ZValarms[2].triggervalue, 3000);
}

TEST_F(RuntimeTest, TwinsChangedInFlightGoBackToTheStoredValue) {
  ZVProfileInitRuntime();
  AutoMcMode = 0;  // changed from a menu in flight
  BUGS = 0.7;
  Shading = 0;
  MapWindow::zoom._autoZoom = true;
  const std::string file = dir.file("p.prf");
  // The file names none of the four values changed above, so their return cannot come from its
  // text.
  zvtest::WriteWholeFile(file, "ClipAlt1=2000\r\n");
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  ZVProfileInitRuntime();
  EXPECT_EQ(AutoMcMode, 3);
  EXPECT_DOUBLE_EQ(BUGS, 1.0);
  EXPECT_EQ(Shading, 1);
  EXPECT_FALSE(MapWindow::zoom._autoZoom);
}

TEST_F(RuntimeTest, LoadedStoredValuesReachTheirTwins) {
  const std::string file = dir.file("p.prf");
  // Bugs is a percentage here, so 80 becomes 0.8. It, DisplayUp, AppInfoBoxModel,
  // GliderScreenPosition and OverColor differ from the factory results in the first test, so a
  // default left in place would fail.
  zvtest::WriteWholeFile(file,
                         "Bugs=80\r\nAutoZoom=1\r\nDisplayUp=1\r\nAppInfoBoxModel=2\r\n"
                         "GliderScreenPosition=30\r\nTrailDrift=1\r\nOverColor=2\r\n");
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  ZVProfileInitRuntime();
  EXPECT_DOUBLE_EQ(BUGS, 0.8);
  EXPECT_TRUE(MapWindow::zoom._autoZoom);
  EXPECT_EQ(DisplayOrientation, 1);
  EXPECT_EQ(GlobalModelType, 2);
  EXPECT_EQ(MapWindow::GliderScreenPositionY, 30);
  EXPECT_TRUE(MapWindow::EnableTrailDrift);
  EXPECT_EQ(OverColorRef, 12) << "blue";
}

}  // namespace
