// The data behind the pages: traffic and target records, the airspace page's
// orders, the waypoint formatters, the contest copies, the radar's diagram
// tables and CropString.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/ValidWayPoint.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "draw/DrawTestSupport.h"
#include "draw/FlarmRadar.h"
#include "draw/MapSpaceMode.h"
#include "draw/OlcResults.h"
#include "draw/PageData.h"
#include "draw/PageSupport.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/Airspace.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using MW = MapWindow;

// Gives each test its own records, with the own position at 46 N 8 E and the time at 36000, and
// clears the globals that the traffic and target code keeps between calls. DoTraffic and DoTarget
// read these records and leave their results in ZVTraffic, ZVNumTraffic and ZVSortedTraffic, which
// the tests then read.
struct PageDataTest : zvtest::MapFixture {
  NMEA_INFO info;
  DERIVED_INFO derived;
  void SetUp() override {
    MapFixture::SetUp();
    // Column 1 sorts by distance; a test that wants another order sets its page's entry itself.
    for (short& m : SortedMode) m = 1;
    LastDoTraffic = 0;
    ZVTargetIndex = -1;
    info.Latitude = 46.0;
    info.Longitude = 8.0;
    info.Time = 36000;
    // The result is dropped on purpose: a test's first call at this same Time must still return
    // true, so this call may not use up the refresh period.
    DoTraffic(&info, &derived);  // the one-shot reset
  }
  // These are globals, and a radar page or a chosen target left behind would change what DoTraffic
  // and DoTarget do in the next test.
  void TearDown() override {
    LastDoTraffic = 0;
    ZVTargetIndex = -1;
    MapSpaceMode = MSM_MAP;
    MapFixture::TearDown();
  }
  // A slot north of the own position by metres, with its values.
  FLARM_TRAFFIC& Slot(int k, long id, double north, double east = 0) {
    // The reference points into info, so a test can go on to fill in speed, climb or altitude. The
    // slot is emptied first, so nothing from an earlier use survives.
    FLARM_TRAFFIC& t = info.FLARM_Traffic[k];
    t = FLARM_TRAFFIC{};
    t.ID = id;
    t.Status = PAGE_STATUS_LIVE;
    // 111195 m is one degree on a sphere of 6371 km radius. East needs the cosine of the latitude:
    // at 46 degrees a degree of longitude is only about 77240 m. Real geodesic distances differ
    // slightly from the metres asked for, hence the tolerances in the tests.
    t.Latitude = info.Latitude + north / 111195.0;
    t.Longitude = info.Longitude + east / (111195.0 * std::cos(info.Latitude * M_PI / 180));
    return t;
  }
  // The sorted list holds slot numbers and ends at the first negative entry, or at the table's end
  // when it is full.
  std::vector<int> Order() const {
    std::vector<int> v;
    for (int i = 0; i < FLARM_MAX_TRAFFIC && ZVSortedTraffic[i] >= 0; ++i) v.push_back(ZVSortedTraffic[i]);
    return v;
  }
};

TEST_F(PageDataTest, TrafficIsRefreshedEveryFiveSecondsOrWhenForced) {
  Slot(0, 0x100, 1000);
  EXPECT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 1);
  Slot(1, 0x101, 2000);
  // At 36004, four seconds after the refresh, the new target is already in info but the count
  // still shows the last refresh. At 36005 the period is over and the count becomes 2.
  info.Time += 4;
  EXPECT_FALSE(DoTraffic(&info, &derived));  // within the period
  EXPECT_EQ(ZVNumTraffic, 1);
  info.Time += 1;
  EXPECT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 2);
  // Forced, but not twice within 2 s.
  Slot(2, 0x102, 3000);
  info.Time += 1;
  // A zeroed LastDoTraffic makes the next call refresh although only one second has passed since
  // 36005. The tests below use the same trick.
  LastDoTraffic = 0;
  EXPECT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 3);
  // Time going back (a replay restart) starts the period again.
  info.Time = 100;
  // Emptying slot 2 makes the later refresh visible: the count stays stale through 100 and 105 and
  // drops from 3 to 2 at 107.
  info.FLARM_Traffic[2] = FLARM_TRAFFIC{};
  EXPECT_FALSE(DoTraffic(&info, &derived));
  info.Time = 105;  // and the last refresh is held back to now
  EXPECT_FALSE(DoTraffic(&info, &derived));
  info.Time = 107;
  EXPECT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 2);
}

