// The XML task file: round trips of the three task kinds, what a saved file
// looks like (xmllint checks it when installed), the files a load refuses,
// and the values it holds to their ranges.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TaskEngineTestSupport.h"
#include "calc/TimeGates.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskFile.h"
#include "core/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using zvtest::TaskEngineTest;

// Drives the XML task file through real files in a temporary folder. A round trip sets up
// waypoints, task and settings, saves them, empties the lists, changes the settings by hand, loads
// the file and compares; a second save must then give the same text. Other tests write XML by hand
// to reach what a save does not produce: gaps, absent attributes, values out of range, broken
// files. The state lives in the program's globals, so the order is fixed: Forget() and the changed
// settings come after the save and before the load, or a load that did nothing would pass.
class TaskFile : public TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    saved_.Save(AATTaskLength);
    saved_.Save(PGNumberOfGates);
    saved_.Save(PGGateIntervalTime);
    saved_.Save(EnableFAIFinishHeight);
    // A save or load that opens a message box gets IdOk at once, so no test waits for a pilot.
    SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return static_cast<int>(IdOk); });
  }
  void TearDown() override {
    // The answerer is global and outlives the fixture object, so it is taken out here and the next
    // fixture does not inherit it.
    SetMessageBoxAnswerer(nullptr);
    TaskEngineTest::TearDown();
  }

  // Four waypoints and the task A, B, C, D.
  void FourPoints() {
    // The corners of a rectangle, 0.4 degrees high and 0.6 wide, each with its own altitude, so
    // two points that changed places would show. Alpha alone gets flags, which the racing round
    // trip checks.
    const int a = AddPoint("Alpha", 46.0, 8.0, 400, AIRPORT | LANDPOINT);
    const int b = AddPoint("Bravo", 46.4, 8.0, 500);
    const int c = AddPoint("Charlie", 46.4, 8.6, 600);
    const int d = AddPoint("Delta", 46.0, 8.6, 700);
    // Held to the end of the function, so the waypoint texts and the task built on them change as
    // one step for anyone else who takes the task lock.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Quotes, angle brackets and the ampersand have a meaning in XML. The text comes back
    // unchanged only if the save escapes them and the load undoes it exactly once.
    SetWaypointText(WayPointList[b].Comment, "summit, \"north\" face <steep> & windy");
    CopyTruncateString(WayPointList[a].Code, "ALP");
    CopyTruncateString(WayPointList[a].Freq, "122.500");
    CopyTruncateString(WayPointList[a].Country, "CH");
    WayPointList[a].RunwayLen = 800;
    WayPointList[a].RunwayDir = 130;
    WayPointList[a].Style = 5;
    SetTask({a, b, c, d});
  }

  // A failed save is recorded but does not stop the test. The path is returned either way, so the
  // call can stand inside ReadWholeFile().
  std::string Save(const std::string& name) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(SaveTask(path.c_str()));
    return path;
  }
  // Each load gets its own helper, so nothing one helper gathered reaches the next load. The
  // result is handed back unchecked because some tests want true and others false.
  bool Load(const std::string& path) {
    CTaskFileHelper helper;
    return helper.Load(path.c_str());
  }
  // Returns the path so that the call can stand inside Load(). A test that loops over cases uses
  // one name, and each case replaces the file of the one before.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    zvtest::WriteWholeFile(path, text);
    return path;
  }
  // The waypoints and task of a saved file, empty again.
  void Forget() {
    // Leaves the changing of settings such as StartLine or PGNumberOfGates to the caller. A test
    // that wants proof that a load sets them must give them other values after this call.
    ClearWaypointsAndTask();
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ClearTask();
  }

  // gtest builds a new fixture object for each test, and with it a new dir_, so several tests can
  // use the name race.zvt. The tests of a missing file and a missing folder need a place that
  // holds only what they wrote themselves.
  zvtest::TempDir dir_;
};

