/*
 * Steps the flight simulator by hand and feeds single lines to the replay's reader, with no timer
 * and no log file. Most simulator tests write their starting state to globals such as GPS_INFO and
 * SimTurn, call ZVSimulator once per step and read the outcome from globals again, so they call
 * ResetSimulator first. The replay tests look at ScanBuffer's return value for a fix and at a
 * recording ReplayEventRunner for events. Since this state outlives a test, the turn rate, the
 * event runner, the thermal history and the waypoints are put back or cleared at the end.
 */
#include <gtest/gtest.h>

#include "calc/PassSteps.h"
#include "calc/ThermalHistory.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "logger/ReplayLogger.h"
#include "logger/Simulator.h"

namespace {

TEST(Simulator, ThermalLiftByDistance) {
  // Lift in the core, sink in a ring around it, and nothing far out. At 349 the sink has almost
  // faded, so the lift does not jump at the edge.
  struct Case { double d, lift; } cases[] = {{0, 4.1}, {150, 1.1}, {275, -1.1}, {349, -0.113}, {400, 0}};
  for (const Case& c : cases) EXPECT_NEAR(SimThermalLift(c.d), c.lift, 0.02) << c.d;
}

TEST(Simulator, ClockWrapsAtMidnightAndTheDateGoesOn) {
  NMEA_INFO info;
  // One second before midnight on the last day of the year, so that day, month and year all have
  // to carry in one step.
  info.Time = 86399;
  info.Year = 2026;
  info.Month = 12;
  info.Day = 31;
  SimAdvanceClock(info);
  EXPECT_EQ(info.Hour, 0);
  EXPECT_EQ(info.Minute, 0);
  EXPECT_EQ(info.Second, 0);
  EXPECT_EQ(info.Day, 1);
  EXPECT_EQ(info.Month, 1);
  EXPECT_EQ(info.Year, 2027);
  EXPECT_EQ(info.Time, 86400);  // the time goes on, a day per day passed
}

TEST(Simulator, TrackStaysInRange) {
  ResetSimulator();
  const double turn = SimTurn;
  // 355 + 10 wraps to 5 and 2 - 5 to 357. The two cases from 359.5 lie on either side of 360:
  // 359.9 must stay as it is, while 360.2 becomes 0.2.
  struct Case { double track, turn, expected; } cases[] = {{355, 10, 5}, {359.5, 0.4, 359.9}, {359.5, 0.7, 0.2}, {2, -5, 357}};
  for (const Case& c : cases) {
    GPS_INFO.TrackBearing = c.track;
    SimTurn = c.turn;
    ZVSimulator();
    EXPECT_NEAR(GPS_INFO.TrackBearing, c.expected, 1e-9) << c.track << " + " << c.turn;
    EXPECT_GE(GPS_INFO.TrackBearing, 0);
    EXPECT_LT(GPS_INFO.TrackBearing, 360);
  }
  SimTurn = turn;
}

// The fifth step seeds the thermal history with four thermals of the last
// half hour around the glider; the last-thermal point is the simulated one.
TEST(Simulator, FifthStepSeedsTheThermalHistory) {
  {
    // The last-thermal point read below is one of the reserved waypoints, so they must be in the
    // list before the simulator runs.
    ScopeLock lock(CritSec_TaskData);
    AddReservedWaypoints();
  }
  InitThermalHistory();
  ResetSimulator();
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Time = 40000;
    GPS_INFO.Latitude = 46;
    GPS_INFO.Longitude = 8;
  }
  for (int i = 0; i < 4; ++i) ZVSimulator();
  // Four steps after the reset must leave the history empty; the next one fills it.
  EXPECT_FALSE(ThermalHistory[0].Valid);
  ZVSimulator();
  struct Seed {
    double ago, lat, lon, base, top, lift;
  } seeds[] = {{1887, 45.79, 8.13, 873, 1478, 1.5},
               {1250, 46.15, 7.81, 991, 1622, 0.9},
               {987, 45.89, 8.13, 762, 1367, 1.8},
               {100, 45.98, 7.97, 650, 1542, 2.2}};
  for (int i = 0; i < 4; ++i) {
    const THERMAL_HISTORY& th = ThermalHistory[i];
    ASSERT_TRUE(th.Valid) << i;
    // Counted back from the 40000 set above: the first seed is 1887 s old and gets 38113.
    EXPECT_DOUBLE_EQ(th.Time, 40000 - seeds[i].ago);
    EXPECT_NEAR(th.Latitude, seeds[i].lat, 1e-9);
    EXPECT_NEAR(th.Longitude, seeds[i].lon, 1e-9);
    EXPECT_EQ(th.HBase, seeds[i].base);
    EXPECT_EQ(th.HTop, seeds[i].top);
    EXPECT_EQ(th.Lift, seeds[i].lift);
  }
  EXPECT_FALSE(ThermalHistory[4].Valid);
  // Index 3 is the youngest seed, 100 s old.
  EXPECT_EQ(GetThermalMultitarget(), 3);
  // 45.978, not the 45.98 of the youngest seed, while the altitude of 650 equals that seed's base.
  EXPECT_NEAR(WayPointList[RESWP_LASTTHERMAL].Latitude, 46 - 0.022, 1e-9);
  EXPECT_EQ(WayPointList[RESWP_LASTTHERMAL].Altitude, 650);
  InitThermalHistory();
  // Held to the end of the test, so that the waypoint list is closed under its lock.
  ScopeLock lock(CritSec_TaskData);
  CloseWayPoints();
}