TEST_F(PageDataTest, TrafficDistancesAreGeodesic) {
  Slot(0, 0x200, 12000, 5000);
  // Slots 1 and 2 stay empty, so the results must be stored by slot number and not packed. This
  // target lies just south of west, where the library's azimuth is negative.
  Slot(3, 0x201, -800, -30000);
  ASSERT_TRUE(DoTraffic(&info, &derived));
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  for (int k : {0, 3}) {
    double s12 = 0, azi1 = 0, azi2 = 0;
    const FLARM_TRAFFIC& t = info.FLARM_Traffic[k];
    g.Inverse(info.Latitude, info.Longitude, t.Latitude, t.Longitude, s12, azi1, azi2);
    EXPECT_NEAR(ZVTraffic[k].Distance, s12, 1.0) << k;
    // GeographicLib gives azimuths from -180 to 180, while the traffic record holds 0 to 360, so a
    // negative one is turned up by 360 before comparing.
    EXPECT_NEAR(ZVTraffic[k].Bearing, azi1 < 0 ? azi1 + 360 : azi1, 0.01) << k;
  }
}

TEST_F(PageDataTest, TrafficSortsByTheChosenColumn) {
  // Slot: distance north, last heard, 30 s climb, altitude.
  struct S {
    int slot;
    double north, time, climb, alt;
  };
  // Slots 7 and 9 share a distance, and 4 and 9 share a climb, to show how ties are settled. The
  // gaps between slot numbers keep a slot from being mistaken for its rank.
  const S slots[] = {{0, 3000, 10, 1.0, 900}, {4, 1000, 30, 3.0, 1500}, {7, 2000, 20, -1.0, 1200}, {9, 2000, 5, 3.0, 400}};
  struct Case {
    short column;
    std::vector<int> order;
  } const cases[] = {
      {0, {4, 7, 0, 9}},  // most recently heard first
      {1, {4, 7, 9, 0}},  // nearest first, equal distances in slot order
      {3, {4, 9, 0, 7}},  // best climb first, equal climbs in slot order
      {4, {4, 7, 0, 9}},  // highest first
      {7, {4, 7, 9, 0}},  // any other column: distance
  };
  for (const Case& c : cases) {
    for (const S& s : slots) {
      FLARM_TRAFFIC& t = Slot(s.slot, 0x300 + s.slot, s.north);
      t.Time_Fix = s.time;
      t.Average30s = s.climb;
      t.Altitude = s.alt;
    }
    SortedMode[PAGE_TRAFFIC] = c.column;
    LastDoTraffic = 0;
    info.Time += 10;
    ASSERT_TRUE(DoTraffic(&info, &derived));
    EXPECT_EQ(Order(), c.order) << "column " << c.column;
  }
  // Column 2: straightest ahead first when cruising, absolute while circling.
  info.FLARM_Traffic[0] = info.FLARM_Traffic[4] = info.FLARM_Traffic[7] = info.FLARM_Traffic[9] = FLARM_TRAFFIC{};
  Slot(1, 0x401, 1000, 1000);    // 45
  Slot(2, 0x402, -1000, -1000);  // 225
  Slot(5, 0x405, 1000, -1000);   // 315
  info.TrackBearing = 300;
  SortedMode[PAGE_TRAFFIC] = 2;
  LastDoTraffic = 0;
  info.Time += 10;
  ASSERT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(Order(), (std::vector<int>{5, 2, 1}));  // 15, 75 and 105 off the track
  // Same targets and same track, but now the plain bearings 45, 225 and 315 decide, which reverses
  // the order.
  MW::mode._mode = MW::Mode::MODE_FLY_CIRCLING;
  LastDoTraffic = 0;
  info.Time += 10;
  ASSERT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 5}));
}

