// The task overview: loading and saving a task, the add row, the totals,
// and the locks held while its questions are open.
#include "dialogs/TaskDialogsSupport.h"

using namespace taskdialogs;

namespace {

class TaskOverview : public TaskDialogs {
protected:
  void SetUp() override {
    TaskDialogs::SetUp();
    saved->Save(DeclaredToDevice);
    DeclaredToDevice = false;
    tasks = dir.path() + "/_Tasks";
    std::filesystem::create_directories(tasks);
    LastTaskFileName[0] = '\0';
    TaskModified = false;
  }
  DataFieldFileReader* Files() { return dynamic_cast<DataFieldFileReader*>(Field("prpFile")); }
  // The list's row chosen with the Return key.
  void Choose(int row) {
    Then([this, row] {
      auto* list = dynamic_cast<WndListFrame*>(Form()->FindByName("frmTaskList"));
      ASSERT_NE(list, nullptr);
      list->SetItemIndexPos(row);
      HandOver();
      list->OnItemKeyDown(list, dlgkey::Return);
    });
  }
  std::string tasks;
};

// The task of a CUP file loaded through the file list: its points, and the
// legs of the WGS84 ellipsoid (GeodSolve -i). A pilot sees Load framed in
// solid black as the focused button.
TEST_F(TaskOverview, LoadsTheTaskOfACupFile) {
  const std::string cup = std::string(ZV_SHARED_DATA_DIR) + "/cup/seeyoucuprs__709-km-Dreieck-DMSt-Aachen-Stolberg-TV.cup";
  if (!std::filesystem::exists(cup)) GTEST_SKIP() << "no shared data";
  std::filesystem::copy_file(cup, tasks + "/Dreieck.cup");
  OpenScreen(240, 320);
  Then([this] {
    ASSERT_TRUE(Files()->Lookup("Dreieck.cup"));
  });
  Click("cmdLoad");
  Then([this] { Keys({dlgkey::Return}); });  // the file picker keeps the choice
  Then([this] {
    struct Point {
      const char* name;
      double leg;  // m
    };
    const Point expected[] = {{"Aachen Stolberg TV", 0},
                              {"Wendepunkt", 182164.561},
                              {"Helmstadter Berg", 225564.491},
                              {"Linnich Station", 279801.444},
                              {"Aachen Stolberg TV", 22996.626}};
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(ValidTaskPoint(k));
      EXPECT_STREQ(WayPointList[Task[k].Index].Name, expected[k].name);
      EXPECT_NEAR(Task[k].Leg, expected[k].leg, 1.0);
    }
    EXPECT_FALSE(ValidTaskPoint(5));
    EXPECT_TRUE(zvtest::ShownBoxes().empty());
    // A foreign task file is no saved task of the program's own.
    EXPECT_STREQ(Form()->GetCaption(), "Task overview *");
    ExpectScreen("task_overview_620.png");
  });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
}

// A pilot sees the route's points and legs black on white and Load framed
// in solid black as the focused button.
TEST_F(TaskOverview, LoadsAGpxRouteWrittenInCapitals) {
  zvtest::WriteWholeFile(tasks + "/ROUTE.GPX",
                         "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><rte>"
                         "<rtept lat=\"50.0\" lon=\"6.0\"><name>ONE</name></rtept>"
                         "<rtept lat=\"50.5\" lon=\"6.5\"><name>TWO</name></rtept>"
                         "<rtept lat=\"50.0\" lon=\"7.0\"><name>THREE</name></rtept></rte></gpx>\n");
  zvtest::WriteWholeFile(tasks + "/notes.txt.cup.bak", "");
  OpenScreen(320, 240);
  Then([this] { ASSERT_TRUE(Files()->Lookup("ROUTE.GPX")); });
  Click("cmdLoad");
  Then([this] { Keys({dlgkey::Return}); });  // the file picker keeps the choice
  Then([this] {
    ASSERT_TRUE(ValidTaskPoint(2));
    EXPECT_STREQ(WayPointList[Task[2].Index].Name, "THREE");
    ExpectScreen("task_overview_655.png");
  });
  // Nothing chosen: told so, nothing loaded.
  Then([this] { Files()->Set(0); });
  Click("cmdLoad");
  Then([this] { Keys({dlgkey::Return}); });  // the file picker keeps the choice
  Then([this] {
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(467));
  });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
}

