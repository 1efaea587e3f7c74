// The task model and its refresh: emptying, defaulting, reversing and
// redirecting the task, the sector codes, legs and bearings against
// GeodSolve, the FAI triangle, the sector outlines and the in-task marks.
#include <cmath>
#include <string>
#include <vector>

#include "TaskEngineTestSupport.h"
#include "calc/task/TaskChecks.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "logger/Logger.h"
#include "core/MessageBox.h"

namespace {

// These tests drive the task code through its global state: the Task and StartPoints tables, the
// zone settings such as StartLine and SectorType, and the flags beside them. Most begin with
// ZoneTask(), which lays out the points A, B and C, then change settings or slots, call the
// function under test and read the globals back. Derived values such as legs, bearings, outlines
// and FAI values are current only after a refresh, so a test that edits slots or settings by hand
// calls RefreshTask() before checking them. Expected distances and courses come from the reference
// data in zones_ through Leg().
class TaskModel : public zvtest::TaskEngineTest {
protected:
  // The base set-up runs first, since zones_ has to be loaded before it can be checked. A fatal
  // failure here keeps the test body from running, so no test compares against missing reference
  // values. The two flags are saved because tests below change them.
  void SetUp() override {
    TaskEngineTest::SetUp();
    ASSERT_TRUE(zones_.Loaded());
    saved_.Save(DeclaredToDevice);
    saved_.Save(EnableMultipleStartPoints);
  }
  // Takes back the canned message box answer, so that a later test cannot inherit it. Being in
  // TearDown, this also happens after a test that stopped at a failed ASSERT.
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    TaskEngineTest::TearDown();
  }
  // Reference values for one leg: end 0 gives the length in metres, 1 the course on leaving the
  // first point, and 2 the course on arriving at the second. The two courses differ on a long leg.
  // The check is an EXPECT because gtest's fatal checks need a function returning void.
  double Leg(const char* from, const char* to, int end = 0) {
    double d, azi1, azi2;
    EXPECT_TRUE(zones_.Leg(from, to, &d, &azi1, &azi2));
    return end == 0 ? d : end == 1 ? azi1 : azi2;
  }
};

TEST_F(TaskModel, ClearTaskEmptiesAllButTheTaskKind) {
  ZoneTask();
  AATEnabled = true;
  EnableMultipleStartPoints = true;
  StartPoints[3].Index = a_;
  std::snprintf(LastTaskFileName, sizeof(LastTaskFileName), "%s", "x.zvt");
  // Lowered first, so that the true expected below can only come from ClearTask().
  TaskModified = false;
  ClearTask();
  for (const TASK_POINT& p : Task) EXPECT_EQ(p.Index, -1);
  for (const START_POINT& p : StartPoints) EXPECT_EQ(p.Index, -1);
  EXPECT_EQ(ActiveTaskPoint, -1);
  EXPECT_FALSE(EnableMultipleStartPoints);
  EXPECT_TRUE(AATEnabled);
  EXPECT_STREQ(LastTaskFileName, "");
  EXPECT_TRUE(TaskModified);
  EXPECT_TRUE(TargetModified);
}

// The turnpoint setting's kind seeds each point's own area kind, whose codes
// differ: only a sector stays a sector.
TEST_F(TaskModel, ResetPointTakesItsAreaKindFromTheTurnpointSetting) {
  // Indexed by SectorType. Keyhole (2) and line (3) have no counterpart among the area kinds and
  // fall back to 0, the circle.
  const int expected[] = {0, 1, 0, 0};
  for (int sectorType = 0; sectorType < 4; ++sectorType) {
    SectorType = sectorType;
    SectorRadius = 1500;
    TASK_POINT p;
    p.Leg = 1234;
    ResetTaskWpt(p);
    EXPECT_EQ(p.AATType, expected[sectorType]) << sectorType;
    EXPECT_EQ(p.AATCircleRadius, 1500);
    EXPECT_EQ(p.AATStartRadial, 0);
    EXPECT_EQ(p.AATFinishRadial, 360);
    EXPECT_EQ(p.PGConeSlope, 2.5);
    EXPECT_EQ(p.Leg, 1234) << "legs stay";
  }
  // One index before the table and the spare slot behind the 50 points. Nothing is checked
  // afterwards: the calls only have to return.
  ResetTaskWaypoint(-1);
  ResetTaskWaypoint(50);
}

