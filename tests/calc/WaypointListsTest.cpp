// The waypoint lists: the range lists over files built from WELT2000 (the
// ranges shrinking for full lists, at most six times, and widening again),
// the nearest list in each sort order and its rebuild rhythm, the common list
// and its limit.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "Welt2000.h"
#include "calc/ArrivalAltitude.h"
#include "calc/ValidWayPoint.h"
#include "calc/WaypointLists.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/WaypointFiles.h"

namespace {

using Names = std::vector<std::string>;

class WaypointLists : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(TpFilter);
    saved_.Save(MapSpaceMode);
    saved_.Save(CurrentMarker);
    saved_.Save(WaypointsOutOfRange);
    saved_.Save(MapWindow::mode._mode);
    for (short& m : SortedMode) saved_.Save(m);
    std::strcpy(file_[0], szWaypointFile);
    std::strcpy(file_[1], szAdditionalWaypointFile);
    TpFilter = TfNoLandables;
    WaypointsOutOfRange = 1;
    Reset_Single_DoInits(MDI_DORANGEWAYPOINTLIST);
    Reset_Single_DoInits(MDI_DOCOMMON);
    ResetWaypointListsState();
    ZVForceDoNearest = ZVForceDoCommon = false;
    LastDoNearest = LastDoCommon = 0;
    basic_->Time = 40000;
  }
  void TearDown() override {
    std::strcpy(szWaypointFile, file_[0]);
    std::strcpy(szAdditionalWaypointFile, file_[1]);
    RangeLandableNumber = RangeAirportNumber = RangeTurnpointNumber = SortedNumber = CommonNumber = 0;
    FlightComputerTest::TearDown();
  }

  // The WELT2000 waypoints of one country as a CUP file, loaded.
  bool LoadWelt(const char* country, int style = 0) {
    const std::string welt = zvtest::SharedDataPath("waypoints/aerofiles__WELT2000.TXT");
    std::vector<zvtest::WeltPoint> points;
    for (const zvtest::WeltPoint& p : zvtest::ReadWelt2000(welt))
      if (p.country == country) points.push_back(p);
    if (points.empty()) return false;
    std::system(("mkdir -p '" + dir_.file("_Waypoints") + "'").c_str());
    if (!zvtest::WriteCupFile(dir_.file("_Waypoints/welt.cup"), points, style)) return false;
    std::strcpy(szWaypointFile, "welt.cup");
    szAdditionalWaypointFile[0] = '\0';
    ReadWayPoints();
    return static_cast<int>(WayPointList.size()) == NUMRESWP + static_cast<int>(points.size());
  }

  bool Range() { return DoRangeWaypointList(basic_.get(), calc_.get()); }
  // The first call only sets the lists up.
  void FirstRange() { ASSERT_FALSE(Range()); }

  // Waypoints within a flat distance of the glider that pass a test, counted
  // as the range scan takes them.
  int Within(int range, bool (*kind)(int)) {
    int scx, scy;
    LatLon2Flat(basic_->Longitude, basic_->Latitude, &scx, &scy);
    int n = 0;
    for (int k = 0; k < static_cast<int>(WayPointList.size()); ++k) {
      if (k < NUMRESWP && !ValidResWayPoint(k)) continue;
      if (kind(k) && CalculateWaypointApproxDistance(scx, scy, k) <= range) ++n;
    }
    return n;
  }
  static bool Landable(int k) { return WayPointCalc[k].IsLandable; }
  static bool Airport(int k) { return WayPointCalc[k].IsAirport; }
  static bool NotLandable(int k) { return !WayPointCalc[k].IsLandable; }
  static bool Any(int) { return true; }

  // A range limit that shrank by step k times from its default: the list
  // holds every waypoint within it, and would not with one step more.
  void ExpectShrunk(const char* what, int limit, int def, int step, int listed, bool (*kind)(int)) {
    EXPECT_EQ((def - limit) % step, 0) << what << " " << limit;
    EXPECT_LT(limit, def) << what;
    EXPECT_EQ(listed, Within(limit, kind)) << what << " " << limit;
    EXPECT_LE(listed, 499) << what;
    EXPECT_GT(Within(limit + step, kind), 499) << what << " " << limit;
  }

  Names Listed(const int* list, int n) {
    Names names;
    for (int i = 0; i < n; ++i) names.push_back(list[i] >= 0 ? WayPointList[list[i]].Name : "-");
    return names;
  }

  char file_[2][MAX_PATH];
};

