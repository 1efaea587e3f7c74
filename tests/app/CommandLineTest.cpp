/*
 * Feeds whole command lines to ZEVAROGetOpts and checks what it leaves behind: its return value,
 * the global settings, the log and, for help, stderr. The fixture clears those globals before each
 * test, but calls within one test share them, so the order of the calls matters.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "core/ProfileTestSupport.h"
#include "ui/SysOpMode.h"

namespace {

class CommandLineTest : public CoreDataTest {
protected:
  void SetUp() override {
    CoreDataTest::SetUp();
    // Zero marks an option as not taken, which the tests rely on after a refused value.
    // CommandResolution needs no reset, as the parser clears it on every call.
    ScreenSizeX = ScreenSizeY = 0;
    LcdSize = 0;
    DpiSize = 0;
    ReferenceDpi = 0;
    CommandQuantization = 0;
    SysOpMode = false;
    startProfileFile[0] = '\0';
  }
};

TEST_F(CommandLineTest, ScreenSizeNeedsBothValidSizes) {
  EXPECT_TRUE(ZEVAROGetOpts("zevaro -x=800 "));
  EXPECT_EQ(ScreenSizeX, 0);
  EXPECT_FALSE(CommandResolution);

  EXPECT_TRUE(ZEVAROGetOpts("zevaro -x=99 -y=600 "));
  EXPECT_EQ(ScreenSizeX, 0);
  // Has to stand before the accepted pair below, whose log line contains this word.
  EXPECT_EQ(Log().find("ScreenSize"), std::string::npos);

  EXPECT_TRUE(ZEVAROGetOpts("zevaro -y=600 -x=800 "));
  EXPECT_EQ(ScreenSizeX, 800);
  EXPECT_EQ(ScreenSizeY, 600);
  EXPECT_TRUE(CommandResolution);
  EXPECT_NE(Log().find(". CommandLine ScreenSize x=800 y=600"), std::string::npos);

  EXPECT_TRUE(ZEVAROGetOpts("zevaro "));
  EXPECT_FALSE(CommandResolution) << "cleared on every call";
}

TEST_F(CommandLineTest, RangesOfTheNumericOptions) {
  struct Case {
    const char* line;
    const char* log;
  };
  // Values just outside a limit, then two odd ones: twelve digits are cut to the first nine, and
  // text without digits reads as 0.
  const Case cases[] = {
      {"-quant=0 ", ". CommandLine quant=0 is out of range 1-16"},
      {"-quant=17 ", ". CommandLine quant=17 is out of range 1-16"},
      {"-lcdsize=19 ", ". CommandLine monitor size=19 is out of range"},
      {"-dpi=2001 ", ". CommandLine dpi=2001 is out of range"},
      {"-refdpi=9 ", ". CommandLine refdpi=9 is out of range"},
      {"-dpi=123456789012 ", ". CommandLine dpi=123456789 is out of range"},
      {"-quant=abc ", ". CommandLine quant=0 is out of range 1-16"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ZEVAROGetOpts(c.line));
    EXPECT_NE(Log().find(c.log), std::string::npos) << c.line;
  }
  EXPECT_EQ(CommandQuantization, 0u);
  EXPECT_EQ(LcdSize, 0);
  EXPECT_EQ(DpiSize, 0);
  EXPECT_EQ(ReferenceDpi, 0);

  EXPECT_TRUE(ZEVAROGetOpts("zevaro -quant=16 -lcdsize=45 -dpi=144 -refdpi=80 -quant=3 "));
  EXPECT_EQ(CommandQuantization, 16u) << "the first occurrence counts";
  EXPECT_EQ(LcdSize, 45);
  EXPECT_EQ(DpiSize, 144);
  EXPECT_EQ(ReferenceDpi, 80);
  EXPECT_NE(Log().find(". CommandLine monitor size=45 inches"), std::string::npos);
  EXPECT_NE(Log().find(". CommandLine terrain quantization=16"), std::string::npos);
}

TEST_F(CommandLineTest, ProfileNames) {
  EXPECT_TRUE(ZEVAROGetOpts("zevaro -profile=a "));
  EXPECT_STREQ(startProfileFile, "") << "one character is ignored";
  // Quotes keep the blank inside the path; without them the name ends at the next blank, and a
  // missing closing quote lets it run to the end of the line.
  EXPECT_TRUE(ZEVAROGetOpts("zevaro -profile=\"/mnt/my profiles/alps.prf\" -x=1 "));
  EXPECT_STREQ(startProfileFile, "/mnt/my profiles/alps.prf");
  EXPECT_TRUE(ZEVAROGetOpts("zevaro -profile=club.prf -sysop "));
  EXPECT_STREQ(startProfileFile, "club.prf");
  EXPECT_TRUE(ZEVAROGetOpts("zevaro -profile=\"open ended"));
  EXPECT_STREQ(startProfileFile, "open ended");
}

TEST_F(CommandLineTest, HelpEndsTheProgramButSysopIsStillSet) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ZEVAROGetOpts("zevaro -help -sysop -x=800 -y=600 "));
  const std::string help = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(SysOpMode);
  EXPECT_EQ(ScreenSizeX, 0);
  // The exact length in bytes, so an edit of the help text that changes its length must change
  // this number too.
  EXPECT_EQ(help.size(), 633u);
  EXPECT_EQ(help.rfind("\n **************** ZEVARO command line help", 0), 0u);
  EXPECT_TRUE(ZEVAROGetOpts(nullptr));
}

}  // namespace