TEST_F(TaskModel, SectorCodes) {
  ZoneTask();
  const int d = AddPoint("D", 46.4, 9.0, 500);
  // Two different radii show which field was read: only the area sector reports 6000, while the
  // other area kinds report 2500.
  Task[1].AATCircleRadius = 2500;
  Task[1].AATSectorRadius = 6000;
  // The point's place decides which setting counts: the first point follows StartLine, the last
  // FinishLine, and those between follow SectorType, or their own AATType when areas are on. An
  // area kind without a code still reports its radius. Indices outside the task give a circle of
  // radius 0, even though SectorType asks for a sector in those rows.
  struct Case {
    const char* what;
    int point, startLine, finishLine, sectorType, aatType;
    bool aat;
    int code;
    double radius;
  } cases[] = {
      {"start circle", 0, 0, 0, 0, 0, false, TSK_CIRCLE, 3000},
      {"start line", 0, 1, 0, 0, 0, false, TSK_LINE, 3000},
      {"start sector", 0, 2, 0, 0, 0, false, TSK_SECTOR, 3000},
      {"finish line", 2, 0, 1, 0, 0, false, TSK_LINE, 1000},
      {"finish sector, areas on", 2, 0, 2, 0, 1, true, TSK_SECTOR, 1000},
      {"racing keyhole", 1, 0, 0, 2, 0, false, TSK_DAE, 1000},
      {"racing line", 1, 0, 0, 3, 0, false, TSK_LINE, 1000},
      {"area circle", 1, 0, 0, 3, 0, true, TSK_CIRCLE, 2500},
      {"area sector", 1, 0, 0, 0, 1, true, TSK_SECTOR, 6000},
      {"area cone", 1, 0, 0, 0, 2, true, TSK_CONE, 2500},
      {"area end of speed section", 1, 0, 0, 0, 3, true, TSK_ESS_CIRCLE, 2500},
      {"area kind without a code", 1, 0, 0, 0, 5, true, -1, 2500},
      {"before the first point", -1, 0, 0, 1, 0, false, TSK_CIRCLE, 0},
      {"the spare slot", 50, 0, 0, 1, 0, false, TSK_CIRCLE, 0},
      {"far beyond", 100000, 0, 0, 1, 0, false, TSK_CIRCLE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLine = c.startLine;
    FinishLine = c.finishLine;
    SectorType = c.sectorType;
    Task[1].AATType = c.aatType;
    AATEnabled = c.aat;
    // No row expects 99 or a radius of -1, so a call that leaves either output unwritten fails.
    int code = 99;
    double radius = -1;
    GetTaskSectorParameter(c.point, &code, &radius);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(radius, c.radius);
  }
  // A two-point task: point 1 is the finish even with assigned areas on.
  Task[2].Index = -1;
  // The loop leaves point 1 with area kind 0, so as a turnpoint it would now be a circle. Only the
  // finish rule can make it a line.
  AATEnabled = true;
  FinishLine = 1;
  int code;
  // The radius may be left out by passing null.
  GetTaskSectorParameter(1, &code, nullptr);
  EXPECT_EQ(code, TSK_LINE);
  (void)d;
}

TEST_F(TaskModel, ReverseTask) {
  ZoneTask();
  ActiveTaskPoint = 1;
  // A mark on A's slot, which has to travel with A to slot 2.
  Task[0].AATCircleRadius = 111;
  ReverseTask();
  EXPECT_EQ(Task[0].Index, c_);
  EXPECT_EQ(Task[1].Index, b_);
  EXPECT_EQ(Task[2].Index, a_);
  EXPECT_EQ(Task[2].AATCircleRadius, 111) << "each point keeps its own data";
  EXPECT_EQ(ActiveTaskPoint, 0);
  // Slot 1 still holds B, but its leg now arrives from C instead of A, so this shows that the legs
  // were worked out again after the swap.
  EXPECT_NEAR(Task[1].Leg, Leg("B", "C"), 0.01);

  // A full task: all 50 points turn round, the spare slot is left alone.
  for (int k = 0; k < MAXTASKPOINTS; ++k) Task[k].Index = k % 2 ? a_ : b_;
  // Slot 0 holds B and slot 49 holds A before the turn. C in the spare slot would turn up in slot
  // 0 if the reversal counted one slot too many.
  Task[MAXTASKPOINTS].Index = c_;
  ActiveTaskPoint = MAXTASKPOINTS - 1;
  ReverseTask();
  EXPECT_EQ(Task[0].Index, a_);
  EXPECT_EQ(Task[MAXTASKPOINTS - 1].Index, b_);
  EXPECT_EQ(Task[MAXTASKPOINTS].Index, c_);
}

TEST_F(TaskModel, DefaultTaskNeedsAHome) {
  const int home = AddPoint("HOME", 46.1, 8.1, 450, AIRPORT | HOME);
  // Index 8 is not accepted as a home here, so the task stays empty and the log says why.
  HomeWaypoint = 8;
  DefaultTask();
  EXPECT_EQ(Task[0].Index, -1);
  EXPECT_NE(zvtest::ReadWholeFile(dir_.file("RUNTIME.log")).find(". DefaultTask: no task, no active waypoint and no Home"),
            std::string::npos);
  HomeWaypoint = home;
  DefaultTask();
  EXPECT_EQ(Task[0].Index, home);
  EXPECT_EQ(ActiveTaskPoint, 0);
  // A task that exists stays.
  const int other = AddPoint("OTHER", 46.2, 8.2, 450);
  HomeWaypoint = other;
  DefaultTask();
  EXPECT_EQ(Task[0].Index, home);
}

TEST_F(TaskModel, GoToAsksAboutADeclaredTask) {
  ZoneTask();
  AATEnabled = true;
  DeclaredToDevice = true;
  // Answers in the pilot's place, whatever the text and buttons of the question.
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return static_cast<int>(IdNo); });
  FlyDirectTo(c_);
  EXPECT_EQ(Task[0].Index, a_) << "answered no: the task stays";
  EXPECT_EQ(Task[1].Index, b_);
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return static_cast<int>(IdYes); });
  FlyDirectTo(c_);
  EXPECT_EQ(Task[0].Index, c_);
  EXPECT_EQ(Task[1].Index, -1);
  EXPECT_EQ(ActiveTaskPoint, 0);
  EXPECT_FALSE(AATEnabled);
  EXPECT_FALSE(DeclaredToDevice);
}

