// The secondary targets, the maintenance commands, the orientation keeper,
// the time text and the where-am-I report.
#include <gtest/gtest.h>

#include <filesystem>

#include "InputEventsTestSupport.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/TimeOfDay.h"
#include "lib/UTF8.h"
#include "navdb/topology/NearestTopology.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/os/SystemRoot.h"
#include "ui/Overtarget.h"
#include "ui/ScreenOrientation.h"
#include "ui/SysOpMode.h"
#include "ui/WhereAmI.h"

namespace {

using zvtest::InputEventsTest;

// The fixture builds a waypoint list in which the reserved slots below NUMRESWP have no position
// and three ordinary waypoints follow them. Every secondary target therefore starts out absent,
// and a test switches on just the ones it needs.
class OvertargetTest : public InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    Reset_Single_DoInits(MDI_GETOVERTARGETHEADER);
    // The two lists are matched by index, so they must have the same size. NUMRESWP + 3 leaves
    // exactly three ordinary entries after the reserved ones.
    WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
    WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
    for (size_t i = 0; i < WayPointList.size(); ++i) {
      WayPointList[i].Latitude = RESWP_INVALIDNUMBER;
      WayPointList[i].Longitude = RESWP_INVALIDNUMBER;
    }
    // Only these three slots lose the invalid position given to the whole list above. The name
    // carries the index, so a test can tell from the text which slot was read.
    for (int i = NUMRESWP; i < NUMRESWP + 3; ++i) {
      WayPointList[size_t(i)].Latitude = 47;
      WayPointList[size_t(i)].Longitude = 8;
      snprintf(WayPointList[size_t(i)].Name, sizeof WayPointList[size_t(i)].Name, "WP%d", i);
    }
    ClearTask();
    // An index of -1 means that no waypoint is chosen. Index 0 would not do, since it is a real
    // slot in the list.
    BestAlternate = Alternate1 = Alternate2 = HomeWaypoint = -1;
    TeamCodeRefWaypoint = -1;
    AATEnabled = false;
    OvertargetMode = 0;
    GPS_INFO.FLARM_Available = false;
  }
  // The task and the lists are globals that outlive the fixture. The task is cleared first because
  // its points hold indexes into WayPointList, which is emptied after it.
  void TearDown() override {
    ClearTask();
    OvertargetMode = 0;
    AircraftCategory = 0;
    WayPointList.clear();
    WayPointCalc.clear();
    InputEventsTest::TearDown();
  }
  // Giving a reserved slot a real position is what makes its target count as present. Nothing
  // takes it back before the next SetUp, so rows that use it must come after rows that expect it
  // absent.
  void UseReserved(int slot) {
    WayPointList[size_t(slot)].Latitude = 47.5;
    WayPointList[size_t(slot)].Longitude = 8.5;
  }
};