TEST_F(WaypointLists, FirstCallBuildsNothing) {
  AddPoint("A", 46.01, 8, 0, AIRPORT);
  Place(46, 8, 1000);
  RangeLandableNumber = 3;
  RangeLandableIndex[0] = 77;
  FirstRange();
  EXPECT_EQ(RangeLandableNumber, 0);
  EXPECT_EQ(RangeLandableIndex[0], -1);
  EXPECT_EQ(RangeLandableLimit(), 150);
  EXPECT_EQ(RangeTurnpointLimit(), 100);
  EXPECT_TRUE(Range());
  EXPECT_EQ(RangeLandableNumber, 1);
}

TEST_F(WaypointLists, RealFileTurnpointRangeShrinks) {
  ZV_REQUIRE_SHARED_DATA(welt, "waypoints/aerofiles__WELT2000.TXT");
  ASSERT_TRUE(LoadWelt("DE"));
  // Central Germany: about 680 turnpoints within 100, 285 landables within 150.
  Place(50, 10, 1000);
  FirstRange();
  ASSERT_TRUE(Range());
  ExpectShrunk("turnpoints", RangeTurnpointLimit(), 100, 12, RangeTurnpointNumber, NotLandable);
  EXPECT_EQ(RangeLandableLimit(), 150);
  EXPECT_EQ(RangeLandableNumber, Within(150, Landable));
  EXPECT_EQ(RangeAirportNumber, Within(150, Airport));
  EXPECT_GT(RangeAirportNumber, 100);
  std::set<int> landables(RangeLandableIndex, RangeLandableIndex + RangeLandableNumber);
  for (int i = 0; i < RangeAirportNumber; ++i) {
    EXPECT_TRUE(WayPointCalc[RangeAirportIndex[i]].IsAirport);
    EXPECT_TRUE(landables.count(RangeAirportIndex[i])) << i;
  }
  for (int i = 0; i < RangeTurnpointNumber; ++i) EXPECT_FALSE(WayPointCalc[RangeTurnpointIndex[i]].IsLandable);
  EXPECT_EQ(RangeTurnpointIndex[RangeTurnpointNumber], -1);
}

TEST_F(WaypointLists, LandableRangeShrinksBy15) {
  ZV_REQUIRE_SHARED_DATA(welt, "waypoints/aerofiles__WELT2000.TXT");
  // Every German waypoint an outlanding: about 1000 landables within 150 of
  // Dresden, 416 within 90.
  ASSERT_TRUE(LoadWelt("DE", 3));
  Place(51, 13, 1000);
  FirstRange();
  ASSERT_GT(Within(150, Landable), 700);
  ASSERT_TRUE(Range());
  ExpectShrunk("landables", RangeLandableLimit(), 150, 15, RangeLandableNumber, Landable);
  EXPECT_EQ(RangeLandableLimit(), 90);
  EXPECT_EQ(RangeTurnpointNumber, 0);
}

