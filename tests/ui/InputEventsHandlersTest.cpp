// The built event handlers: their arguments and the state they step through.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>
#include <string>

#include "InputEventsTestSupport.h"
#include "calc/WindRotary.h"
#include "comm/Device.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/DoInit.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using HandlersTest = zvtest::InputEventsTest;

// From 1, repeated toggles walk 3, 0, 2 and back to 1, so the order is not numeric. The 7 stands
// for a value outside that cycle, which a toggle turns into 0. An argument the handler does not
// know leaves the value as it was.
TEST_F(HandlersTest, SnailTrailSteps) {
  const struct {
    int from;
    const char* misc;
    int to;
  } cases[] = {{1, "toggle", 3}, {3, "toggle", 0}, {0, "toggle", 2}, {2, "toggle", 1},
               {7, "toggle", 0}, {2, "off", 0},    {0, "full", 3},   {3, "bogus", 3}};
  for (const auto& c : cases) {
    TrailActive = c.from;
    InputEvents::eventSnailTrail(c.misc);
    EXPECT_EQ(TrailActive, c.to) << c.from << " " << c.misc;
  }
  TrailActive = 1;
}

// ToggleSetting <key> switches the value the program runs with and leaves
// the saved profile to the key's own rule: a plain key is written at the next
// save, a key with a run-time twin keeps its saved value (as the BaroAltitude
// toggle), a run-time key is written only with SaveRuntime on.
TEST_F(HandlersTest, ToggleSettingSwitchesByProfileKey) {
  const struct {
    const char* key;
    // The getters and setters are lambdas without captures, so they can be held as plain function
    // pointers. They read and write the globals at the moment of the call, not when the table is
    // built.
    int (*runtime)();  // what the program reads
    void (*start)();   // both values on
    // The line a save writes after one toggle, without and with SaveRuntime
    // ("" when none).
    const char* saved;
    const char* savedRuntime;
  } cases[] = {
      {"TrackBar", [] { return int(TrackBar); }, [] { TrackBar = true; }, "TrackBar=0", "TrackBar=0"},
      {"EnableNavBaroAltitude", [] { return int(EnableNavBaroAltitude); },
       [] { EnableNavBaroAltitude = EnableNavBaroAltitude_Config = true; }, "EnableNavBaroAltitude=1",
       "EnableNavBaroAltitude=1"},
      {"MultimapTerrain0", [] { return int(Multimap_Flags_Terrain[1]); },
       [] { Multimap_Flags_Terrain[1] = true; }, "", "MultimapTerrain0=0"},
      // A number setting shown as a yes/no field.
      {"Shading", [] { return int(Shading); }, [] { Shading = Shading_Config = 1; }, "Shading=1", "Shading=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    for (bool saveRuntime : {false, true}) {
      // The reset keeps the pass without SaveRuntime from leaking into the pass with it. It has to
      // come before start(), which would otherwise have its values overwritten by the defaults.
      ZVProfileResetDefault();
      SaveRuntime = saveRuntime;
      c.start();
      InputEvents::eventToggleSetting(c.key);
      EXPECT_EQ(c.runtime(), 0);
      ASSERT_TRUE(ZVProfileSave(user.file("t.prf").c_str()));
      const std::string file = zvtest::ReadWholeFile(user.file("t.prf"));
      const std::string line = saveRuntime ? c.savedRuntime : c.saved;
      // The leading line break ties the match to the start of a line, so a longer key that merely
      // ends in the same letters cannot satisfy it. An empty expected line means the key must not
      // appear in the file at all, whatever its value.
      const std::string name = std::string("\r\n") + c.key + "=";
      if (line.empty())
        EXPECT_EQ(file.find(name), std::string::npos) << saveRuntime;
      else
        EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << saveRuntime;
      // The second toggle follows the save, so it cannot affect the file already read. It proves
      // the switch works in both directions; for Shading, a number, on means exactly 1.
      InputEvents::eventToggleSetting(c.key);
      EXPECT_EQ(c.runtime(), 1) << "back on";
    }
  }
  // The same state as the setting's own toggle.
  ZVProfileResetDefault();
  // Both routes start from the run-time value on. The dedicated event runs first and its two
  // results are kept, then the generic toggle has to end with the same pair. Only the run-time
  // value is put back in between, so the saved value carries over from the first route.
  EnableNavBaroAltitude = EnableNavBaroAltitude_Config = true;
  InputEvents::eventBaroAltitude("toggle");
  const bool own = EnableNavBaroAltitude, ownSaved = EnableNavBaroAltitude_Config;
  EnableNavBaroAltitude = true;
  InputEvents::eventToggleSetting("EnableNavBaroAltitude");
  EXPECT_EQ(EnableNavBaroAltitude, own);
  EXPECT_EQ(EnableNavBaroAltitude_Config, ownSaved);
  SaveRuntime = false;
  ZVProfileResetDefault();
}