TEST_F(TaskModel, LegsBearingsAndSharesAgainstGeodSolve) {
  ZoneTask();
  const double ab = Leg("A", "B"), bc = Leg("B", "C");
  // No leg arrives at the start, so its length is zero.
  EXPECT_EQ(Task[0].Leg, 0);
  EXPECT_NEAR(Task[1].Leg, ab, 0.01);
  EXPECT_NEAR(Task[2].Leg, bc, 0.01);
  // The inbound bearing is the course arriving at the point.
  EXPECT_NEAR(Task[1].InBound, Leg("A", "B", 2), 1e-6);
  EXPECT_NEAR(Task[2].InBound, Leg("B", "C", 2), 1e-6);
  // A point's outbound bearing is the next point's inbound one, taken at the far end of the leg,
  // not the course on leaving the point. Code that needs the departing course cannot use this
  // field for it.
  EXPECT_NEAR(Task[0].OutBound, Task[1].InBound, 1e-9);
  EXPECT_NEAR(Task[1].OutBound, Task[2].InBound, 1e-9);
  // The bisector points away from both legs: half way between the reverse
  // of the inbound course and the outbound one, turned round.
  const double reverseIn = Task[1].InBound + 180;
  // Example: in on 0 and out on 90 gives a reverse course of 180, a mean of 135 and a bisector of
  // 315, which points away from the legs lying to the south and east.
  EXPECT_NEAR(Task[1].Bisector, (reverseIn + Task[1].OutBound) / 2 + 180, 1e-6);
  // A share between 0 and 1, in spite of the field's name.
  EXPECT_NEAR(TaskStats[1].LengthPercent, ab / (ab + bc), 1e-9);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, ab + bc, 0.02);
  EXPECT_FALSE(TaskFAIData.TaskFAI);
  EXPECT_EQ(Task[2].AATTargetLat, 46.4) << "the finish's target is the finish";
}