TEST_F(WaypointLists, AtMostSixRetunesThenWideningEvery600s) {
  ZV_REQUIRE_SHARED_DATA(welt, "waypoints/aerofiles__WELT2000.TXT");
  // Every waypoint both a landable and (with the filter "all") a turnpoint:
  // both lists overflow, and together they may shrink six times only.
  ASSERT_TRUE(LoadWelt("DE", 3));
  TpFilter = TfAll;
  Place(50, 10, 1000);
  FirstRange();
  ASSERT_TRUE(Range());
  const int t = RangeTurnpointLimit(), l = RangeLandableLimit();
  EXPECT_EQ((100 - t) / 12 + (150 - l) / 15, 6) << t << " " << l;
  EXPECT_TRUE(RangeTurnpointNumber == 499 || RangeLandableNumber == 499);
  EXPECT_LE(RangeTurnpointNumber, 499);
  EXPECT_LE(RangeLandableNumber, 499);

  // Away from them: one step back every 600 s.
  Place(10, 10, 1000);
  basic_->Time += 300;
  ASSERT_TRUE(Range());
  EXPECT_EQ(RangeTurnpointLimit(), t);
  EXPECT_EQ(RangeLandableLimit(), l);
  basic_->Time += 301;
  ASSERT_TRUE(Range());
  EXPECT_EQ(RangeTurnpointLimit(), std::min(100, t + 6));
  EXPECT_EQ(RangeLandableLimit(), std::min(150, l + 7));
  basic_->Time += 599;
  ASSERT_TRUE(Range());
  EXPECT_EQ(RangeLandableLimit(), std::min(150, l + 7));
  basic_->Time += 2;
  ASSERT_TRUE(Range());
  EXPECT_EQ(RangeLandableLimit(), std::min(150, l + 14));
}

// The lists the rebuild finds through the spatial index are those of a walk
// over every waypoint: by the date line, far north (where the flat distance
// stretches the longitudes most) and in the Alps, at the glider's positions
// of each crowd and between them.
TEST_F(WaypointLists, RangeListsHoldWhatAWalkFinds) {
  const double crowds[][2] = {{60, 179.5}, {60, -179.5}, {78, 15}, {46, 8}};
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> unit(0, 1);
  auto next = [&] { return unit(rng); };
  for (int i = 0; i < 1600; ++i) {
    const double* c = crowds[i % 4];
    const int flags = i % 7 == 0 ? AIRPORT : i % 3 == 0 ? LANDPOINT : TURNPOINT;
    AddPoint("W", c[0] + 3 * (next() - 0.5), c[1] + 4 * (next() - 0.5), 500, flags);
  }
  TpFilter = TfAll;
  FirstRange();
  auto walk = [this](int range, bool (*kind)(int)) {
    int scx, scy;
    LatLon2Flat(basic_->Longitude, basic_->Latitude, &scx, &scy);
    std::vector<int> listed;
    for (int k = 0; k < static_cast<int>(WayPointList.size()); ++k) {
      if (k < NUMRESWP && !ValidResWayPoint(k)) continue;
      if (kind(k) && CalculateWaypointApproxDistance(scx, scy, k) <= range) listed.push_back(k);
    }
    return listed;
  };
  const double places[][2] = {{60, 179.9}, {60, -179.99}, {60, 180}, {78.5, 15.3}, {46.2, 7.9}, {53, 60}};
  for (const auto& place : places) {
    Place(place[0], place[1], 1000);
    ASSERT_TRUE(Range());
    ASSERT_EQ(RangeTurnpointLimit(), 100);
    ASSERT_EQ(RangeLandableLimit(), 150);
    EXPECT_EQ(std::vector<int>(RangeTurnpointIndex, RangeTurnpointIndex + RangeTurnpointNumber), walk(100, Any))
        << place[0] << " " << place[1];
    EXPECT_EQ(std::vector<int>(RangeLandableIndex, RangeLandableIndex + RangeLandableNumber), walk(150, Landable))
        << place[0] << " " << place[1];
    EXPECT_EQ(std::vector<int>(RangeAirportIndex, RangeAirportIndex + RangeAirportNumber), walk(150, Airport))
        << place[0] << " " << place[1];
    if (place[1] == 7.9) {
      EXPECT_GT(RangeTurnpointNumber, 50);
    }
  }
}

TEST_F(WaypointLists, EmptyReservedSlotsAreNoPlace) {
  // Flying at the empty slots' marker position lists none of them.
  Place(RESWP_INVALIDNUMBER, RESWP_INVALIDNUMBER, 1000);
  AddPoint("T", RESWP_INVALIDNUMBER + 0.01, RESWP_INVALIDNUMBER, 0);
  FirstRange();
  ASSERT_TRUE(Range());
  ASSERT_EQ(RangeTurnpointNumber, 1);
  EXPECT_STREQ(WayPointList[RangeTurnpointIndex[0]].Name, "T");
}

