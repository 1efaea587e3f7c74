// Validity checks, start and finish rules, safety heights, the final task
// point, the task restart, the waypoint check value and the effective
// MacCready of the task calculator.
#include <string>

#include "TaskTestSupport.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/TaskCalc.h"
#include "calc/task/TaskChecks.h"

namespace {

class TaskChecks : public zvtest::FlightComputerTest {};

TEST_F(TaskChecks, WaypointAndTaskPointIndices) {
  const int first = AddPoint("A", 46.0, 8.0, 400);  // 19
  const int last = AddPoint("B", 46.1, 8.0, 400);   // 20
  ASSERT_EQ(first, NUMRESWP);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[3].Latitude = 46.2;  // a reserved slot that holds a position
  }
  struct Case {
    int k;
    bool any, notReserved, reserved;
  } cases[] = {
      {-1, false, false, false}, {0, true, false, false},     {3, true, false, true},
      {18, true, false, false},  {19, true, true, false},     {last, true, true, false},
      {last + 1, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidWayPoint(c.k), c.any) << c.k;
    EXPECT_EQ(ValidNotResWayPoint(c.k), c.notReserved) << c.k;
    EXPECT_EQ(ValidResWayPoint(c.k), c.reserved) << c.k;
  }

  for (int k = 0; k <= MAXTASKPOINTS; ++k) Task[k].Index = first;
  Task[7].Index = last + 1;  // a waypoint that is gone
  Task[8].Index = -1;
  EXPECT_TRUE(ValidTaskPoint(0));
  EXPECT_TRUE(ValidTaskPoint(49));
  EXPECT_FALSE(ValidTaskPoint(50)) << "the spare slot is never a task point";
  EXPECT_FALSE(ValidTaskPoint(-1));
  EXPECT_FALSE(ValidTaskPoint(7));
  EXPECT_FALSE(ValidTaskPoint(8));
  EXPECT_EQ(TaskPointWaypoint(3), first);
  EXPECT_EQ(TaskPointWaypoint(7), -1);
  EXPECT_EQ(TaskPointWaypoint(50), -1);

  for (START_POINT& p : StartPoints) p.Index = last;
  StartPoints[2].Index = -1;
  EXPECT_TRUE(ValidStartPoint(0));
  EXPECT_TRUE(ValidStartPoint(19));
  EXPECT_FALSE(ValidStartPoint(2));
  EXPECT_FALSE(ValidStartPoint(20));
  EXPECT_FALSE(ValidStartPoint(~0u));
}

TEST_F(TaskChecks, StartSpeedLimit) {
  struct Case {
    unsigned limit, margin;
    bool airspeed;
    double ias, speed;
    bool valid;
  } cases[] = {
      {0, 0, false, 0, 500, true},             // no limit
      {30000, 0, false, 0, 30.0, true},
      {30000, 0, false, 0, 30.001, false},
      {30000, 2000, false, 0, 31.9, true},    // within the margin
      {30000, 0, true, 29, 45, true},          // the airspeed counts when there is one
      {30000, 0, true, 31, 20, false},
      {4294967295u, 10, false, 0, 1000, true},  // no wrap above the top
  };
  for (const Case& c : cases) {
    StartMaxSpeed = c.limit;
    basic_->AirspeedAvailable = c.airspeed;
    basic_->IndicatedAirspeed = c.ias;
    basic_->Speed = c.speed;
    EXPECT_EQ(ValidStartSpeed(basic_.get(), calc_.get(), c.margin), c.valid) << c.limit << " " << c.speed;
  }
  StartMaxSpeed = 30000;
  basic_->AirspeedAvailable = false;
  basic_->Speed = 30.0005;
  EXPECT_FALSE(ValidStartSpeed(basic_.get(), calc_.get()));
}

TEST_F(TaskChecks, FinishHeight) {
  struct Case {
    unsigned minHeight;
    bool terrain;
    double agl;
    bool valid;
  } cases[] = {
      {999, true, -500, true},     // below 1 m: no limit
      {150500, true, 150, true},   // whole metres
      {150500, true, 149.9, false},
      {150500, false, 10, true},   // without terrain the height is unknown
      {1000, true, 0.5, false},
  };
  for (const Case& c : cases) {
    FinishMinHeight = c.minHeight;
    calc_->TerrainValid = c.terrain;
    calc_->AltitudeAGL = c.agl;
    EXPECT_EQ(ValidFinish(basic_.get(), calc_.get()), c.valid) << c.minHeight << " " << c.agl;
  }
}

