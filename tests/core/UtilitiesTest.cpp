/*
 * Exercises small helpers that work on program globals: range setters, info box choice, screen
 * lock, task and waypoint file names, timing, drawing flags, status messages and waypoint access.
 * A test writes the globals, calls the helper and then checks its result, the changed globals or
 * the run log. Tests on the UtilitiesTest fixture have a temporary folder and Log() to read what
 * was written. Since the globals outlive a test, several tests put values back at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/DerivedInfo.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "calc/GlidePolar.h"
#include "core/CheckSet.h"
#include "ui/Goto.h"
#include "calc/WaypointMacCready.h"
#include "navdb/waypoints/WaypointWriter.h"
#include "navdb/topology/NearestTopology.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/Club.h"
#include "draw/InfoBoxes.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "core/StatusMessage.h"
#include "core/TaskUtils.h"
#include "platform/Tuning.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "lib/Clock.h"
#include "ProfileTestSupport.h"

namespace {

using UtilitiesTest = CoreDataTest;

// The search resumes one character after each hit, so overlapping hits count too: "aaa" holds "aa"
// twice. Matching is case-sensitive, which the time reset test relies on.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(RangeSetters, KeepTheirRanges) {
  struct Case {
    double in, mc, ballast, bugs;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MACCREADY = 1;
  BALLAST = 0.5;
  BUGS = 0.9;
  // Inputs are clamped to 0..12 for MacCready, 0..1 for ballast and 0.5..1 for bugs. The order
  // matters: NaN must leave the stored value alone, so it follows 0.75 and expects 0.75 again.
  for (Case c : {Case{-1, 0, 0, 0.5}, Case{15, 12, 1, 1}, Case{0.3, 0.3, 0.3, 0.5},
                 Case{1.2, 1.2, 1, 1}, Case{0.75, 0.75, 0.75, 0.75}, Case{nan, 0.75, 0.75, 0.75}}) {
    CheckSetMACCREADY(c.in);
    EXPECT_DOUBLE_EQ(MACCREADY, c.mc) << c.in;
    EXPECT_DOUBLE_EQ(CheckSetBallast(c.in), c.ballast) << c.in;
    EXPECT_DOUBLE_EQ(BALLAST, c.ballast) << c.in;
    EXPECT_DOUBLE_EQ(CheckSetBugs(c.in), c.bugs) << c.in;
    EXPECT_DOUBLE_EQ(BUGS, c.bugs) << c.in;
  }
}

TEST_F(UtilitiesTest, InfoBoxItemsByFlyMode) {
  // One int holds four item numbers, one per byte, with circling in the lowest: 0x16 is 22, 0x17
  // is 23 and 0x4F is 79.
  InfoType[0] = static_cast<int>(0x4F171716u);  // circling 22, cruise 23, final 23, aux 79
  InfoType[2] = 21 | (11 << 8) | (18 << 16) | (24 << 24);
  NumDataOptions = 120;
  // 255 is the answer for a box number or index outside the valid range.
  EXPECT_EQ(GetInfoboxType(0), 255u);
  EXPECT_EQ(GetInfoboxType(17), 255u);
  EXPECT_EQ(GetInfoboxIndex(0, 1), 255u);
  EXPECT_EQ(GetInfoboxIndex(9, 1), 255u);
  EXPECT_EQ(GetInfoboxType(1), 79u) << "boxes 1 to 8: the auxiliary set";
  EXPECT_EQ(GetInfoboxType(3), 24u);

  struct Case {
    unsigned mode, item;
  };
  for (Case c : {Case{MapWindow::Mode::MODE_FLY_CIRCLING, 21}, Case{MapWindow::Mode::MODE_FLY_CRUISE, 11},
                 Case{MapWindow::Mode::MODE_FLY_FINAL_GLIDE, 18}, Case{0, 24}}) {
    MapWindow::mode._mode = c.mode;
    // Boxes from 9 up follow the current fly mode: box 11 reads the same entry as box 3,
    // InfoType[2], but takes the byte of the mode. GetInfoboxIndex gets the mode as an argument
    // instead.
    EXPECT_EQ(GetInfoboxType(11), c.item) << c.mode;
    EXPECT_EQ(GetInfoboxIndex(3, c.mode), c.item) << c.mode;
  }
  NumDataOptions = 20;
  // Box 3 asks for item 24, but with 20 options the last valid item is 19.
  EXPECT_EQ(GetInfoboxType(3), 19u) << "limited to the table";
  MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;
}

TEST_F(UtilitiesTest, ScreenLockOfParagliders) {
  LockModeStatus = false;
  EXPECT_TRUE(LockMode(0));
  // Command 1 reports the state, so it is asked both before and after command 2 sets the lock.
  EXPECT_FALSE(LockMode(1));
  EXPECT_TRUE(LockMode(2));
  EXPECT_TRUE(LockMode(1));
  EXPECT_FALSE(LockMode(5));

  CALCULATED_INFO.Flying = true;
  AircraftCategory = umParaglider;
  // The same command gives opposite answers in flight for a paraglider and a glider, so only the
  // category differs between the two calls.
  EXPECT_FALSE(LockMode(3));
  AircraftCategory = umGlider;
  EXPECT_TRUE(LockMode(3));

  AircraftCategory = umParaglider;
  CALCULATED_INFO.TakeOffTime = 1000;
  GPS_INFO.Time = 1010;
  EXPECT_TRUE(LockMode(9)) << "10 s after take-off it stays locked";
  GPS_INFO.Time = 1011;
  // The lock goes only after more than 10 s: 1010 - 1000 is exactly 10 and keeps it, 1011 releases
  // it.
  EXPECT_FALSE(LockMode(9));
  EXPECT_FALSE(LockModeStatus);
  CALCULATED_INFO.Flying = false;
  GPS_INFO.Time = 0;
}

TEST(TaskUtils, TaskFileNameCutsTheExtensionOfTheNameOnly) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // Only the last dot after the last separator starts the extension, so the dot in the folder v1.2
  // stays out of it and a.b.zvt becomes a.b. Both slash kinds separate folders.
  for (Case c : {Case{"/mnt/onboard/ZEVARO/_Tasks/Alps 300.zvt", "Alps 300"},
                 Case{"/data/v1.2/_Tasks/tri.zvt", "tri"}, Case{"C:\\x\\_Tasks\\a.b.zvt", "a.b"},
                 Case{"_Tasks/noext", "noext"}, Case{"plain.cup", "plain"}, Case{"", ""}}) {
    std::strcpy(LastTaskFileName, c.path);
    char name[100];
    EXPECT_STREQ(TaskFileName(sizeof name, name), c.expected) << c.path;
  }
  std::strcpy(LastTaskFileName, "/t/abcdefgh.zvt");
  char small[5];
  // Five bytes hold four characters and the terminator.
  EXPECT_STREQ(TaskFileName(sizeof small, small), "abcd");
  EXPECT_EQ(TaskFileName(5, nullptr), nullptr);
  LastTaskFileName[0] = '\0';
}

TEST(TaskUtils, ResetNearestTopologyClearsEveryRecord) {
  // The flags are set first; otherwise the reset would have nothing to clear and the test would
  // pass without it.
  for (NearestTopoItem* item : {&NearestBigCity, &NearestCity, &NearestSmallCity, &NearestWaterArea}) {
    item->Valid = true;
  }
  ResetNearestTopology();
  for (NearestTopoItem* item : {&NearestBigCity, &NearestCity, &NearestSmallCity, &NearestWaterArea}) {
    EXPECT_FALSE(item->Valid);
  }
}

TEST(TaskUtils, WaypointFileKinds) {
  struct Case {
    const char* name;
    int type;
  };
  // The extension is compared without regard to case and must match in full after a dot: "cup" and
  // "f.cupx" are unknown. A null name is accepted and is unknown too.
  for (Case c : {Case{"a.cup", 2}, Case{"A.CUP", 2}, Case{"b.dat", 1}, Case{"c.Wpt", 3},
                 Case{"d.aip", 9}, Case{"e.txt", -1}, Case{"cup", -1}, Case{"f.cupx", -1},
                 Case{"", -1}, Case{nullptr, -1}}) {
    EXPECT_EQ(GetWaypointFileFormatType(c.name), c.type) << (c.name ? c.name : "null");
  }
}

TEST(Tuning, FastPanningInterval) {
  // The first argument decides before the figures do: 2000 and 4 give 700 when it is false and 70
  // when it is true. However large the figures, the interval stops at 50.
  EXPECT_EQ(FastpanningInterval(false, 2000, 4), 700u);
  EXPECT_EQ(FastpanningInterval(true, 500, 1), 700u);
  EXPECT_EQ(FastpanningInterval(true, 2000, 4), 70u);
  EXPECT_EQ(FastpanningInterval(true, 100000, 8), 50u);
  // Repeated calls must agree.
  EXPECT_EQ(TunedParameter_Fastpanning(), TunedParameter_Fastpanning());
}

TEST(Tuning, DebounceWaitsForItsPeriod) {
  zv::ManualClock clock;
  zv::SetClockSource(&clock);
  debounceTimeout = 180;
  EXPECT_TRUE(Debounce());
  clock.AdvanceMS(179);
  // A refused call must not restart the period: one more millisecond completes 180 and the next
  // call passes.
  EXPECT_FALSE(Debounce());
  clock.AdvanceMS(1);
  EXPECT_TRUE(Debounce());
  clock.AdvanceMS(50);
  // The argument replaces the 180 ms period for this call.
  EXPECT_TRUE(Debounce(50));
  // The clock lives on this test's stack, so it must be detached before the test returns.
  zv::SetClockSource(nullptr);
}

TEST(Tuning, SizeSuffix) {
  ScreenSizeX = 480;
  ScreenSizeY = 80;
  // The height is padded to three digits.
  EXPECT_STREQ(GetSizeSuffix(), "480x080");
  ScreenSizeX = ScreenSizeY = 0;
}

TEST(DrawFlags, ToggleStepsThroughFourStates) {
  Flags_DrawTask = true;
  Flags_DrawFAI = false;
  // Starting from task on and FAI off, four steps run through all combinations and end at the
  // start again.
  const bool expected[][2] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const auto& e : expected) {
    ToggleDrawTaskFAI();
    EXPECT_EQ(Flags_DrawTask, e[0]);
    EXPECT_EQ(Flags_DrawFAI, e[1]);
  }
}

TEST(OverlayColour, GreyLevels) {
  const int expected[] = {255, 0, 12, 237, 182, 172, 201, 73, 153, 50, 217, 190, 238, 60, 73};
  for (int c = 0; c < 15; ++c) {
    OverColor = c;
    SetOverColorRef();
    EXPECT_EQ(OverColorRef, expected[c]) << c;
  }
  // An index outside the table falls back to 73.
  OverColor = -3;
  SetOverColorRef();
  EXPECT_EQ(OverColorRef, 73);
}

TEST_F(UtilitiesTest, ThermalBarAndContestEngine) {
  struct Case {
    unsigned setting;
    bool circling, cruise, final;
  };
  // Settings 1 to 3 add one flight mode each: circling, then cruise, then final glide. An unknown
  // setting such as 7 shows the bar in no mode.
  for (Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                 Case{3, true, true, true}, Case{7, false, false, false}}) {
    ThermalBar = c.setting;
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CIRCLING;
    EXPECT_EQ(IsThermalBarVisible(), c.circling) << c.setting;
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;
    EXPECT_EQ(IsThermalBarVisible(), c.cruise) << c.setting;
    MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_FINAL_GLIDE;
    EXPECT_EQ(IsThermalBarVisible(), c.final) << c.setting;
  }
  MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE;

  // A car uses the contest engine only when this option is on; a paraglider uses it even when the
  // option is off.
  AircraftCategory = umCar;
  ConfIP[1][4] = false;
  EXPECT_FALSE(UseContestEngine());
  ConfIP[1][4] = true;
  EXPECT_TRUE(UseContestEngine());
  AircraftCategory = umParaglider;
  ConfIP[1][4] = false;
  EXPECT_TRUE(UseContestEngine());
}

TEST_F(UtilitiesTest, MasterTimeResetIsShownTenTimesAtMost) {
  GPS_INFO.NAVWarning = true;
  // The call without a valid fix must not use up one of the ten: the twelve calls below still log
  // ten.
  MasterTimeReset();
  EXPECT_EQ(Count(Log(), "Master Time Reset"), 0) << "no valid fix";
  GPS_INFO.NAVWarning = false;
  for (int i = 0; i < 12; ++i) MasterTimeReset();
  const std::string log = Log();
  EXPECT_EQ(Count(log, "... Master Time Reset"), 10);
  EXPECT_EQ(Count(log, "MASTER TIME RESET"), 10);
}

TEST_F(UtilitiesTest, StatusMessagesAreTranslated) {
  // The token is replaced by message 89, and the second text follows after a blank.
  DoStatusMessage("_@M89_", "1200 m", false);
  DoStatusMessage("plain", "", false);
  EXPECT_NE(Log().find(": Altitude 1200 m"), std::string::npos);
  EXPECT_NE(Log().find(": plain\r\n"), std::string::npos);

  GPS_INFO.BaroAltitudeAvailable = false;
  EnableNavBaroAltitude = false;
  // Without a barometric altitude the toggle must leave the setting off.
  ToggleBaroAltitude();
  EXPECT_FALSE(EnableNavBaroAltitude);
  GPS_INFO.BaroAltitudeAvailable = true;
  ToggleBaroAltitude();
  EXPECT_TRUE(EnableNavBaroAltitude);
  ToggleBaroAltitude();
  EXPECT_FALSE(EnableNavBaroAltitude);
  const std::string log = Log();
  EXPECT_NE(log.find(MsgToken(121)), std::string::npos);
  EXPECT_NE(log.find(MsgToken(1796)), std::string::npos);
  EXPECT_NE(log.find(MsgToken(757)), std::string::npos);
  GPS_INFO.BaroAltitudeAvailable = false;
}

TEST_F(UtilitiesTest, TaskStartMessageCarriesAltitudeSpeedAndTime) {
  ZVProfileInitRuntime();  // metres and km/h
  CALCULATED_INFO.TaskStartAltitude = 1234.4;
  // 25 m/s times 3.6 is the 90 km/h in the message; the altitude is cut to whole metres.
  CALCULATED_INFO.TaskStartSpeed = 25;
  GPS_INFO.Time = 12 * 3600 + 30 * 60;
  TaskStartMessage();
  const std::string expected = std::string("TASK STARTED \r\nAltitude: 1234 ") +
                               Units::GetAltitudeName() + "\r\nSpeed:90 " +
                               Units::GetTaskSpeedName() + "\r\nTime: 12:30";
  EXPECT_NE(Log().find(expected), std::string::npos) << Log();
  GPS_INFO.Time = 0;
}

TEST_F(UtilitiesTest, ClubMarker) {
  EXPECT_FALSE(CheckClubVersion());
  // An empty file is enough: the marker counts by being there.
  zvtest::WriteWholeFile(dir.file("CLUB"), "");
  EXPECT_TRUE(CheckClubVersion());
  ClubForbiddenMsg();
}

TEST_F(UtilitiesTest, MarkerSlotsCycleNineToEighteen) {
  CurrentMarker = 8;
  // The slot advances before it is returned, so 8 gives 9; the eleventh call shows the wrap from
  // 18 to 9.
  for (int expected : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 9}) {
    EXPECT_EQ(GetVirtualWaypointMarkerSlot(), expected);
  }
}

TEST_F(UtilitiesTest, GotoAndMacCreadyNeedAValidWaypoint) {
  // 21 entries make 20 the last valid index, with -1 and 21 just outside. Both lists are sized
  // alike because they share the index.
  WayPointList.assign(21, WAYPOINT{});
  WayPointCalc.assign(21, WAYPOINT_CALCULATED{});
  WayPointCalc[20].IsLandable = true;
  MACCREADY = 0.2;
  GlidePolar::SafetyMacCready = 0.5;
  EXPECT_DOUBLE_EQ(GetMacCready(-1, 0), 0);
  EXPECT_DOUBLE_EQ(GetMacCready(21, 0), 0);
  EXPECT_DOUBLE_EQ(GetMacCready(19, 0), 0.2);
  // A landable waypoint gets the larger of the safety value and MACCREADY: 0.5 over 0.2 here, then
  // 2 over 0.5. Waypoint 19 is not landable and gets plain MACCREADY.
  EXPECT_DOUBLE_EQ(GetMacCready(20, 0), 0.5);
  MACCREADY = 2;
  EXPECT_DOUBLE_EQ(GetMacCready(20, 0), 2);

  OvertargetMode = 3;
  GotoWaypoint(25);
  EXPECT_NE(Log().find("ERR-639 INVALID GOTO WPT"), std::string::npos);
  // A refused goto must change nothing; only the valid one below resets the mode.
  EXPECT_EQ(OvertargetMode, 3);
  GotoWaypoint(20);
  EXPECT_EQ(OvertargetMode, 0);
  WayPointList.clear();
  WayPointCalc.clear();
}

}  // namespace