TEST_F(PageDataTest, WithoutTrafficOrOnTheRadarTheOrderStays) {
  Slot(6, 0x600, 500);
  ASSERT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(Order(), (std::vector<int>{6}));
  info.FLARM_Traffic[6] = FLARM_TRAFFIC{};
  LastDoTraffic = 0;
  info.Time += 10;
  ASSERT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 0);
  // With no traffic the count falls to 0 but the sorted list keeps its old entry, so a reader has
  // to check ZVNumTraffic before using the list.
  EXPECT_EQ(Order(), (std::vector<int>{6}));
  MapSpaceMode = PAGE_RADAR;
  Slot(8, 0x800, 500);
  LastDoTraffic = 0;
  info.Time += 10;
  ASSERT_TRUE(DoTraffic(&info, &derived));
  EXPECT_EQ(ZVNumTraffic, 1);
  // On the radar page the count follows the new target while the list still names slot 6, now
  // empty; the order is not rebuilt there.
  EXPECT_EQ(Order(), (std::vector<int>{6}));
}

// DoTarget has no refresh period as DoTraffic has: two calls at the same Time both succeed, and
// the second uses the changed values.
TEST_F(PageDataTest, TargetRecord) {
  EXPECT_FALSE(DoTarget(&info, &derived));  // no target chosen
  ZVTargetIndex = 50;
  EXPECT_FALSE(DoTarget(&info, &derived));
  ZVTargetIndex = 3;
  EXPECT_FALSE(DoTarget(&info, &derived));  // free slot
  FLARM_TRAFFIC& t = Slot(3, 0x333, 5000);
  t.Altitude = 1000;
  t.Speed = 1.0;
  derived.NavAltitude = 1000;
  ASSERT_TRUE(DoTarget(&info, &derived));
  EXPECT_NEAR(ZVTraffic[3].Distance, 5000, 30);
  EXPECT_EQ(ZVTraffic[3].GR, 999);  // same altitude
  EXPECT_EQ(ZVTraffic[3].EIAS, 0);  // 1 m/s is no speed
  t.Speed = 20;
  t.TrackBearing = 90;
  // Without wind the target's ground speed is also its true airspeed, so the expected value needs
  // only the density at the target's 1000 m.
  derived.WindSpeed = 0;
  derived.NavAltitude = 1500;
  ASSERT_TRUE(DoTarget(&info, &derived));
  // The glide ratio is distance over height difference: about 5000 m over 1500 - 1000 = 500 m, so
  // about 10.
  EXPECT_NEAR(ZVTraffic[3].GR, ZVTraffic[3].Distance / 500, 1e-9);
  EXPECT_NEAR(ZVTraffic[3].EIAS, 20 / AirDensityRatio(1000), 0.05);
}

// Airspace circles at a bearing and distance from the own position.
struct AirspaceOrders : PageDataTest {
  // Owns the circles. Add hands out plain pointers that stay good as the vector grows, since only
  // the owning pointers move.
  std::vector<std::unique_ptr<CAirspace_Circle>> spaces;
  CAirspace* Add(const char* name, int type, double bearing, double distance, bool enabled = true) {
    double lat = 0, lon = 0;
    // The circle's radius is 1000 m, so its centre goes 1000 m further out and its near edge lies
    // at the distance asked for.
    FindLatitudeLongitude(info.Latitude, info.Longitude, bearing, distance + 1000, &lat, &lon);
    auto a = std::make_unique<CAirspace_Circle>(lat, lon, 1000.0);
    AIRSPACE_ALT base{}, top{};
    base.Base = top.Base = abMSL;
    top.Altitude = 3000;
    a->Init(name, type, base, top, false);
    a->Enabled(enabled);
    // The sorters compare stored results, so the distance must be calculated before any
    // comparison. Longitude comes before latitude here, the reverse of the call above.
    a->CalculateDistance(nullptr, nullptr, nullptr, info.Longitude, info.Latitude, 500);
    spaces.push_back(std::move(a));
    return spaces.back().get();
  }
};