// The settings are chosen to differ from those SetUp gives, and their wiped values further down
// differ from both the saved ones and each check's expectation.
TEST_F(TaskFile, RacingTaskRoundTrip) {
  FourPoints();
  AATEnabled = false;
  StartLine = 2;
  StartRadius = 1500;
  FinishLine = 1;
  FinishRadius = 750;
  SectorType = 2;
  SectorRadius = 3000;
  AutoAdvance = ADVANCE_ARM_START;
  StartMaxHeight = 1500000;
  StartMaxHeightMargin = 100000;
  StartMaxSpeed = 45000;
  StartMaxSpeedMargin = 5000;
  StartHeightRef = 1;
  EnableFAIFinishHeight = true;
  FinishMinHeight = 250000;
  RefreshTask();
  const std::string first = Save("race.zvt");
  const std::string text = zvtest::ReadWholeFile(first);
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the declaration and the root element, with nothing before them.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zv-task type=\"Default\">\n", 0), 0u);
  // Racing task points carry only their index and name.
  EXPECT_NE(text.find("<point idx=\"1\" name=\"Bravo\"/>"), std::string::npos) << text;
  EXPECT_EQ(text.find("type=\"DAe\" Radius"), std::string::npos);
  // A good save leaves TaskModified false and notes its path. SaveFailsWithoutWaypointsOrFolder
  // holds the other side: a failed save leaves the flag alone.
  EXPECT_FALSE(TaskModified);
  EXPECT_EQ(LastTaskFileName, first);

  Forget();
  // Each value differs from the one saved (StartLine 2 becomes 0, StartRadius 1500 becomes 1), so
  // the checks after the load see what the file brought and not what was left standing.
  StartLine = FinishLine = SectorType = 0;
  StartRadius = FinishRadius = SectorRadius = 1;
  AutoAdvance = ADVANCE_AUTO;
  StartMaxHeight = StartMaxSpeed = FinishMinHeight = 0;
  EnableFAIFinishHeight = false;
  StartHeightRef = 0;
  ASSERT_TRUE(Load(first));
  EXPECT_EQ(StartLine, 2);
  EXPECT_EQ(StartRadius, 1500);
  EXPECT_EQ(FinishLine, 1);
  EXPECT_EQ(FinishRadius, 750);
  EXPECT_EQ(SectorType, 2);
  EXPECT_EQ(AutoAdvance, ADVANCE_ARM_START);
  EXPECT_EQ(StartMaxHeight, 1500000u);
  EXPECT_EQ(StartMaxHeightMargin, 100000u);
  EXPECT_EQ(StartMaxSpeed, 45000u);
  EXPECT_EQ(StartMaxSpeedMargin, 5000u);
  EXPECT_EQ(StartHeightRef, 1);
  EXPECT_TRUE(EnableFAIFinishHeight);
  EXPECT_EQ(FinishMinHeight, 250000u);
  // An assertion and not an expectation, because the lines below use Task[k].Index to reach into
  // WayPointList, and the index of an empty slot is -1.
  ASSERT_TRUE(ValidTaskPoint(3));
  EXPECT_STREQ(WayPointList[Task[1].Index].Name, "Bravo");
  EXPECT_STREQ(WayPointList[Task[1].Index].Comment, "summit, \"north\" face <steep> & windy");
  const WAYPOINT& alpha = WayPointList[Task[0].Index];
  EXPECT_STREQ(alpha.Code, "ALP");
  EXPECT_STREQ(alpha.Freq, "122.500");
  EXPECT_EQ(alpha.RunwayLen, 800);
  EXPECT_EQ(alpha.Style, 5);
  EXPECT_EQ(alpha.Flags, AIRPORT | LANDPOINT);
  EXPECT_EQ(alpha.FileNum, -1);
  EXPECT_EQ(ActiveTaskPoint, 0);
  EXPECT_FALSE(TaskModified);

  // Saved again, the file is the same.
  const std::string second = Save("race2.zvt");
  // Comparing the whole text also covers what has no check of its own above, such as the other
  // waypoints' altitudes: a written value that the load lost or altered would change the second
  // file.
  EXPECT_EQ(zvtest::ReadWholeFile(second), text);
}

