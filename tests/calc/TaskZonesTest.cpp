// The observation zones of every start, turnpoint, area and finish kind,
// at positions that GeodSolve put at a bearing and distance from the zone's
// waypoint; the crossings of start and finish lines and sectors; the start
// height rule.
#include <functional>
#include <string>

#include "TaskEngineTestSupport.h"
#include "calc/task/SectorTests.h"

namespace {

// Drives the sector tests of the task engine with single positions and with short flights around
// the three points of one zone task. The fixture loads the table of positions and builds the task;
// its first leg runs north from A to B and its second east from B to C, and the expected bearings
// follow from that. Zone membership is asked one position at a time with the sector state reset,
// whereas crossings depend on earlier fixes, so those tests reset the state once per sequence and
// then feed the fixes in order. The height rule needs no position and works from the altitudes in
// the calculated record alone.
class TaskZones : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // without its positions and task.
    ASSERT_TRUE(zones_.Loaded()) << "tests/data/calc/task_zone_points.txt";
    ZoneTask();
  }
};

enum class Zone { Start, Turn, Area, Finish };

struct ZoneCase {
  const char* what;
  // Runs just before the row is judged, not when the table is built, so a row may change globals
  // freely.
  std::function<void()> settings;
  Zone zone;
  const char* point;
  // Degrees and metres from the waypoint. A pair that At cannot supply ends the whole test, so a
  // new row needs a position that exists for its point.
  int azimuth, distance;
  bool inside;
  // Read by the area branch alone, where the cone's width depends on it; rows that leave it out
  // pass 0.
  double altitude = 0;
};