// A key that is no on/off setting (unknown, of another case, a number, none)
// changes nothing and says so in the log.
TEST_F(HandlersTest, ToggleSettingRefusesOtherKeys) {
  // Comparing two complete saved profiles catches a change to any setting that gets written, not
  // just to the keys tried here. TrackBar is also compared directly, because "trackbar" differs
  // from a real key by case alone.
  ZVProfileResetDefault();
  ASSERT_TRUE(ZVProfileSave(user.file("before.prf").c_str()));
  const std::string before = zvtest::ReadWholeFile(user.file("before.prf"));
  const bool trackBar = TrackBar;
  for (const char* key : {"NoSuchKey", "trackbar", "AirspaceOpacity", "WPFile", ""}) {
    InputEvents::eventToggleSetting(key);
    EXPECT_EQ(LogCount(std::string("ToggleSetting: <") + key + "> is no on/off setting"), 1) << key;
  }
  // A null key logs the same text as the empty one. The loop above already logged it once for "",
  // hence the count of 2.
  InputEvents::eventToggleSetting(nullptr);
  EXPECT_EQ(LogCount("ToggleSetting: <> is no on/off setting"), 2);
  ASSERT_TRUE(ZVProfileSave(user.file("after.prf").c_str()));
  EXPECT_EQ(zvtest::ReadWholeFile(user.file("after.prf")), before);
  EXPECT_EQ(TrackBar, trackBar);
}

// The steps are 10, but the way down leaves out 10: 40, 30, 20, then 90, 80. To the right, 80
// wraps to 10 and never shows 90, while left from 10 does give 90. The two directions therefore do
// not mirror each other at the edge.
TEST_F(HandlersTest, MoveGliderWraps) {
  MapWindow::GliderScreenPositionY = 40;
  int expected[] = {30, 20, 90, 80};
  for (int e : expected) {
    InputEvents::eventMoveGlider("down");
    EXPECT_EQ(MapWindow::GliderScreenPositionY, e);
  }
  MapWindow::GliderScreenPositionX = 80;
  InputEvents::eventMoveGlider("right");
  EXPECT_EQ(MapWindow::GliderScreenPositionX, 10);
  InputEvents::eventMoveGlider("left");
  EXPECT_EQ(MapWindow::GliderScreenPositionX, 90);
  InputEvents::eventMoveGlider("reset");
  EXPECT_EQ(MapWindow::GliderScreenPositionX, 50);
  EXPECT_EQ(MapWindow::GliderScreenPositionY, MapWindow::GliderScreenPosition);
}

// Toggling from 5 wraps to 0, and the logged text has to belong to the mode after the switch. A
// bare number such as "4" is no accepted argument, so the 3 set by "below" stays.
TEST_F(HandlersTest, AirspaceDisplayModeToggleNamesTheNewMode) {
  AltitudeMode = 5;
  InputEvents::eventAirspaceDisplayMode("toggle");
  EXPECT_EQ(AltitudeMode, 0);
  EXPECT_EQ(LogCount(MsgToken(71)), 1);
  InputEvents::eventAirspaceDisplayMode("below");
  EXPECT_EQ(AltitudeMode, 3);
  InputEvents::eventAirspaceDisplayMode("4");
  EXPECT_EQ(AltitudeMode, 3);
  AltitudeMode = 0;
}

// "ZYX" followed by digits is looked up as a message token only within certain lengths: the six
// characters of ZYX680 are translated, while the four of ZYX1 and the twelve of the last case are
// logged unchanged.
TEST_F(HandlersTest, StatusMessageTokens) {
  InputEvents::eventStatusMessage("ZYX680");
  EXPECT_EQ(LogCount(std::string(": ") + MsgToken(680)), 1);
  InputEvents::eventStatusMessage("ZYX1");  // four characters: shown as they are
  EXPECT_EQ(LogCount(": ZYX1"), 1);
  InputEvents::eventStatusMessage("ZYX123456789");  // too long for a token: plain text
  EXPECT_EQ(LogCount(": ZYX123456789"), 1);
}

TEST_F(HandlersTest, ZoomArguments) {
  MapWindow::zoom._autoZoom = false;
  InputEvents::eventZoom("auto toggle");
  InputEvents::eventZoom("auto show");
  // The expected text depends on the state after the toggle: token 856 when automatic zoom is on,
  // 857 when it is off. A count of 1 over both calls means that the toggle and the show do not
  // each log it.
  const bool after = MapWindow::zoom._autoZoom;
  EXPECT_EQ(LogCount(MsgToken(after ? 856 : 857)), 1);
  InputEvents::eventZoom("auto off");
  EXPECT_FALSE(MapWindow::zoom._autoZoom);

  MapWindow::zoom._circleZoom = true;
  InputEvents::eventZoom("circlezoom toggle");
  EXPECT_FALSE(MapWindow::zoom._circleZoom);
  InputEvents::eventZoom("circlezoom on");
  EXPECT_TRUE(MapWindow::zoom._circleZoom);
  // This loop checks no result. It passes when the handler returns from each form, including the
  // empty string and a number with a trailing "x".
  for (const char* misc : {"+", "-", "++", "--", "in", "out", "2.5", "2.5x", ""}) InputEvents::eventZoom(misc);
}

TEST_F(HandlersTest, FlightSettingsStayInRange) {
  MACCREADY = 11.95;
  InputEvents::eventMacCready("up");
  EXPECT_LE(MACCREADY, 12.0);
  MACCREADY = 0.05;
  InputEvents::eventMacCready("down");
  EXPECT_GE(MACCREADY, 0.0);
  MACCREADY = 0;

  // A step of 0.1 down from 0.55 would give 0.45, so the result has to be held at the lower limit
  // of 0.5. The step up from there is a full one, to 0.6.
  BUGS = 0.55;
  InputEvents::eventBugs("down");
  EXPECT_DOUBLE_EQ(BUGS, 0.5);
  InputEvents::eventBugs("up");
  EXPECT_DOUBLE_EQ(BUGS, 0.6);
  BUGS = 1.0;

  BALLAST = 0.95;
  InputEvents::eventBallast("up");
  EXPECT_DOUBLE_EQ(BALLAST, 1.0);
  InputEvents::eventBallast("min");
  EXPECT_DOUBLE_EQ(BALLAST, 0.0);
}