// Covers both simple area shapes in one task: point 1 is a sector with a free target, point 2 a
// circle with a locked one.
TEST_F(TaskFile, AssignedAreaTaskRoundTrip) {
  FourPoints();
  AATEnabled = true;
  AATTaskLength = 195;
  StartLine = 0;
  StartRadius = 2000;
  FinishLine = 2;
  FinishRadius = 3000;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Type 1 is the sector, which uses AATSectorRadius and the two radials; type 0 below is the
    // circle and uses AATCircleRadius. A test that sets the radius of the other kind would not see
    // it in the area saved.
    Task[1].AATType = 1;
    Task[1].AATSectorRadius = 20000;
    Task[1].AATStartRadial = 45;
    Task[1].AATFinishRadial = 135;
    Task[1].AATTargetOffsetRadius = 0.4;
    Task[1].AATTargetOffsetRadial = -20;
    Task[2].AATType = 0;
    Task[2].AATCircleRadius = 12000;
    Task[2].AATTargetLocked = true;
    Task[2].AATTargetOffsetRadius = -0.5;
    RefreshTask();
  }
  const std::string path = Save("aat.zvt");
  const std::string text = zvtest::ReadWholeFile(path);
  // The search string fixes the order of the attributes and the six decimals as well as the
  // values, so a change to the number format or the order fails here even if a load would still
  // read the file.
  EXPECT_NE(text.find("type=\"sector\" radius=\"20000.000000\" start-radial=\"45.000000\" end-radial=\"135.000000\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("lock=\"true\" target-lat="), std::string::npos);

  Forget();
  // Neither saved value is 1 (the start has 0, the finish 2), so both must be set by the load.
  // That matters for the start, whose 0 would otherwise look like a setting never touched.
  StartLine = FinishLine = 1;
  AATEnabled = false;
  ASSERT_TRUE(Load(path));
  EXPECT_TRUE(AATEnabled);
  EXPECT_EQ(AATTaskLength, 195);
  EXPECT_EQ(StartLine, 0);
  EXPECT_EQ(StartRadius, 2000);
  EXPECT_EQ(FinishLine, 2);
  EXPECT_EQ(FinishRadius, 3000);
  EXPECT_EQ(Task[1].AATType, 1);
  EXPECT_EQ(Task[1].AATStartRadial, 45);
  EXPECT_EQ(Task[1].AATFinishRadial, 135);
  EXPECT_EQ(Task[1].AATSectorRadius, 20000);
  // Exact equality on a double works because a decimal text such as 0.400000 parses to the same
  // double as the literal 0.4. An offset worked out again from the target's coordinates could
  // differ in its last digits.
  EXPECT_EQ(Task[1].AATTargetOffsetRadius, 0.4);
  EXPECT_EQ(Task[1].AATTargetOffsetRadial, -20);
  EXPECT_EQ(Task[2].AATCircleRadius, 12000);
  EXPECT_TRUE(Task[2].AATTargetLocked);
  EXPECT_EQ(zvtest::ReadWholeFile(Save("aat2.zvt")), text);
}

// Paraglider, assigned areas and optimiser are all on here, and the file is then of type "Race".
// This round trip adds the start gates, the cone and the end of the speed section.
TEST_F(TaskFile, RaceTaskWithGatesRoundTrip) {
  FourPoints();
  AircraftCategory = umParaglider;
  AATEnabled = true;
  PGOptimizeRoute = PGOptimizeRoute_Config = true;
  PGNumberOfGates = 4;
  // The minute has one digit on purpose. The file must show it padded, 13:05, and the load must
  // turn "05" back into 5.
  PGOpenTimeH = 13;
  PGOpenTimeM = 5;
  PGCloseTimeH = 15;
  PGCloseTimeM = 30;
  PGGateIntervalTime = 15;
  PGStartOut = true;
  StartLine = 0;
  StartRadius = 3000;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[1].AATType = 2;  // a cone
    Task[1].PGConeBase = 900;
    Task[1].PGConeBaseRadius = 1200;
    Task[1].PGConeSlope = 2;
    Task[2].AATType = 3;  // the end of the speed section
    Task[2].AATCircleRadius = 2500;
    Task[2].OutCircle = true;
    RefreshTask();
  }
  const std::string path = Save("race.zvt");
  const std::string text = zvtest::ReadWholeFile(path);
  EXPECT_NE(text.find("<zv-task type=\"Race\">"), std::string::npos);
  EXPECT_NE(text.find("<time-gate number=\"4\" open-time=\"13:05\" close-time=\"15:30\" interval-time=\"15\"/>"),
            std::string::npos)
      << text;
  // On the start point Exit is the opposite of PGStartOut: the setting is true here, so the file
  // says "false". The load turns it round again, and both sides have to change together.
  EXPECT_NE(text.find("type=\"circle\" radius=\"3000.000000\" Exit=\"false\""), std::string::npos);

  Forget();
  // Both differ from what was saved (4 gates, start out), so the checks below depend on the load.
  PGNumberOfGates = 0;
  PGStartOut = false;
  ASSERT_TRUE(Load(path));
  EXPECT_EQ(PGNumberOfGates, 4);
  EXPECT_EQ(PGOpenTimeM, 5);
  EXPECT_EQ(PGCloseTimeH, 15);
  EXPECT_EQ(PGGateIntervalTime, 15);
  EXPECT_TRUE(PGStartOut);
  EXPECT_EQ(Task[1].AATType, 2);
  EXPECT_EQ(Task[1].PGConeBaseRadius, 1200);
  EXPECT_EQ(Task[2].AATType, 3);
  EXPECT_TRUE(Task[2].OutCircle);
  EXPECT_EQ(zvtest::ReadWholeFile(Save("race2.zvt")), text);
}