TEST_F(TaskModel, RepeatedStartAndAGap) {
  ZoneTask();
  SetTask({a_, a_, b_});
  Task[3].Index = -1;
  RefreshTask();
  EXPECT_EQ(Task[1].Leg, 0);
  // A leg of zero length has no course of its own, so the repeated start takes the departing
  // course to the next point that lies elsewhere.
  EXPECT_NEAR(Task[1].InBound, Leg("A", "B", 1), 1e-6) << "towards B";
  EXPECT_NEAR(Task[2].Leg, Leg("A", "B"), 0.01);

  // A, B, empty, C: the task ends at B, C keeps its slot and its outline.
  SetTask({a_, b_});
  Task[2].Index = -1;
  Task[3].Index = c_;
  FinishLine = 1;
  RefreshTask();
  ActiveTaskPoint = 0;
  EXPECT_EQ(getFinalWaypoint(), 1);
  EXPECT_EQ(Task[3].Index, c_);
  EXPECT_EQ(Task[3].Leg, 0) << "no leg arrives behind an empty slot";
  const SectorOutline* finish = gTaskSectorRenderer.GetRenderer(1);
  ASSERT_NE(finish, nullptr);
  // B is drawn with the finish's shape, as the empty slot behind it makes it the last point.
  EXPECT_EQ(finish->shape, SectorOutline::Shape::Line);
  ASSERT_NE(gTaskSectorRenderer.GetRenderer(3), nullptr);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, Leg("A", "B"), 0.01);
}

TEST_F(TaskModel, FaiLegRule) {
  // Each leg is judged alone against the total. In the 1000 km rows, 30 % and 35 % pass while 10 %
  // and 46 % fail. Below the threshold the minimum is 28 %: of 400 km, 116 km (29 %) passes and
  // 108 km (27 %) fails, though 27 % would do for a long task. A total of zero fails.
  struct Case {
    double leg, total;
    unsigned threshold;
    bool passes;
  } cases[] = {
      {300000, 1000000, 500000, true},  {350000, 1000000, 500000, true}, {100000, 1000000, 500000, false},
      {460000, 1000000, 500000, false}, {116000, 400000, 500000, true},  {108000, 400000, 500000, false},
      {300000, 1000000, 750000, true},  {100000, 0, 500000, false},
  };
  for (const Case& c : cases) {
    FAI28_45Threshold = c.threshold;
    EXPECT_EQ(CheckFAILeg(c.leg, c.total), c.passes) << c.leg << " of " << c.total;
  }
}

TEST_F(TaskModel, FaiTriangles) {
  ZoneTask();
  const double ab = Leg("A", "B"), bc = Leg("B", "C"), ac = Leg("A", "C");
  // A closed triangle of 155 km: every leg above 28 %.
  SetTask({a_, b_, c_, a_});
  RefreshTask();
  EXPECT_TRUE(TaskFAIData.TaskFAI);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, ab + bc + ac, 0.05);
  EXPECT_EQ(TaskFAIData.TaskFAIDistance, TaskFAIData.TaskTotalDistance);
  // Not closed.
  SetTask({a_, b_, c_, b_});
  RefreshTask();
  EXPECT_FALSE(TaskFAIData.TaskFAI);
  // The pass's record gets the values from the task data.
  DERIVED_INFO record;
  CopyTaskFAIValues(record);
  EXPECT_FALSE(record.TaskFAI);
  // The comparison is exact because the value is copied, not computed again.
  EXPECT_EQ(record.TaskTotalDistance, TaskFAIData.TaskTotalDistance);
}