int answerSave = IdNo;
int AnswerSave(const char* text, const char* caption, MsgType_t type) {
  zvtest::RecordBox(text, caption, type);
  return answerSave;
}

TEST_F(TaskOverview, SavingUnderATakenNameAsksFirst) {
  MakeAreaTask();
  SetMessageBoxAnswerer(AnswerSave);
  const std::string taken = tasks + "/TAKEN.zvt";
  zvtest::WriteWholeFile(taken, "old");
  answerSave = IdNo;
  EXPECT_FALSE(TaskOverviewSaveAs("TAKEN", nullptr));
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, MsgToken(510));
  EXPECT_EQ(zvtest::ReadWholeFile(taken), "old") << "No writes nothing";
  answerSave = IdYes;
  EXPECT_TRUE(TaskOverviewSaveAs("TAKEN", nullptr));
  EXPECT_NE(zvtest::ReadWholeFile(taken), "old");
  // A new name asks nothing; a name that is no plain file name is refused.
  zvtest::ShownBoxes().clear();
  EXPECT_TRUE(TaskOverviewSaveAs("NEW", nullptr));
  EXPECT_TRUE(std::filesystem::exists(tasks + "/NEW.zvt"));
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
  for (const char* bad : {"../x", "a/b", "/abs", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TaskOverviewSaveAs(bad, nullptr));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/x.zvt"));
  // The saved task reads back.
  ClearTask();
  EXPECT_TRUE(TaskOverviewLoad("NEW.zvt"));
  EXPECT_TRUE(ValidTaskPoint(3));
  EXPECT_FALSE(TaskOverviewLoad("NEW.txt"));
}

// The add row: a yes to the finish question closes the task on its start
// (and marks it changed) even when no waypoint is then chosen.
TEST_F(TaskOverview, AddRowClosesTheTaskOnItsStart) {
  MakeAreaTask();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[3].Index = -1;  // start, circle, sector
  }
  TaskModified = false;
  OpenScreen(240, 320);
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return int(IdYes); });
  Choose(3);
  // The new finish's settings open at once, without the order edits.
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "Finish: Start");
    EXPECT_FALSE(Shown("butRemove"));
  });
  Click("cmdClose");
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  EXPECT_TRUE(TaskModified);
  EXPECT_EQ(Task[3].Index, Task[0].Index);
  // A full task has no add row: row 50 does nothing.
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < MAXTASKPOINTS; ++k) Task[k].Index = Task[k % 3].Index;
  }
  TaskModified = false;
  Choose(MAXTASKPOINTS);
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  EXPECT_FALSE(TaskModified);
}

std::deque<int> picks;
int answerClose = IdYes;
int AnswerClose(const char* text, const char* caption, MsgType_t type) {
  zvtest::RecordBox(text, caption, type);
  return answerClose;
}