TEST_F(AirspaceOrders, ComparatorsKeepDistanceOrderOnTies) {
  info.TrackBearing = 90;
  CAirspace::StartWarningCalculation(&info, &derived);
  CAirspace* near = Add("BRAVO", 3, 80, 2000, false);
  CAirspace* mid = Add("ALPHA", 3, 170, 5000);
  CAirspace* far = Add("BRAVO", 1, 80, 9000);
  ASSERT_LT(near->LastCalculatedHDistance(), mid->LastCalculatedHDistance());
  ASSERT_LT(mid->LastCalculatedHDistance(), far->LastCalculatedHDistance());
  // Each pair is asked both ways and exactly one answer is true: equal keys fall back to distance.
  // By name, near and far are both BRAVO, so near leads; by type, far's 1 precedes the two 3s; by
  // bearing, near and far tie at 80.
  struct Case {
    const char* name;
    bool (*before)(const CAirspace*, const CAirspace*);
    bool nearMid, midNear, nearFar, farNear, midFar, farMid;
  } const cases[] = {
      {"distance", airspace_distance_sorter, true, false, true, false, true, false},
      {"name", airspace_name_sorter, false, true, true, false, true, false},
      {"type", airspace_type_sorter, true, false, false, true, false, true},
      {"bearing", airspace_bearing_sorter, true, false, true, false, false, true},
      {"bearing difference", airspace_bearing_diff_sorter, true, false, true, false, false, true},
      {"enabled", airspace_enabled_sorter, true, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.before(near, mid), c.nearMid) << c.name;
    EXPECT_EQ(c.before(mid, near), c.midNear) << c.name;
    EXPECT_EQ(c.before(near, far), c.nearFar) << c.name;
    EXPECT_EQ(c.before(far, near), c.farNear) << c.name;
    EXPECT_EQ(c.before(mid, far), c.midFar) << c.name;
    EXPECT_EQ(c.before(far, mid), c.farMid) << c.name;
  }
  // Closest to the track first: 10 lies 80 off a track of 90, 160 only 70.
  CAirspace* left = Add("DELTA", 3, 10, 3000);
  // The one further from the track is also the nearer one, so a sorter that looked at distance
  // alone would fail the last check.
  CAirspace* right = Add("ECHO", 3, 160, 4000);
  EXPECT_TRUE(airspace_bearing_sorter(left, right));
  EXPECT_FALSE(airspace_bearing_diff_sorter(left, right));
  EXPECT_TRUE(airspace_bearing_diff_sorter(right, left));
}

// Waypoints with their results, for the formatters.
struct WaypointFormatters : PageDataTest {
  std::vector<WAYPOINT> savedList;
  std::vector<WAYPOINT_CALCULATED> savedCalc;
  char value[ZVFORMAT_BUFFER_SIZE];
  char unit[ZVFORMAT_BUFFER_SIZE];
  void SetUp() override {
    PageDataTest::SetUp();
    LockTaskData();
    savedList = WayPointList;
    savedCalc = WayPointCalc;
    WayPointList.assign(NUMRESWP + 2, WAYPOINT{});
    WayPointCalc.assign(NUMRESWP + 2, WAYPOINT_CALCULATED{});
    // An invalid position marks a slot as unused, which the formatters must show as dashes.
    for (WAYPOINT& w : WayPointList) w.Latitude = w.Longitude = RESWP_INVALIDNUMBER;
    WayPointList[NUMRESWP].Latitude = 46;
    WayPointList[NUMRESWP].Longitude = 8;
    UnlockTaskData();
    DistanceUnit_Config = 2;
    AltitudeUnit_Config = 0;
    Units::NotifyUnitChanged();
    // Saved after NotifyUnitChanged, so TearDown restores factors that fit the units configured
    // above. The tests themselves run with kilometres (0.001 per metre) and metres.
    saved = {DISTANCEMODIFY, ALTITUDEMODIFY};
    DISTANCEMODIFY = 0.001;
    ALTITUDEMODIFY = 1;
  }
  std::pair<double, double> saved;
  void TearDown() override {
    LockTaskData();
    WayPointList = savedList;
    WayPointCalc = savedCalc;
    UnlockTaskData();
    AircraftCategory = 0;
    DISTANCEMODIFY = saved.first;
    ALTITUDEMODIFY = saved.second;
    PageDataTest::TearDown();
  }
  WAYPOINT_CALCULATED& Calc() { return WayPointCalc[NUMRESWP]; }
};

