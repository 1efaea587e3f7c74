// Start, advance and finish on scripted fixes through the zone task (start
// line at A, turnpoint B, finish C): the advance modes, the start rules and
// their margins, restarts, the finish, a paraglider's exit cylinder and
// route cylinders, and the final glide switch.
#include <string>
#include <vector>

#include "TaskEngineTestSupport.h"
#include "calc/task/SectorTests.h"

namespace {

class TaskAdvance : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    ASSERT_TRUE(zones_.Loaded());
    ZoneTask();
    calc_->NavAltitude = 1000;
  }

  // Waits inside the start zone on the near side of the line for three
  // fixes, then crosses it, from fix time t on.
  void CrossStart(double t) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(At("A", 180, 1000));
      Step(t + i);
    }
    ASSERT_TRUE(At("A", 0, 1000));
    Step(t + 3);
  }
};

TEST_F(TaskAdvance, StartByAdvanceMode) {
  struct Case {
    const char* what;
    int mode;
    bool armed;
    int active;      // after the crossing
    bool started;    // the start values were recorded
    int armReady;    // GCE_ARM_READY queued (once, whatever the fixes inside)
    bool stillArmed;
  } cases[] = {
      {"manual", ADVANCE_MANUAL, false, 0, false, 0, false},
      {"auto", ADVANCE_AUTO, false, 1, true, 0, false},
      {"arm, not armed", ADVANCE_ARM, false, 0, false, 1, false},
      {"arm, armed", ADVANCE_ARM, true, 1, true, 0, false},
      {"arm the start, not armed", ADVANCE_ARM_START, false, 0, false, 1, false},
      {"arm the start, armed", ADVANCE_ARM_START, true, 1, true, 0, false},
      {"arm turnpoints: the start goes by itself", ADVANCE_ARM_TPS, false, 1, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    *calc_ = DERIVED_INFO{};
    calc_->NavAltitude = 1000;
    ActiveTaskPoint = 0;
    AutoAdvance = c.mode;
    AdvanceArmed = c.armed;
    CrossStart(1000);
    const std::vector<int> events = Events();
    EXPECT_TRUE(calc_->ValidStart) << "a valid crossing is a valid start in every mode";
    EXPECT_EQ(ActiveTaskPoint, c.active);
    EXPECT_EQ(calc_->TaskStartTime, c.started ? 1003 : 0);
    EXPECT_EQ(Count(events, GCE_TASK_START), c.started ? 1 : 0);
    EXPECT_EQ(Count(events, GCE_ARM_READY), c.armReady);
    EXPECT_EQ(AdvanceArmed, c.stillArmed);
    if (c.started) {
      EXPECT_EQ(SelectedWaypoint, b_);
    }
  }
}

TEST_F(TaskAdvance, TurnpointByAdvanceMode) {
  struct Case {
    const char* what;
    int mode;
    bool armed;
    bool advances;
    int armReady;
  } cases[] = {
      {"manual", ADVANCE_MANUAL, false, false, 0},
      {"auto", ADVANCE_AUTO, false, true, 0},
      {"arm, not armed", ADVANCE_ARM, false, false, 1},
      {"arm, armed", ADVANCE_ARM, true, true, 0},
      {"arm the start", ADVANCE_ARM_START, false, true, 0},
      {"arm turnpoints, not armed", ADVANCE_ARM_TPS, false, false, 1},
      {"arm turnpoints, armed", ADVANCE_ARM_TPS, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    *calc_ = DERIVED_INFO{};
    calc_->NavAltitude = 1000;
    // Started two hours ago: no restart.
    calc_->ValidStart = true;
    calc_->TaskStartTime = 1000;
    ActiveTaskPoint = 1;
    AutoAdvance = c.mode;
    AdvanceArmed = c.armed;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(At("B", 123, 900));  // inside the 1 km circle
      Step(8200 + i);
    }
    const std::vector<int> events = Events();
    EXPECT_EQ(ActiveTaskPoint, c.advances ? 2 : 1);
    EXPECT_EQ(Count(events, GCE_TASK_NEXTWAYPOINT), c.advances ? 1 : 0);
    EXPECT_EQ(Count(events, GCE_ARM_READY), c.armReady);
    if (c.advances) {
      EXPECT_EQ(calc_->LegStartTime, 8200);
      ScopeLock stats(CritSec_FlightStats);
      EXPECT_EQ(flightstats.LegStartTime[2], 8200);
    }
  }
}

// Armed later, outside the zone: the point entered before still counts.
TEST_F(TaskAdvance, ArmingAfterTheTurnpointAdvances) {
  AutoAdvance = ADVANCE_ARM;
  calc_->ValidStart = true;
  calc_->TaskStartTime = 1000;
  ActiveTaskPoint = 1;
  ASSERT_TRUE(At("B", 123, 900));
  Step(8200);
  ASSERT_TRUE(At("B", 123, 1100));
  Step(8201);
  EXPECT_EQ(ActiveTaskPoint, 1);
  AdvanceArmed = true;
  Step(8202);
  EXPECT_EQ(ActiveTaskPoint, 2);
  EXPECT_FALSE(AdvanceArmed);
  EXPECT_EQ(Count(Events(), GCE_ARM_READY), 1);
}

TEST_F(TaskAdvance, StartMargins) {
  struct Case {
    const char* what;
    unsigned maxHeight, heightMargin, maxSpeed, speedMargin;
    double altitude, speed;
    bool valid;    // ValidStart and an advance
    bool recorded;  // the start values recorded
    int confirm;   // GCE_TASK_CONFIRMSTART
  } cases[] = {
      {"within the limits", 1500000, 300000, 0, 0, 1400, 30, true, true, 0},
      {"200 m above the height, inside the margin", 1500000, 300000, 0, 0, 1700, 30, false, true, 1},
      {"above the height and its margin: no crossing", 1500000, 300000, 0, 0, 1900, 30, false, false, 0},
      {"3 m/s too fast, inside the margin", 0, 0, 40000, 5000, 1000, 43, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    *calc_ = DERIVED_INFO{};
    ActiveTaskPoint = 0;
    StartHeightRef = 1;  // above sea level: no terrain needed
    StartMaxHeight = c.maxHeight;
    StartMaxHeightMargin = c.heightMargin;
    StartMaxSpeed = c.maxSpeed;
    StartMaxSpeedMargin = c.speedMargin;
    basic_->Speed = c.speed;
    calc_->NavAltitude = c.altitude;
    CrossStart(1000);
    const std::vector<int> events = Events();
    EXPECT_EQ(calc_->ValidStart, c.valid);
    EXPECT_EQ(ActiveTaskPoint, c.valid ? 1 : 0);
    EXPECT_EQ(calc_->TaskStartTime, c.recorded ? 1003 : 0);
    if (c.recorded) {
      EXPECT_EQ(calc_->TaskStartAltitude, c.altitude);
    }
    EXPECT_EQ(Count(events, GCE_TASK_CONFIRMSTART), c.confirm);
    EXPECT_EQ(Count(events, GCE_TASK_START), c.valid ? 1 : 0);
  }
}

// Within the first hour, while flying to point 1, a new crossing restarts.
TEST_F(TaskAdvance, RestartsWithinTheHour) {
  CrossStart(1000);
  ASSERT_EQ(ActiveTaskPoint, 1);
  ASSERT_EQ(calc_->TaskStartTime, 1003);
  CrossStart(1000 + 50 * 60);
  EXPECT_EQ(calc_->TaskStartTime, 1003 + 50 * 60) << "50 minutes on: restarted";
  EXPECT_EQ(ActiveTaskPoint, 1);
  const double restarted = calc_->TaskStartTime;
  CrossStart(restarted + 61 * 60);
  EXPECT_EQ(calc_->TaskStartTime, restarted) << "61 minutes on: no restart";
  EXPECT_EQ(Count(Events(), GCE_TASK_START), 2);
}

TEST_F(TaskAdvance, FinishTakenOnce) {
  calc_->ValidStart = true;
  calc_->TaskStartTime = 1000;
  ActiveTaskPoint = 2;
  calc_->Odometer = 111;
  ASSERT_TRUE(At("C", 200, 1100));
  Step(9000);
  EXPECT_FALSE(calc_->ValidFinish);
  ASSERT_TRUE(At("C", 200, 900));
  Step(9001);
  EXPECT_TRUE(calc_->ValidFinish);
  EXPECT_TRUE(calc_->IsInSector);
  EXPECT_EQ(Finish_Derived_Info.Odometer, 111);
  EXPECT_TRUE(Finish_Derived_Info.ValidFinish);
  EXPECT_EQ(Count(Events(), GCE_TASK_FINISH), 1);
  // Scored: the task distance over the time from the start, no credit for
  // the 400 m still above the finish.
  double ab = 0, bc = 0, a1, a2;
  ASSERT_TRUE(zones_.Leg("A", "B", &ab, &a1, &a2));
  ASSERT_TRUE(zones_.Leg("B", "C", &bc, &a1, &a2));
  const double scored = (ab + bc) / (9001 - 1000);
  EXPECT_NEAR(calc_->TaskSpeedAchieved, scored, 0.001 * scored);
  EXPECT_EQ(calc_->TaskSpeed, calc_->TaskSpeedAchieved);
  EXPECT_EQ(Finish_Derived_Info.TaskSpeedAchieved, calc_->TaskSpeedAchieved);

  calc_->Odometer = 222;
  ASSERT_TRUE(At("C", 200, 1100));
  Step(9100);
  ASSERT_TRUE(At("C", 200, 900));
  Step(9101);
  EXPECT_EQ(Finish_Derived_Info.Odometer, 111) << "the second arrival takes no new copy";
  EXPECT_EQ(Count(Events(), GCE_TASK_FINISH), 0);
  EXPECT_EQ(ActiveTaskPoint, 2);
  EXPECT_NEAR(calc_->TaskSpeedAchieved, scored, 0.001 * scored) << "the task ended at the first finish";
}

class ParagliderRoute : public TaskAdvance {
protected:
  void SetUp() override {
    TaskAdvance::SetUp();
    AircraftCategory = umParaglider;
    PGOptimizeRoute = true;
    SectorType = 0;
    SectorRadius = 500;
    Task[1].AATType = 0;
    Task[1].AATCircleRadius = 2000;
    RefreshTask();
    calc_->ValidStart = true;
    calc_->TaskStartTime = 1000;
    ActiveTaskPoint = 1;
  }
};

// An exit cylinder counts once the aircraft was inside and then leaves it.
TEST_F(ParagliderRoute, ExitCylinder) {
  Task[1].OutCircle = true;
  const struct {
    int distance;
    int active;
  } fixes[] = {{2100, 1}, {1900, 1}, {1900, 1}, {2100, 2}};
  double t = 9000;
  for (const auto& f : fixes) {
    ASSERT_TRUE(At("B", 10, f.distance));
    Step(t++);
    EXPECT_EQ(ActiveTaskPoint, f.active) << f.distance;
  }
  EXPECT_EQ(calc_->LegStartTime, 9003);
  EXPECT_EQ(Count(Events(), GCE_TASK_NEXTWAYPOINT), 1);
}

// A route-optimised point is reached at its own cylinder, not at the fixed
// turnpoint sector of racing tasks.
TEST_F(ParagliderRoute, OwnCylinderCounts) {
  ASSERT_TRUE(At("B", 10, 1900));  // inside 2000 m, outside the 500 m sector
  Step(9000);
  EXPECT_EQ(ActiveTaskPoint, 2);
}

// The final glide mode: at the finish point, or forced with auto force
// above 120 m of margin and kept down to 120 m below.
TEST_F(TaskAdvance, FinalGlideSwitch) {
  calc_->FreeFlying = true;
  calc_->Flying = true;
  calc_->FlightTime = 600;
  ActiveTaskPoint = 2;
  CheckTransitionFinalGlide(basic_.get(), calc_.get());
  EXPECT_TRUE(calc_->FinalGlide);
  ActiveTaskPoint = 1;
  CheckTransitionFinalGlide(basic_.get(), calc_.get());
  EXPECT_FALSE(calc_->FinalGlide);
  std::vector<int> events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], GCE_FLIGHTMODE_FINALGLIDE);
  EXPECT_EQ(events[1], GCE_FLIGHTMODE_CRUISE);

  AutoForceFinalGlide = true;
  const struct {
    double margin;
    bool finalGlide;
  } steps[] = {{100, false}, {130, true}, {0, true}, {-110, true}, {-130, false}, {100, false}};
  for (const auto& s : steps) {
    calc_->TaskAltitudeDifference = s.margin;
    CheckForceFinalGlide(basic_.get(), calc_.get());
    CheckTransitionFinalGlide(basic_.get(), calc_.get());
    EXPECT_EQ(calc_->FinalGlide, s.finalGlide) << s.margin;
  }
  events = Events();
  EXPECT_EQ(Count(events, GCE_FLIGHTMODE_FINALGLIDE), 1);
  EXPECT_EQ(Count(events, GCE_FLIGHTMODE_CRUISE), 1);
}

}  // namespace