// Only a closed three-leg task whose legs meet the rule is an FAI triangle:
// under 750 km the shortest leg at least 28 % of the total, from 750 km on
// every leg between 25 % and 45 %. Legs in km, in flying order.
TEST_F(TaskModel, FaiMarkOnlyOnFaiTriangles) {
  FAI28_45Threshold = 750000;
  struct Case {
    const char* what;
    std::vector<double> legs;
    bool closed;
    bool fai;
  } cases[] = {
      {"closed, shortest 30 %", {100, 110, 90}, true, true},
      {"closed, shortest 27 %", {81, 110, 109}, true, false},
      {"open three-leg race, 29 % to 41 %", {25, 26, 25}, false, false},
      {"800 km, 26 % to 44 %", {208, 240, 352}, true, true},
      {"800 km, longest 46 %", {208, 224, 368}, true, false},
      {"800 km, shortest 24 %", {192, 304, 304}, true, false},
      {"four legs of 25 % closed", {191, 191, 191, 191}, true, false},
      {"out to a triangle of three 33 % legs and back", {60, 180, 180, 60}, true, false},
  };
  const double lat0 = 46.0, lon0 = 8.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> points{AddPoint("P0", lat0, lon0, 300)};
    double lat = lat0, lon = lon0;
    if (c.legs.size() == 3) {
      // The triangle from its sides: the corner at P0 between the first leg
      // (east) and the last (its length from P0).
      const double x = c.legs[0], y = c.legs[1], z = c.legs[2];
      // The law of cosines gives the corner at P0. For legs of 100, 110 and 90 km the cosine is
      // 6000 / 18000, so the angle is about 70.5 degrees and P2 lies on bearing 19.5. The formula
      // is for a flat plane, so the middle leg comes out only nearly as listed; the rows for
      // closed triangles therefore stay about a point or more away from the limits.
      const double angle = std::acos((x * x + z * z - y * y) / (2 * x * z)) * RAD_TO_DEG;
      FindLatitudeLongitude(lat0, lon0, 90, x * 1000, &lat, &lon);
      points.push_back(AddPoint("P1", lat, lon, 300));
      FindLatitudeLongitude(lat0, lon0, 90 - angle, z * 1000, &lat, &lon);
      points.push_back(AddPoint("P2", lat, lon, 300));
      if (!c.closed) {
        // The race ends past the start, on the way in.
        double b;
        DistanceBearing(lat, lon, lat0, lon0, nullptr, &b);
        // Flies from P2 through the start and 10 km beyond. The legs become 25, 26 and 35 km of 86
        // km, which are the 29 % to 41 % of the row's name: the shares would pass, so only the
        // open end can refuse the mark.
        FindLatitudeLongitude(lat, lon, b, z * 1000 + 10000, &lat, &lon);
        points.push_back(AddPoint("P3", lat, lon, 300));
      }
    } else if (c.legs[0] == c.legs[1]) {
      // A square.
      for (int i = 0; i < 3; ++i) {
        // Bearings 90, 0 and -90: east, north, then west. The leg back to P0 closes the square.
        FindLatitudeLongitude(lat, lon, 90 - 90 * i, c.legs[i] * 1000, &lat, &lon);
        points.push_back(AddPoint("Q", lat, lon, 300));
      }
    } else {
      // Out 60 km to an equilateral triangle of 180 km legs and back.
      FindLatitudeLongitude(lat0, lon0, 0, 60000, &lat, &lon);
      points.push_back(AddPoint("T1", lat, lon, 300));
      double lat2, lon2;
      // T2 and T3 lie on bearings 30 and 90 from T1, both 180 km away. The 60 degrees between them
      // make the side from T2 to T3 180 km as well.
      FindLatitudeLongitude(lat, lon, 30, 180000, &lat2, &lon2);
      points.push_back(AddPoint("T2", lat2, lon2, 300));
      FindLatitudeLongitude(lat, lon, 90, 180000, &lat2, &lon2);
      points.push_back(AddPoint("T3", lat2, lon2, 300));
    }
    // Closes the task with the start's own waypoint index, not with a second waypoint at the same
    // place.
    if (c.closed) points.push_back(points[0]);
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      for (int k = 0; k < MAXTASKPOINTS; ++k) {
        // Slots past the last point get -1, which ends the task there.
        Task[k].Index = k < static_cast<int>(points.size()) ? points[k] : -1;
      }
    }
    RefreshTask();
    EXPECT_EQ(TaskFAIData.TaskFAI, c.fai);
    // The FAI distance equals the total even when the task is no FAI triangle, so only the flag
    // tells whether it counts as one.
    EXPECT_EQ(TaskFAIData.TaskFAIDistance, TaskFAIData.TaskTotalDistance);
  }
}

TEST_F(TaskModel, SectorOutlines) {
  ZoneTask();
  using Shape = SectorOutline::Shape;
  // These bearings depend on the points alone, so they still hold after the refreshes below change
  // the zone settings.
  const double out = Task[0].OutBound, in = Task[2].InBound, bis = Task[1].Bisector;
  // The radials are plain sums and may pass 360, as the outlines keep them unwrapped. A line has
  // one radial, given twice, which stands at right angles to the line: bis + 90 therefore draws it
  // along the bisector. The keyhole's outline has a radius of 10000, while the sector code for the
  // same setting reports 1000.
  struct Case {
    const char* what;
    int startLine, finishLine, sectorType;
    int point;
    Shape shape;
    double radius, startRadial, endRadial;
  } cases[] = {
      {"start circle", 0, 0, 0, 0, Shape::Circle, 3000, 0, 360},
      {"start line across the first leg", 1, 0, 0, 0, Shape::Line, 3000, out + 180, out + 180},
      {"start sector behind the start", 2, 0, 0, 0, Shape::StartSector, 3000, out + 135, out + 225},
      {"finish line across the last leg", 0, 1, 0, 2, Shape::Line, 1000, in, in},
      {"finish sector", 0, 2, 0, 2, Shape::StartSector, 1000, in - 45, in + 45},
      {"turnpoint circle", 0, 0, 0, 1, Shape::Circle, 1000, 0, 360},
      {"FAI sector", 0, 0, 1, 1, Shape::Sector, 1000, bis - 45, bis + 45},
      {"keyhole", 0, 0, 2, 1, Shape::Dae, 10000, bis - 45, bis + 45},
      {"turnpoint line along the bisector", 0, 0, 3, 1, Shape::Line, 1000, bis + 90, bis + 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLine = c.startLine;
    FinishLine = c.finishLine;
    SectorType = c.sectorType;
    RefreshTask();
    const SectorOutline* o = gTaskSectorRenderer.GetRenderer(c.point);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->shape, c.shape);
    EXPECT_EQ(o->Radius, c.radius);
    EXPECT_NEAR(o->StartRadial, c.startRadial, 1e-9);
    EXPECT_NEAR(o->EndRadial, c.endRadial, 1e-9);
    EXPECT_EQ(o->Latitude, WayPointList[Task[c.point].Index].Latitude);
  }
  // Racing points store their sector's edges.
  SectorType = 1;
  RefreshTask();
  // Unlike the outline's radials, the edges stored in the task point are wrapped into one turn.
  EXPECT_NEAR(Task[1].AATStartRadial, AngleLimit360(bis - 45), 1e-9);
  EXPECT_NEAR(Task[1].AATFinishRadial, AngleLimit360(bis + 45), 1e-9);
}