// Arming depends on AutoAdvance: with 1 even an explicit "on" is ignored, with 2 the toggle arms.
// Both globals are put back at the end because they outlive the test.
TEST_F(HandlersTest, ArmAdvanceOnlyWhenArming) {
  AdvanceArmed = false;
  AutoAdvance = 1;
  InputEvents::eventArmAdvance("on");
  EXPECT_FALSE(AdvanceArmed);
  AutoAdvance = 2;
  InputEvents::eventArmAdvance("toggle");
  EXPECT_TRUE(AdvanceArmed);
  AdvanceArmed = false;
  AutoAdvance = 1;
}

// File arguments never leave their folder.
TEST_F(HandlersTest, ProfileSaveStaysInTheConfigurationFolder) {
  // "../escaped.prf" would land one level above _Configuration, which is where the check below
  // looks for it. The plain name afterwards is the counterpart: it shows that saving works here
  // and that the path was the reason for the refusal.
  InputEvents::eventProfileSave("../escaped.prf");
  InputEvents::eventProfileSave("/tmp/absolute.prf");
  EXPECT_FALSE(std::filesystem::exists(user.file("escaped.prf")));
  InputEvents::eventProfileSave("Saved.prf");
  EXPECT_TRUE(std::filesystem::exists(user.file("_Configuration/Saved.prf")));
}

TEST_F(HandlersTest, PortsRestartAfterConfirmation) {
  ZVForceComPortReset = false;
  PortMonitorMessages = 5;
  // The handler's visible effect is a request flag and a cleared message counter, so the test
  // looks at those two and needs no real port. The flag is taken back afterwards so that the
  // request does not outlive the test.
  InputEvents::eventRestartCommPorts("");
  EXPECT_TRUE(ZVForceComPortReset);
  EXPECT_EQ(PortMonitorMessages, 0);
  ZVForceComPortReset = false;
}

}  // namespace

namespace {

TEST_F(HandlersTest, AddWaypointNamesFollowTheCount) {
  // The list starts with exactly NUMRESWP entries, so the first added point gets index NUMRESWP
  // and the name "_19", the second "_20". The expected names thus rest on NUMRESWP and have to
  // change along with it.
  WayPointList.assign(NUMRESWP, WAYPOINT{});
  WayPointCalc.assign(NUMRESWP, WAYPOINT_CALCULATED{});
  InputEvents::eventAddWaypoint("landable");
  InputEvents::eventAddWaypoint("");
  ASSERT_EQ(WayPointList.size(), static_cast<size_t>(NUMRESWP + 2));
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "_19");
  EXPECT_EQ(WayPointList[NUMRESWP].Flags, LANDPOINT);
  EXPECT_STREQ(WayPointList[NUMRESWP + 1].Name, "_20");
  EXPECT_EQ(WayPointList[NUMRESWP + 1].Flags, 0);
  // The two lists are parallel and share one index, so adding a waypoint must extend both.
  EXPECT_EQ(WayPointCalc.size(), WayPointList.size());
  WayPointList.clear();
  WayPointCalc.clear();
}

TEST_F(HandlersTest, SimulatorSpeedSteps) {
  SpeedUnit_Config = 2;  // km/h
  // Writing the configuration value alone is not enough: the conversion factors follow the unit
  // only after this call. With km/h, one step is 5 * 0.27778, about 1.39 m/s.
  Units::NotifyUnitChanged();
  GPS_INFO.Speed = 0;
  InputEvents::eventChangeGS("down");
  EXPECT_EQ(GPS_INFO.Speed, 0);  // never below 0
  // A full second separates this "up" from the "down" before it, so that it counts as a single
  // press and not as part of a quick series.
  clock.AdvanceMS(1000);
  InputEvents::eventChangeGS("up");
  EXPECT_NEAR(GPS_INFO.Speed, 5 * 0.27778, 1e-9);
  // Quick repeats: from the 20th on, ten times the step.
  for (int i = 0; i < 25; ++i) {
    clock.AdvanceMS(100);
    InputEvents::eventChangeGS("up");
  }
  // The 25 presses at 100 ms bring the series past the 20th. Measuring just the next one, as a
  // difference, gives 50 km/h or about 13.9 m/s, independent of the sum collected on the way.
  const double before = GPS_INFO.Speed;
  clock.AdvanceMS(100);
  InputEvents::eventChangeGS("up");
  EXPECT_NEAR(GPS_INFO.Speed - before, 50 * 0.27778, 1e-9);
  GPS_INFO.Speed = 0;
}

// The first call sets the outline to 0, so the handler has to remember the 2 itself to bring it
// back on the second call. The pair of calls also returns the global appearance to its starting
// state.
TEST_F(HandlersTest, InvertColorRestoresTheOutline) {
  OutlinedTp = 2;
  const bool inverse = Appearance.InverseInfoBox;
  InputEvents::eventInvertColor("");
  EXPECT_EQ(OutlinedTp, 0);
  EXPECT_NE(Appearance.InverseInfoBox, inverse);
  InputEvents::eventInvertColor("");
  EXPECT_EQ(OutlinedTp, 2);
  EXPECT_EQ(Appearance.InverseInfoBox, inverse);
}

}  // namespace