TEST_F(TaskZones, EveryKindAtPositionsAroundItsWaypoint) {
  // The returned lambdas run later, in the loop, when the factory's parameters are gone; they must
  // capture by value.
  auto startKind = [](int kind) { return [kind] { StartLine = kind; StartRadius = 3000; }; };
  auto turnKind = [](int kind, double radius) { return [kind, radius] { SectorType = kind; SectorRadius = radius; }; };
  auto area = [](int type, double radius) {
    return [type, radius] {
      AATEnabled = true;
      Task[1].AATType = type;
      Task[1].AATCircleRadius = radius;
      Task[1].AATSectorRadius = radius;
      // The sector from west-north-west clockwise over north to north-east.
      Task[1].AATStartRadial = 270;
      // The end radial is smaller than the start radial, so the sector wraps through north: 300
      // and 30 degrees lie inside, 90 outside.
      Task[1].AATFinishRadial = 45;
      Task[1].PGConeBase = 1000;
      Task[1].PGConeBaseRadius = 1000;
      // The radius grows 2.5 m per metre above the base: at 1400 m it is 1000 + 400 * 2.5 = 2000
      // m, and at 600 m it is 1000 - 400 * 2.5 = 0, so even 50 m from the centre is outside.
      Task[1].PGConeSlope = 2.5;
    };
  };
  // The sector rows sit 5 degrees either side of a 45 degree half-width. At B the legs lead to 180
  // and 90 degrees, so the outer bisector is 315: 355 is 40 degrees off and inside, 5 is 50
  // degrees off and outside. The keyhole rows pass radius 0 because its 500 m circle and 10 km
  // sector do not come from SectorRadius.
  const ZoneCase cases[] = {
      {"start circle inside", startKind(0), Zone::Start, "A", 90, 2000, true},
      {"start circle beyond its radius", startKind(0), Zone::Start, "A", 90, 3500, false},
      {"start line, near side", startKind(1), Zone::Start, "A", 180, 1000, true},
      {"start line, far side", startKind(1), Zone::Start, "A", 0, 1000, false},
      {"start line, near side beyond its end", startKind(1), Zone::Start, "A", 180, 3500, false},
      {"start line, just on the near side", startKind(1), Zone::Start, "A", 260, 2000, true},
      {"start line, just on the far side", startKind(1), Zone::Start, "A", 280, 2000, false},
      {"start sector, middle", startKind(2), Zone::Start, "A", 180, 2000, true},
      {"start sector, 40 degrees off", startKind(2), Zone::Start, "A", 220, 2000, true},
      {"start sector, 50 degrees off", startKind(2), Zone::Start, "A", 230, 2000, false},
      {"start sector, ahead of the start", startKind(2), Zone::Start, "A", 0, 2000, false},
      {"turnpoint circle inside", turnKind(0, 1000), Zone::Turn, "B", 123, 900, true},
      {"turnpoint circle outside", turnKind(0, 1000), Zone::Turn, "B", 123, 1100, false},
      {"FAI sector on the bisector", turnKind(1, 5000), Zone::Turn, "B", 315, 4000, true},
      {"FAI sector 40 degrees off", turnKind(1, 5000), Zone::Turn, "B", 355, 4000, true},
      {"FAI sector 50 degrees off", turnKind(1, 5000), Zone::Turn, "B", 5, 4000, false},
      {"FAI sector beyond its radius", turnKind(1, 5000), Zone::Turn, "B", 315, 5500, false},
      {"FAI sector, inside of the turn", turnKind(1, 5000), Zone::Turn, "B", 135, 1000, false},
      {"keyhole circle on any side", turnKind(2, 0), Zone::Turn, "B", 135, 400, true},
      {"keyhole beyond its circle on the inside", turnKind(2, 0), Zone::Turn, "B", 135, 600, false},
      {"keyhole sector at 5 km", turnKind(2, 0), Zone::Turn, "B", 315, 5000, true},
      {"keyhole sector 35 degrees off", turnKind(2, 0), Zone::Turn, "B", 350, 5000, true},
      {"keyhole sector 55 degrees off", turnKind(2, 0), Zone::Turn, "B", 10, 5000, false},
      {"keyhole beyond 10 km", turnKind(2, 0), Zone::Turn, "B", 315, 11000, false},
      {"turnpoint line before it", turnKind(3, 5000), Zone::Turn, "B", 180, 2000, false},
      {"turnpoint line crossed, north-east", turnKind(3, 5000), Zone::Turn, "B", 45, 2000, true},
      {"turnpoint line crossed, east", turnKind(3, 5000), Zone::Turn, "B", 90, 2000, true},
      {"turnpoint line, west of it", turnKind(3, 5000), Zone::Turn, "B", 250, 2000, false},
      {"area circle inside", area(0, 2000), Zone::Area, "B", 10, 1900, true},
      {"area circle outside", area(0, 2000), Zone::Area, "B", 10, 2100, false},
      {"area sector between its radials", area(1, 5000), Zone::Area, "B", 300, 4000, true},
      {"area sector across north", area(1, 5000), Zone::Area, "B", 30, 4000, true},
      {"area sector outside its radials", area(1, 5000), Zone::Area, "B", 90, 4000, false},
      {"area sector beyond its radius", area(1, 5000), Zone::Area, "B", 300, 5200, false},
      {"cone at 1400 m is 2000 m wide", area(2, 0), Zone::Area, "B", 200, 1900, true, 1400},
      {"cone at 1400 m, outside", area(2, 0), Zone::Area, "B", 200, 2100, false, 1400},
      {"cone below its base collapses", area(2, 0), Zone::Area, "B", 200, 50, false, 600},
      {"end-of-speed-section circle inside", area(3, 3000), Zone::Area, "B", 77, 2900, true},
      {"end-of-speed-section circle outside", area(3, 3000), Zone::Area, "B", 77, 3100, false},
      {"finish circle inside", [] { FinishLine = 0; }, Zone::Finish, "C", 200, 900, true},
      {"finish circle outside", [] { FinishLine = 0; }, Zone::Finish, "C", 200, 1100, false},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes out of scope at the end of each row and puts the settings back, so an area row's
    // AATEnabled and zone fields do not reach the finish rows after it.
    zvtest::GlobalsSaver restore;
    restore.Save(AATEnabled);
    restore.Save(Task[1]);
    restore.Save(StartLine);
    restore.Save(SectorType);
    restore.Save(SectorRadius);
    restore.Save(FinishLine);
    c.settings();
    RefreshTask();
    // Forgets the previous row's position; otherwise a row's answer could depend on its place in
    // the table.
    ResetSectorTestState();
    ASSERT_TRUE(At(c.point, c.azimuth, c.distance));
    bool inside = false;
    switch (c.zone) {
      case Zone::Start: {
        bool memory = false;
        inside = InStartSector_Internal(basic_.get(), calc_.get(), Task[0].Index, Task[0].OutBound, memory);
        break;
      }
      case Zone::Turn:
        // The two calculation steps bring calc_ up to date for the leg to B at this position
        // before the turn test gets it. ActiveTaskPoint stays 1 for later rows, which name their
        // task point themselves.
        ActiveTaskPoint = 1;
        DistanceToNext(basic_.get(), calc_.get());
        TaskStatistics(basic_.get(), calc_.get(), 0);
        inside = InTurnSector(basic_.get(), calc_.get(), 1);
        break;
      // Takes longitude before latitude, and the row's altitude instead of the one in the records.
      case Zone::Area: inside = InAATTurnSector(basic_->Longitude, basic_->Latitude, 1, c.altitude); break;
      // One fix is enough for the circle. Finish lines and sectors need an earlier fix on the
      // approaching side, so they are tested as sequences.
      case Zone::Finish: inside = InFinishSector(basic_.get(), calc_.get(), 2); break;
    }
    EXPECT_EQ(inside, c.inside);
  }
}