TEST_F(WaypointFormatters, DistanceGlideRatioAndArrival) {
  // One index below the list, one just past its end, and a reserved slot with no position. The
  // value becomes dashes, yet the unit is still written.
  for (int index : {-1, NUMRESWP + 2, 3}) {
    MW::ZVFormatDist(index, index == 3, value, unit);
    EXPECT_STREQ(value, "---") << index;
    EXPECT_STREQ(unit, Units::GetDistanceName());
  }
  // Category 1 gets three decimals for 5.432 km but a single one at 15.4 km; 150 km has none.
  struct Dist {
    double metres;
    short category;
    const char* text;
  } const dists[] = {{0.5, 0, "0"}, {5432.1, 1, "5.432"}, {5432.1, 0, "5.4"}, {15432, 1, "15.4"}, {150000, 0, "150"}};
  for (const Dist& d : dists) {
    Calc().Distance = d.metres;
    AircraftCategory = d.category;
    MW::ZVFormatDist(NUMRESWP, false, value, unit);
    EXPECT_STREQ(value, d.text) << d.metres;
  }
  // Ratios of 0.9 and 200 are shown as dashes. 99.96 still gets its decimal, because the format is
  // chosen before rounding, and so reads "100.0".
  struct GR {
    double gr;
    const char* text;
  } const grs[] = {{200, "---"}, {150.4, "150"}, {12.34, "12.3"}, {0.9, "---"}, {99.96, "100.0"}};
  for (const GR& g : grs) {
    Calc().GR = g.gr;
    MW::ZVFormatGR(NUMRESWP, false, value, unit);
    EXPECT_STREQ(value, g.text) << g.gr;
  }
  // Gains carry a plus sign. A value that rounds to zero loses its sign, so -0.5 is "0" and not
  // "-0", and an absurd -5000 becomes dashes.
  struct Arr {
    double m;
    const char* text;
  } const arrs[] = {{-0.5, "0"}, {-5000, "---"}, {250.4, "+250"}, {-120, "-120"}};
  for (const Arr& a : arrs) {
    Calc().AltArriv[0] = a.m;
    MW::ZVFormatAltDiff(NUMRESWP, false, value, unit);
    EXPECT_STREQ(value, a.text) << a.m;
  }
  MW::ZVFormatAltDiff(5, true, value, unit);  // a reserved slot not in use
  EXPECT_STREQ(value, "---");
}

TEST_F(WaypointFormatters, BearingDifference) {
  // The signs come from the language texts, so known ones are loaded to make the expected strings
  // predictable.
  zvtest::LanguageLoaded language("_@M2179 \"d\"\r\n_@M2182 \"<\"\r\n_@M2183 \">\"\r\n_@M2184 \"(\"\r\n"
                                  "_@M2185 \")\"\r\n");
  MW::DrawInfo.TrackBearing = 10;
  struct Case {
    double bearing;
    const char* text;
  } const cases[] = {{191, "<179d"}, {10, "<>"}, {50, "40d>"}, {15, " 5d)"}, {0, "(10d"}};
  for (const Case& c : cases) {
    Calc().Bearing = c.bearing;
    MW::ZVFormatBrgDiff(NUMRESWP, false, value, unit);
    EXPECT_STREQ(value, c.text) << c.bearing;
    EXPECT_STREQ(unit, "");
  }
}

