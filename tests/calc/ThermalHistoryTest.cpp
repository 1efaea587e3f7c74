// The thermal history: recording thermals, the last-thermal waypoint, and the
// sorted copy of the thermals page with its rebuild timer.
#include <atomic>
#include <thread>

#include "FlightTestSupport.h"
#include "core/Language.h"

namespace {

class ThermalHistoryTest : public flighttest::FlightTest {
protected:
  void SetUp() override {
    FlightTest::SetUp();
    InitThermalHistory();
    ResetThermalHistoryTimer();
    DoThermalHistory(basic.get(), calc.get());  // the start-up call clears the page's copy
    basic->Latitude = 46;
    basic->Longitude = 8;
  }
  void AddWaypoint(const char* name, double lat, double lon) {
    ScopeLock lock(CritSec_TaskData);
    WAYPOINT wp{};
    std::snprintf(wp.Name, sizeof(wp.Name), "%s", name);
    wp.Latitude = lat;
    wp.Longitude = lon;
    wp.FarVisible = true;
    WayPointList.push_back(wp);
    WayPointCalc.push_back(WAYPOINT_CALCULATED{});
  }
  bool Build(double time) {
    basic->Time = time;
    return DoThermalHistory(basic.get(), calc.get());
  }
};

// A thermal is named by the local time of its climb start, knows the
// waypoint near it, and becomes the last-thermal waypoint (at its own
// position) and the selected multitarget.
TEST_F(ThermalHistoryTest, InsertNamesLocatesAndSelects) {
  UTCOffset = 2 * 3600;
  AddWaypoint("A VERY LONG WAYPOINT NAME TOO", 46.05, 8.0);  // 5.6 km
  InsertThermalHistory(10 * 3600 + 7 * 60 + 30, 46.0, 8.0, 900, 1800, 2.5);
  const THERMAL_HISTORY& th = ThermalHistory[0];
  EXPECT_TRUE(th.Valid);
  EXPECT_STREQ(th.Name, "th1207");
  EXPECT_STREQ(th.Near, "A VERY LONG WAYPOIN");  // 19 bytes at most
  EXPECT_EQ(GetThermalMultitarget(), 0);
  const WAYPOINT& wp = WayPointList[RESWP_LASTTHERMAL];
  EXPECT_STREQ(wp.Name, "th1207");
  EXPECT_EQ(wp.Latitude, 46.0);
  EXPECT_EQ(wp.Longitude, 8.0);
  EXPECT_EQ(wp.Altitude, 900);
  EXPECT_STREQ(wp.Comment, th.Near);

  // Nothing within 15 km: no name near, the comment of the thermal point.
  InsertThermalHistory(11 * 3600, 47.0, 8.0, 800, 1500, 1.5);
  EXPECT_STREQ(ThermalHistory[1].Near, "");
  EXPECT_STREQ(WayPointList[RESWP_LASTTHERMAL].Comment, MsgToken(1320));
  EXPECT_STRNE(MsgToken(1320), "");
  EXPECT_EQ(GetThermalMultitarget(), 1);
  EXPECT_TRUE(IsThermalMultitarget(1));
}

// A hundred slots; the next thermal replaces the oldest one.
TEST_F(ThermalHistoryTest, TheHundredAndFirstReplacesTheOldest) {
  for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) InsertThermalHistory(40000 + (i == 37 ? -500 : i), 46, 8, 1, 2, 1);
  EXPECT_FALSE(ThermalHistory[MAX_THERMAL_HISTORY].Valid);
  InsertThermalHistory(50000, 46, 8, 1, 2, 1);
  EXPECT_EQ(ThermalHistory[37].Time, 50000);
  EXPECT_EQ(GetThermalMultitarget(), 37);
  EXPECT_FALSE(ThermalHistory[MAX_THERMAL_HISTORY].Valid);
}

TEST_F(ThermalHistoryTest, MultitargetStaysWithinTheSlots) {
  struct Case {
    int set;
    int got;
  } cases[] = {{5, 5}, {0, 0}, {99, 99}, {100, 99}, {-1, 99}, {7, 7}};
  for (const Case& c : cases) {
    SetThermalMultitarget(c.set);
    EXPECT_EQ(GetThermalMultitarget(), c.got) << c.set;
  }
  EXPECT_FALSE(IsThermalMultitarget(101));
  InitThermalHistory();
  EXPECT_EQ(GetThermalMultitarget(), -1);
}