// Every setting a task carries comes back as saved, whichever aircraft,
// optimiser switch, task kind and start direction it was saved with.
TEST_F(TaskFile, SettingsRoundTripOverAircraftAndKinds) {
  saved_.Save(PGStartOut);
  // The bools in the rows stand in the order optimiser, aat, startOut: true, false, true is
  // optimiser on, areas off, start out. The text in front names the case when a check fails.
  struct Case {
    const char* what;
    short category;
    bool optimiser, aat, startOut;
  };
  // A paraglider's optimiser turns assigned areas on (the dialogs and the
  // key do), so it is never on with areas off.
  const Case cases[] = {
      {"glider, racing, start in", umGlider, false, false, false},
      {"glider, racing, factory optimiser", umGlider, true, false, true},
      {"glider, areas, optimiser off", umGlider, false, true, false},
      {"glider, areas, factory optimiser", umGlider, true, true, false},
      {"glider, areas, factory optimiser, start out", umGlider, true, true, true},
      {"paraglider, racing, start in", umParaglider, false, false, false},
      {"paraglider, racing, start out", umParaglider, false, false, true},
      {"paraglider, areas, optimiser off, start in", umParaglider, false, true, false},
      {"paraglider, areas, optimiser off, start out", umParaglider, false, true, true},
      {"paraglider, optimiser, start in", umParaglider, true, true, false},
      {"paraglider, optimiser, start out", umParaglider, true, true, true},
  };
  for (const Case& c : cases) {
    // The previous round ends with its task loaded. Without this, FourPoints() would add a second
    // Alpha, Bravo, Charlie and Delta to those still in the list.
    Forget();
    FourPoints();
    AircraftCategory = c.category;
    PGOptimizeRoute = PGOptimizeRoute_Config = c.optimiser;
    AATEnabled = c.aat;
    AATTaskLength = 180;
    PGStartOut = c.startOut;
    PGNumberOfGates = 3;
    PGOpenTimeH = 13;
    PGOpenTimeM = 20;
    PGGateIntervalTime = 10;
    StartLine = 0;
    StartRadius = 2500;
    FinishLine = 0;
    FinishRadius = 1500;
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      Task[1].AATType = 0;
      Task[1].AATCircleRadius = 4000;
      Task[1].OutCircle = true;
      RefreshTask();
    }
    const std::string path = Save("kinds.zvt");
    const std::string text = zvtest::ReadWholeFile(path);

    Forget();
    // The two switches are turned to the opposite of the case, and the numbers differ from those
    // saved (length 180 becomes 120, 3 gates become 0). A fixed value would agree with half of the
    // cases by chance.
    AATTaskLength = 120;
    PGStartOut = !c.startOut;
    PGNumberOfGates = 0;
    PGOpenTimeH = 9;
    AATEnabled = !c.aat;
    StartLine = FinishLine = 1;
    ASSERT_TRUE(Load(path)) << c.what;
    EXPECT_EQ(AATEnabled, c.aat) << c.what;
    // Checked only with areas on: a racing file's points carry just index and name, so the circle
    // and its direction set above are not in it.
    if (c.aat) {
      EXPECT_EQ(PGOptimizeRoute, c.optimiser) << c.what;
      EXPECT_EQ(AATTaskLength, 180) << c.what << "\n" << text;
      EXPECT_TRUE(Task[1].OutCircle) << c.what;
      EXPECT_EQ(Task[1].AATCircleRadius, 4000) << c.what;
    }
    EXPECT_EQ(PGStartOut, c.startOut) << c.what << "\n" << text;
    EXPECT_EQ(PGNumberOfGates, 3) << c.what << ": the start gates";
    EXPECT_EQ(PGOpenTimeH, 13) << c.what;
    EXPECT_EQ(PGOpenTimeM, 20) << c.what;
    EXPECT_EQ(PGGateIntervalTime, 10) << c.what;
    EXPECT_EQ(StartLine, 0) << c.what;
    EXPECT_EQ(StartRadius, 2500) << c.what;
    EXPECT_EQ(FinishLine, 0) << c.what;
    EXPECT_EQ(FinishRadius, 1500) << c.what;
    EXPECT_EQ(zvtest::ReadWholeFile(Save("kinds2.zvt")), text) << c.what;
  }
}

