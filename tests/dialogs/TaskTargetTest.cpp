// The target dialog of an area task, and the task calculator: its cancel
// and its offset search.
#include "dialogs/TaskDialogsSupport.h"

using namespace taskdialogs;

namespace {

double Metres(double lat1, double lon1, double lat2, double lon2) {
  double d = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

TEST_F(TaskDialogs, TargetKeysStepByAnAreaTwentieth) {
  OpenScreen(240, 320);
  MakeAreaTask();
  struct Case {
    int point;
    unsigned key;
    double metres;
  };
  // 10 km circle: 500 m; 20 km sector: 1 km.
  const Case cases[] = {{1, 50, 500}, {1, 55, 500}, {2, 51, 1000}, {2, 54, 1000}};
  for (const Case& c : cases) {
    Then([this, c] {
      SCOPED_TRACE(testing::Message() << "point " << c.point << " key " << c.key);
      Field("prpTaskPoint")->SetAsInteger(c.point);
      const double lat = Task[c.point].AATTargetLat, lon = Task[c.point].AATTargetLon;
      TargetModified = false;
      EXPECT_TRUE(Form()->OnKeyDownNotify(nullptr, c.key));
      EXPECT_NEAR(Metres(lat, lon, Task[c.point].AATTargetLat, Task[c.point].AATTargetLon), c.metres, 1);
      EXPECT_TRUE(TargetModified);
    });
  }
  Then([this] {
    EXPECT_TRUE(CalcTargetDialogOpen());
    EXPECT_TRUE(MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN));
    // The cursor keys move the target only in cursor mode.
    const double lat = Task[2].AATTargetLat;
    Form()->OnKeyDownNotify(nullptr, 103);
    EXPECT_EQ(Task[2].AATTargetLat, lat);
  });
  Click("btnOK");
  dlgTarget(-1);
  EXPECT_FALSE(CalcTargetDialogOpen());
  EXPECT_FALSE(MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN));
}

TEST_F(TaskDialogs, TargetRadialPastTheSideTurnsTheTarget) {
  OpenScreen(240, 320);
  MakeAreaTask();
  // A point not yet reached: 92 becomes -88 and the range changes sign.
  Then([this] {
    Edit("prpRange", 50);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadius, 0.5);
    Edit("prpRadial", 92);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadial, -88);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadius, -0.5);
    EXPECT_STREQ(Property("prpRadial")->GetText(), "-88\xC2\xB0");
  });
  Click("btnOK");
  dlgTarget(1);
  // The active point with the aircraft in its area: held at 90.
  ActiveTaskPoint = 1;
  CALCULATED_INFO.IsInSector = true;
  Then([this] {
    Edit("prpRadial", 92);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadial, 90);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadius, -0.5);
  });
  Click("btnOK");
  dlgTarget(-1);
}

// A pilot sees the target's values in white boxes beside the map and OK
// framed in solid black as the focused button.
TEST_F(TaskDialogs, TargetOfTheStartFinishOrARacingTaskCannotMove) {
  OpenScreen(240, 320);
  MakeAreaTask();
  struct Case {
    int point;
    bool aat, movable;
  };
  const Case cases[] = {{0, true, false}, {3, true, false}, {1, false, false}, {1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point << " " << c.aat);
    AATEnabled = c.aat;
    Then([this, c] {
      for (const char* name : {"btnMove", "prpRange", "prpRadial", "prpAATTargetLocked"})
        EXPECT_EQ(Shown(name), c.movable) << name;
      EXPECT_EQ(Shown("prpAATDelta"), c.aat);
      if (c.movable) ExpectScreen("target_642.png");
    });
    Click("btnOK");
    dlgTarget(c.point);
  }
  // No valid point: nothing opens.
  ActiveTaskPoint = -1;
  dlgTarget(-1);
  EXPECT_TRUE(main->dialogs.empty());
}

// A pilot sees the target's values in white boxes beside the map and OK
// framed in solid black as the focused button.
TEST_F(TaskDialogs, TargetDialogBesideTheLandscapeMap) {
  OpenScreen(320, 240);
  MakeAreaTask();
  Then([this] {
    EXPECT_EQ(Form()->GetPositionRect().right, 320);
    EXPECT_EQ(MapWindow::targetPanSize, unsigned(Form()->GetWidth()));
    ExpectScreen("target_663.png");
  });
  Click("btnOK");
  dlgTarget(1);
}

