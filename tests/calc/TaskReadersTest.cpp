// Tasks from SeeYou task sections (the shared real files and small
// fixtures) and from GPX routes made by gpsbabel (tools/make_route_reference.sh).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TaskEngineTestSupport.h"
#include "calc/task/CupTask.h"
#include "calc/task/GpxTask.h"
#include "calc/task/TaskFile.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/WaypointStore.h"
#include "support/TestSupport.h"

namespace {

using zvtest::TaskEngineTest;

class TaskReaders : public TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    saved_.Save(PGNumberOfGates);
    saved_.Save(PGOpenTimeH);
    saved_.Save(PGOpenTimeM);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    zvtest::WriteWholeFile(path, text);
    return path;
  }
  static int Count() {
    int n = 0;
    while (n < MAXTASKPOINTS && ValidTaskPoint(n)) ++n;
    return n;
  }
  static std::string Name(int k) { return ValidTaskPoint(k) ? WayPointList[Task[k].Index].Name : "-"; }
  static double BearingBetween(int from, int to) {
    const WAYPOINT& a = WayPointList[Task[from].Index];
    const WAYPOINT& b = WayPointList[Task[to].Index];
    double brg;
    DistanceBearing(a.Latitude, a.Longitude, b.Latitude, b.Longitude, nullptr, &brg);
    return brg;
  }
  zvtest::TempDir dir_;
};

// Empty take-off and landing names; sectors at the turnpoints.
TEST_F(TaskReaders, SeeYouTriangleWithEmptyTakeOffAndLanding) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/seeyoucuprs__709-km-Dreieck-DMSt-Aachen-Stolberg-TV.cup");
  ASSERT_TRUE(LoadCupTask(path.c_str()));
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Name(0), "Aachen Stolberg TV");
  EXPECT_EQ(Name(1), "Wendepunkt");
  EXPECT_EQ(Name(3), "Linnich Station");
  EXPECT_EQ(Task[0].Index, Task[4].Index) << "the finish is the start's waypoint again";
  EXPECT_EQ(StartLine, 0);
  EXPECT_EQ(StartRadius, 1000);
  EXPECT_EQ(FinishLine, 0);
  EXPECT_EQ(FinishRadius, 1000);
  double middle[4];
  for (int k = 1; k <= 3; ++k) {
    const TASK_POINT& p = Task[k];
    EXPECT_EQ(p.AATType, 1) << k;
    EXPECT_EQ(p.AATSectorRadius, 20000) << k;
    EXPECT_NEAR(AngleLimit360(p.AATFinishRadial - p.AATStartRadial), 90, 1e-9) << k;
    middle[k] = AngleLimit360(p.AATStartRadial + 45);
  }
  // Symmetrical: the middle lies on the turn's bisector as the refresh
  // gives it to the racing sectors (on these 200 km legs the inbound
  // bearing taken at the leg's other end is up to 1.3 degrees off). The
  // racing refresh writes its own radials, so the read ones are kept first.
  RefreshTask();
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(zvtest::BearingDiff(middle[k], Task[k].Bisector), 0, 1e-6) << k;
}

// The take-off is also the start; zone lines spelled "OBSZONE=" and
// "obszone=" are zone lines too.
TEST_F(TaskReaders, SeeYouTaskWithTakeOffAsStart) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/aerofiles__simple.cup");
  StartLine = 2;
  StartRadius = 111;
  SectorRadius = 222;
  ASSERT_TRUE(LoadCupTask(path.c_str()));
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Name(0), "Meiersberg");
  EXPECT_EQ(Name(1), "Vettweiss Soller");
  EXPECT_EQ(Name(3), "Eddln0 Eddl N P");
  EXPECT_EQ(Name(4), "Meiersberg");
  EXPECT_EQ(StartLine, 1) << "the OBSZONE=0 line: a start line";
  EXPECT_EQ(StartRadius, 2500);
  EXPECT_EQ(Task[1].AATType, 0) << "the obszone=1 line: a cylinder";
  EXPECT_EQ(Task[1].AATCircleRadius, 500);
  EXPECT_EQ(Task[2].AATType, 0);
  EXPECT_EQ(Task[2].AATCircleRadius, 500);
  EXPECT_EQ(Task[3].AATCircleRadius, 2000);
  EXPECT_EQ(FinishLine, 1);
  EXPECT_EQ(FinishRadius, 500);
  // The waypoints read for the task belong to no file.
  EXPECT_EQ(WayPointList[Task[0].Index].FileNum, -1);
}

