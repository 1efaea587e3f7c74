// The waypoint chooser on the emulated screen over the WELT2000 list: the
// name, distance, direction and type filters and the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/Welt2000.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "core/ProfileDefaults.h"
#include "core/Units.h"
#include "dialogs/DialogScript.h"
#include "dialogs/dlgWayPointSelect.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// Feldberg in the Black Forest.
constexpr double kLat = 47.87, kLon = 8.0;

class WaypointSelect : public zvtest::ScriptedDialogTest {
protected:
  static void SetUpTestSuite() {
    const std::string welt = zvtest::SharedDataPath("waypoints/aerofiles__WELT2000.TXT");
    if (!welt.empty()) points = new std::vector<zvtest::WeltPoint>(zvtest::ReadWelt2000(welt));
  }
  static void TearDownTestSuite() {
    delete points;
    points = nullptr;
  }
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    if (points == nullptr || points->empty()) GTEST_SKIP() << "shared data absent: waypoints";
    DistanceUnit_Config = 2;  // km
    Units::NotifyUnitChanged();
    WaypointSelectFilter() = WaypointSelectFilters{};
    WayPointList.assign(NUMRESWP, WAYPOINT{});
    for (WAYPOINT& w : WayPointList) w.Latitude = w.Longitude = RESWP_INVALIDNUMBER;
    for (const zvtest::WeltPoint& p : *points) Add(p.name, p.lat, p.lon, p.kind == '#' ? AIRPORT | LANDPOINT : p.kind == '*' ? LANDPOINT : TURNPOINT);
    WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
    LockFlightData();
    GPS_INFO.Latitude = kLat;
    GPS_INFO.Longitude = kLon;
    UnlockFlightData();
    OpenScreen(240, 320);
  }
  void TearDown() override {
    WaypointSelectFilter() = WaypointSelectFilters{};
    WayPointList.clear();
    WayPointCalc.clear();
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    UnlockFlightData();
    ScriptedDialogTest::TearDown();
  }
  static int Add(const std::string& name, double lat, double lon, int flags) {
    WAYPOINT w{};
    CopyTruncateString(w.Name, name.c_str());
    w.Latitude = lat;
    w.Longitude = lon;
    w.Flags = flags;
    WayPointList.push_back(w);
    return int(WayPointList.size()) - 1;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i : WaypointSelectListed()) names.emplace_back(WayPointList[size_t(i)].Name);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& prefix) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
  }
  DataField* Field(const char* name) { return Property(name)->GetDataField(); }
  // Rebuilds the list as a filter step does.
  void Rebuild() {
    Field("prpFltType")->Inc();
    Field("prpFltType")->Dec();
  }

  static std::vector<zvtest::WeltPoint>* points;
};
std::vector<zvtest::WeltPoint>* WaypointSelect::points = nullptr;

// A pilot sees the filters in white boxes, the nearest waypoints by name,
// distance and bearing, and Select framed in solid black as the focused
// button.
TEST_F(WaypointSelect, NameDistanceAndDirection) {
  double lat, lon;
  FindLatitudeLongitude(kLat, kLon, 100, 10000, &lat, &lon);
  const int east100 = Add("ZZEAST100", lat, lon, TURNPOINT);
  FindLatitudeLongitude(kLat, kLon, 110, 10000, &lat, &lon);
  Add("ZZEAST110", lat, lon, TURNPOINT);
  WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
  for (size_t i = 0; i < WayPointList.size(); ++i) {
    WayPointCalc[i].IsLandable = (WayPointList[i].Flags & LANDPOINT) != 0;
    if (WayPointCalc[i].IsLandable) WayPointList[i].Style = (WayPointList[i].Flags & AIRPORT) != 0 ? 5 : 3;
  }
  Then([&] {
    // A part of the name anywhere, any case.
    CopyTruncateString(WaypointSelectFilter().name, "eld");
    Rebuild();
    const std::vector<std::string> names = Names();
    EXPECT_TRUE(Has(names, "FELDBERG"));
    EXPECT_TRUE(Has(names, "ELDORADO"));
    WaypointSelectFilter().name[0] = '\0';
    // 25 km: every one listed lies within, nearest first.
    Field("prpFltDistance")->Inc();
    EXPECT_STREQ(Field("prpFltDistance")->GetAsString(), "25km");
    const std::vector<int> near = WaypointSelectListed();
    ASSERT_FALSE(near.empty());
    double last = 0;
    for (int i : near) {
      double d;
      DistanceBearing(kLat, kLon, WayPointList[size_t(i)].Latitude, WayPointList[size_t(i)].Longitude, &d, nullptr);
      EXPECT_LE(d, 25000.5);
      EXPECT_GE(d, last - 0.5);
      last = d;
    }
    // Direction 90 on top: 100 degrees in, 110 out.
    for (int i = 0; i < 5; ++i) Field("prpFltDirection")->Inc();
    const std::vector<std::string> east = Names();
    EXPECT_TRUE(std::find(east.begin(), east.end(), "ZZEAST100") != east.end());
    EXPECT_TRUE(std::find(east.begin(), east.end(), "ZZEAST110") == east.end());
    for (const char* name : {"prpFltDistance", "prpFltDirection", "prpFltType"}) Property(name)->RefreshDisplay();
    // Each row starts with its picture: the runway of a landable (the outlanding
    // fields of the Feldberg list), every name beside it clear of the picture
    // and in the one font of all rows (a long one ends in an ellipsis), none
    // cut by the filters.
    ExpectScreen("waypoint_select_623.png");
  });
  // Choose the row of ZZEAST100.
  Then([&] {
    const std::vector<int> listed = WaypointSelectListed();
    const auto at = std::find(listed.begin(), listed.end(), east100) - listed.begin();
    auto* list = dynamic_cast<WndListFrame*>(Form()->FindByName("frmWayPointList"));
    list->SetItemIndexPos(int(at));
  });
  Click("cmdSelect");
  EXPECT_EQ(dlgWayPointSelect(0, 90, -1, 0), east100);
}

TEST_F(WaypointSelect, TheTypeFilterStaysAndCloseChoosesNothing) {
  Then([&] {
    Field("prpFltType")->Inc();
    Field("prpFltType")->Inc();  // landables
    for (int i : WaypointSelectListed()) EXPECT_NE(WayPointList[size_t(i)].Flags & (AIRPORT | LANDPOINT), 0);
  });
  Click("cmdClose");
  EXPECT_EQ(dlgWayPointSelect(0, 90, -1, 0), -1);
  EXPECT_EQ(WaypointSelectFilter().type, 2u);
  // Far out at sea with 25 km: nothing listed.
  Then([&] { EXPECT_TRUE(WaypointSelectListed().empty()); });
  Click("cmdClose");
  EXPECT_EQ(dlgWayPointSelect(-30, 10, 0, 1), -1);
}

}  // namespace