// Files of older versions: a "Race" without its length, an area task whose
// start carries no direction. What they do not say stays as it was.
TEST_F(TaskFile, OlderFilesKeepWhatTheyDoNotSay) {
  saved_.Save(PGStartOut);
  const std::string waypoints =
      "<waypoints><point name=\"A\" latitude=\"46\" longitude=\"8\"/>"
      "<point name=\"B\" latitude=\"46.2\" longitude=\"8\"/></waypoints>";
  // Values that neither file contains, so one that survives a load is known to have been left
  // alone. The second load starts from what the first left: the length it must keep is 200, not
  // 150.
  AATTaskLength = 150;
  PGStartOut = true;
  AircraftCategory = umParaglider;
  ASSERT_TRUE(Load(Write("old.zvt", "<zv-task type=\"AAT\"><options length=\"200\"/><taskpoints>"
                                    "<point idx=\"0\" name=\"A\" type=\"circle\" radius=\"400\"/>"
                                    "<point idx=\"1\" name=\"B\" type=\"circle\" radius=\"400\"/>"
                                    "</taskpoints>" + waypoints + "</zv-task>")));
  EXPECT_EQ(AATTaskLength, 200);
  EXPECT_TRUE(PGStartOut) << "no Exit: the start direction stays";
  // In an area file the radius of point 0 is the start radius, so 400 ends up in the setting.
  EXPECT_EQ(StartRadius, 400);
  ASSERT_TRUE(Load(Write("oldrace.zvt", "<zv-task type=\"Race\"><options/><taskpoints>"
                                        "<point idx=\"0\" name=\"A\" type=\"circle\" radius=\"400\" Exit=\"true\"/>"
                                        "<point idx=\"1\" name=\"B\" type=\"circle\" radius=\"400\"/>"
                                        "</taskpoints>" + waypoints + "</zv-task>")));
  EXPECT_EQ(AATTaskLength, 200) << "no length: the setting stays";
  // This start has Exit="true", which means PGStartOut false. It was still true after the first
  // file, so the change comes from this attribute.
  EXPECT_FALSE(PGStartOut);
}

// Points whose indices do not start at 0 or have gaps are closed up: no
// point stays hidden behind an empty slot.
TEST_F(TaskFile, GappedIndicesAreClosedUp) {
  const std::string waypoints =
      "<waypoints><point name=\"A\" latitude=\"46\" longitude=\"8\"/>"
      "<point name=\"B\" latitude=\"46.2\" longitude=\"8\"/><point name=\"C\" latitude=\"46.2\" longitude=\"8.3\"/>"
      "</waypoints>";
  // points and starts are pieces of XML put into a common frame. An empty starts leaves the start
  // point section out and skips the checks at the end of the loop.
  struct Case {
    const char* what;
    const char* points;
    const char* starts;
  };
  // The order of idx decides, not the order in the file: C at 7, A at 0 and B at 3 become A, B, C
  // in slots 0, 1, 2. With 0, 4 and 9 the last two move to slots 1 and 2.
  const Case cases[] = {
      {"from 1", "<point idx=\"1\" name=\"A\"/><point idx=\"2\" name=\"B\"/><point idx=\"3\" name=\"C\"/>", ""},
      {"a gap", "<point idx=\"0\" name=\"A\"/><point idx=\"4\" name=\"B\"/><point idx=\"9\" name=\"C\"/>", ""},
      {"out of order", "<point idx=\"7\" name=\"C\"/><point idx=\"0\" name=\"A\"/><point idx=\"3\" name=\"B\"/>",
       ""},
      {"start points with a gap", "<point idx=\"0\" name=\"A\"/><point idx=\"1\" name=\"B\"/><point idx=\"2\" name=\"C\"/>",
       "<startpoints><point idx=\"2\" name=\"B\"/><point idx=\"5\" name=\"C\"/></startpoints>"},
  };
  for (const Case& c : cases) {
    Forget();
    ASSERT_TRUE(Load(Write("gaps.zvt", std::string("<zv-task type=\"Default\"><options/><taskpoints>") + c.points +
                                           "</taskpoints>" + c.starts + waypoints + "</zv-task>")))
        << c.what;
    ASSERT_TRUE(ValidTaskPoint(2)) << c.what;
    EXPECT_FALSE(ValidTaskPoint(3)) << c.what;
    EXPECT_STREQ(WayPointList[Task[0].Index].Name, "A") << c.what;
    EXPECT_STREQ(WayPointList[Task[1].Index].Name, "B") << c.what;
    EXPECT_STREQ(WayPointList[Task[2].Index].Name, "C") << c.what;
    // Looks at the slots one by one, since ValidTaskPoint(3) alone would not show a point left
    // behind at its old index, such as 4 or 9.
    for (int k = 3; k < MAXTASKPOINTS; ++k) EXPECT_EQ(Task[k].Index, -1) << c.what << " slot " << k;
    if (*c.starts != '\0') {
      // SetUp switched this off and the file has no option for it, so it is the start point
      // section that turns it on. Its indices 2 and 5 close up to 0 and 1.
      EXPECT_TRUE(EnableMultipleStartPoints) << c.what;
      EXPECT_STREQ(WayPointList[StartPoints[0].Index].Name, "B") << c.what;
      EXPECT_STREQ(WayPointList[StartPoints[1].Index].Name, "C") << c.what;
      EXPECT_FALSE(ValidStartPoint(2)) << c.what;
    }
  }
}