TEST_F(TaskReaders, SeeYouLongLinesQuotedCommasAndZones) {
  std::string longDesc(700, 'x');
  const std::string text =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
      "\"Home, the field\",HOME,DE,5000.000N,00800.000E,100m,2,,,,\"" + longDesc + "\"\r\n"
      "\"North\",N,DE,5010.000N,00800.000E,100m,1,,,,\r\n"
      "\"East\",E,DE,5010.000N,00815.000E,100m,1,,,,\r\n"
      "-----Related Tasks-----\r\n"
      "\"" + std::string(600, 'T') +  // a task name past 500 characters
      "\",\"Home, the field\",\"Home, the field\",\"North\",\"East\",\"Home, the field\",\"Home, the field\"\r\n"
      "Options,NoStart=12:30:00,TaskTime=02:00:00\r\n"
      "ObsZone=1,Style=2,R1=500m,A1=45\r\n"
      "ObsZone=0,Style=2,R1=5000m,A1=180\r\n"
      "ObsZone=2,Style=1,R1=bad,A1=180\r\n"
      "ObsZone=25,Style=0,R1=100m,A1=180\r\n";
  SectorRadius = 3333;
  ASSERT_TRUE(LoadCupTask(Write("t.cup", text).c_str()));
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(Name(0), "Home, the field");
  EXPECT_EQ(Name(3), "Home, the field");
  EXPECT_EQ(PGNumberOfGates, 1);
  EXPECT_EQ(PGOpenTimeH, 12);
  EXPECT_EQ(PGOpenTimeM, 30);
  // To the next point, 45 degrees: a 90 degree sector of 500 m facing away from it.
  EXPECT_EQ(Task[1].AATType, 1);
  EXPECT_EQ(Task[1].AATSectorRadius, 500);
  const double away = AngleLimit360(BearingBetween(1, 2) + 180);
  EXPECT_NEAR(zvtest::BearingDiff(AngleLimit360(Task[1].AATStartRadial + 45), away), 0, 1e-6);
  EXPECT_EQ(StartLine, 0);
  EXPECT_EQ(StartRadius, 5000);
  EXPECT_EQ(Task[2].AATType, 0);
  EXPECT_EQ(Task[2].AATCircleRadius, 3333) << "an R1 that cannot be read leaves the radius";
  ASSERT_NE(WayPointList[Task[0].Index].Comment, nullptr);
}

// A zone of a style no zone has (a fuzzed file held a figure of 48 digits)
// changes nothing, as a zone line without a style figure the reader knows.
TEST_F(TaskReaders, SeeYouZoneOfUnknownStyleIsIgnored) {
  const std::string head =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
      "\"Home\",HOME,DE,5000.000N,00800.000E,100m,2,,,,\r\n"
      "\"North\",N,DE,5010.000N,00800.000E,100m,1,,,,\r\n"
      "\"East\",E,DE,5010.000N,00815.000E,100m,1,,,,\r\n"
      "-----Related Tasks-----\r\n"
      "\"T\",\"Home\",\"Home\",\"North\",\"East\",\"Home\",\"Home\"\r\n";
  ASSERT_TRUE(LoadCupTask(Write("plain.cup", head).c_str()));
  const TASK_POINT plain = Task[1];
  const std::string huge = "1" + std::string(47, '0');
  for (const std::string& style : {huge, "-" + huge, std::string("5"), std::string("-1")}) {
    SCOPED_TRACE(style);
    const std::string zone = "ObsZone=1,Style=" + style + ",R1=700m,A1=45\r\n";
    ASSERT_TRUE(LoadCupTask(Write("odd.cup", head + zone).c_str()));
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(Task[1].AATType, plain.AATType);
    EXPECT_EQ(Task[1].AATSectorRadius, plain.AATSectorRadius);
    EXPECT_EQ(Task[1].AATCircleRadius, plain.AATCircleRadius);
    EXPECT_EQ(Task[1].AATStartRadial, plain.AATStartRadial);
    EXPECT_EQ(Task[1].AATFinishRadial, plain.AATFinishRadial);
  }
}