// A point's own area is the task's data: its outline comes from its kind
// and its radials stay, with assigned areas and with the paraglider route.
TEST_F(TaskModel, OwnAreasKeepTheirRadials) {
  ZoneTask();
  Task[1].AATType = 1;
  Task[1].AATSectorRadius = 7000;
  Task[1].AATStartRadial = 200;
  Task[1].AATFinishRadial = 250;
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "assigned areas" : "paraglider route");
    // The second pass switches assigned areas off, so the paraglider category together with route
    // optimizing has to be enough for the point's own area to count.
    AATEnabled = kind == 0;
    AircraftCategory = kind == 0 ? umGlider : umParaglider;
    PGOptimizeRoute = kind == 1;
    RefreshTask();
    const SectorOutline* o = gTaskSectorRenderer.GetRenderer(1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->shape, SectorOutline::Shape::Sector);
    EXPECT_EQ(o->Radius, 7000);
    // With a racing sector the refresh would have written the bisector's edges here.
    EXPECT_EQ(Task[1].AATStartRadial, 200);
    EXPECT_EQ(Task[1].AATFinishRadial, 250);
  }
  // A kind without an outline gets none and keeps its radials.
  gTaskSectorRenderer.Clear();
  AATEnabled = true;
  AircraftCategory = umGlider;
  Task[1].AATType = 5;
  RefreshTask();
  // The outlines were cleared before this refresh, so null means that it made none for area kind
  // 5.
  EXPECT_EQ(gTaskSectorRenderer.GetRenderer(1), nullptr);
  EXPECT_EQ(Task[1].AATStartRadial, 200);
}

TEST_F(TaskModel, AlternativeStartsAndInTaskMarks) {
  ZoneTask();
  const int alt = AddPoint("ALT", 45.95, 8.1, 350);
  const int home = AddPoint("HOME", 46.1, 8.1, 450, AIRPORT | HOME);
  const int other = AddPoint("OTHER", 46.2, 8.2, 450);
  EnableMultipleStartPoints = true;
  StartPoints[0].Index = alt;
  StartPoints[0].Active = true;
  StartLine = 1;
  RefreshTask();
  double bearing;
  // From ALT to B. An alternative start has its own course to the first turnpoint, apart from the
  // one of the task's start.
  DistanceBearing(45.95, 8.1, 46.4, 8.0, nullptr, &bearing);
  EXPECT_NEAR(StartPoints[0].OutBound, bearing, 1e-9) << "towards task point 1";
  const SectorOutline* o = gStartSectorRenderer.GetRenderer(0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->shape, SectorOutline::Shape::Line);
  // The bearing itself, without the 180 degrees that the main start line adds. Both describe the
  // same line across the course.
  EXPECT_NEAR(o->StartRadial, bearing, 1e-9);
  // Besides the task points, the alternative start and the home field are marked although neither
  // is in the Task table. OTHER shows that the mark is not simply given to every waypoint.
  for (int wp : {a_, b_, c_, alt, home}) EXPECT_TRUE(WayPointList[wp].InTask) << wp;
  EXPECT_FALSE(WayPointList[other].InTask);
}

}  // namespace