// A waypoint without a name (a route point of another program) is saved
// under its position and found again.
TEST_F(TaskFile, NamelessWaypointSavedUnderItsPosition) {
  FourPoints();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[Task[1].Index].Name[0] = '\0';
    RefreshTask();
  }
  const std::string path = Save("nameless.zvt");
  // Degrees and minutes run together: latitude 46.4 is 46 degrees and 0.4 * 60 = 24 minutes, hence
  // 4624.000N, and longitude 8 gives 00800.000E with three digits for the degrees.
  EXPECT_NE(zvtest::ReadWholeFile(path).find("name=\"4624.000N 00800.000E\""), std::string::npos);
  Forget();
  ASSERT_TRUE(Load(path));
  ASSERT_TRUE(ValidTaskPoint(3));
  EXPECT_STREQ(WayPointList[Task[1].Index].Name, "4624.000N 00800.000E");
  EXPECT_EQ(WayPointList[Task[1].Index].Latitude, 46.4);
  EXPECT_STREQ(WayPointList[Task[2].Index].Name, "Charlie");
}

// Two waypoints of one name (route points, or a waypoint file's) both come
// back where they were: the later is written under "name (2)".
TEST_F(TaskFile, WaypointsOfOneNameKeepTheirPlaces) {
  // Task points in the file refer to waypoints by name alone. With two equal names both points
  // would find the same waypoint, and the task would come back with one corner used twice.
  const int a = AddPoint("Start", 46.0, 8.0, 400);
  const int b = AddPoint("Twin", 46.4, 8.0, 500);
  const int c = AddPoint("Twin", 46.4, 8.6, 600);
  const int d = AddPoint("Start", 46.0, 8.6, 700);
  SetTask({a, b, c, d});
  const std::string path = Save("twins.zvt");
  Forget();
  ASSERT_TRUE(Load(path));
  ASSERT_TRUE(ValidTaskPoint(3));
  // The first holder of a name keeps it and the number counts per name: the second Start is "Start
  // (2)" although "Twin (2)" was given before it.
  const struct {
    const char* name;
    double lat, lon;
  } expected[] = {{"Start", 46.0, 8.0}, {"Twin", 46.4, 8.0}, {"Twin (2)", 46.4, 8.6}, {"Start (2)", 46.0, 8.6}};
  for (int k = 0; k < 4; ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    EXPECT_STREQ(wp.Name, expected[k].name) << k;
    EXPECT_EQ(wp.Latitude, expected[k].lat) << k;
    EXPECT_EQ(wp.Longitude, expected[k].lon) << k;
  }
}

