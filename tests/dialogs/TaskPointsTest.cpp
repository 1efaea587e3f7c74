// The start points and task point dialogs: what they take into the task
// and what they show.
#include "dialogs/TaskDialogsSupport.h"

using namespace taskdialogs;

namespace {


// A pilot sees the start points black on white and Close framed in solid
// black as the focused button.
TEST_F(TaskDialogs, StartPointsTakeTheTaskStartOnlyIntoAFreeSlot) {
  OpenScreen(240, 320);
  MakeAreaTask();
  const int start = Task[0].Index, other = AddPoint("Other", 50.1, 6.1);
  struct Case {
    const char* what;
    std::vector<int> used;  // slots holding another waypoint
    int into;               // where the start goes, -1 nowhere
  };
  const Case cases[] = {
      {"empty list: slot 0", {}, 0},
      {"after the last in use", {0, 1, 5}, 6},
      {"slot 19 in use: the first free one", {0, 1, 19}, 2},
      {"all 20 in use: none overwritten", [] {
         std::vector<int> all;
         for (int i = 0; i < MAXSTARTPOINTS; ++i) all.push_back(i);
         return all;
       }(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (START_POINT& p : StartPoints) p = START_POINT{};
    for (int i : c.used) {
      StartPoints[i].Index = other;
      StartPoints[i].Active = true;
    }
    TaskModified = false;
    Then([this, &c, start, other] {
      for (int i = 0; i < MAXSTARTPOINTS; ++i) {
        const bool used = std::find(c.used.begin(), c.used.end(), i) != c.used.end();
        EXPECT_EQ(StartPoints[i].Index, used ? other : (i == c.into ? start : -1)) << i;
      }
      if (c.used.empty()) {
        EXPECT_TRUE(StartPoints[0].Active);
        // The start and the row to add one.
        auto* list = dynamic_cast<WndListFrame*>(Form()->FindByName("frmStartPointList"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetListInfo().ItemCount, 2);
        ExpectScreen("start_points_640.png");
      }
    });
    Click("cmdClose");
    dlgStartPointShowModal();
    EXPECT_FALSE(TaskModified) << "nothing edited";
  }
  // Clear: only the task's start is left.
  Click("cmdClear");
  Click("cmdClose");
  dlgStartPointShowModal();
  EXPECT_EQ(StartPoints[0].Index, start);
  EXPECT_TRUE(StartPoints[0].Active);
  for (int i = 1; i < MAXSTARTPOINTS; ++i) EXPECT_EQ(StartPoints[i].Index, -1) << i;
  EXPECT_TRUE(TaskModified);
}

TEST_F(TaskDialogs, TaskPointButtonsFollowThePointsPlace) {
  OpenScreen(240, 320);
  MakeAreaTask();
  struct Case {
    int slot, type;
    bool addonly;
    bool up, down, edits;
  };
  const Case cases[] = {{0, 0, false, false, true, true},
                        {3, 2, false, true, false, true},
                        {1, 1, false, true, true, true},
                        {1, 1, true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << (c.addonly ? " add-only" : ""));
    Then([this, c] {
      EXPECT_TRUE(AATEnabled);
      EXPECT_EQ(Shown("butUp"), c.up);
      EXPECT_EQ(Shown("butDown"), c.down);
      for (const char* name : {"butSelect", "butRemove", "butDetails"}) EXPECT_EQ(Shown(name), c.edits) << name;
      EXPECT_FALSE(Shown("frmMoveTurnpoint"));
      EXPECT_EQ(Shown("frmStart"), c.type == 0);
      EXPECT_EQ(Shown("frmFinish"), c.type == 2);
      EXPECT_EQ(Shown("frmAATTurnpoint"), c.type == 1);
      EXPECT_FALSE(Shown("frmTurnpoint"));
    });
    Click("cmdClose");
    dlgTaskWaypointShowModal(c.slot, c.type, c.addonly, false);
    EXPECT_TRUE(AATEnabled);
  }
}

// A pilot sees the point's sector settings in white boxes, its sector's
// picture and Close framed in solid black as the focused button.
TEST_F(TaskDialogs, TaskPointRadiiAreStoredInWholeMetres) {
  OpenScreen(240, 320);
  MakeAreaTask();
  AATEnabled = false;
  SectorRadius = 1000;
  for (double typed : {2.5, 2.5004}) {
    SCOPED_TRACE(typed);
    Then([this, typed] {
      EXPECT_TRUE(Shown("frmTurnpoint"));
      EXPECT_STREQ(Form()->GetCaption(), "Turnpoint: Circle");
      Edit("prpTaskSectorRadius", typed);
      ExpectScreen("task_point_621.png");
    });
    Click("cmdClose");
    TaskModified = false;
    dlgTaskWaypointShowModal(1, 1, false, true);
    EXPECT_EQ(SectorRadius, 2500);
    EXPECT_EQ(TaskModified, typed == 2.5);
  }
  // An area point: circle to sector swaps the frames at once.
  AATEnabled = true;
  Then([this] {
    EXPECT_TRUE(Shown("frmCircle"));
    EXPECT_FALSE(Shown("frmSector"));
    EXPECT_FALSE(Shown("prpOutCircle")) << "the route optimiser's only";
    Field("prpAATType")->SetAsInteger(1);
    EXPECT_FALSE(Shown("frmCircle"));
    EXPECT_TRUE(Shown("frmSector"));
    EXPECT_EQ(Task[1].AATType, 1);
    Edit("prpAATSectorRadius", 12.5);
    ExpectScreen("area_point_621.png");
  });
  Click("cmdClose");
  dlgTaskWaypointShowModal(1, 1, false, true);
  EXPECT_EQ(Task[1].AATSectorRadius, 12500);
}

// Removing moves the active point back only when a point went: a refused
// declaration question leaves both alone.
TEST_F(TaskDialogs, TaskPointRemoveMovesTheActivePointOnlyWhenOneWent) {
  OpenScreen(240, 320);
  MakeAreaTask();
  saved->Save(DeclaredToDevice);
  ActiveTaskPoint = 2;
  DeclaredToDevice = true;
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return int(IdNo); });
  Click("butRemove");
  dlgTaskWaypointShowModal(1, 1, false, false);
  EXPECT_EQ(Task[1].AATCircleRadius, 10000);
  EXPECT_EQ(ActiveTaskPoint, 2);
  SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return int(IdYes); });
  Click("butRemove");
  dlgTaskWaypointShowModal(1, 1, false, false);
  EXPECT_EQ(Task[1].AATSectorRadius, 20000) << "the sector moved up";
  EXPECT_EQ(ActiveTaskPoint, 1);
}

}  // namespace
