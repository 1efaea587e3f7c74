/*
 * Loads glider polars from files and from the built-in table and checks what ends up in shared
 * state such as WEIGHTS, POLAR and the GlidePolar members. The file cases cover accepted and
 * refused lines, the optional flaps line, the fallback polar and the folders searched. That state
 * outlives a single load, so some tests load twice or set values first to show that old results
 * are replaced.
 */
#include <cmath>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "CalcTestSupport.h"

namespace {

using PolarFileTest = PolarTest;

TEST_F(PolarFileTest, AcceptedLineSetsWeightsAndNormalisedPolar) {
  ASSERT_TRUE(Load(zvtest::FixturePath("calc/ask21.plr")));
  // The file mass of 500 is split into a fixed 70 and the remaining 430; the same 70 comes off in
  // the cases below, as in 300 - 70 = 230.
  EXPECT_DOUBLE_EQ(WEIGHTS[0], 70);
  EXPECT_DOUBLE_EQ(WEIGHTS[1], 430);
  EXPECT_DOUBLE_EQ(WEIGHTS[2], 0);
  EXPECT_DOUBLE_EQ(GlidePolar::WingArea, 17.95);
  // At the file's own mass the effective polar is the fitted one.
  EXPECT_NEAR(GlidePolar::SinkRate(90 / 3.6), -0.7452, 1e-4);
  // SinkRate takes m/s while the polar file gives km/h, hence the division by 3.6; sink is
  // negative.
  EXPECT_NEAR(GlidePolar::SinkRate(130 / 3.6), -1.3644, 1e-4);
  EXPECT_NEAR(GlidePolar::WingLoading, 500 / 17.95, 1e-9);
}

TEST_F(PolarFileTest, FlapsLineAfterCommentsAndSkippedLines) {
  ASSERT_TRUE(Load(zvtest::FixturePath("calc/flaps.plr")));
  EXPECT_DOUBLE_EQ(GlidePolar::WingArea, 0);  // 8 fields: no wing area
  ASSERT_EQ(GlidePolar::FlapsPosCount, 5);
  EXPECT_DOUBLE_EQ(GlidePolar::FlapsMass, 380);
  // The table adds an entry at each end: 0 first and 100 m/s last, around the three converted
  // speeds. The closing entry shares the name of the last real one.
  const double speeds[] = {0, 70 / 3.6, 100 / 3.6, 150 / 3.6, 100};
  const char* names[] = {"L", "L", "0", "S", "S"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(GlidePolar::FlapsPos[i], speeds[i], 1e-9) << i;
    EXPECT_STREQ(GlidePolar::FlapsName[i], names[i]) << i;
  }
}

// One flaps line with its expected closing entry; lastIndex is count - 1 in every case.
struct FlapsCase {
  const char* line;
  int count;
  int lastIndex;
  double lastSpeed;
  const char* lastName;
};

TEST_F(PolarFileTest, FlapsTableStaysInsideItsTen) {
  const FlapsCase cases[] = {
      // Twelve pairs: the table ends at entry 9 with the 9th name.
      {"400,12,60,a,70,b,80,c,90,d,100,e,110,f,120,g,130,h,140,i,150,j,160,k,170,l", 10, 9, 100, "i"},
      // A count far beyond the pairs given.
      {"400,99999,60,a,70,b", 10, 9, 100, ""},
      // No pairs: two entries, the second named after field 1.
      {"400,0,,,,,,,,,", 2, 1, 100, "0"},
      // A negative speed is kept as read.
      {"400,1,-5,neg,,,,,,,", 3, 2, 100, "neg"},
      // A name longer than ten characters is cut.
      {"400,1,90,averyverylongname", 3, 2, 100, "averyveryl"},
  };
  for (const FlapsCase& c : cases) {
    // A usable polar line comes first, so the line under test is read as the flaps line.
    const std::string p = Write("f.plr", std::string("400,100,80,-0.62,110,-0.82,160,-1.8,10\n") + c.line + "\n");
    ASSERT_TRUE(Load(p)) << c.line;
    EXPECT_EQ(GlidePolar::FlapsPosCount, c.count) << c.line;
    EXPECT_DOUBLE_EQ(GlidePolar::FlapsPos[c.lastIndex], c.lastSpeed) << c.line;
    EXPECT_STREQ(GlidePolar::FlapsName[c.lastIndex], c.lastName) << c.line;
  }
  Write("f.plr", "400,100,80,-0.62,110,-0.82,160,-1.8,10\n400,1,-5,neg\n");
  ASSERT_TRUE(Load(dir_.file("f.plr")));
  // The loop above sees only closing entries, so this checks the speed itself: -5 stays -5 and is
  // not divided by 3.6.
  EXPECT_DOUBLE_EQ(GlidePolar::FlapsPos[1], -5);
}

TEST_F(PolarFileTest, BadLinesAreRefusedAndTheNextOneTaken) {
  struct { const char* bad; } cases[] = {
      {"400,100,0,-0.6,100,-0.8,150,-1.6,10"},      // a speed of 0
      {"400,100,80,0,100,-0.8,150,-1.6,10"},        // a sink of 0
      {"0,100,80,-0.6,100,-0.8,150,-1.6,10"},       // no mass
      {"400,100,80,-0.6,100,-0.8,150,-0.9,10"},     // curves upwards
      {"400,100,100,-0.6,100,-0.8,150,-1.6,10"},    // two equal speeds
      {"400,100,80,-0.6,100,-0.8,100,-1.6,10"},     // the other pair equal
      {"400,100,80,-0.6,100,-0.75,120,-0.9,10"},    // three points on a line
      {"400,100,80,-0.6,100"},                      // fields missing
  };
  const std::string huge = std::string(400, '9');
  const std::string hugeSpeed = "400,100,80,-0.6,100,-0.8," + huge + ",-1.6,10";
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.bad);
  lines.push_back(hugeSpeed);  // a speed of 79 digits
  for (const std::string& bad : lines) {
    const char* const cbad = bad.c_str();
    // The good line differs in mass and area from the refused ones: 300 - 70 gives 230, where a
    // mass of 400 would leave 330.
    const std::string p = Write("b.plr", bad + "\n300,50,70,-0.6,90,-0.7,130,-1.4,11\n");
    ASSERT_TRUE(Load(p)) << cbad;
    EXPECT_DOUBLE_EQ(WEIGHTS[1], 230) << cbad;
    EXPECT_DOUBLE_EQ(GlidePolar::WingArea, 11) << cbad;
    // Equal speeds or a huge value could turn the fit into infinity or NaN without changing the
    // weights, so the coefficients are checked too.
    EXPECT_TRUE(std::isfinite(POLAR[0]) && std::isfinite(POLAR[1]) && std::isfinite(POLAR[2])) << cbad;
  }
}