TEST(Replay, OnlyDisplayEventsMayRun) {
  EXPECT_TRUE(IsReplayableEvent("Zoom"));
  EXPECT_TRUE(IsReplayableEvent("Pan"));
  const char* const refused[] = {"Exit", "Shutdown", "Logger", "NearestAirspaceDetails", "SendNMEA", "ProfileSave", "", nullptr};
  for (const char* name : refused)
    EXPECT_FALSE(IsReplayableEvent(name)) << (name ? name : "(null)");
}

// Kept outside the test because the runner is a plain function pointer, which cannot carry a list
// of its own.
std::vector<std::pair<std::string, std::string>> fired;
void Record(const char* name, const char* argument) { fired.emplace_back(name, argument); }

TEST(Replay, EventLinesFireWithAndWithoutArgumentAndAreNoPoints) {
  fired.clear();
  auto* const runner = ReplayEventRunner;
  ReplayEventRunner = Record;
  double t, lat, lon, alt;
  EXPECT_FALSE(ReplayLogger::ScanBuffer("LPLT event=Zoom in\r\n", &t, &lat, &lon, &alt));
  EXPECT_FALSE(ReplayLogger::ScanBuffer("LPLT event=Pan\r\n", &t, &lat, &lon, &alt));
  EXPECT_FALSE(ReplayLogger::ScanBuffer("LPLT event=Exit system\r\n", &t, &lat, &lon, &alt));
  // Put back before the ASSERT below, which would leave the test at once on failure.
  ReplayEventRunner = runner;
  // Three lines but two calls: Exit is refused before it reaches the runner. A missing argument
  // arrives as an empty text, not as a null pointer.
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], std::make_pair(std::string("Zoom"), std::string("in")));
  EXPECT_EQ(fired[1], std::make_pair(std::string("Pan"), std::string("")));
}

TEST(Replay, BRecordsGiveFixes) {
  double t, lat, lon, alt;
  ASSERT_TRUE(ReplayLogger::ScanBuffer("B1234564530123N00612345EA0123401300\r\n", &t, &lat, &lon, &alt));
  EXPECT_DOUBLE_EQ(t, 12 * 3600 + 34 * 60 + 56);
  EXPECT_NEAR(lat, 45 + 30.123 / 60, 1e-9);
  EXPECT_NEAR(lon, 6 + 12.345 / 60, 1e-9);
  // The second altitude field, 01300, is the one taken, not the 01234 before it.
  EXPECT_DOUBLE_EQ(alt, 1300);
  // The same record marked 'V' instead of 'A' is refused, and so is a position of exactly 0, 0 in
  // the next line.
  EXPECT_FALSE(ReplayLogger::ScanBuffer("B1234564530123N00612345EV0123401300\r\n", &t, &lat, &lon, &alt));
  EXPECT_FALSE(ReplayLogger::ScanBuffer("B1234560000000N00000000EA0123401300\r\n", &t, &lat, &lon, &alt));
  // The extremes of the globe and of the day are still fixes.
  EXPECT_TRUE(ReplayLogger::ScanBuffer("B2359599000000S18000000WA0123401300\r\n", &t, &lat, &lon, &alt));
  EXPECT_DOUBLE_EQ(lat, -90);
  EXPECT_DOUBLE_EQ(lon, -180);
}

TEST(Replay, DamagedBRecordsAreNoFixes) {
  const char* const damaged[] = {
      "B9934564530123N00612345EA0123401300",  // hour 99
      "B1275564530123N00612345EA0123401300",  // minute 75
      "B1234604530123N00612345EA0123401300",  // second 60
      "B1234569930123N00612345EA0123401300",  // latitude 99
      "B1234564560123N00612345EA0123401300",  // 60 minutes of latitude
      "B1234564530123N24112345EA0123401300",  // longitude 241
      "B1234569000001N00612345EA0123401300",  // just beyond the pole
      "B1234564530123N18000001EA0123401300",  // just beyond the date line
      "B1234564530123N00672345EA0123401300",  // 72 minutes of longitude
      "B12-4564530123N00612345EA0123401300",  // a sign in the minutes
      "B12 4564530123N00612345EA0123401300",  // a blank in the minutes
      "B1234564530123X00612345EA0123401300",  // no hemisphere letter
      "B1234564530123N00612345XA0123401300",
      "B123456-530123N00612345EA0123401300",  // a negative latitude degree
  };
  // Each line differs from the good record 12:34:56 above in one field, so a refusal can be laid
  // to that field.
  for (const char* line : damaged) {
    double t = -1, lat = -1, lon = -1, alt = -1;
    EXPECT_FALSE(ReplayLogger::ScanBuffer(line, &t, &lat, &lon, &alt)) << line;
  }
}

}  // namespace