// Ends a point move that started on the map: the point's own waypoint
// comes back.
TEST_F(TaskDialogs, EndingAPointMovePutsTheWaypointBack) {
  MakeAreaTask();
  const int own = Task[1].Index;
  MapWindow::SetPanTaskEdit(1);
  EXPECT_EQ(PanTaskEdit, 1);
  EXPECT_EQ(Task[1].Index, RESWP_PANPOS);
  EXPECT_EQ(WayPointList[RESWP_PANPOS].Latitude, WayPointList[own].Latitude);
  WayPointList[RESWP_PANPOS].Latitude += 0.1;  // dragged
  MapWindow::Event_Pan(0);
  EXPECT_EQ(Task[1].Index, own);
  EXPECT_EQ(PanTaskEdit, -1);
  EXPECT_EQ(WayPointList[RESWP_PANPOS].Latitude, RESWP_INVALIDNUMBER);
}

TEST_F(TaskDialogs, CalculatorCancelRestoresMacCreadyInAnyLiftUnit) {
  OpenScreen(240, 320);
  MakeAreaTask();
  struct Case {
    unsigned lift;
    double shown;  // 2 m/s in the unit
  };
  const Case cases[] = {{1, 2.0}, {2, 393.8}, {0, 3.888}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lift);
    SetUnits(c.lift);
    MACCREADY = 1.0;
    CRUISE_EFFICIENCY = 1.0;
    Then([this, c] {
      Edit("prpMacCready", c.shown);
      EXPECT_NEAR(MACCREADY, 2.0, 0.01) << "not held to 10 of the unit";
      Edit("prpCruiseEfficiency", 120);
      EXPECT_DOUBLE_EQ(CRUISE_EFFICIENCY, 1.2);
      Edit("prpRange", 20);
      EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadius, 0.2);
    });
    Click("cmdCancel");
    dlgTaskCalculatorShowModal();
    EXPECT_DOUBLE_EQ(MACCREADY, 1.0);
    EXPECT_DOUBLE_EQ(CRUISE_EFFICIENCY, 1.0);
    EXPECT_DOUBLE_EQ(Task[1].AATTargetOffsetRadius, 0.2) << "targets stay";
  }
  // OK keeps the new value.
  SetUnits(1);
  Then([this] { Edit("prpMacCready", 1.5); });
  Click("cmdOK");
  dlgTaskCalculatorShowModal();
  EXPECT_DOUBLE_EQ(MACCREADY, 1.5);
}

// The offset search on a 10-point area task: it ends within 26 estimates
// and, where the assigned time can be met, meets it plus five minutes.
TEST_F(TaskDialogs, CalculatorSearchMeetsTheAssignedTime) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < 10; ++k) {
      const double a = k * 2 * M_PI / 9;
      Task[k].Index = AddPoint("TP", 46.5 + 0.6 * std::cos(a), 8.0 + 0.9 * std::sin(a));
      Task[k].AATType = 0;
      Task[k].AATCircleRadius = 20000;
    }
    AATEnabled = true;
    ActiveTaskPoint = 0;
    RefreshTask();
  }
  GPS_INFO.Latitude = 47.1;
  GPS_INFO.Longitude = 8.0;
  const auto minutes = [](double r) {
    AdjustAATTargets(r);
    RefreshTask();
    RefreshTaskStatistics();
    return CALCULATED_INFO.TaskTimeToGo / 60;
  };
  const double shortest = minutes(-1), longest = minutes(1);
  ASSERT_GT(longest, shortest + 10);
  AATTaskLength = (shortest + longest) / 2 - 5;
  double range = 0.9;
  const int steps = OptimiseTaskRange(range);
  EXPECT_LE(steps, 26);
  EXPECT_NEAR(minutes(range), AATTaskLength + 5, 0.5);
  EXPECT_FALSE(CalcTargetDialogOpen());
  // An assigned time beyond reach: the search stops at the edge.
  AATTaskLength = longest + 60;
  range = 0;
  EXPECT_LE(OptimiseTaskRange(range), 26);
  EXPECT_DOUBLE_EQ(range, 1);
}

}  // namespace