struct Fix {
  const char* point;
  int azimuth, distance;
  // The answer expected at this fix alone: after a line has been crossed, a further fix beyond it
  // expects false again.
  bool crossed;
};

// A start is a crossing of the line or the sector's edge inside its range,
// or leaving the circle; a paraglider waiting outside starts by entering.
TEST_F(TaskZones, StartCrossings) {
  struct Sequence {
    const char* what;
    int startLine;
    // Sets both the option and the paraglider category. Entering from 3500 m to 2000 m then counts
    // and leaving again does not, the reverse of the glider's circle.
    bool pgOut;
    // StartRadius is left as the fixture sets it, and the rows need it to lie between 2000 and
    // 3500 m. In the row round the line's end, the last fix before the far side is at 3500 m, out
    // of range, so reaching the far side is no start.
    std::vector<Fix> fixes;
  } sequences[] = {
      {"line crossed within range", 1, false, {{"A", 180, 1000, false}, {"A", 0, 1000, true}}},
      {"line passed round its end", 1, false,
       {{"A", 180, 1000, false}, {"A", 180, 3500, false}, {"A", 0, 1000, false}}},
      {"back to the near side and across again", 1, false,
       {{"A", 180, 1000, false}, {"A", 0, 1000, true}, {"A", 180, 2000, false}, {"A", 0, 2000, true}}},
      {"sector edge crossed", 2, false, {{"A", 180, 2000, false}, {"A", 230, 2000, true}}},
      {"circle left", 0, false, {{"A", 90, 2000, false}, {"A", 90, 3500, true}}},
      {"circle entered is no start", 0, false, {{"A", 90, 3500, false}, {"A", 90, 2000, false}}},
      {"paraglider entering its start cylinder", 0, true,
       {{"A", 90, 3500, false}, {"A", 90, 2000, true}, {"A", 90, 3500, false}}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    StartLine = s.startLine;
    PGStartOut = s.pgOut;
    AircraftCategory = s.pgOut ? umParaglider : umGlider;
    // The first fix of a sequence must have no predecessor, or the jump from the last sequence's
    // end could count as a crossing.
    ResetSectorTestState();
    ActiveTaskPoint = 0;
    // Kept across the fixes of one sequence and begun afresh for the next.
    int index = -1;
    for (const Fix& f : s.fixes) {
      ASSERT_TRUE(At(f.point, f.azimuth, f.distance));
      bool crossed = false;
      InStartSector(basic_.get(), calc_.get(), index, &crossed);
      EXPECT_EQ(crossed, f.crossed) << f.point << ":" << f.azimuth << ":" << f.distance;
    }
  }
}

// A finish line or sector counts when it is crossed from the approaching
// side inside its range; a circle at the first fix inside.
TEST_F(TaskZones, FinishCrossings) {
  struct Sequence {
    const char* what;
    int finishLine;
    // The approach to C comes from the west, at 270 degrees. Beyond it the sector is centred on
    // 90: a fix at 80 degrees is inside, while one at 10 is 80 degrees off and does not count.
    std::vector<Fix> fixes;
  } sequences[] = {
      {"line crossed", 1, {{"C", 270, 500, false}, {"C", 90, 500, true}, {"C", 90, 1500, false}}},
      {"line end passed out of range", 1,
       {{"C", 270, 1500, false}, {"C", 0, 2500, false}, {"C", 90, 1500, false}}},
      {"into the sector beyond the finish", 2, {{"C", 270, 1000, false}, {"C", 80, 1000, true}}},
      {"beside the finish is still approaching", 2, {{"C", 270, 1000, false}, {"C", 10, 1000, false}}},
      {"circle", 0, {{"C", 200, 1100, false}, {"C", 200, 900, true}, {"C", 200, 900, true}}},
  };
  FinishRadius = 2000;
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    FinishLine = s.finishLine;
    // With 1000 m the circle separates the fixes at 1100 and 900 m; with 2000 m the line's fix at
    // 2500 m is out of range and those at 1500 m are not.
    FinishRadius = s.finishLine == 0 ? 1000 : 2000;
    ResetSectorTestState();
    for (const Fix& f : s.fixes) {
      ASSERT_TRUE(At(f.point, f.azimuth, f.distance));
      EXPECT_EQ(InFinishSector(basic_.get(), calc_.get(), 2), f.crossed)
          << f.point << ":" << f.azimuth << ":" << f.distance;
    }
  }
}

