// The secondary target's waypoint by target mode.
#include <gtest/gtest.h>

#include "calc/Overtarget.h"
#include "calc/TaskEngineTestSupport.h"
#include "core/GlobalsState.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

class Overtarget : public zvtest::TaskEngineTest {
protected:
  // These initialisers run when the fixture is constructed, before SetUp, so they hold the globals
  // as they were before the test, and TearDown writes them back for the tests that follow.
  int mode_ = OvertargetMode, best_ = BestAlternate, alt1_ = Alternate1, alt2_ = Alternate2,
      home_ = HomeWaypoint, active_ = ActiveTaskPoint;
  bool aat_ = AATEnabled;
  void TearDown() override {
    OvertargetMode = mode_;
    BestAlternate = best_;
    Alternate1 = alt1_;
    Alternate2 = alt2_;
    HomeWaypoint = home_;
    ActiveTaskPoint = active_;
    AATEnabled = aat_;
    TaskEngineTest::TearDown();
  }
};

TEST_F(Overtarget, EachModeNamesItsWaypointOrNone) {
  ZoneTask();
  // Five past the list's size once the task is built: with 20 waypoints the last index is 19 and
  // this is 25, so mode 3 must give -1.
  const int far = int(WayPointList.size()) + 5;
  BestAlternate = c_;
  Alternate1 = far;  // no such waypoint
  Alternate2 = b_;
  HomeWaypoint = -1;
  const double thermal = WayPointList[RESWP_LASTTHERMAL].Latitude;
  const double mate = WayPointList[RESWP_TEAMMATE].Latitude;
  // One reserved slot gets a real latitude and the other the invalid marker, so mode 6 yields its
  // slot and mode 7 yields -1.
  WayPointList[RESWP_LASTTHERMAL].Latitude = 46.1;  // in use
  WayPointList[RESWP_TEAMMATE].Latitude = RESWP_INVALIDNUMBER;
  struct Case {
    int mode, active;
    bool aat;
    int expected;
  } cases[] = {
      {0, 1, false, b_},
      {0, 1, true, RESWP_OPTIMIZED},  // the target moved in the area
      {0, 0, true, a_},               // not past the start yet
      {0, 2, true, c_},               // no point after the last
      {0, 5, false, -1},              // no active point
      {1, 1, true, b_},
      {1, 5, false, -1},
      {2, 0, false, c_},
      {3, 0, false, -1},
      {4, 0, false, b_},
      {5, 0, false, -1},
      {6, 0, false, RESWP_LASTTHERMAL},
      {7, 0, false, -1},
      {9, 0, false, -1},
      {10, 0, false, -1},
      {-1, 0, false, -1},
  };
  for (const Case& c : cases) {
    OvertargetMode = c.mode;
    ActiveTaskPoint = c.active;
    AATEnabled = c.aat;
    EXPECT_EQ(GetOvertargetIndex(), c.expected) << "mode " << c.mode << " active " << c.active;
  }
  // TearDown doesn't cover these two latitudes; the loop uses EXPECT, which carries on after a
  // mismatch, so they are still put back.
  WayPointList[RESWP_LASTTHERMAL].Latitude = thermal;
  WayPointList[RESWP_TEAMMATE].Latitude = mate;
}

}  // namespace
