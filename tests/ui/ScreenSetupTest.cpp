/*
 * Checks how a screen's width, height and device model become the global values that drawing
 * relies on: size class, shape class, scale, density, font factor and terrain step. Most tests are
 * tables whose rows call InitZVScreen and then read the globals it wrote. Those globals carry over
 * from row to row, so rows set the overrides they depend on before the call. The fixture saves the
 * globals before a test and restores them afterwards, and it sends the log to a temporary folder
 * where tests can read it. The last tests cover the profile defaults that wait for a size class
 * and the start of the interface.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScreenSetupTestSupport.h"
#include "core/ProfileDefaults.h"
#include "navdb/topology/NearestTopology.h"
#include "support/TestSupport.h"
#include "draw/MapSpaceMode.h"
#include "ui/ScreenSetup.h"

namespace {

// The order of construction matters here: kept copies the globals before SetUp zeroes the
// overrides, and its destructor runs after TearDown. The values put back are therefore those from
// before the test.
struct ScreenSetup : ::testing::Test {
  zvtest::ScreenValuesKept kept;
  zvtest::TempDir user;
  void SetUp() override {
    // The folder is passed with a trailing slash, and the log is then read from RUNTIME.log inside
    // it. The 1 replaces a value that is already set.
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    // Zero means that no override is given, so density and terrain step come from the model or the
    // scale unless a test sets something else.
    DpiSize = 0;
    ReferenceDpi = 0;
    CommandQuantization = 0;
  }
  void TearDown() override { unsetenv("ZEVARO_DATA"); }
  std::string Log() const { return zvtest::ReadWholeFile(user.file("RUNTIME.log")); }
};

}  // namespace

// The whole-number scale is the shorter side over 240 in units of 1/1024, cut off: 272 gives 272 *
// 1024 / 240 = 1160. The thin line is the whole part of the scale but at least 1, and the gesture
// size is 50 times the scale, so 1160 gives 56. Shape goes by the longer side over the shorter,
// and a ratio of 2.112 or more is halved before it is classed.
TEST_F(ScreenSetup, SizeClassesAspectClassesAndScales) {
  struct Case {
    int w, h;
    int size, geometry;
    bool landscape;
    int scale, thin;
    bool hires;
    int gesture, vario, aircraft, compass;
  } cases[] = {
      // The listed sizes.
      {240, 320, ss240x320, 2, false, 1024, 1, false, 50, 13, 42, 59},
      {240, 400, ss240x320, 3, false, 1024, 1, false, 50, 13, 42, 59},
      {234, 320, ss240x320, 2, false, 998, 1, false, 48, 13, 41, 57},  // whole scale 0: thin lines stay 1 wide
      {272, 480, ss272x480, 4, false, 1160, 1, false, 56, 30, 45, 64},
      {480, 640, ss480x640, 2, false, 2048, 2, true, 100, 43, 70, 104},
      {480, 800, ss480x800, 3, false, 2048, 2, true, 100, 43, 70, 104},
      {600, 800, ss600x800, 2, false, 2560, 2, true, 125, 45, 84, 126},
      {320, 240, ss320x240, 2, true, 1024, 1, false, 50, 20, 42, 59},
      {320, 234, ss320x240, 2, true, 998, 1, false, 48, 20, 41, 57},
      {400, 240, ss400x240, 3, true, 1024, 1, false, 50, 25, 42, 59},
      {480, 234, ss480x234, 5, true, 998, 1, false, 48, 30, 41, 57},
      {480, 272, ss480x272, 4, true, 1160, 1, false, 56, 30, 45, 64},
      {640, 480, ss640x480, 2, true, 2048, 2, true, 100, 40, 70, 104},
      {800, 480, ss800x480, 3, true, 2048, 2, true, 100, 50, 70, 104},
      {800, 600, ss800x600, 2, true, 2560, 2, true, 125, 50, 84, 126},
      // Sizes no class lists: landscape when the width is at least the height.
      {1024, 758, ssnone, 2, true, 3234, 3, true, 157, 64, 102, 155},
      {1072, 1448, ssnone, 2, false, 4573, 4, true, 223, 97, 139, 214},
      {1448, 1072, ssnone, 2, true, 4573, 4, true, 223, 90, 139, 214},
      {500, 500, ssnone, 5, true, 2133, 2, true, 104, 31, 72, 107},   // square
      {550, 500, ssnone, 5, true, 2133, 2, true, 104, 34, 72, 107},   // ratio 1.1
      {300, 450, ssnone, 3, false, 1280, 1, false, 62, 27, 49, 70},   // 1.5 starts class 3
      {300, 900, ssnone, 3, false, 1280, 1, false, 62, 27, 49, 70},   // 3.0, halved to 1.5
      {250, 528, ssnone, 5, false, 1066, 1, false, 52, 22, 43, 60},   // exactly 2.112: halved to 1.056
      {1100, 500, ssnone, 5, true, 2133, 2, true, 104, 68, 72, 107},  // 2.2, halved to 1.1
      {1600, 500, ssnone, 3, true, 2133, 2, true, 104, 100, 72, 107}, // 3.2, halved to 1.6
      {1600, 400, ssnone, 5, true, 1706, 1, false, 83, 100, 60, 88},  // 4.0, halved to 2.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    InitZVScreen(c.w, c.h, 0);
    EXPECT_EQ(ScreenSizeX, c.w);
    EXPECT_EQ(ScreenSizeY, c.h);
    EXPECT_EQ(ScreenSize, c.size);
    // The size class and the shape class are each checked twice, as the global left by the set-up
    // and as the result of the function called directly, so the two cannot drift apart.
    EXPECT_EQ(ScreenSizeClass(c.w, c.h), c.size);
    EXPECT_EQ(ScreenGeometry, c.geometry);
    EXPECT_EQ(GetScreenGeometry(unsigned(c.w), unsigned(c.h)), c.geometry);
    EXPECT_EQ(ScreenLandscape, c.landscape);
    EXPECT_DOUBLE_EQ(ScreenScale::screen_scale_double, std::min(c.w, c.h) / 240.0);
    EXPECT_EQ(ScreenScale::screen_scale_int, c.scale);
    EXPECT_EQ(ScreenThinSize, c.thin);
    EXPECT_EQ(UseHiresBitmap, c.hires);
    EXPECT_EQ(GestureSize, c.gesture);
    EXPECT_EQ(ZVVarioSize, c.vario);
    EXPECT_EQ(AircraftMenuSize, c.aircraft);
    EXPECT_EQ(CompassMenuSize, c.compass);
    // A listed size has fonts made for it and needs no factor. The factors of the other sizes have
    // a test of their own below.
    if (c.size != ssnone) {
      EXPECT_EQ(Screen0Ratio, 1.0);
    }
  }
}

// The factor is the screen's height over the height of a reference size with the same orientation
// and shape class. For 1100x500 the ratio 2.2 is halved to 1.1, which is class 5, and the
// landscape reference of that class is 234 high, so the factor is 500 / 234, about 2.14.
TEST_F(ScreenSetup, FontFactorOfUnlistedSizesFollowsOrientationAndShape) {
  struct Case {
    int w, h;
    double ratio;
  } cases[] = {
      {1024, 758, 758 / 480.0},   // landscape, class 2
      {1600, 500, 500 / 480.0},   // landscape, class 3
      {1100, 500, 500 / 234.0},   // landscape, class 5
      {900, 500, 500 / 272.0},    // landscape, class 4 (1.8)
      {1072, 1448, 1448 / 640.0}, // portrait, class 2
      {500, 825, 825 / 800.0},    // portrait, class 3 (1.65)
      {250, 528, 528 / 480.0},    // portrait, class 5
      {500, 900, 900 / 480.0},    // portrait, class 4 (1.8)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    InitZVScreen(c.w, c.h, 0);
    EXPECT_DOUBLE_EQ(Screen0Ratio, c.ratio);
    EXPECT_DOUBLE_EQ(GetScreen0Ratio(), c.ratio);
  }
}

// The searched texts include the line end, so 600x800 must close its line. A size outside the list
// is marked AUTORES, which shows in a log that its values were calculated.
TEST_F(ScreenSetup, LogNamesListedAndAutomaticSizes) {
  InitZVScreen(600, 800, 0);
  InitZVScreen(1072, 1448, 0);
  const std::string log = Log();
  EXPECT_NE(log.find(". InitZVScreen: 600x800\r\n"), std::string::npos);
  EXPECT_NE(log.find(". InitZVScreen: AUTORES 1072x1448\r\n"), std::string::npos);
}

// An override in DpiSize comes first, then the model's density, then 200. The pixel ratio is
// density over reference, so model 4 gives 300 / 110, about 2.73.
TEST_F(ScreenSetup, DensityByOverrideElseByModel) {
  struct Case {
    int dpi_size, reference, model;
    int density, reference_after;
  } cases[] = {
      {0, 0, 0, 200, 110},   // unknown model
      {0, 0, 4, 300, 110},   // Glo HD
      {0, 0, 5, 167, 110},   // Touch 2
      {0, 0, 6, 200, 110},   // Aura
      {0, 0, 1, 200, 110},   // Mini
      {150, 0, 4, 150, 110}, // the command line wins over the model
      {0, 80, 0, 200, 80},   // a reference set before is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpi_size << " " << c.reference << " " << c.model);
    DpiSize = c.dpi_size;
    // Must be set again for each row, because the set-up turns a 0 into 110 and the next row would
    // find that as a reference set before.
    ReferenceDpi = c.reference;
    InitZVScreen(600, 800, c.model);
    EXPECT_EQ(ScreenDensity, c.density);
    EXPECT_EQ(ReferenceDpi, c.reference_after);
    EXPECT_FLOAT_EQ(ScreenPixelRatio, float(c.density) / float(c.reference_after));
  }
}

// A size with a zero or negative side is refused as a whole. The calls pass model 4, which would
// give a density of 300, so the 200 from the first call shows that the refusal comes before the
// model is used.
TEST_F(ScreenSetup, ASideOfZeroKeepsTheLastValues) {
  InitZVScreen(600, 800, 0);
  for (const auto& size : {std::pair{0, 800}, std::pair{600, 0}, std::pair{0, 0}, std::pair{-600, 800}}) {
    InitZVScreen(size.first, size.second, 4);
    EXPECT_EQ(ScreenSizeX, 600);
    EXPECT_EQ(ScreenSizeY, 800);
    EXPECT_EQ(ScreenSize, ss600x800);
    EXPECT_EQ(ScreenGeometry, 2);
    EXPECT_EQ(ScreenScale::screen_scale_int, 2560);
    EXPECT_EQ(ScreenDensity, 200) << "the model of the refused size is not taken either";
  }
  // The ratio of a side of 0 is infinite: it has no shape to halve towards.
  EXPECT_EQ(GetScreenGeometry(0, 800), 2);
  EXPECT_EQ(GetScreenGeometry(800, 0), 2);
  EXPECT_NE(Log().find("no screen of 0x800"), std::string::npos);
}

// Without an override or a model rule the step is twice the scale, cut to a whole number and held
// to 4: 816 / 240 is 3.4, twice that is 6.8, cut to 6 and then held to 4. The override is not held
// to that limit, as the rows with 7 and 16 show.
TEST_F(ScreenSetup, TerrainStepByOverrideModelOrScale) {
  struct Case {
    unsigned command;
    int w, h, model;
    int step;
  } cases[] = {
      {0, 240, 320, 0, 2},   // scale 1.0: twice is 2
      {0, 360, 480, 0, 3},   // scale 1.5
      {0, 816, 1088, 0, 4},  // scale 3.4: 6, held to 4
      {0, 600, 800, 6, 4},   // Aura: by the scale (2.5 gives 5, held to 4)
      {0, 240, 320, 6, 2},
      {0, 1072, 1448, 1, 2}, // Mini, Touch, Touch 2
      {0, 1072, 1448, 2, 2},
      {0, 1072, 1448, 5, 2},
      {0, 240, 320, 3, 4},   // Glo, Glo HD
      {0, 240, 320, 4, 4},
      {7, 240, 320, 4, 7},   // the command line's or maintenance step first
      {16, 1072, 1448, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.w << "x" << c.h << " model " << c.model);
    // Written in every row, including the zeros, so that no row inherits the override of the one
    // before.
    CommandQuantization = c.command;
    InitZVScreen(c.w, c.h, c.model);
    EXPECT_EQ(TerrainQuantization(), c.step);
  }
}

TEST_F(ScreenSetup, TheSizeClassSettlesFactoryDefaultsThatWaitedForIt) {
  // Other tests in the process may have left a size class behind. Without this reset the defaults
  // could settle at once and the first check would fail.
  ScreenSize = 0;
  ZVProfileResetDefault();
  EXPECT_FALSE(HideUnits);
  InitZVScreen(240, 320, 0);
  EXPECT_TRUE(HideUnits) << "a small screen hides the units";
}

TEST_F(ScreenSetup, InterfaceStartClearsTheNearestPlacesAndShowsTheWelcomePage) {
  // Set to true first, so that the checks below can pass only if the call clears each of the four.
  NearestBigCity.Valid = NearestCity.Valid = NearestSmallCity.Valid = NearestWaterArea.Valid = true;
  MapSpaceMode = 19;
  InitZEVARO();
  EXPECT_FALSE(NearestBigCity.Valid);
  EXPECT_FALSE(NearestCity.Valid);
  EXPECT_FALSE(NearestSmallCity.Valid);
  EXPECT_FALSE(NearestWaterArea.Valid);
  EXPECT_EQ(MapSpaceMode, PAGE_WELCOME);
}