// A long twin's name is cut so that its suffix survives the load whole
// (a load keeps 29 characters of a task waypoint's name, in 30 bytes).
TEST_F(TaskFile, LongNamesOfTwinsKeepTheirSuffixWhole) {
  // The suffix " (2)" takes 4 bytes. The first name has 29 and is cut to 25 letters, A to Y, which
  // makes 29 again. The second has 15 letters of two bytes in UTF-8; 13 of them are 26 bytes, and
  // the suffix brings them to 30.
  const struct {
    const char* name;
    const char* second;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabc", "ABCDEFGHIJKLMNOPQRSTUVWXY (2)"},
      {"\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4",
       "\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4 (2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int a = AddPoint("Start", 46.0, 8.0, 400);
    const int b = AddPoint(c.name, 46.4, 8.0, 500);
    const int t = AddPoint(c.name, 46.4, 8.6, 600);
    SetTask({a, b, t});
    const std::string path = Save("long-twins.zvt");
    Forget();
    ASSERT_TRUE(Load(path));
    ASSERT_TRUE(ValidTaskPoint(2));
    EXPECT_STREQ(WayPointList[Task[1].Index].Name, c.name);
    EXPECT_STREQ(WayPointList[Task[2].Index].Name, c.second);
    // The longitude tells the twins apart: 8.6 is the second one, so the suffixed name belongs to
    // the right place.
    EXPECT_EQ(WayPointList[Task[2].Index].Longitude, 8.6);
    // Empties the list for the next round, whose "Start" would otherwise meet the one just loaded
    // and be a twin itself.
    Forget();
  }
}

TEST_F(TaskFile, SavedFilesAreWellFormed) {
  // The shell's command -v finds out whether the tool is installed. Where it is not, the test is
  // skipped and does not count as failed.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
  // Bravo's comment, with its quotes, angle brackets and ampersand, is what makes this a real test
  // of the escaping.
  FourPoints();
  AATEnabled = true;
  RefreshTask();
  const std::string path = Save("lint.zvt");
  // --noout suppresses the printed copy of the file, so only the exit code and any errors remain;
  // 0 means well formed. The path is in single quotes for the shell.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
}

TEST_F(TaskFile, ReservedWaypointsArePrefixedAtEverySave) {
  FourPoints();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT& marker = WayPointList[RESWP_FIRST_MARKER];
    CopyTruncateString(marker.Name, "MARK");
    // A marker without a position. The save gives it the takeoff's, which is why the takeoff is
    // set to 45.9 and 7.9 just below.
    marker.Latitude = marker.Longitude = RESWP_INVALIDNUMBER;
    WayPointList[RESWP_TAKEOFF].Latitude = 45.9;
    WayPointList[RESWP_TAKEOFF].Longitude = 7.9;
    Task[1].Index = RESWP_FIRST_MARKER;
    RefreshTask();
  }
  Save("a.zvt");
  // Read from WayPointList with no load in between: the save changes the waypoint itself, not only
  // what it writes.
  EXPECT_STREQ(WayPointList[RESWP_FIRST_MARKER].Name, "TSK_MARK");
  EXPECT_EQ(WayPointList[RESWP_FIRST_MARKER].Latitude, 45.9);
  Save("b.zvt");
  // The second save meets the name the first one left, TSK_MARK, and puts the prefix in front of
  // it again.
  EXPECT_STREQ(WayPointList[RESWP_FIRST_MARKER].Name, "TSK_TSK_MARK");
}

TEST_F(TaskFile, FilesALoadRefuses) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zv-task type=\"Default\"><options auto-advance=\"Auto\"/>";
  const std::string waypoints =
      "<waypoints><point name=\"A\" latitude=\"46\" longitude=\"8\" altitude=\"0\" flags=\"2\" format=\"2\"/>"
      "<point name=\"B\" latitude=\"46.2\" longitude=\"8\" altitude=\"0\" flags=\"2\" format=\"2\"/></waypoints>";
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text departs in one way from one that loads. Slots run from 0 to 49, so index 50 is the
  // first beyond the task. The byte 0xff occurs nowhere in valid UTF-8. The cut at 150 falls
  // inside the opening waypoints tag, which starts after 143 characters; the last case lacks only
  // the closing root tag.
  const Case cases[] = {
      {"an unknown name", head + "<taskpoints><point idx=\"0\" name=\"A\"/><point idx=\"1\" name=\"X\"/></taskpoints>" +
                              waypoints + "</zv-task>"},
      {"an index beyond the task", head + "<taskpoints><point idx=\"50\" name=\"A\"/></taskpoints>" + waypoints +
                                       "</zv-task>"},
      {"a waypoint off the globe",
       head + "<taskpoints><point idx=\"0\" name=\"C\"/></taskpoints><waypoints><point name=\"C\" latitude=\"91\" "
              "longitude=\"8\"/></waypoints></zv-task>"},
      {"a waypoint at no number",
       head + "<taskpoints><point idx=\"0\" name=\"C\"/></taskpoints><waypoints><point name=\"C\" latitude=\"nan\" "
              "longitude=\"8\"/></waypoints></zv-task>"},
      {"invalid UTF-8", head + "<taskpoints><point idx=\"0\" name=\"A\xff\"/></taskpoints>" + waypoints + "</zv-task>"},
      {"a truncated file", (head + "<taskpoints><point idx=\"0\" name=\"A\"/></taskpoints>" + waypoints).substr(0, 150)},
      {"a file without its end", head + "<taskpoints><point idx=\"0\" name=\"A\"/></taskpoints>" + waypoints},
  };
  for (const Case& c : cases) {
    Forget();
    EXPECT_FALSE(Load(Write("bad.zvt", c.text))) << c.what;
  }
  Forget();
  // The counterpart of the refusals: the same head and waypoints load when nothing is wrong, so
  // these shared parts are not what the cases above were refused for.
  EXPECT_TRUE(Load(Write("good.zvt", head + "<taskpoints><point idx=\"0\" name=\"A\"/><point idx=\"1\" name=\"B\"/>"
                                             "</taskpoints>" + waypoints + "</zv-task>")));
  EXPECT_TRUE(ValidTaskPoint(1));
  // A missing file gives an empty task, and that is no failure.
  Forget();
  EXPECT_TRUE(Load(dir_.file("none.zvt")));
  EXPECT_FALSE(ValidTaskPoint(0));
}