TEST_F(TaskChecks, SafetyHeightAndSafetyMacCready) {
  const int field = AddPoint("FIELD", 46.0, 8.0, 400, AIRPORT);
  const int outlanding = AddPoint("MEADOW", 46.0, 8.1, 400, LANDPOINT);
  const int turn = AddPoint("TURN", 46.0, 8.2, 400, TURNPOINT);
  struct Case {
    int wp, mode;
    double tenths;
    bool applies;
    double height;
    bool inUse;
  } cases[] = {
      {field, 0, 3000, true, 300, true},   {outlanding, 0, 3000, true, 300, true},
      {turn, 0, 3000, false, 0, false},    {turn, 1, 3000, true, 300, true},
      {field, 0, 499, true, 49.9, false},  {field, 0, 500, true, 50, true},
      {turn + 1, 1, 3000, false, 0, false}, {-1, 1, 3000, false, 0, false},
  };
  for (const Case& c : cases) {
    SafetyAltitudeMode = c.mode;
    SAFETYALTITUDEARRIVAL = c.tenths;
    EXPECT_EQ(CheckSafetyAltitudeApplies(c.wp), c.applies) << c.wp << " mode " << c.mode;
    EXPECT_DOUBLE_EQ(GetSafetyAltitude(c.wp), c.height) << c.wp << " mode " << c.mode;
    EXPECT_EQ(IsSafetyAltitudeInUse(c.wp), c.inUse) << c.wp << " " << c.tenths;
  }

  GlidePolar::SafetyMacCready = 1.0;
  struct McCase {
    int wp;
    double mc;
    bool inUse;
  } mcCases[] = {{field, 0.5, true}, {field, 1.0, true}, {field, 1.01, false}, {turn, 0.5, false}, {-1, 0, false}};
  for (const McCase& c : mcCases) {
    MACCREADY = c.mc;
    EXPECT_EQ(IsSafetyMacCreadyInUse(c.wp), c.inUse) << c.wp << " " << c.mc;
  }
}

TEST_F(TaskChecks, FinalTaskPoint) {
  const int wp = AddPoint("A", 46.0, 8.0, 400);
  // Points 0 to 3, then an empty slot, then a stray point 5.
  SetTask({wp, wp, wp, wp});
  Task[5].Index = wp;
  struct Case {
    int active, final;
    bool activeIsFinal, isFinal;
  } cases[] = {
      {-1, 3, false, true}, {0, 3, false, false}, {2, 3, false, false}, {3, 3, true, true},
      {4, 5, false, true},  {60, 50, false, true},  // the scan starts behind the active point
  };
  for (const Case& c : cases) {
    ActiveTaskPoint = c.active;
    EXPECT_EQ(getFinalWaypoint(), c.final) << c.active;
    EXPECT_EQ(ActiveIsFinalWaypoint(), c.activeIsFinal) << c.active;
    EXPECT_EQ(IsFinalWaypoint(), c.isFinal) << c.active;
  }

  // A full task: point 49 is the finish, and the look one slot ahead stays in
  // the array.
  for (int k = 0; k <= MAXTASKPOINTS; ++k) Task[k].Index = wp;
  ActiveTaskPoint = 10;
  EXPECT_EQ(getFinalWaypoint(), 49);
  ActiveTaskPoint = 49;
  EXPECT_EQ(getFinalWaypoint(), 49);
  EXPECT_TRUE(ActiveIsFinalWaypoint());
  EXPECT_FALSE(IsFinalWaypoint()) << "the spare slot holds an index";
  Task[50].Index = -1;
  EXPECT_TRUE(IsFinalWaypoint());
}

TEST_F(TaskChecks, RestartClearsTheStartAndFinish) {
  const int wp = AddPoint("A", 46.0, 8.0, 400);
  SetTask({wp, wp, wp}, 2);
  {
    ScopeLock lock(CritSec_FlightData);
    CALCULATED_INFO.ValidStart = CALCULATED_INFO.ValidFinish = true;
    CALCULATED_INFO.TaskStartTime = 40000;
    CALCULATED_INFO.TaskStartSpeed = 30;
    CALCULATED_INFO.TaskStartAltitude = 1200;
    CALCULATED_INFO.LegStartTime = 41000;
    CALCULATED_INFO.NavAltitude = 900;
  }
  ResetTask(false);
  ScopeLock lock(CritSec_FlightData);
  EXPECT_EQ(ActiveTaskPoint, 0);
  EXPECT_FALSE(CALCULATED_INFO.ValidStart);
  EXPECT_FALSE(CALCULATED_INFO.ValidFinish);
  EXPECT_EQ(CALCULATED_INFO.TaskStartTime, 0);
  EXPECT_EQ(CALCULATED_INFO.TaskStartSpeed, 0);
  EXPECT_EQ(CALCULATED_INFO.TaskStartAltitude, 0);
  EXPECT_EQ(CALCULATED_INFO.LegStartTime, 0);
  EXPECT_EQ(CALCULATED_INFO.NavAltitude, 900);  // the rest stays
}