// A task built from its start by the add row: the close question comes with
// the first point after the start and never again. A yes makes the start the
// finish, and every later point goes in before it; a no leaves the points in
// the order picked.
TEST_F(TaskOverview, CloseQuestionComesOnceAndAClosedTaskGrowsBeforeItsFinish) {
  const int a = AddPoint("A", 50.0, 6.0), b = AddPoint("B", 50.5, 6.5), c = AddPoint("C", 50.0, 7.2),
            d = AddPoint("D", 49.8, 6.8);
  SetMessageBoxAnswerer(AnswerClose);
  SetWayPointSelectAnswerer([](double, double, int, int) {
    if (picks.empty()) return -1;
    const int w = picks.front();
    picks.pop_front();
    return w;
  });
  AATEnabled = false;
  OpenScreen(240, 320);
  struct Case {
    int answer;
    std::vector<int> expected;
  };
  const Case cases[] = {{IdYes, {a, b, c, d, a}}, {IdNo, {a, b, c, d}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer == IdYes ? "yes" : "no");
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      for (TASK_POINT& p : Task) p = TASK_POINT{};
      ResetTaskWpt(Task[0]);
      Task[0].Index = a;
      ActiveTaskPoint = 0;
    }
    zvtest::ShownBoxes().clear();
    answerClose = k.answer;
    picks = {b, c, d};
    Choose(1);
    if (k.answer == IdYes) {
      // The finish's settings: the start closed the task.
      Then([this] { EXPECT_STREQ(Form()->GetCaption(), "Finish: A"); });
      Click("cmdClose");
    }
    for (int point = 2; point <= 3; ++point) {
      Then([] { ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "asked once"; });
      Choose(k.answer == IdYes ? point + 1 : point);
    }
    Click("cmdClose");
    dlgTaskOverviewShowModal(-1);
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(817));
    for (size_t i = 0; i < k.expected.size(); ++i) EXPECT_EQ(Task[i].Index, k.expected[i]) << i;
    EXPECT_FALSE(ValidTaskPoint(int(k.expected.size())));
  }
  picks.clear();
}

// A paraglider's task built by the add row: the point added last is the goal
// and opens with the goal's settings (goal cylinder or goal line, its picture
// the goal's); every radius of the point dialog is typed alike. The
// estimated time reads "---" until there is a time to go in flight. A
// pilot sees Close framed in solid black as the focused button.
TEST_F(TaskOverview, AddedLastPointIsTheGoalAndTheEstimateWaitsForAFlight) {
  const int a = AddPoint("A", 46.0, 8.0), b = AddPoint("B", 46.1, 8.1);
  saved->Save(PGOptimizeRoute);
  AircraftCategory = umParaglider;
  PGOptimizeRoute = true;
  FinishLine = 0;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ResetTaskWpt(Task[0]);
    Task[0].Index = a;
    ActiveTaskPoint = 0;
  }
  SetMessageBoxAnswerer(AnswerClose);
  answerClose = IdNo;
  picks = {b};
  SetWayPointSelectAnswerer([](double, double, int, int) {
    if (picks.empty()) return -1;
    const int w = picks.front();
    picks.pop_front();
    return w;
  });
  OpenScreen(240, 320);
  Then([this] { EXPECT_EQ(std::string(Property("prpAATEst")->GetText()), "---") << "one point, on the ground"; });
  Choose(1);
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "Finish: B");
    EXPECT_TRUE(Shown("frmFinish"));
    EXPECT_FALSE(Shown("frmAATTurnpoint"));
    EXPECT_STREQ(Field("prpTaskFinishLine")->GetAsDisplayString(), "Goal cylinder");
    // The goal cylinder: a circle in the picture, no line.
    ExpectScreen("task_point_goal_621.png");
    Field("prpTaskFinishLine")->SetAsInteger(1);
    EXPECT_STREQ(Field("prpTaskFinishLine")->GetAsDisplayString(), "Goal line");
    for (const char* name : {"prpTaskStartRadius", "prpTaskSectorRadius", "prpAATCircleRadius", "prpAATSectorRadius",
                             "prpConeRadius", "prpTaskFinishRadius"})
      EXPECT_TRUE(Property(name)->GetUseKeyboard()) << name;
  });
  Click("cmdClose");
  Then([this] { EXPECT_EQ(std::string(Property("prpAATEst")->GetText()), "---") << "on the ground"; });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  EXPECT_EQ(FinishLine, 1);
  EXPECT_EQ(Task[1].Index, b);
  // In flight: the task statistics' time to go, in whole minutes.
  {
    ScopeLock lock(CritSec_FlightData);
    CALCULATED_INFO.Flying = true;
  }
  Then([this] {
    const std::string shown = Property("prpAATEst")->GetText();
    RefreshTaskStatistics();
    EXPECT_GT(CALCULATED_INFO.TaskTimeToGo, 0);
    EXPECT_EQ(shown, std::to_string(std::lround(CALCULATED_INFO.TaskTimeToGo / 60)) + " min");
  });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  picks.clear();
}