TEST_F(TaskFile, ValuesHeldToTheirRanges) {
  const std::string waypoints =
      "<waypoints><point name=\"A\" latitude=\"46\" longitude=\"8\"/>"
      "<point name=\"B\" latitude=\"46.2\" longitude=\"8\"/><point name=\"C\" latitude=\"46.2\" longitude=\"8.3\"/>"
      "</waypoints>";
  // Numbers the file does not contain. Finding them again after the load shows that the unusable
  // radii, -5 and inf, were dropped and not replaced by a default.
  StartRadius = 1234;
  SectorRadius = 4321;
  ASSERT_TRUE(Load(Write("default.zvt",
                         "<zv-task type=\"Default\"><options><start type=\"circle\" radius=\"-5\"/>"
                         "<finish type=\"line\" Radius=\"800\"/><sector type=\"bogus\" Radius=\"inf\"/></options>"
                         "<taskpoints><point idx=\"0\" name=\"A\"/><point idx=\"1\" name=\"B\" type=\"cone\"/>"
                         "<point idx=\"2\" name=\"C\"/></taskpoints>" +
                             waypoints + "</zv-task>")));
  EXPECT_EQ(StartRadius, 1234) << "a negative radius leaves the setting";
  EXPECT_EQ(FinishLine, 1);
  EXPECT_EQ(FinishRadius, 800) << "\"Radius\" is the finish radius";
  EXPECT_EQ(SectorRadius, 4321);
  EXPECT_NE(Task[1].AATType, 4) << "a cone code in a racing file is no area kind";
  EXPECT_LE(Task[1].AATType, 3);

  AircraftCategory = umParaglider;
  ASSERT_TRUE(Load(Write("race.zvt",
                         "<zv-task type=\"Race\"><options><time-gate number=\"99\" open-time=\"25:70\" "
                         "close-time=\"16:00\" interval-time=\"9999\"/></options><taskpoints>"
                         "<point idx=\"0\" name=\"A\" type=\"circle\" radius=\"400\"/>"
                         "<point idx=\"1\" name=\"B\" type=\"line\" radius=\"500\"/>"
                         "<point idx=\"2\" name=\"C\" type=\"circle\" radius=\"400\"/></taskpoints>" +
                             waypoints + "</zv-task>")));
  // A number out of range is moved to the nearest limit, unlike the radii above: 99 gates become
  // 20 and the interval 9999 becomes 480. Hour and minute are held separately, so 25:70 becomes
  // 23:59 and does not roll over to another hour.
  EXPECT_EQ(PGNumberOfGates, 20);
  EXPECT_EQ(PGGateIntervalTime, 480);
  EXPECT_EQ(PGOpenTimeH, 23);
  EXPECT_EQ(PGOpenTimeM, 59);
  // A turnpoint line has no area: the point keeps the kind the cleared task
  // gave it, not an end-of-speed-section circle.
  EXPECT_NE(Task[1].AATType, 3);
  EXPECT_LE(Task[1].AATType, 1);
}

TEST_F(TaskFile, SaveFailsWithoutWaypointsOrFolder) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // With the waypoint list closed the save has nothing to write and must report failure.
    CloseWayPoints();
  }
  EXPECT_FALSE(SaveTask(dir_.file("x.zvt").c_str()));
  ClearWaypointsAndTask();
  FourPoints();
  // Set by hand so that the last check can tell a failed save, which must leave the flag true,
  // from a good one.
  TaskModified = true;
  // The folder "missing" is never created, so the file cannot be opened for writing. The waypoints
  // and task are in order this time, which leaves the folder as the cause.
  EXPECT_FALSE(SaveTask((dir_.file("missing") + "/x.zvt").c_str()));
  EXPECT_TRUE(TaskModified);
}

}  // namespace
