// The events that open dialogs, step pages and multimap layers, run custom
// menus, the Wi-Fi and the secondary targets. Dialogs and page operations
// not built yet log their calls, which the tests read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InputEventsTestSupport.h"
#include "calc/Sounding.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "platform/os/CommandRunner.h"
#include "platform/os/SystemRoot.h"

namespace {

struct Call {
  void (*event)(const char*);
  const char* misc;
  const char* logged;  // the least body's call, "" for none
};

using IE = InputEvents;

class Events : public zvtest::InputEventsTest {
protected:
  void Expect(const std::vector<Call>& calls) {
    for (const Call& c : calls) {
      SCOPED_TRACE(std::string(c.misc) + " -> " + c.logged);
      const int before = LogCount(c.logged);
      const int all = LogCount("not built:");
      c.event(c.misc);
      if (*c.logged)
        EXPECT_EQ(LogCount(c.logged), before + 1);
      else
        EXPECT_EQ(LogCount("not built:"), all);
    }
  }
};

TEST_F(Events, DialogsOpenWithTheirArguments) {
  SetRadioEnabled(false);
  Expect({
      {IE::eventCalculator, "", ""},  // built: no event loop, it returns
      {IE::eventTimeGates, "", ""},
      {IE::eventSetup, "Radio", ""},  // the radio is off
      {IE::eventSetup, "Task", ""},
      {IE::eventSetup, "Airspace", ""},
      {IE::eventSetup, "Target", ""},
      {IE::eventSetup, "basic", ""},
  });
}

// The layer events change the current page's flags.
TEST_F(Events, LayersOfTheCurrentPage) {
  const int page = Get_Current_Multimap_Type();
  const bool airspace = Multimap_Flags_Airspace[page], topology = Multimap_Flags_Topology[page];
  IE::eventAirSpace("toggle");
  EXPECT_NE(Multimap_Flags_Airspace[page], airspace);
  IE::eventAirSpace("toggle");
  EXPECT_EQ(Multimap_Flags_Airspace[page], airspace);
  IE::eventTerrainTopology("topology toggle");
  EXPECT_NE(Multimap_Flags_Topology[page], topology);
  Multimap_Flags_Topology[page] = topology;
  const bool terrain = Multimap_Flags_Terrain[page];
  IE::eventTerrainTopology("terrain toggle");
  EXPECT_NE(Multimap_Flags_Terrain[page], terrain);
  Multimap_Flags_Terrain[page] = terrain;
}

// The next label mode; modes 0 and 1 show waypoint labels, so the waypoints
// go with them.
TEST_F(Events, DeclutterLabelsStepsAndWraps) {
  const int page = Get_Current_Multimap_Type();
  const unsigned short saved = Multimap_Labels[page];
  const bool waypoints = Multimap_Flags_Waypoints[page];
  struct Case {
    unsigned short from, to;
    bool waypoints;
  } cases[] = {{0, 1, true}, {1, 2, false}, {2, 3, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    Multimap_Labels[page] = c.from;
    IE::eventDeclutterLabels("toggle");
    EXPECT_EQ(Multimap_Labels[page], c.to);
    EXPECT_EQ(Multimap_Flags_Waypoints[page], c.waypoints);
  }
  Multimap_Labels[page] = 2;
  IE::eventDeclutterLabels("show");
  EXPECT_EQ(Multimap_Labels[page], 2);
  Multimap_Labels[page] = saved;
  Multimap_Flags_Waypoints[page] = waypoints;
}

TEST_F(Events, ForecastTemperature) {
  CuSonde::Reset();
  IE::eventAdjustForecastTemperature("+");
  IE::eventAdjustForecastTemperature("+");
  IE::eventAdjustForecastTemperature("-");
  IE::eventAdjustForecastTemperature("up");
  EXPECT_DOUBLE_EQ(CuSonde::maxGroundTemperature, 26);
  IE::eventAdjustForecastTemperature("show");
  EXPECT_EQ(LogCount("Forecast temperature 26.000000"), 1);
  CuSonde::Reset();
}

// On the moving map the map turns; on another page the side view keeps the
// orientation of the page it shows.
TEST_F(Events, OrientationOfTheMapOrTheSideView) {
  const int saved = DisplayOrientation;
  DisplayOrientation = 0;
  MapSpaceMode = 19;
  Sideview_asp_heading_task = 2;
  MMNorthUp_Runtime[2] = 0;
  IE::eventOrientation("northup");
  EXPECT_EQ(MMNorthUp_Runtime[2], 1);
  EXPECT_EQ(DisplayOrientation, 0);
  MapSpaceMode = MSM_MAP;
  IE::eventOrientation("northcircle");
  EXPECT_EQ(DisplayOrientation, 2);
  EXPECT_EQ(MMNorthUp_Runtime[2], 1);
  IE::eventOrientation("sideways");
  EXPECT_EQ(DisplayOrientation, 2);
  MMNorthUp_Runtime[2] = 0;
  Sideview_asp_heading_task = 0;
  DisplayOrientation = saved;
}

TEST_F(Events, ArmAdvanceShow) {
  struct Case {
    int mode;
    int active;
    bool armed;
    unsigned token;
  } cases[] = {{0, 1, false, 105}, {1, 1, true, 103},  {2, 3, true, 102},  {2, 3, false, 104},
               {3, 0, true, 102},  {3, 1, false, 104}, {3, 2, true, 103},  {4, 0, true, 103},
               {4, 2, true, 102},  {4, 2, false, 104}, {9, 2, true, 103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.active));
    AutoAdvance = c.mode;
    ActiveTaskPoint = c.active;
    AdvanceArmed = c.armed;
    const std::string shown = std::string("type 1): ") + MsgToken(c.token) + "\r\n";
    const int before = LogCount(shown);
    IE::eventArmAdvance("show");
    EXPECT_EQ(LogCount(shown), before + 1);
    EXPECT_EQ(AdvanceArmed, c.armed);
  }
  AutoAdvance = 1;
  ActiveTaskPoint = -1;
  AdvanceArmed = false;
}

// Without alternates, thermal, team mate or FLARM a glider rotates through
// the best alternate and home; a paraglider without a best alternate skips
// it. MARK and PASS are left for the task point.
TEST_F(Events, RotateTheSecondaryTarget) {
  const short category = AircraftCategory;
  struct Case {
    short category;
    int from;
    int to;
  } cases[] = {{0, 0, 2}, {0, 2, 5}, {0, 5, 0}, {1, 0, 5}, {0, 9, 0}, {0, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + ": " + std::to_string(c.from));
    AircraftCategory = c.category;
    OvertargetMode = c.from;
    IE::eventChangeMultitarget("ROTATE");
    EXPECT_EQ(OvertargetMode, c.to);
  }
  AircraftCategory = category;
  OvertargetMode = 0;
}

// The Wi-Fi toggles by whether the interface exists; the commands are
// logged by the runner, never run, and the argument reaches none of them.
TEST_F(Events, WifiToggleThroughTheCommandRunner) {
  zv::RecordingCommandRunner runner;
  zv::SetCommandRunner(&runner);
  const std::string root = user.file("sysroot");
  std::filesystem::create_directories(root + "/sys/class/net");
  zv::SetSystemRoot(root);

  IE::eventWifi("on");
  EXPECT_TRUE(runner.commands().empty());
  IE::eventWifi("toggle");
  ASSERT_FALSE(runner.lines().empty());
  EXPECT_EQ(runner.lines().front(), "/sbin/insmod /drivers/current/wifi/sdio_wifi_pwr.ko");
  EXPECT_EQ(LogCount("Wifi ON"), 1);

  runner.Clear();
  std::filesystem::create_directories(root + "/sys/class/net/eth0");
  IE::eventWifi("toggle");
  ASSERT_FALSE(runner.lines().empty());
  EXPECT_EQ(runner.lines().front(), "/usr/bin/killall wpa_supplicant udhcpc");
  EXPECT_EQ(runner.lines().back(), "/sbin/rmmod sdio_wifi_pwr");
  EXPECT_EQ(LogCount("Wifi OFF"), 1);
  for (const std::string& line : runner.lines()) EXPECT_EQ(line.find("toggle"), std::string::npos) << line;

  zv::SetSystemRoot("");
  zv::SetCommandRunner(nullptr);
}

}  // namespace

namespace {

// The real reader binds the new handlers: a key, a button and two
// glide-computer events run them.
TEST_F(Events, MenuFixtureRunsTheBoundEvents) {
  UseFixtureMenu("EVENTS_MENU.TXT");
  Read();
  EXPECT_EQ(InputEvents::getReadWarnings(), 0);

  const bool energy = UseTotalEnergy;
  EXPECT_TRUE(InputEvents::processKey(63));
  EXPECT_NE(UseTotalEnergy, energy);
  EXPECT_EQ(LogCount(MsgToken(UseTotalEnergy ? 1667 : 1668)), 1);
  UseTotalEnergy = energy;


  const short category = AircraftCategory;
  AircraftCategory = 2;
  CuSonde::Reset();
  InputEvents::processGlideComputer(GCE_TAKEOFF);
  InputEvents::processGlideComputer(GCE_TASK_NEXTWAYPOINT);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(LogCount(MsgToken(571)), 1);
  EXPECT_EQ(LogCount(MsgToken(461)), 1);
  EXPECT_DOUBLE_EQ(CuSonde::maxGroundTemperature, 26);
  CuSonde::Reset();
  AircraftCategory = category;
}

}  // namespace