TEST_F(TaskReaders, SeeYouFileWithoutHeaderGivesNoTask) {
  EXPECT_FALSE(LoadCupTask(Write("n.cup", "just,some,text\n-----Related Tasks-----\n\"T\",\"A\",\"B\"\n").c_str()));
  EXPECT_FALSE(ValidTaskPoint(0));
  EXPECT_FALSE(LoadCupTask(dir_.file("missing.cup").c_str()));
}

TEST_F(TaskReaders, GpxRoutes) {
  struct Case {
    const char* file;
    bool ok;
    int points;
  };
  const Case cases[] = {
      {"route_2_v10.gpx", true, 2},   {"route_2_v11.gpx", true, 2},   {"route_50_v10.gpx", true, 50},
      {"route_50_v11.gpx", true, 50}, {"route_51_v10.gpx", false, 0}, {"route_51_v11.gpx", false, 0},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    StartRadius = FinishRadius = 1;
    const std::string path = zvtest::FixturePath(std::string("calc/gpx/") + c.file);
    EXPECT_EQ(LoadGpxTask(path.c_str()), c.ok) << c.file;
    EXPECT_EQ(Count(), c.points) << c.file;
    if (!c.ok) continue;
    EXPECT_EQ(Name(0), "P01") << c.file;
    EXPECT_EQ(WayPointList[Task[0].Index].Flags, START);
    EXPECT_EQ(WayPointList[Task[c.points - 1].Index].Flags, FINISH);
    EXPECT_EQ(WayPointList[Task[0].Index].Altitude, 501);
    EXPECT_STREQ(WayPointList[Task[0].Index].Comment, "Point 1");
    EXPECT_EQ(StartLine, 2);
    EXPECT_EQ(StartRadius, 1500);
    EXPECT_EQ(FinishLine, 0);
    EXPECT_EQ(FinishRadius, 3000);
    EXPECT_FALSE(AATEnabled);
    EXPECT_EQ(AutoAdvance, ADVANCE_AUTO);
  }
}

// The same closed task as a SeeYou task and as a GPX route (gpsbabel,
// tools/make_route_reference.sh): the finish is the start's waypoint again
// and the task as long. Its four legs (out to the triangle and back) make
// no FAI triangle.
TEST_F(TaskReaders, ClosedGpxRouteIsTheClosedSeeYouTask) {
  ZV_REQUIRE_SHARED_DATA(cup, "cup/seeyoucuprs__709-km-Dreieck-DMSt-Aachen-Stolberg-TV.cup");
  ASSERT_TRUE(LoadCupTask(cup.c_str()));
  RefreshTask();
  const TaskFAIValues fromCup = TaskFAIData;
  EXPECT_FALSE(fromCup.TaskFAI);
  // The legs by GeodSolve -i.
  EXPECT_NEAR(fromCup.TaskTotalDistance, 182164.561 + 225564.491 + 279801.444 + 22996.626, 1.0);

  ClearWaypointsAndTask();
  ASSERT_TRUE(LoadGpxTask(zvtest::FixturePath("calc/gpx/triangle_709km.gpx").c_str()));
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Task[4].Index, Task[0].Index) << "the finish is the start's waypoint";
  EXPECT_FALSE(TaskFAIData.TaskFAI);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, fromCup.TaskTotalDistance, 0.5);
}