TEST(ContestCopies, ElevenRefreshesVisitEveryKind) {
  const unsigned beats = ZVHearthBeats;
  // Beyond any beat an earlier frame left the refresh waiting for.
  ZVHearthBeats += 1000000;
  for (int k = 0; k < CContestMgr::TYPE_NUM; ++k) {
    ScopeLock guard(OlcResultsLock);
    // A marker distance: a kind that still holds it at the end was not refreshed.
    OlcResults[k]._distance = 12345;
  }
  // Several calls within one beat count once.
  for (int n = 0; n < CContestMgr::TYPE_NUM; ++n) {
    // A new beat for each pass. As many passes as there are kinds must reach each one, wherever
    // the rotation stood before.
    ZVHearthBeats += 2;
    MW::ZVUpdateOlc();
    MW::ZVUpdateOlc();
  }
  for (int k = 0; k < CContestMgr::TYPE_NUM; ++k)
    EXPECT_NE(GetOlcResult(static_cast<CContestMgr::TType>(k))._distance, 12345u) << k;
  EXPECT_EQ(GetOlcResult(CContestMgr::TYPE_INVALID)._type, CContestMgr::TYPE_INVALID);
  ZVHearthBeats = beats;
}

TEST(RadarDiagram, HeightToYAndTicks) {
  DiagrammStruct d;
  d.rc = {0, 100, 200, 200};
  d.fYMin = -300;
  d.fYMax = 300;
  struct Case {
    double h;
    int y;
  } const cases[] = {{0, 149}, {-300, 199}, {300, 99}, {150, 124}, {1000, 99}, {-1000, 201}, {NAN, 199}};
  for (const Case& c : cases) EXPECT_EQ(MW::HeightToY(c.h, &d), c.y) << c.h;
  d.fYMax = d.fYMin;  // no span: fYMax + 1 used, not stored
  EXPECT_EQ(MW::HeightToY(-300, &d), 199);
  EXPECT_EQ(d.fYMax, -300);
  // Unlike HeightToY, DistanceToX stores the widened span, so the caller's fXMax changes from 10
  // to 11.
  d.fXMin = d.fXMax = 10;
  EXPECT_EQ(MW::DistanceToX(10, &d), 0);
  EXPECT_EQ(d.fXMax, 11);

  struct Tick {
    double width, tick;
  } const ticks[] = {{1000, 0.2}, {2000, 0.5}, {50000, 5}, {50001, 10}, {250000, 25}, {250001, 50}, {1e6, 100}};
  for (const Tick& t : ticks) EXPECT_EQ(RadarRangeTick(t.width), t.tick) << t.width;
  struct Height {
    double span;
    bool feet;
    double tick;
  } const heights[] = {{600, false, 200}, {600, true, 800}, {8001, false, 4000}, {50, false, 10}, {101, false, 100}};
  for (const Height& h : heights) EXPECT_EQ(RadarHeightTick(h.span, h.feet), h.tick) << h.span;

  struct Climb {
    double climb;
    int index;
  } const climbs[] = {{1.2, 5}, {-3, 0}, {0, 4}, {-0.3, 3}, {0.3, 4}, {10, 8}, {NAN, 4}};
  for (const Climb& c : climbs) EXPECT_EQ(RadarClimbColour(c.climb), c.index) << c.climb;

  char text[32];
  // The second number is the tick step, which decides the decimals: 0.5 needs one, a whole step
  // none, and 2.5 then prints as "2".
  FormatTicText(text, 2.5, 0.5);
  EXPECT_STREQ(text, "2.5");
  FormatTicText(text, 2.5, 1);
  EXPECT_STREQ(text, "2");
}

TEST(PageText, CropStringCutsWholeCharacters) {
  struct Case {
    const char* in;
    unsigned n;
    const char* out;
  } const cases[] = {{"ALTITUDE", 7, "ALTITUD"}, {"ALT", 7, "ALT"}, {"ALT", 0, "ALT"}, {"\xc3\xa4\xc3\xb6\xc3\xbc", 2, "\xc3\xa4\xc3\xb6"}};
  for (const Case& c : cases) {
    char buffer[32];
    // CropString cuts in place, so the literal has to be copied into writable memory first.
    strcpy(buffer, c.in);
    CropString(buffer, c.n);
    EXPECT_STREQ(buffer, c.out) << c.in;
  }
}

}  // namespace