// Around a glider at 1500 m on track 90.
class Nearest : public WaypointLists {
protected:
  void SetUp() override {
    WaypointLists::SetUp();
    Place(46, 8, 1500);
    basic_->TrackBearing = 90;
    MapSpaceMode = 2;
  }
  int At(const char* name, double bearing, double km, double altitude, int flags = LANDPOINT) {
    double lat, lon;
    FindLatitudeLongitude(46, 8, bearing, km * 1000, &lat, &lon);
    return AddPoint(name, lat, lon, altitude, flags);
  }
  void Build() {
    FirstRange();
    ASSERT_TRUE(Range());
  }
  Names Sorted(short page, short column, bool circling = false) {
    MapSpaceMode = page;
    SortedMode[page] = column;
    MapWindow::mode._mode = circling ? MapWindow::Mode::MODE_CIRCLING : MapWindow::Mode::MODE_CRUISE;
    ZVForceDoNearest = true;
    NearestDataReady = false;
    DoNearest(basic_.get(), calc_.get());
    EXPECT_TRUE(NearestDataReady.load());
    const int* list = page == 3 ? SortedAirportIndex : page == 11 ? SortedTurnpointIndex : SortedLandableIndex;
    return Listed(list, SortedNumber);
  }
};

TEST_F(Nearest, SortColumns) {
  At("B160", 160, 2, 800);
  At("B130", 130, 3, 0);
  At("B50", 50, 4, 150);
  At("B80", 80, 6, 0);
  At("B100", 100, 9, 0);
  Build();
  struct Case {
    short column;
    bool circling;
    Names expected;
  } cases[] = {
      {SORT_DISTANCE, false, {"B160", "B130", "B50", "B80", "B100"}},
      {SORT_NAME, false, {"B100", "B130", "B160", "B50", "B80"}},
      // Within 60 degrees of the track only: ahead (within 22.5) first, by
      // distance, then the band to 45 degrees.
      {SORT_BEARING, false, {"B80", "B100", "B130", "B50"}},
      {SORT_BEARING, true, {"B50", "B80", "B100", "B130"}},
      // Arrivals 500, 1200, 950, 900, 600 m: the highest first.
      {SORT_ARRIVAL, false, {"B130", "B50", "B80", "B100", "B160"}},
      // Glide ratios 2.86, 2, 2.96, 4, 6.
      {SORT_GR, false, {"B130", "B160", "B50", "B80", "B100"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sorted(2, c.column, c.circling), c.expected) << c.column << c.circling;
  // The glide values of each entry are in place.
  EXPECT_NEAR(WayPointCalc[SortedLandableIndex[0]].Distance, 3000, 1);
  EXPECT_NEAR(WayPointCalc[SortedLandableIndex[0]].AltArriv[0], 1200, 1);
}

TEST_F(Nearest, EqualNamesFartherFirst) {
  const int near = At("TWIN", 10, 2, 0);
  const int far = At("TWIN", 20, 5, 0);
  At("ALPHA", 30, 7, 0);
  Build();
  EXPECT_EQ(Sorted(2, SORT_NAME), (Names{"ALPHA", "TWIN", "TWIN"}));
  EXPECT_EQ(SortedLandableIndex[1], far);
  EXPECT_EQ(SortedLandableIndex[2], near);
}

TEST_F(Nearest, PagesAndTheirLists) {
  At("AIR", 90, 4, 0, AIRPORT | LANDPOINT);
  At("FIELD", 90, 2, 0, LANDPOINT);
  At("TP", 90, 1, 0, TURNPOINT);
  Build();
  EXPECT_EQ(Sorted(2, SORT_DISTANCE), (Names{"FIELD", "AIR"}));
  EXPECT_EQ(Sorted(3, SORT_DISTANCE), (Names{"AIR"}));
  EXPECT_EQ(SortedLandableIndex[0], -1);
  EXPECT_EQ(Sorted(11, SORT_DISTANCE), (Names{"TP"}));
  EXPECT_EQ(SortedAirportIndex[0], -1);
}

TEST_F(Nearest, FiftyNearest) {
  for (int i = 0; i < 60; ++i) At("F", 90, 60 - i, 0);
  Build();
  Sorted(2, SORT_DISTANCE);
  EXPECT_EQ(SortedNumber, 50);
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(WayPointCalc[SortedLandableIndex[i]].Distance, (i + 1) * 1000, 1) << i;
  EXPECT_EQ(SortedLandableIndex[50], -1);
}

TEST_F(Nearest, RebuildRhythm) {
  At("A", 90, 3, 0);
  Build();
  SortedMode[2] = SORT_DISTANCE;
  struct Step {
    double t;
    bool force;
    double hold;  // LastDoNearest set before the pass; -1 leaves it
    bool rebuilt;
  } steps[] = {
      {1000, true, -1, true},  {1003, false, -1, false}, {1005, false, -1, true}, {1006, true, -1, true},
      // A page holds the list back: 2 s from the first pass that sees it.
      {1020, true, 1100, false}, {1021, false, -1, false}, {1022, false, -1, true},
      // The clock goes back: 5 s from there.
      {500, false, -1, false}, {504, false, -1, false}, {505, false, -1, true},
  };
  for (const Step& s : steps) {
    basic_->Time = s.t;
    if (s.force) ZVForceDoNearest = true;
    if (s.hold >= 0) LastDoNearest = s.hold;
    NearestDataReady = false;
    DoNearest(basic_.get(), calc_.get());
    EXPECT_EQ(NearestDataReady.load(), s.rebuilt) << s.t;
  }
  EXPECT_EQ(LastDoNearest.load(), 0);
}

class Common : public WaypointLists {
protected:
  void SetUp() override {
    WaypointLists::SetUp();
    Place(46, 8, 1500);
  }
};

TEST_F(Common, AtMost49WithoutDuplicates) {
  std::vector<int> wps;
  for (int i = 0; i < 55; ++i) wps.push_back(AddPoint(("W" + std::to_string(i)).c_str(), 46 + i * 0.01, 8, 0));
  HomeWaypoint = wps[0];
  BestAlternate = wps[1];
  Alternate1 = wps[1];
  Alternate2 = wps[0];
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < MAXTASKPOINTS; ++k) Task[k].Index = wps[k % 53];
    ActiveTaskPoint = 0;
  }
  DoCommonList(basic_.get(), calc_.get());
  EXPECT_EQ(CommonNumber, 49);
  EXPECT_EQ(CommonIndex[0], wps[0]);
  EXPECT_EQ(CommonIndex[1], wps[1]);
  EXPECT_EQ(CommonIndex[2], wps[2]);  // the first task point not listed yet
  EXPECT_EQ(std::set<int>(CommonIndex, CommonIndex + CommonNumber).size(), 49u);
  EXPECT_EQ(CommonIndex[49], -1);
  InsertCommonList(wps[54]);
  EXPECT_EQ(CommonNumber, 49);
}

TEST_F(Common, OrderAndMarkers) {
  const int home = AddPoint("HOME", 46.1, 8, 0, AIRPORT);
  const int alt = AddPoint("ALT", 46.2, 8, 0, AIRPORT);
  const int tp = AddPoint("TP", 46.3, 8, 0);
  HomeWaypoint = home;
  BestAlternate = home;
  Alternate1 = alt;
  SetTask({tp, home});
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k : {9, 10, 11, 12, int{RESWP_FREEFLY}}) {
      WayPointList[k].Latitude = 46.5;
      WayPointList[k].Longitude = 8.5;
    }
  }
  CurrentMarker = 11;
  ZVForceDoCommon = true;
  DoCommon(basic_.get(), calc_.get());
  EXPECT_TRUE(CommonDataReady.load());
  // Home, the alternates, the task, the free-flight start, the markers from
  // the newest back round to the oldest.
  EXPECT_EQ(std::vector<int>(CommonIndex, CommonIndex + CommonNumber),
            (std::vector<int>{home, alt, tp, RESWP_FREEFLY, 11, 10, 9, 12}));
  EXPECT_NEAR(WayPointCalc[tp].Distance, 33360, 100);
}

}  // namespace