// Heights and reference are chosen to disagree, so a mix-up shows: 1550 m above ground passes with
// the margin although the sea level height is 2000 m, and 1600 m above sea level fails although
// the ground is 100 m below.
TEST_F(TaskZones, StartHeightRule) {
  struct Case {
    const char* what;
    // Millimetres, while the heights below are metres: 1500000 is 1500 m. A limit of 0 means no
    // limit.
    unsigned maxHeight, margin;
    // 0 measures above ground, 1 above sea level.
    int ref;
    bool terrain;
    double agl, msl;
    // Expected with the margin added to the limit and without it: 1550 m is under 1500 + 100 but
    // over 1500.
    bool withMargin, without;
  } cases[] = {
      {"no limit", 0, 0, 0, true, 5000, 5000, true, true},
      {"1550 m above ground, limit 1500 + 100", 1500000, 100000, 0, true, 1550, 2000, true, false},
      {"1650 m above ground", 1500000, 100000, 0, true, 1650, 2000, false, false},
      {"above ground without terrain passes", 1500000, 0, 0, false, 3000, 3000, true, true},
      {"sea level, under the limit", 1500000, 0, 1, true, 100, 1400, true, true},
      {"sea level, over the limit", 1500000, 0, 1, true, 100, 1600, false, false},
      // A height above sea level needs no terrain to be judged.
      {"sea level without terrain, over the limit", 1500000, 0, 1, false, 0, 1600, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMaxHeight = c.maxHeight;
    StartMaxHeightMargin = c.margin;
    StartHeightRef = c.ref;
    calc_->TerrainValid = c.terrain;
    calc_->AltitudeAGL = c.agl;
    calc_->NavAltitude = c.msl;
    EXPECT_EQ(InsideStartHeight(basic_.get(), calc_.get(), StartMaxHeightMargin), c.withMargin);
    EXPECT_EQ(InsideStartHeight(basic_.get(), calc_.get()), c.without);
  }
}

}  // namespace