// Each row follows the rotation from mode 0 until it comes back to 0. With nothing set a glider
// goes 0, 2, 5, 0, while category 1 also loses mode 2 and goes 0, 5, 0.
TEST_F(OvertargetTest, RotationSkipsWhatIsNotThere) {
  struct Case {
    const char* what;
    short category;
    bool alternates, thermal, flarm;
    std::vector<int> modes;  // from 0 on
  } cases[] = {
      {"glider, nothing", 0, false, false, false, {2, 5, 0}},
      {"paraglider, nothing", 1, false, false, false, {5, 0}},
      {"glider, alternates", 0, true, false, false, {2, 3, 4, 5, 0}},
      {"glider, thermal and FLARM target", 0, false, true, true, {2, 5, 6, 8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AircraftCategory = c.category;
    // Both alternates are written in every row, so a row without them undoes the one before. The
    // thermal and FLARM slots below are only ever switched on, which is why their row is the last.
    Alternate1 = c.alternates ? NUMRESWP : -1;
    Alternate2 = c.alternates ? NUMRESWP + 1 : -1;
    if (c.thermal) UseReserved(RESWP_LASTTHERMAL);
    if (c.flarm) {
      UseReserved(RESWP_FLARMTARGET);
      GPS_INFO.FLARM_Available = true;
    }
    int mode = 0;
    for (int expected : c.modes) {
      // The mode returned is fed back in, so one wrong step also shifts the steps after it.
      mode = NextOvertargetMode(mode);
      EXPECT_EQ(mode, expected);
    }
  }
  // The task centre only from the task target when that can move.
  ClearTask();
  AATEnabled = true;
  // Three points make index 1 a middle point, neither start nor finish. There mode 1 is offered,
  // while from the start point, index 0, the rotation goes straight to 2.
  for (int i = 0; i < 3; ++i) Task[i].Index = NUMRESWP + i;
  ActiveTaskPoint = 1;
  EXPECT_EQ(NextOvertargetMode(0), 1);
  ActiveTaskPoint = 0;
  EXPECT_EQ(NextOvertargetMode(0), 2);
}

// A name is the header followed by the waypoint's name, or by dashes when the mode has no
// waypoint. The expected texts are built from GetOvertargetHeader, so the test holds in any
// language.
TEST_F(OvertargetTest, HeadersAndNames) {
  char name[60];
  OvertargetMode = 5;
  GetOvertargetName(name);
  EXPECT_EQ(std::string(name), std::string(GetOvertargetHeader()) + " ---");
  // Needed because the comparison above would also pass if the header were blank on both sides.
  EXPECT_FALSE(std::string(GetOvertargetHeader()).empty());
  HomeWaypoint = NUMRESWP + 2;
  GetOvertargetName(name);
  // The slot is NUMRESWP + 2 and its name was printed from that index, so WP21 means that NUMRESWP
  // is 19.
  EXPECT_EQ(std::string(name), std::string(GetOvertargetHeader()) + " WP21");
  for (int mode : {9, 10}) {
    OvertargetMode = mode;
    EXPECT_STREQ(GetOvertargetHeader(), "");
    EXPECT_EQ(GetOvertargetIndex(), -1);
  }
  OvertargetMode = 7;
  GetOvertargetName(name);
  EXPECT_EQ(std::string(name), std::string(GetOvertargetHeader()) + " ---");
  // With a reference waypoint, an own code and the valid flag all set, mode 7 shows the code after
  // an arrow instead of the dashes.
  TeamCodeRefWaypoint = NUMRESWP;
  CopyTruncateString(CALCULATED_INFO.OwnTeamCode, "AB12");
  TeammateCodeValid = true;
  GetOvertargetName(name);
  EXPECT_EQ(std::string(name), std::string(GetOvertargetHeader()) + "> AB12");
  // This fixture's TearDown does not touch the team code values, so the test puts them back
  // itself.
  TeammateCodeValid = false;
  CALCULATED_INFO.OwnTeamCode[0] = '\0';
}

// The commands write straight into global settings, so TearDown resets them for the tests that run
// later in the same process.
class SysopTest : public InputEventsTest {
protected:
  void TearDown() override {
    SysOpMode = false;
    DpiSize = 0;
    CommandQuantization = 0;
    LcdSize = 0;
    ScreenGeometry = 0;
    DrawBottom = true;
    InputEventsTest::TearDown();
  }
};

// The rows run in order and share state, so a refused value must leave the last accepted one
// standing. A result of false does not mean refused: DPI2000 is stored and still returns false.
// 67536 and 65536 are tried because cut to 16 bits they would be 2000 and 0, both in range.
TEST_F(SysopTest, CommandsChangeOnlyWhatIsInRange) {
  struct Case {
    const char* command;
    bool result;
    const char* log;
  } cases[] = {
      {"DP", false, ". SYSOP: null or too short command: <DP>"},
      {"DPI0", false, ". SYSOP DPI=0"},
      {"DPI2000", false, ". SYSOP DPI=2000"},
      {"DPI2001", false, ". SYSOP invalid argument"},
      {"DPI67536", false, ". SYSOP invalid argument"},  // never narrowed to 2000
      {"DPI65536", false, ". SYSOP invalid argument"},
      {"DPI12x", false, ". SYSOP invalid argument"},
      {"DPI", false, ". SYSOP invalid argument"},
      {"DTQ16", false, ". SYSOP QUANTIZATION=16"},
      {"DTQ17", false, ". SYSOP invalid argument"},
      {"LCD20", false, ". SYSOP change LcdSize to 20"},
      {"LCD240", false, ". SYSOP change LcdSize to 240"},
      {"LCD5", false, ". SYSOP invalid argument"},
      {"RES800X600", false, ". SYSOP invalid argument"},
      {"RES08a0X0600", false, ". SYSOP invalid argument"},
      {"RES0200X0600", false, ". SYSOP invalid change screen resolution 200 x 600"},
      {"RES3999X3999", true, ". SYSOP change screen resolution to 3999 x 3999"},
      {"VAR0", false, ". SYSOP invalid argument"},
      {"VAR3", false, ". SYSOP VAR=3"},
      {"TSTX", false, ". SYSOP: command: <TSTX>"},
      {"SYSOP", true, ". SYSOP MODE ACTIVATED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Several rows expect the same log text, so the test compares the count before and after
    // instead of looking for the text once.
    const int before = LogCount(c.log);
    EXPECT_EQ(Sysop(c.command), c.result);
    EXPECT_EQ(LogCount(c.log), before + 1);
  }
  // DPI2000 was followed by five refused DPI commands, DTQ16 by DTQ17 and LCD240 by LCD5, so these
  // values show that refusals change nothing.
  EXPECT_EQ(DpiSize, 2000);
  EXPECT_EQ(CommandQuantization, 16u);
  EXPECT_EQ(LcdSize, 240);
  EXPECT_EQ(ScreenGeometry, 3);
  EXPECT_TRUE(SysOpMode);
  // TST flips DrawBottom, so the start value is set here and two calls bring it back.
  DrawBottom = true;
  EXPECT_TRUE(Sysop("TST"));
  EXPECT_FALSE(DrawBottom);
  EXPECT_TRUE(Sysop("TST"));
  EXPECT_TRUE(DrawBottom);
}

// The system's rotate file is imitated in a temporary folder, and SetSystemRoot makes the code
// under test read and write there instead of on the real machine.
class OrientationTest : public InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    std::filesystem::create_directories(root.file("sys/class/graphics/fb0"));
    SetRotation("3");
    zv::SetSystemRoot(root.path());
  }
  void TearDown() override {
    zv::SetSystemRoot("");
    InputEventsTest::TearDown();
  }
  void SetRotation(const char* value) { zvtest::WriteWholeFile(root.file("sys/class/graphics/fb0/rotate"), value); }
  std::string Rotation() { return zvtest::ReadWholeFile(root.file("sys/class/graphics/fb0/rotate")); }
  // Both files hold an orientation number that differs from the one in the rotate file. The test
  // shows rotate 3 saved as 1, 0 saved as 2, and a saved 4 restored as 2.
  std::string ProgramFile() { return user.file("_Configuration/.ZVScreen"); }
  std::string SystemFile() { return user.file("_Configuration/.OSScreen"); }
  zvtest::TempDir root;
};

// The constructor saves the system's rotation and applies the program's own, and the destructor
// does the reverse. The inner blocks matter because leaving one is what ends a run.
TEST_F(OrientationTest, EachSideGetsItsRotationBack) {
  {
    // First run: the system's 3 (portrait) is kept, nothing to restore.
    CScreenOrientation keeper(user.path());
    EXPECT_EQ(zvtest::ReadWholeFile(SystemFile()), "1");
    EXPECT_FALSE(std::filesystem::exists(ProgramFile()));
    SetRotation("0");  // the pilot turns to landscape
  }
  EXPECT_EQ(zvtest::ReadWholeFile(ProgramFile()), "2");
  // A normal end removes the system file, so one found at the start can only come from a run that
  // did not finish.
  EXPECT_FALSE(std::filesystem::exists(SystemFile()));
  EXPECT_EQ(Rotation(), "3");
  {
    // The next run starts in its own landscape.
    CScreenOrientation keeper(user.path());
    EXPECT_EQ(Rotation(), "0");
  }
  EXPECT_EQ(Rotation(), "3");

  // A system file left by a run that crashed is used as it is.
  zvtest::WriteWholeFile(SystemFile(), "4");
  // The current rotation must differ from what the saved 4 stands for. Otherwise the final check
  // could not tell whether the old file or the current rotation was used.
  SetRotation("1");
  {
    CScreenOrientation keeper(user.path());
    EXPECT_EQ(zvtest::ReadWholeFile(SystemFile()), "4");
  }
  EXPECT_EQ(Rotation(), "2");
}

TEST_F(OrientationTest, NumbersThatAreNoRotation) {
  struct Case {
    const char* text;
    unsigned expected;
  } cases[] = {{"x", CScreenOrientation::invalid}, {"", CScreenOrientation::invalid},
               {"70000", CScreenOrientation::invalid}, {"-1", CScreenOrientation::invalid},
               {"3", 3}, {"0", 0}};
  for (const Case& c : cases) {
    zvtest::WriteWholeFile(ProgramFile(), c.text);
    EXPECT_EQ(CScreenOrientation::GetSavedSetting(ProgramFile()), c.expected) << c.text;
  }
  zvtest::WriteWholeFile(ProgramFile(), "70000");
  SetRotation("2");
  // The saved 70000 is no orientation, so nothing is written and the rotate file still holds 2,
  // yet the call returns true.
  EXPECT_TRUE(CScreenOrientation::Restore(ProgramFile()));
  EXPECT_EQ(Rotation(), "2");
}

TEST_F(InputEventsTest, TimeTextWithAndWithoutFix) {
  const int offset = UTCOffset;
  UTCOffset = 3600;
  // This is 47109 seconds after midnight UTC, or 13:05:09. The offset of 3600 makes the local time
  // 14:05:09.
  GPS_INFO.Time = 13 * 3600 + 5 * 60 + 9;
  GPS_INFO.NAVWarning = false;
  GPS_INFO.SatellitesUsed = 7;
  char a[60], b[60];
  EXPECT_STREQ(WhatTimeIsIt(a), "h14:05:09 (UTC 13:05)");
  GPS_INFO.NAVWarning = true;
  EXPECT_STREQ(WhatTimeIsIt(b), "h14:05:09 (NO FIX)");
  EXPECT_STREQ(a, "h14:05:09 (UTC 13:05)");  // each caller keeps its own text
  UTCOffset = offset;
  GPS_INFO = NMEA_INFO{};
}

// The sectors are 45 degrees wide and start at 23, 68, 113 and so on. 157.9 is 134.9 past 23, two
// whole sectors, so it gets token 1704 + 2 = 1706. From 338 on the words wrap round to 1703, the
// same as for 0.
TEST_F(InputEventsTest, CompassWordsAndUpperCase) {
  struct Case {
    double bearing;
    int token;
  } cases[] = {{0, 1703}, {22.9, 1703}, {23, 1704}, {67.9, 1704}, {68, 1705}, {157.9, 1706},
               {158, 1707}, {248, 1709}, {337.9, 1710}, {338, 1703}, {359.9, 1703}};
  for (const Case& c : cases) EXPECT_STREQ(DegreesToText(c.bearing), MsgToken(c.token)) << c.bearing;
  EXPECT_EQ(UpperCaseUTF8("LF_Fünfbronn"), "LF_FÜNFBRONN");
  EXPECT_EQ(UpperCaseUTF8("Łódź €"), "ŁÓDź €");  // beyond Latin-1: kept whole
}

TEST_F(InputEventsTest, NothingNearGivesTheNothingTexts) {
  // The list stops at the reserved slots, so it holds no ordinary waypoint that could be reported
  // as near.
  WayPointList.assign(NUMRESWP, WAYPOINT{});
  WayPointCalc.assign(NUMRESWP, WAYPOINT_CALCULATED{});
  const std::string expected = UpperCaseUTF8(std::string("\n\n") + MsgToken(1725) + "\n\n" + MsgToken(1726));
  EXPECT_EQ(ComposeWhereAmI(), expected);
  WhereAmI report;
  // ASSERT ends the test here if the report did not start, as the lines below need one that ran.
  // Join must come before getText, so that the text is complete when it is read.
  ASSERT_TRUE(report.Start());
  report.Join();
  EXPECT_TRUE(report.IsDone());
  EXPECT_EQ(report.getText(), expected);
  WayPointList.clear();
  WayPointCalc.clear();
}

}  // namespace