// Route points and SeeYou waypoints without a name: each reader's task,
// saved and loaded again, is the task it read.
TEST_F(TaskReaders, NamelessPointsSurviveSaveAndLoad) {
  struct Case {
    const char* what;
    const char* file;
    std::string text;
  };
  const Case cases[] = {
      {"GPX points without <name>", "r.gpx",
       "<gpx><rte><rtept lat=\"46\" lon=\"8\"><name>A</name></rtept><rtept lat=\"46.3\" lon=\"8.1\"/>"
       "<rtept lat=\"46.1\" lon=\"8.4\"><name></name></rtept></rte></gpx>"},
      {"GPX closed route without names", "c.gpx",
       "<gpx><rte><rtept lat=\"46\" lon=\"8\"/><rtept lat=\"46.3\" lon=\"8.1\"/>"
       "<rtept lat=\"46.1\" lon=\"8.4\"/><rtept lat=\"46\" lon=\"8\"/></rte></gpx>"},
      {"SeeYou waypoint with an empty name", "t.cup",
       "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
       "\"Home\",,,4600.000N,00800.000E,400m,2,,,,\n"
       "\"\",,,4618.000N,00806.000E,900m,1,,,,\n"
       "\"East\",,,4606.000N,00824.000E,700m,1,,,,\n"
       "-----Related Tasks-----\n"
       "\"T\",\"Home\",\"Home\",\"\",\"East\",\"Home\",\"Home\"\n"},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    const std::string path = Write(c.file, c.text);
    const bool cup = std::string(c.file).ends_with(".cup");
    ASSERT_TRUE(cup ? LoadCupTask(path.c_str()) : LoadGpxTask(path.c_str())) << c.what;
    RefreshTask();
    const int n = Count();
    ASSERT_GE(n, 3) << c.what;
    std::vector<std::string> names;
    std::vector<std::pair<double, double>> places;
    for (int k = 0; k < n; ++k) {
      names.push_back(Name(k));
      EXPECT_FALSE(names.back().empty()) << c.what << " point " << k;
      const WAYPOINT& wp = WayPointList[Task[k].Index];
      places.emplace_back(wp.Latitude, wp.Longitude);
    }
    const bool closed = Task[n - 1].Index == Task[0].Index;
    ASSERT_TRUE(SaveTask(dir_.file("again.zvt").c_str())) << c.what;
    ClearWaypointsAndTask();
    {
      CTaskFileHelper helper;
      ASSERT_TRUE(helper.Load(dir_.file("again.zvt").c_str())) << c.what;
    }
    ASSERT_EQ(Count(), n) << c.what;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(Name(k), names[k]) << c.what << " point " << k;
      EXPECT_EQ(WayPointList[Task[k].Index].Latitude, places[k].first) << c.what << " point " << k;
      EXPECT_EQ(WayPointList[Task[k].Index].Longitude, places[k].second) << c.what << " point " << k;
    }
    EXPECT_EQ(Task[n - 1].Index == Task[0].Index, closed) << c.what;
  }
}

TEST_F(TaskReaders, GpxFilesRefused) {
  const std::string good = "<gpx><rte><rtept lat=\"46\" lon=\"8\"><name>A</name></rtept>"
                           "<rtept lat=\"46.1\" lon=\"8\"><name>B</name></rtept></rte></gpx>";
  EXPECT_TRUE(LoadGpxTask(Write("g.gpx", good).c_str()));
  EXPECT_EQ(Count(), 2);
  const char* bad[] = {
      "<gpx><rte><rtept lat=\"46\"><name>A</name></rtept></rte></gpx>",        // no longitude
      "<gpx><rte><rtept lat=\"96\" lon=\"8\"/></rte></gpx>",                   // off the globe
      "<gpx><wpt lat=\"46\" lon=\"8\"/></gpx>",                                // no route
      "<gpx><rte><rtept lat=\"46\" lon=\"8\"/><rtept lat=\"46.1\" lon=\"8\"/>",  // cut short
      "<gpx></gpx>",
  };
  for (const char* text : bad) EXPECT_FALSE(LoadGpxTask(Write("b.gpx", text).c_str())) << text;
  // No file, or no gpx element: an empty task.
  EXPECT_TRUE(LoadGpxTask(dir_.file("none.gpx").c_str()));
  EXPECT_FALSE(ValidTaskPoint(0));
}

// A name of 30 characters is matched and added under its first 29; a cut
// never splits a character.
TEST_F(TaskReaders, FindOrAddCutsNamesAtWholeCharacters) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  struct Case {
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      {"abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwxyzABC"},
      // 29 characters in 30 bytes: whole, not cut inside the last one.
      {"abcdefghijklmnopqrstuvwxyzAB\xc3\xa9", "abcdefghijklmnopqrstuvwxyzAB\xc3\xa9"},
  };
  for (const Case& c : cases) {
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof wp);
    CopyTruncateString(wp.Name, c.name);
    wp.Latitude = 10;
    wp.Longitude = 20;
    wp.Flags = TURNPOINT;
    SetWaypointText(wp.Comment, "taken over");
    const int index = FindOrAddWaypoint(&wp, false);
    ASSERT_GE(index, 0);
    EXPECT_STREQ(WayPointList[index].Name, c.stored);
    EXPECT_STREQ(WayPointList[index].Comment, "taken over");
    EXPECT_EQ(wp.Comment, nullptr) << "the new waypoint holds the comment";
    EXPECT_EQ(WayPointList[index].FileNum, -1);
    EXPECT_EQ(FindOrAddWaypoint(&wp, false), index) << "matched the second time";
  }
}

}  // namespace