// Every 5 s, or at the next call once the page asked for it, but never twice
// within 2 s, also when the page asks at once again; the time going back
// starts the timer there.
TEST_F(ThermalHistoryTest, RebuildTimer) {
  struct Step {
    double time;
    bool ask;  // the page sets LastDoThermalH to 0 first
    bool built;
  } steps[] = {{1000, false, true},  {1001, false, false}, {1003, true, true},  {1004, true, false},
               {1005, true, true},   {1008, false, false}, {1010, false, true}, {500, false, false},
               {504, false, false},  {505, false, true},   {506, true, false},  {507, true, true}};
  for (const Step& s : steps) {
    if (s.ask) LastDoThermalH = 0;
    EXPECT_EQ(Build(s.time), s.built) << s.time;
  }
}

// The page's list: distances, bearings and arrivals from the glider, newest
// first; while circling the copy stays as it was, with its values updated.
TEST_F(ThermalHistoryTest, PageListNewestFirstAndKeptWhileCircling) {
  const short column = SortedMode[17];
  SortedMode[17] = 0;  // the thermals page sorted by its time column
  InsertThermalHistory(30000, 46.10, 8.0, 900, 1800, 2.5);
  InsertThermalHistory(32000, 46.05, 8.0, 1000, 1900, 1.5);
  InsertThermalHistory(31000, 46.00, 8.1, 950, 2000, 3.0);
  calc->NavAltitude = 1500;
  ASSERT_TRUE(Build(33000));
  EXPECT_EQ(ZVNumThermals, 3);
  EXPECT_EQ(ZVSortedThermals[0], 1);
  EXPECT_EQ(ZVSortedThermals[1], 2);
  EXPECT_EQ(ZVSortedThermals[2], 0);
  EXPECT_EQ(ZVSortedThermals[3], -1);
  const THERMAL_HISTORY& north = CopyThermalHistory[1];
  EXPECT_NEAR(north.Distance, 5558, 5);
  EXPECT_NEAR(north.Bearing, 0, 0.01);
  EXPECT_LT(north.Arrival, 1500 - 1000);
  EXPECT_GT(north.Arrival, 1500 - 1000 - 300);

  calc->Circling = true;
  InsertThermalHistory(32500, 46.02, 8.0, 1000, 1900, 1.5);
  basic->Latitude = 46.05;
  ASSERT_TRUE(Build(33010));
  EXPECT_EQ(ZVNumThermals, 3);
  EXPECT_NEAR(CopyThermalHistory[1].Distance, 0, 1);
  calc->Circling = false;
  ASSERT_TRUE(Build(33020));
  EXPECT_EQ(ZVNumThermals, 4);
  EXPECT_EQ(ZVSortedThermals[0], 3);
  EXPECT_EQ(ZVSortedThermals[1], 1);

  // The column the pilot tapped on the page sorts the next rebuild.
  SortedMode[17] = 3;  // strongest first
  ASSERT_TRUE(Build(33030));
  EXPECT_EQ(ZVSortedThermals[0], 2);
  EXPECT_EQ(ZVSortedThermals[1], 0);
  SortedMode[17] = column;
}

// Recording thermals while the page copies them: the copy never sees a
// thermal half written.
TEST_F(ThermalHistoryTest, InsertAndPageCopyAtOnce) {
  std::atomic<bool> stop{false};
  std::thread page([&] {
    NMEA_INFO b{};
    DERIVED_INFO d{};
    for (double t = 1; !stop; t += 10) {
      b.Time = t;
      LastDoThermalH = 0;
      DoThermalHistory(&b, &d);
      for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) {
        const THERMAL_HISTORY& th = CopyThermalHistory[i];
        if (th.Valid) {
          ASSERT_EQ(th.HTop, th.HBase + 1000);
        }
      }
    }
  });
  for (int i = 0; i < 3000; ++i) InsertThermalHistory(40000 + i, 46, 8, i, i + 1000, 1);
  stop = true;
  page.join();
}

}  // namespace