// An equilateral triangle closed on its start: the legs after the start
// share the length evenly, so the totals row carries the " FAI" mark.
TEST_F(TaskOverview, TotalsMarkAnFaiTriangle) {
  const int a = AddPoint("A", 50.0, 6.0), b = AddPoint("B", 50.0, 7.4), c = AddPoint("C", 50.78, 6.7);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int points[] = {a, b, c, a};
    for (int i = 0; i < 4; ++i) {
      ResetTaskWpt(Task[i]);
      Task[i].Index = points[i];
    }
    AATEnabled = false;
    ActiveTaskPoint = 0;
  }
  OpenScreen(240, 320);
  Then([this] { ExpectScreen("task_overview_fai.png"); });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
}

// The mark follows the FAI triangle test, not the legs' shares: an open
// race and a task of four legs, each leg a fair share, go without it.
TEST_F(TaskOverview, TotalsMarkNoOtherTask) {
  const int a = AddPoint("A", 50.0, 6.0), b = AddPoint("B", 50.0, 7.4), c = AddPoint("C", 50.78, 6.7);
  const int d = AddPoint("D", 50.1, 6.2), e = AddPoint("E", 50.78, 7.4);
  struct Case {
    const char* what;
    std::vector<int> points;
    bool marked;
  } cases[] = {
      {"closed triangle", {a, b, c, a}, true},
      {"open race", {a, b, c, d}, false},
      {"four legs", {a, b, e, c, a}, false},
  };
  OpenScreen(240, 320);
  for (const Case& k : cases) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      for (int i = 0; i < MAXTASKPOINTS; ++i) {
        ResetTaskWpt(Task[i]);
        if (i < static_cast<int>(k.points.size())) Task[i].Index = k.points[i];
      }
      AATEnabled = false;
      ActiveTaskPoint = 0;
    }
    Then([this, k] {
      zv::StartTextRecording();
      main->Invalidate();
      main->Refresh();
      bool marked = false;
      for (const zv::DrawnText& t : zv::LastFlippedScreen().texts) {
        const std::string& x = t.text;
        marked |= x.size() > 4 && x.compare(x.size() - 4, 4, " FAI") == 0;
      }
      zv::StopTextRecording();
      EXPECT_EQ(marked, k.marked) << k.what;
    });
    Click("cmdClose");
    dlgTaskOverviewShowModal(-1);
  }
}

// The pilot clears a declared task: the declaration question is a real
// box on the screen. While it is open a receive thread takes the flight
// data and then the task lock, and the main thread (as its timer does)
// the flight data lock: nothing blocks, and the order check holds.
// The totals row of an area task reads the flight figures: never under the
// task lock (the lock-order check of the test build aborts on it).
TEST_F(TaskOverview, AreaTotalsReadTheFlightFiguresOutsideTheTaskLock) {
  MakeAreaTask();
  OpenScreen(600, 800);
  Then([this] {
    main->Invalidate();
    main->Refresh();
  });
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  EXPECT_TRUE(AATEnabled);
}

TEST_F(TaskOverview, NoDataLockIsHeldWhileTheDeclarationQuestionIsOpen) {
  MakeAreaTask();
  DeclaredToDevice = true;
  SetMessageBoxAnswerer(nullptr);
  OpenScreen(240, 320);
  Click("cmdClear");
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(178));
  });
  Click("OK");  // yes, clear it
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(694));  // the declaration question
    auto other = std::async(std::launch::async, [] {
      LockFlightData();
      LockTaskData();
      UnlockTaskData();
      UnlockFlightData();
    });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    LockFlightData();
    UnlockFlightData();
  });
  Click("CANCEL");  // keep the declaration
  Click("cmdClose");
  dlgTaskOverviewShowModal(-1);
  EXPECT_TRUE(ValidTaskPoint(3)) << "the declared task stays";
  EXPECT_TRUE(DeclaredToDevice);
}

}  // namespace