namespace {

TEST_F(HandlersTest, MultitargetChoiceAndMenu) {
  // The small menu gives the mode MTarget one label, so the mode that "MENU" switches to exists in
  // what Read() loads. "MENU" acts on the input mode, while the other names choose the target,
  // such as 4 for "ALT2" and 10 for "PASS".
  UseMenu("T.TXT", "mode=MTarget\nlabel=Back\nlocation=9\nevent=Mode default\n\n");
  Read();
  InputEvents::eventChangeMultitarget("ALT2");
  EXPECT_EQ(OvertargetMode, 4);
  InputEvents::eventChangeMultitarget("PASS");
  EXPECT_EQ(OvertargetMode, 10);
  InputEvents::eventChangeMultitarget("alt2");  // names are case-sensitive
  EXPECT_EQ(OvertargetMode, 10);
  InputEvents::eventChangeMultitarget("MENU");
  EXPECT_STREQ(InputEvents::getMode(), "MTarget");
  InputEvents::eventChangeMultitarget("MENU");  // selected again: back to default
  EXPECT_STREQ(InputEvents::getMode(), "default");
  OvertargetMode = 0;
}

}  // namespace

namespace {

// A device slot that records what the handlers send.
struct SentValues {
  int bugs = 0, ballast = 0, mc = 0;
  // The handlers send values of 0 or more in these tests, so -1 means that nothing has been sent
  // since the last reset.
  double last = -1;
};
// It has static storage because the recorders are lambdas without captures and can reach nothing
// local to the fixture.
SentValues sent;

// Puts recorders into the first device slot, so tests can check both the new global setting and
// what is passed on to a device. The slot and the lift unit are saved in SetUp and put back in
// TearDown, as both are global.
class PolarEventsTest : public HandlersTest {
protected:
  void SetUp() override {
    HandlersTest::SetUp();
    sent = SentValues{};
    lift_ = LIFTMODIFY;
    LIFTMODIFY = 1.0;  // lift in m/s
    // The copy must be taken before the lines below change the slot, otherwise TearDown would
    // restore the recorders.
    saved_ = DeviceList[0];
    DeviceList[0].Disabled = false;
    // The address belongs to the record above and not to a ComPort, so nothing may be called or
    // read through it. TearDown replaces it together with the rest of the slot.
    DeviceList[0].Com = reinterpret_cast<ComPort*>(&sent);  // never used by the recorders
    DeviceList[0].PutBugs = [](PDeviceDescriptor_t, double v) { ++sent.bugs; sent.last = v; return true; };
    DeviceList[0].PutBallast = [](PDeviceDescriptor_t, double v) { ++sent.ballast; sent.last = v; return true; };
    DeviceList[0].PutMacCready = [](PDeviceDescriptor_t, double v) { ++sent.mc; sent.last = v; return true; };
  }
  void TearDown() override {
    DeviceList[0] = saved_;
    LIFTMODIFY = lift_;
    BUGS = 1.0;
    BALLAST = 0;
    MACCREADY = 0;
    CALCULATED_INFO.AutoMacCready = false;
    HandlersTest::TearDown();
  }
  DeviceDescriptor_t saved_;
  double lift_ = 1.0;
};

// Bugs and ballast: the new value, and a send only when it changed.
TEST_F(PolarEventsTest, BugsAndBallastSendOnlyChanges) {
  struct Case {
    bool bugs;
    double before;
    const char* misc;
    double after;
    int sends;
  };
  // No send is expected wherever the value stays the same: at a limit (bugs 0.5 "down", ballast
  // 1.0 "max"), for "show" and for an unknown word. A step cut short by a limit still counts as a
  // change, as ballast 0.95 to 1.0 shows.
  const Case cases[] = {
      {true, 0.55, "down", 0.5, 1}, {true, 0.5, "down", 0.5, 0}, {true, 1.0, "max", 1.0, 0},
      {true, 0.8, "min", 0.5, 1},   {true, 0.9, "up", 1.0, 1},   {true, 0.8, "show", 0.8, 0},
      {true, 0.8, "sideways", 0.8, 0},
      {false, 0.95, "up", 1.0, 1},  {false, 0.3, "min", 0.0, 1}, {false, 1.0, "max", 1.0, 0},
      {false, 0.0, "down", 0.0, 0}, {false, 0.4, "show", 0.4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bugs ? "Bugs " : "Ballast ") + c.misc);
    sent = SentValues{};
    (c.bugs ? BUGS : BALLAST) = c.before;
    if (c.bugs)
      InputEvents::eventBugs(c.misc);
    else
      InputEvents::eventBallast(c.misc);
    EXPECT_DOUBLE_EQ(c.bugs ? BUGS : BALLAST, c.after);
    EXPECT_EQ(c.bugs ? sent.bugs : sent.ballast, c.sends);
    // Without a send, the last value is still the -1 from the reset and says nothing about the
    // setting.
    if (c.sends) {
      EXPECT_DOUBLE_EQ(sent.last, c.after);
    }
  }
  BUGS = 0.8;
  InputEvents::eventBugs("show");
  // The text is expected twice because the "show" case in the table already logged it for the same
  // value. The ballast check below counts in the same way.
  EXPECT_EQ(LogCount("Bugs Performance 80"), 2);
  BALLAST = 0.4;
  InputEvents::eventBallast("show");
  EXPECT_EQ(LogCount("Ballast % 40"), 2);
}