TEST_F(TaskChecks, WaypointCheckValue) {
  const int a = AddPoint("Zermatt", 46.2, -7.9, 1858.7);
  const int b = AddPoint("\xC3\x89vora", -33.9, 151.2, -5.5);  // a first byte above 127
  const int c = AddPoint("Accra", 0.5, -0.2, -10);
  // |lon| x |lat| x 1000 + altitude x 100 + first byte (signed), in unsigned
  // 32-bit arithmetic.
  EXPECT_EQ(GetWpChecksum(a), 7u * 46 * 1000 + 1858 * 100 + 'Z');
  EXPECT_EQ(GetWpChecksum(b), 151u * 33 * 1000 - 500 - 61);
  EXPECT_EQ(GetWpChecksum(c), 4294967296u - 1000 + 'A');
  EXPECT_EQ(GetWpChecksum(18), 0u);
  EXPECT_EQ(GetWpChecksum(0), 0u);

  EXPECT_EQ(GetWpChecksum(static_cast<unsigned>(c) + 1), 0u);
  const std::string log = zvtest::ReadWholeFile(dir_.file("RUNTIME.log"));
  EXPECT_NE(log.find("...... Impossible waypoint number=" + std::to_string(c + 1) + " for Checksum"),
            std::string::npos)
      << log;
}

// A task flown from the start (10 km north) to a turnpoint 40 km on: the
// effective MacCready is the lowest at which the legs flown would have taken
// no longer than they did.
class EffectiveSettings : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    const int start = AddPoint("START", 46.0, 8.0, 400);
    const int turn = AddPoint("TURN", 46.36, 8.0, 400);
    const int finish = AddPoint("FINISH", 46.0, 8.0, 400);
    SetTask({start, turn, finish}, 1);
    StartLine = 1;
    Place(46.18, 8.0, 1500);  // half way along the first leg
    basic_->Time = 50000;
    calc_->ValidStart = true;
    calc_->TaskStartTime = 50000 - 300;
    calc_->TaskStartAltitude = 1500;
    calc_->TaskDistanceToGo = 60000;
  }
};

TEST_F(EffectiveSettings, NotBeforeTheStartOrAtTheFirstPoint) {
  struct Case {
    const char* what;
    void (*change)(DERIVED_INFO&);
  } cases[] = {
      {"no valid start", [](DERIVED_INFO& c) { c.ValidStart = false; }},
      {"finished", [](DERIVED_INFO& c) { c.ValidFinish = true; }},
      {"start time unknown", [](DERIVED_INFO& c) { c.TaskStartTime = -1; }},
      {"nothing left", [](DERIVED_INFO& c) { c.TaskDistanceToGo = 0; }},
      {"at the start", [](DERIVED_INFO&) { ActiveTaskPoint = 0; }},
  };
  for (const Case& c : cases) {
    DERIVED_INFO saved = *calc_;
    const int active = ActiveTaskPoint;
    c.change(*calc_);
    EXPECT_EQ(EffectiveMacCready(basic_.get(), calc_.get()), 0) << c.what;
    EXPECT_EQ(EffectiveCruiseEfficiency(basic_.get(), calc_.get()), 0.75) << c.what;
    *calc_ = saved;
    ActiveTaskPoint = active;
  }
}

TEST_F(EffectiveSettings, SlowAndFastFlights) {
  // 20 km in 300 s with no height used is faster than any MacCready flies.
  EXPECT_EQ(EffectiveMacCready(basic_.get(), calc_.get()), 10);
  EXPECT_EQ(EffectiveCruiseEfficiency(basic_.get(), calc_.get()), 1.5);
  // Eight hours for 20 km: even MacCready 0.1 (5.8 hours with this polar) is
  // faster.
  calc_->TaskStartTime = 50000 - 8 * 3600;
  EXPECT_DOUBLE_EQ(EffectiveMacCready(basic_.get(), calc_.get()), 0.1);
  EXPECT_EQ(EffectiveCruiseEfficiency(basic_.get(), calc_.get()), 0.75);
  // In between the answer grows as the time shrinks: 2000 s needs 1 to 2,
  // 1500 s 2 to 3.
  calc_->TaskStartTime = 50000 - 1500;
  const double quicker = EffectiveMacCready(basic_.get(), calc_.get());
  calc_->TaskStartTime = 50000 - 2000;
  const double slower = EffectiveMacCready(basic_.get(), calc_.get());
  EXPECT_GT(slower, 1);
  EXPECT_LE(slower, 2);
  EXPECT_GT(quicker, 2);
  EXPECT_LE(quicker, 3);
}

// 99 s of final glide from 1000 m: the sink may be at most 10.1 m/s, which the
// test polar reaches at 60 m/s, its speed to fly at MacCready 8.0 (at 8.1 it
// flies 60.5 m/s and sinks 10.15 m/s).
TEST_F(TaskChecks, MacCreadyForTheTimeLeft) {
  calc_->NavAltitude = 1000;
  EXPECT_DOUBLE_EQ(MacCreadyTimeLimit(basic_.get(), calc_.get(), 0, 99, 0), 8.0);
  EXPECT_DOUBLE_EQ(MacCreadyTimeLimit(basic_.get(), calc_.get(), 0, 99, 1000), 0) << "no height to spend";
}

}  // namespace