TEST_F(PolarFileTest, NoUsableLineInstallsTheBuiltInPolarAndKeepsTheSetting) {
  const std::string p = Write("bad.plr", "* only refused lines\n400,100,100,-0.6,100,-0.8,150,-1.6,10\n");
  std::strcpy(szPolarFile, p.c_str());
  CalculateNewPolarCoef();
  GlidePolar::SetBallast();
  EXPECT_DOUBLE_EQ(WEIGHTS[0], 70);
  // 190 can't come from the refused line, whose mass of 400 would give 330.
  EXPECT_DOUBLE_EQ(WEIGHTS[1], 190);
  EXPECT_DOUBLE_EQ(GlidePolar::WingArea, 12.4);
  EXPECT_NEAR(GlidePolar::bestld, 30, 0.5);
  // The pilot's choice is still what the profile saves.
  EXPECT_STREQ(szPolarFile, p.c_str());
  EXPECT_NE(zvtest::ReadWholeFile(dir_.file("RUNTIME.log")).find("INVALID POLAR FILE"), std::string::npos);
}

TEST_F(PolarFileTest, MissingFileClearsTheFlapsOfThePreviousGlider) {
  ASSERT_TRUE(Load(zvtest::FixturePath("calc/flaps.plr")));
  // Without a filled table first, the zero count below would prove nothing.
  ASSERT_EQ(GlidePolar::FlapsPosCount, 5);
  UseBuiltIn();
  EXPECT_EQ(GlidePolar::FlapsPosCount, 0);
  EXPECT_STREQ(GlidePolar::FlapsName[1], "???");
}

TEST_F(PolarFileTest, FoundInTheDataFolders) {
  const std::string line = "300,50,70,-0.6,90,-0.7,130,-1.4,11\n";
  mkdir(dir_.file("_Polars").c_str(), 0755);
  mkdir(dir_.file("share").c_str(), 0755);
  mkdir(dir_.file("share/_Polars").c_str(), 0755);
  struct { const char* setting; const char* stored; } cases[] = {
      {"user.plr", "_Polars/user.plr"},
      {"My Glider (18m).plr", "_Polars/My_Glider__18m_.plr"},
      {"sys.plr", "share/_Polars/sys.plr"},
      {"Sys Glider.plr", "share/_Polars/Sys_Glider.plr"},
  };
  for (const auto& c : cases) {
    Write(c.stored, line);
    std::strcpy(szPolarFile, c.setting);
    EXPECT_TRUE(ReadWinPilotPolar()) << c.setting;
  }
  std::strcpy(szPolarFile, "../outside.plr");
  // The file exists and holds a usable line, so the refusal is due to the path in the setting.
  Write("outside.plr", line);
  EXPECT_FALSE(ReadWinPilotPolar());
}

TEST_F(PolarFileTest, WeightOffsetMeetsTheWingLoading) {
  WEIGHTS[0] = 70;
  WEIGHTS[1] = 230;
  WEIGHTS[2] = 0;
  GlidePolar::WingArea = 10;
  // The offset is loading times area minus the total weight of 300: 25 * 10 - 300 = -50. A loading
  // of 0 counts as 1, giving -290.
  struct { double wload, offset; } cases[] = {{30, 0}, {25, -50}, {0, 10 - 300}};
  for (const auto& c : cases) {
    WeightOffset(c.wload);
    EXPECT_DOUBLE_EQ(GlidePolar::WeightOffset, c.offset) << c.wload;
  }
  // With so small an area the offset is 0 instead of 30 * 0.5 - 300 = -285, and the -290 from the
  // last case is not kept.
  GlidePolar::WingArea = 0.5;
  WeightOffset(30);
  EXPECT_DOUBLE_EQ(GlidePolar::WeightOffset, 0);
}

TEST_F(PolarFileTest, BuiltInTable) {
  EXPECT_STREQ(GetWinPilotPolarInternalName(0), "ERROR");
  // Past the table's end the name is a null pointer, so a caller must test it before use.
  EXPECT_EQ(GetWinPilotPolarInternalName(1), nullptr);
  EXPECT_TRUE(ReadWinPilotPolarInternal(0));
  EXPECT_DOUBLE_EQ(WEIGHTS[1], 600);
  EXPECT_FALSE(ReadWinPilotPolarInternal(1));
}

}  // namespace