TEST_F(PolarEventsTest, MacCreadyStepsAndAutomatic) {
  struct Case {
    const char* misc;
    bool autoBefore;
    double mcAfter;
    bool autoAfter;
    int sends;
  };
  // A manual step switches the automatic off, as "5up" and "up" show. Unlike bugs and ballast,
  // MacCready is sent even when the number does not change: "5down" at 0 and the automatic
  // switches each expect one send. "show" and unknown words send nothing.
  const Case cases[] = {
      {"5up", true, 0.5, false, 1},       {"5down", false, 0.0, false, 1}, {"up", true, 0.1, false, 1},
      {"auto toggle", false, 0, true, 1}, {"auto toggle", true, 0, false, 1}, {"auto on", false, 0, true, 1},
      {"auto off", true, 0, false, 1},    {"auto climb", false, 0, true, 1}, {"auto show", true, 0, true, 0},
      {"show", false, 0, false, 0},       {"nonsense", true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.misc);
    sent = SentValues{};
    MACCREADY = 0;
    CALCULATED_INFO.AutoMacCready = c.autoBefore;
    InputEvents::eventMacCready(c.misc);
    EXPECT_NEAR(MACCREADY, c.mcAfter, 1e-9);
    EXPECT_EQ(CALCULATED_INFO.AutoMacCready, c.autoAfter);
    EXPECT_EQ(sent.mc, c.sends);
  }
  // Of the arguments in the table, just "auto climb" names a mode, and "auto show" after it must
  // not disturb the result.
  EXPECT_EQ(AutoMcMode, 1);
  MACCREADY = 1.5;
  InputEvents::eventMacCready("show");
  EXPECT_EQ(LogCount("MacCready  1.5"), 1);
}

}  // namespace

namespace {

// The rotary buffer, the calculation settings and the retry flag are global, so the fixture starts
// each test with an empty buffer and fixed settings and restores them afterwards. With
// WindCalcTime at 10, the series of 12 and 20 samples fed below are longer than that time.
class CalcWindTest : public HandlersTest {
protected:
  void SetUp() override {
    HandlersTest::SetUp();
    InitWindRotary(&rotaryWind);
    savedSpeed_ = WindCalcSpeed;
    savedTime_ = WindCalcTime;
    WindCalcSpeed = 25;
    WindCalcTime = 10;
    RepeatWindCalc = false;
  }
  void TearDown() override {
    InitWindRotary(&rotaryWind);
    RepeatWindCalc = false;
    WindCalcSpeed = savedSpeed_;
    WindCalcTime = savedTime_;
    SetMessageBoxAnswerer(nullptr);
    HandlersTest::TearDown();
  }
  double savedSpeed_ = 0;
  int savedTime_ = 0;
  // Samples at 1000 m, one a second.
  void Feed(const std::vector<double>& kmh, const std::vector<double>& tracks) {
    NMEA_INFO basic{};
    DERIVED_INFO calc{};
    // Speeds come in as km/h and are stored in m/s. The tracks repeat when there are fewer of them
    // than speeds, so one track serves a whole leg, but the list must not be empty because its
    // size is the divisor.
    for (size_t i = 0; i < kmh.size(); ++i)
      InsertWindRotary(&rotaryWind, kmh[i] / 3.6, tracks[i % tracks.size()], 1000, basic, calc);
  }
};

// Scattered ground speeds fail for want of agreeing samples: the direct
// request says so once, then the pump retries silently 20 times, one a tick.
TEST_F(CalcWindTest, RetryableFailureRetriesTwentyTimes) {
  std::vector<double> scattered;
  // The twelve speeds run from 40 to 260 km/h in steps of 20 on a single track, so no two of them
  // agree.
  for (int i = 0; i < 12; ++i) scattered.push_back(40 + 20 * i);
  Feed(scattered, {2});
  InputEvents::eventCalcWind("");
  EXPECT_TRUE(RepeatWindCalc);
  const int shown = LogCount(MsgToken(369));
  EXPECT_EQ(shown, 1);
  int ticks = 0;
  // The limit of 50 ends the loop if the flag is never cleared; the test then fails on the count
  // and does not hang.
  while (RepeatWindCalc && ticks < 50) {
    InputEvents::DoQueuedEvents();
    ++ticks;
  }
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(LogCount(MsgToken(369)), shown);
  // A new direct request starts the count again.
  InputEvents::eventCalcWind("C1");
  EXPECT_TRUE(RepeatWindCalc);
}

// A final failure (a refused request) stops the retries.
TEST_F(CalcWindTest, FinalFailureStops) {
  // A time of 2 makes the request itself unacceptable, so waiting for more samples could not help
  // and no retry is scheduled.
  WindCalcTime = 2;
  InputEvents::eventCalcWind("");
  EXPECT_FALSE(RepeatWindCalc);
  EXPECT_EQ(LogCount("INVALID DATA CALCULATING WIND 0"), 1);
  // Sets up a pending retry by hand. The "AUTO" request has to end it on the same final failure,
  // but without logging: the count stays at the 1 from the direct request.
  RepeatWindCalc = true;
  InputEvents::eventCalcWind("AUTO");
  EXPECT_FALSE(RepeatWindCalc);
  EXPECT_EQ(LogCount("INVALID DATA CALCULATING WIND 0"), 1);
}

// A good leg asks the pilot; yes sets the wind in the derived record.
TEST_F(CalcWindTest, AcceptedWindIsSet) {
  {
    // The lock covers the writes to the shared flight records. The braces around it release it
    // before the handler is called.
    CScopeLock lock(LockFlightData, UnlockFlightData);
    GPS_INFO.Year = 2021;
    GPS_INFO.Month = 6;
    GPS_INFO.Day = 15;
    GPS_INFO.Latitude = 47.6;
    GPS_INFO.Longitude = -122.3;
    GPS_INFO.NAVWarning = false;
    CALCULATED_INFO.NavAltitude = 1000;
  }
  // Heading north at the true airspeed, 20 km/h of wind from 240.
  const double tas = 25 * 3.6 * (1 + 0.02 * 1000 / 0.328 / 1000);
  // Ground speed is the airspeed vector minus the wind's "from" vector. With a true airspeed of
  // about 95.5 km/h, north is 95.5 + 10 = 105.5 and east is 17.3, which gives about 106.9 km/h on
  // a track of 9.3 degrees.
  const double n = tas - 20 * std::cos(240 * M_PI / 180), e = -20 * std::sin(240 * M_PI / 180);
  const double track = std::atan2(e, n) * 180 / M_PI;
  // Twenty equal samples form a steady leg. atan2 returns -180 to 180 degrees, so a negative track
  // is moved into 0 to 360; the 9.3 here stays as it is.
  Feed(std::vector<double>(20, std::hypot(n, e)), {track < 0 ? track + 360 : track});
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    // Both are static because the answerer captures nothing. The answer is assigned separately on
    // every pass, since a static initialiser would run just once.
    static std::string title;
    static bool answer;
    answer = yes;
    SetMessageBoxAnswerer([](const char*, const char* caption, MsgType_t) -> int {
      title = caption;
      return answer ? IdYes : IdNo;
    });
    // Zero makes both outcomes visible: after a no the speed must still be 0, and after a yes the
    // new wind can only come from this call.
    CALCULATED_INFO.WindSpeed = 0;
    CALCULATED_INFO.WindBearing = 0;
    InputEvents::eventCalcWind("C0");
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the quality figure after it open.
    EXPECT_EQ(title.rfind("TrueWind! Wind quality: ", 0), 0u) << title;
    if (yes) {
      // The derived record holds m/s, so 20 km/h becomes about 5.56. The tolerances leave room for
      // the estimate, which is worked out from the samples.
      EXPECT_NEAR(CALCULATED_INFO.WindSpeed, 20 / 3.6, 0.3);
      EXPECT_NEAR(CALCULATED_INFO.WindBearing, 240, 3);
    } else {
      EXPECT_EQ(CALCULATED_INFO.WindSpeed, 0);
    }
    EXPECT_FALSE(RepeatWindCalc);
  }
}

}  // namespace

