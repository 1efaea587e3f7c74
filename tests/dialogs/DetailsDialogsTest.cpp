// The thermal and traffic details on the emulated screen: which entries open,
// what selecting and targeting change, the competition sign of a local name.
#include <gtest/gtest.h>

#include "calc/ThermalHistory.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "dialogs/DialogScript.h"
#include "dialogs/dlgThermalDetails.h"
#include "dialogs/dlgZVTrafficDetails.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

class DetailsDialogs : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    Units::NotifyUnitChanged();  // the factors of the unit names shown
    WayPointList.assign(NUMRESWP, WAYPOINT{});
    WayPointCalc.assign(NUMRESWP, WAYPOINT_CALCULATED{});
    for (THERMAL_HISTORY& t : ThermalHistory) t = THERMAL_HISTORY{};
    for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) {
      THERMAL_HISTORY& t = ThermalHistory[i];
      t.Valid = true;
      snprintf(t.Name, sizeof t.Name, "th%04d", i);
      t.Latitude = 46 + i * 0.01;
      t.Longitude = 7;
      t.HBase = 1000 + i;
      t.HTop = 2000 + i;
      t.Lift = 1.5;
    }
    OvertargetMode = 0;
    OpenScreen(240, 320);
  }
  void TearDown() override {
    for (THERMAL_HISTORY& t : ThermalHistory) t = THERMAL_HISTORY{};
    for (FLARM_TRAFFIC& t : GPS_INFO.FLARM_Traffic) t = FLARM_TRAFFIC{};
    for (FLARM_TRAFFIC& t : ZVTraffic) t = FLARM_TRAFFIC{};
    ZVTargetIndex = -1;
    ZVTargetType = 0;
    OvertargetMode = 0;
    WayPointList.clear();
    WayPointCalc.clear();
    ScriptedDialogTest::TearDown();
  }
  int Logged(const std::string& what) {
    const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
    int n = 0;
    for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
    return n;
  }
};

// A pilot sees the thermal's time, top, base and lift black in white,
// dash-framed boxes and Select framed in solid black as the focused button.
TEST_F(DetailsDialogs, AThermalOfAFullHistoryIsSelected) {
  Then([&] {
    EXPECT_STREQ(Property("prpName")->GetText(), "TH0075");
    ExpectScreen("thermal_646.png");
  });
  Click("cmdSelect");
  dlgThermalDetails(75);
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_EQ(OvertargetMode, 6);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_LASTTHERMAL].Latitude, 46.75);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_LASTTHERMAL].Altitude, 1075);
  EXPECT_STREQ(WayPointList[RESWP_LASTTHERMAL].Name, "th0075");

  // Outside the history or unused: a message, no form, no entry read.
  for (int index : {100, -1, 1000}) {
    dlgThermalDetails(index);
    EXPECT_TRUE(main->dialogs.empty());
  }
  EXPECT_EQ(Logged("ERR-216 INVALID THERMAL INDEXID"), 3);
  ThermalHistory[3].Valid = false;
  dlgThermalDetails(3);
  EXPECT_EQ(Logged("ERR-217 INVALID THERMAL INDEXID"), 1);
}

// A pilot sees the traffic's values black in white, dash-framed boxes and
// Close framed in solid black as the focused button.
TEST_F(DetailsDialogs, TargetingATrafficReleasesTheOther) {
  for (int slot : {4, 9}) {
    for (FLARM_TRAFFIC* t : {&GPS_INFO.FLARM_Traffic[slot], &ZVTraffic[slot]}) {
      t->ID = 0xDD0000 + slot;
      t->Status = 1;
      t->Latitude = 46 + slot;
      t->Longitude = 7;
      t->Altitude = 1500;
    }
  }
  CopyTruncateString(ZVTraffic[9].Name, "D-1234");
  CopyTruncateString(GPS_INFO.FLARM_Traffic[9].Name, "D-1234");
  Then([&] {
    EXPECT_STREQ(Property("prpRegName")->GetText(), "dd0004");  // no name: the id
    ExpectScreen("traffic_645.png");
  });
  Click("cmdTarget");
  dlgZVTrafficDetails(4);
  EXPECT_TRUE(GPS_INFO.FLARM_Traffic[4].Locked);
  EXPECT_EQ(ZVTargetIndex, 4);
  EXPECT_EQ(OvertargetMode, 8);
  Click("cmdTarget");
  dlgZVTrafficDetails(9);
  EXPECT_FALSE(GPS_INFO.FLARM_Traffic[4].Locked);
  EXPECT_TRUE(GPS_INFO.FLARM_Traffic[9].Locked);
  EXPECT_STREQ(WayPointList[RESWP_FLARMTARGET].Name, "D-1234");
  // Targeting the target again releases it.
  Click("cmdTarget");
  dlgZVTrafficDetails(9);
  EXPECT_FALSE(GPS_INFO.FLARM_Traffic[9].Locked);
  EXPECT_EQ(ZVTargetIndex, -1);

  // A slot past the table, or a free one, targets nothing and stays open.
  Click("cmdTarget");
  Click("cmdClose");
  dlgZVTrafficDetails(50);
  EXPECT_EQ(Logged("--- Invalid traffic selected to Target, out of range"), 1);
  Click("cmdTarget");
  Click("cmdClose");
  dlgZVTrafficDetails(20);
  EXPECT_EQ(ZVTargetIndex, -1);
}

TEST(TrafficSign, OfALocalName) {
  struct Case {
    const char* name;
    const char* sign;
  } cases[] = {{"ABCDEFG", "AFG"}, {"AB", "AB"}, {"ABC", "ABC"}, {"ABCD", "ACD"}, {"ÄBCDÖÜ", "ÄÖ"}};
  for (const Case& c : cases) {
    char cn[FLARM_CN_SIZE];
    TrafficSignOfName(c.name, cn, sizeof cn);
    // Three characters fit only when they are one byte each.
    EXPECT_EQ(std::string(c.sign).rfind(cn, 0), 0u) << c.name << " -> " << cn;
    EXPECT_TRUE(ValidateUTF8(cn)) << c.name;
  }
}

}  // namespace