namespace {

class AdjustWaypointTest : public HandlersTest {
protected:
  void SetUp() override {
    HandlersTest::SetUp();
    // The 60 entries after the reserved ones cover the longest task here, 50 points, and the
    // alternative starts at NUMRESWP + 10 to 12. Each lies 0.01 degrees north of the one before,
    // so no leg has zero length.
    WayPointList.assign(NUMRESWP + 60, WAYPOINT{});
    WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
    for (size_t i = 0; i < WayPointList.size(); ++i) {
      WayPointList[i].Number = static_cast<int>(i);
      WayPointList[i].Latitude = 45 + 0.01 * static_cast<double>(i);
      WayPointList[i].Longitude = 7;
    }
    ClearTask();
    // 43200 seconds is noon. As the start times are set to 0, a stored 43200 shows that the
    // handler stamped them.
    GPS_INFO.Time = 43200;
    CALCULATED_INFO.TaskStartTime = 0;
    CALCULATED_INFO.LegStartTime = 0;
  }
  void TearDown() override {
    // The task is cleared before the lists are emptied, so no task point is left with an index
    // into an empty list.
    ClearTask();
    EnableMultipleStartPoints = false;
    ActiveTaskPoint = -1;
    SelectedWaypoint = -1;
    WayPointList.clear();
    WayPointCalc.clear();
    HandlersTest::TearDown();
  }
  // A task of n points on waypoints NUMRESWP, NUMRESWP + 1, ...
  void MakeTask(int n) {
    // Sets the first n indices and nothing beyond them, so a shorter task must be preceded by
    // ClearTask(). Otherwise the 3 points after a task of 50 would still be followed by the old
    // ones.
    for (int i = 0; i < n; ++i) Task[i].Index = NUMRESWP + i;
  }
};

TEST_F(AdjustWaypointTest, MovesTheActivePoint) {
  struct Case {
    int points;
    int before;
    const char* misc;
    int after;
    bool legStarted;
  };
  // Moving forward, a wrap to 0 included, starts a new leg; moving back does not. Index 49 is the
  // last point of a 50-point task, so "next" stays there while "nextwrap" goes to 0. "NEXT" in
  // capitals is not recognised.
  const Case cases[] = {
      {3, 0, "next", 1, true},          {3, 2, "next", 2, false},       {3, 2, "nextwrap", 0, true},
      {3, 1, "previous", 0, false},     {3, 0, "previouswrap", 0, false}, {50, 48, "next", 49, true},
      {50, 49, "next", 49, false},      {50, 49, "nextwrap", 0, true},  {50, 49, "previous", 48, false},
      {3, 1, "NEXT", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, at " << c.before << ", " << c.misc);
    ClearTask();
    MakeTask(c.points);
    ActiveTaskPoint = c.before;
    AdvanceArmed = true;
    CALCULATED_INFO.LegStartTime = 0;
    CALCULATED_INFO.TaskStartTime = 0;
    SelectedWaypoint = -1;
    InputEvents::eventAdjustWaypoint(c.misc);
    EXPECT_EQ(ActiveTaskPoint, c.after);
    EXPECT_EQ(CALCULATED_INFO.LegStartTime, c.legStarted ? 43200 : 0);
    // A new leg uses up the arming. Where no leg starts, as with "next" on the last point, the
    // advance stays armed.
    EXPECT_EQ(AdvanceArmed, !c.legStarted);
    // Leaving the start starts the task.
    EXPECT_EQ(CALCULATED_INFO.TaskStartTime, c.before == 0 && c.after == 1 ? 43200 : 0);
    // For each recognised word the selection follows the active point, even when the point could
    // not move. The unknown "NEXT" is left out because it does not get that far.
    if (std::string(c.misc) != "NEXT") {
      EXPECT_EQ(SelectedWaypoint, NUMRESWP + c.after);
    }
  }
}

TEST_F(AdjustWaypointTest, NoActivePointOnlyLogs) {
  MakeTask(3);
  ActiveTaskPoint = -1;
  InputEvents::eventAdjustWaypoint("next");
  EXPECT_EQ(ActiveTaskPoint, -1);
  EXPECT_EQ(LogCount("DBG-801 activewaypoint"), 1);
}

// At the start, "previous" cycles the start through the alternative starts.
TEST_F(AdjustWaypointTest, PreviousAtTheStartRotatesTheStarts) {
  MakeTask(3);
  // The starts are cycled only with this option on and the active point at 0. Task[0] is first
  // NUMRESWP, which is none of the three, so four presses give the first, second, third and first
  // again.
  EnableMultipleStartPoints = true;
  const int starts[] = {NUMRESWP + 10, NUMRESWP + 11, NUMRESWP + 12};
  for (int i = 0; i < 3; ++i) {
    StartPoints[i].Index = starts[i];
    StartPoints[i].Active = true;
  }
  ActiveTaskPoint = 0;
  // The start is none of them: the first.
  const int expected[] = {starts[0], starts[1], starts[2], starts[0]};
  for (int e : expected) {
    InputEvents::eventAdjustWaypoint("previous");
    EXPECT_EQ(Task[0].Index, e);
    EXPECT_EQ(SelectedWaypoint, e);
  }
}

}  // namespace

namespace {

// Without an active point, a selection that is no longer a waypoint (the
// list was reloaded shorter) counts as none.
TEST_F(AdjustWaypointTest, WaypointDetailsWithoutAWaypoint) {
  struct Case {
    int selected;
    int after;
  };
  // The list has NUMRESWP + 60 entries, so NUMRESWP + 500 lies beyond its end and must be turned
  // into -1 before it is used as an index.
  const Case cases[] = {{-1, -1}, {NUMRESWP + 500, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    ActiveTaskPoint = -1;
    SelectedWaypoint = c.selected;
    // The log keeps growing over the cases, so each pass compares with the count it started from.
    const int before = LogCount(MsgToken(462));
    InputEvents::eventWaypointDetails("current");
    EXPECT_EQ(SelectedWaypoint, c.after);
    EXPECT_EQ(LogCount(MsgToken(462)), before + 1);
  }
  // Nothing is chosen from the selection list yet.
  SelectedWaypoint = 3;
  InputEvents::eventWaypointDetails("select");
  EXPECT_EQ(SelectedWaypoint, 3);
}

}  // namespace

namespace {

int boxAnswer = IdYes;
std::string boxCaptions;

// Clearing and restarting ask first; without a task a box says so.
TEST_F(AdjustWaypointTest, AbortAndResetTask) {
  SetMessageBoxAnswerer([](const char*, const char* caption, MsgType_t) -> int {
    boxCaptions += std::string(caption) + ";";
    return boxAnswer;
  });
  struct Case {
    const char* event;
    int points;
    int active;
    int answer;
    int activeAfter;
    int startAfter;  // Task[0].Index afterwards
  };
  const int start = NUMRESWP;
  // A no leaves everything in place. Yes to AbortTask removes the points and the active index,
  // while yes to ResetTask keeps the points and goes back to 0. The AbortTask case with 0 points
  // still expects one box with the same caption.
  const Case cases[] = {
      {"AbortTask", 3, 1, IdNo, 1, start},  {"AbortTask", 3, 1, IdYes, -1, -1}, {"AbortTask", 0, -1, IdYes, -1, -1},
      {"ResetTask", 3, 2, IdNo, 2, start},  {"ResetTask", 3, 2, IdYes, 0, start}, {"ResetTask", 1, 0, IdYes, 0, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event << " " << c.points << " points, answer " << c.answer);
    ClearTask();
    MakeTask(c.points);
    ActiveTaskPoint = c.active;
    boxAnswer = c.answer;
    // With the captions emptied for each case, the comparison below also proves that exactly one
    // box appeared.
    boxCaptions.clear();
    if (std::string(c.event) == "AbortTask")
      InputEvents::eventAbortTask("");
    else
      InputEvents::eventResetTask("");
    EXPECT_EQ(ActiveTaskPoint, c.activeAfter);
    EXPECT_EQ(Task[0].Index, c.startAfter);
    EXPECT_EQ(boxCaptions, std::string(MsgToken(std::string(c.event) == "AbortTask" ? 178 : 562)) + ";");
  }
  // The answerer is global and this fixture's own TearDown does not touch it, so the test removes
  // it itself.
  SetMessageBoxAnswerer(nullptr);
}

}  // namespace

namespace {

TEST_F(HandlersTest, ServiceSteps) {
  struct Case {
    short before;
    const char* misc;
    short after;
  };
  // The ramp runs from 0 to 15 and wraps at both ends: 15 forward gives 0, and 0 back gives 15.
  const Case ramps[] = {{15, "TERRCOL", 0}, {3, "TERRCOL", 4}, {0, "TERRCOLBACK", 15}, {4, "TERRCOLBACK", 3}};
  for (const Case& c : ramps) {
    SCOPED_TRACE(c.misc);
    TerrainRamp = c.before;
    InputEvents::eventService(c.misc);
    EXPECT_EQ(TerrainRamp, c.after);
  }
  TerrainRamp = 0;

  // The whiteness is compared in hundredths: 1.45 reached by steps of 0.05
  // still takes the last step to 1.5.
  const double saved = TerrainWhiteness;
  TerrainWhiteness = 1.0;
  // Ten steps of 0.05 lead from 1.0 to 1.5, and the other five must have no effect. The way down
  // takes exactly 20 steps to 0.5, so a single step lost to rounding would show.
  for (int i = 0; i < 15; ++i) InputEvents::eventService("LUMUP");
  EXPECT_DOUBLE_EQ(TerrainWhiteness, 1.5);
  for (int i = 0; i < 20; ++i) InputEvents::eventService("LUMDOWN");
  EXPECT_DOUBLE_EQ(TerrainWhiteness, 0.5);
  TerrainWhiteness = saved;

  const short orbiter = Orbiter;
  Orbiter = 0;
  InputEvents::eventService("ORBITER");
  EXPECT_EQ(Orbiter, 1);
  EXPECT_EQ(LogCount(MsgToken(867)), 1);
  Orbiter = orbiter;

  // Service names are case-sensitive: in lower case this one is unknown and is only logged.
  InputEvents::eventService("takeoff");
  EXPECT_EQ(LogCount("Unknown Service:  takeoff"), 1);
}

TEST_F(HandlersTest, ServiceAnnouncements) {
  const short category = AircraftCategory;
  AircraftCategory = 2;
  InputEvents::eventService("TAKEOFF");
  EXPECT_EQ(LogCount(MsgToken(571)), 1);
  // With category 0 the same request stays silent, so the count remains at the 1 from category 2.
  AircraftCategory = 0;
  InputEvents::eventService("TAKEOFF");
  EXPECT_EQ(LogCount(MsgToken(571)), 1);
  AircraftCategory = category;
  InputEvents::eventService("LANDING");
  EXPECT_EQ(LogCount(MsgToken(931)), 1);
}

// Outside the simulator the pan position never moves the aircraft.
TEST_F(HandlersTest, PanRepositionOnlyInTheSimulator) {
  const unsigned char mode = RUN_MODE;
  GPS_INFO.Latitude = 45;
  MapWindow::PanLatitude = 46;
  RUN_MODE = RUN_FLY;
  InputEvents::eventService("PANREPOS");
  EXPECT_EQ(GPS_INFO.Latitude, 45);
  RUN_MODE = RUN_SIM;
  InputEvents::eventService("PANREPOS");
  EXPECT_EQ(GPS_INFO.Latitude, 46);
  RUN_MODE = mode;
  GPS_INFO.Latitude = 0;
}

// The cursor steps move the pan centre a quarter screen in their direction.
TEST_F(HandlersTest, PanCursorSteps) {
  const struct {
    const char* misc;
    // Only the sign is compared, since the distance in degrees depends on the map scale.
    int lon, lat;  // sign of the centre's move
  } cases[] = {{"left", -1, 0}, {"moveleft", -1, 0}, {"right", 1, 0}, {"moveright", 1, 0},
               {"moveup", 0, 1}, {"movedown", 0, -1}, {"sideways", 0, 0}};
  const PixelRect rect = MapWindow::MapRect;
  const unsigned mode = MapWindow::mode._mode;
  MapWindow::MapRect = {0, 0, 120, 160};
  // This is the middle of the 120 by 160 map set above. Together with a display angle of 0, which
  // keeps north up, it makes a sideways step change the longitude alone and an upright one the
  // latitude alone.
  MapWindow::Orig_Screen = {60, 80};
  MapWindow::DisplayAngle = 0;
  InitSineTable();
  MapWindow::zoom = MapWindow::Zoom{};
  MapWindow::zoom.Reset();
  MapWindow::zoom.ModifyMapScale();
  MapWindow::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE | MapWindow::Mode::MODE_SPECIAL_PAN;
  // Differences below 1e-9 degrees count as no move, so rounding in the conversion between screen
  // and map does not look like a step on the other axis.
  auto sign = [](double d) { return std::fabs(d) < 1e-9 ? 0 : d > 0 ? 1 : -1; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.misc);
    // The centre is set back for each case, so every move is measured from the same point and
    // earlier steps do not add up.
    MapWindow::PanLatitude = 46;
    MapWindow::PanLongitude = 8;
    InputEvents::eventPan(c.misc);
    EXPECT_EQ(sign(MapWindow::PanLongitude - 8), c.lon);
    EXPECT_EQ(sign(MapWindow::PanLatitude - 46), c.lat);
  }
  MapWindow::mode._mode = mode;
  MapWindow::MapRect = rect;
}

}  // namespace
