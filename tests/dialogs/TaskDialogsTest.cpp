// The task dialogs on the emulated screen: each opened as its caller opens
// it, driven by steps inside its modal loop, and what it leaves in the task
// and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "calc/DisplayLink.h"
#include "calc/GlidePolar.h"
#include "calc/TimeGates.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskEdit.h"
#include "calc/task/TaskStatistics.h"
#include "calc/TaskTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "logger/Logger.h"
#include "dialogs/dlgTaskCalculator.h"
#include "dialogs/dlgTaskOverview.h"
#include "draw/MapWindow.h"
#include "lib/Clock.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/font/FontSet.h"
#include "platform/screen/TextRecord.h"
#include "platform/text/TextTestSupport.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/DialogScript.h"
#include "ui/DialogHooks.h"
#include "ui/dialog/DialogTestSupport.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace {

using zvtest::Centre;

class TaskDialogs : public zvtest::DialogSteps<zvtest::MainWindowTest> {
protected:
  void SetUp() override {
    DialogSteps::SetUp();
    // These tests choose no waypoint: the selection answers none at once.
    SetWayPointSelectAnswerer([](double, double, int, int) { return -1; });
    InitSineTable();
    SetMessageBoxAnswerer(zvtest::RecordBox);
    installed = std::make_unique<zvtest::ClockInstalled>(clock);
    zvtest::InitFonts();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    const tagLOGFONT map = zvtest::Request(14), bold = zvtest::Request(14, 700), title = zvtest::Request(12, 700);
    MapWindowFont.Create(&map);
    MapWindowBoldFont.Create(&bold);
    TitleWindowFont.Create(&title);

    for (auto* v : {&AATEnabled, &EnableFAIFinishHeight, &PGOptimizeRoute, &PGStartOut, &TaskModified,
                    &TargetModified, &ScreenLandscape, &EnableMultipleStartPoints})
      saved->Save(*v);
    for (auto* v : {&StartMaxSpeed, &StartMaxSpeedMargin, &StartMaxHeight, &StartMaxHeightMargin, &FinishMinHeight,
                    &FAI28_45Threshold})
      saved->Save(*v);
    for (auto* v : {&ActiveTaskPoint, &StartHeightRef, &PGNumberOfGates, &PGOpenTimeH, &PGOpenTimeM,
                    &PGGateIntervalTime, &PGCloseTimeH, &PGCloseTimeM, &ActiveGate, &SectorType})
      saved->Save(*v);
    for (auto* v : {&MACCREADY, &CRUISE_EFFICIENCY, &AATTaskLength, &SectorRadius, &MapWindow::DisplayAngle,
                    &StartRadius, &FinishRadius})
      saved->Save(*v);
    for (auto* v : {&StartLine, &FinishLine, &AutoAdvance}) saved->Save(*v);
    // The task's zones as the dialogs leave them, whatever ran before: a
    // start line of 5 km, a finish circle of 1 km, 3 km FAI sectors.
    StartLine = 1;
    StartRadius = 5000;
    FinishLine = 0;
    FinishRadius = 1000;
    SectorType = 1;
    SectorRadius = 3000;
    AutoAdvance = 1;
    AATTaskLength = 120;
    EnableMultipleStartPoints = false;
    saved->Save(AircraftCategory);
    // The task times come from one polar whatever ran before: sink
    // -(0.0025 V^2 + 1) m/s, best glide 10 at 20 m/s, MacCready 1.
    for (double* v : {&POLAR[0], &POLAR[1], &POLAR[2], &WEIGHTS[0], &WEIGHTS[1], &WEIGHTS[2], &BALLAST, &BUGS})
      saved->Save(*v);
    POLAR[0] = -0.05;
    POLAR[1] = 0;
    POLAR[2] = -0.05;
    WEIGHTS[0] = 330;
    WEIGHTS[1] = 70;
    WEIGHTS[2] = 0;
    BALLAST = 0;
    BUGS = 1;
    GlidePolar::SetBallast();
    MACCREADY = 1;
    saved->Save(UTCOffset);
    saved->Save(MapWindow::mode);
    for (auto* v : {&SpeedUnit_Config, &TaskSpeedUnit_Config, &DistanceUnit_Config, &AltitudeUnit_Config,
                    &LiftUnit_Config})
      saved->Save(*v);
    // The units themselves, not only their settings: whatever ran before
    // finds them as it left them.
    for (auto* v : {&Units::UserDistanceUnit, &Units::UserAltitudeUnit, &Units::UserHorizontalSpeedUnit,
                    &Units::UserVerticalSpeedUnit, &Units::UserWindSpeedUnit, &Units::UserTaskSpeedUnit})
      saved->Save(*v);
    for (auto* v : {&SPEEDMODIFY, &LIFTMODIFY, &TASKSPEEDMODIFY, &DISTANCEMODIFY, &ALTITUDEMODIFY}) saved->Save(*v);
    SetUnits(1);
    saved->Save(GPS_INFO);
    saved->Save(CALCULATED_INFO);
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    AircraftCategory = umGlider;
    UTCOffset = 0;
    MapWindow::DisplayAngle = 0;
    ClearWaypoints();
  }
  void TearDown() override {
    ClearWaypoints();
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
    }
    saved.reset();  // the settings and units back, then the polar they name
    GlidePolar::SetBallast();
    SetFormsMainWindow(nullptr);
    main.reset();
    MapWindowFont.Release();
    MapWindowBoldFont.Release();
    TitleWindowFont.Release();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    installed.reset();
    SetWayPointSelectAnswerer(nullptr);
    DialogSteps::TearDown();
  }

  // Kilometres, metres, km/h; lift in m/s (1), knots (0) or ft/min (2).
  static void SetUnits(unsigned lift) {
    SpeedUnit_Config = TaskSpeedUnit_Config = DistanceUnit_Config = 2;
    AltitudeUnit_Config = 1;
    LiftUnit_Config = lift;
    Units::NotifyUnitChanged();
  }
  static void ClearWaypoints() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    InitWayPointCalc();
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    for (START_POINT& p : StartPoints) p = START_POINT{};
    ActiveTaskPoint = -1;
  }
  static int AddPoint(const char* name, double lat, double lon) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, name);
    wp.Latitude = lat;
    wp.Longitude = lon;
    wp.Altitude = 200;
    wp.Flags = TURNPOINT;
    const int index = static_cast<int>(WayPointList.size());
    EXPECT_TRUE(AddWaypoint(wp));
    InitWayPointCalc();
    return index;
  }
  // An area task: start, a 10 km circle, a 20 km sector from 0 to 180
  // degrees, finish.
  void MakeAreaTask() {
    const int s = AddPoint("Start", 50.0, 6.0), c = AddPoint("Circle", 50.5, 6.5), k = AddPoint("Sector", 50.0, 7.2),
              f = AddPoint("Finish", 49.8, 6.1);
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int points[] = {s, c, k, f};
    for (int i = 0; i < 4; ++i) {
      ResetTaskWpt(Task[i]);
      Task[i].Index = points[i];
    }
    Task[1].AATType = 0;
    Task[1].AATCircleRadius = 10000;
    Task[2].AATType = 1;
    Task[2].AATSectorRadius = 20000;
    Task[2].AATStartRadial = 0;
    Task[2].AATFinishRadial = 180;
    AATEnabled = true;
    ActiveTaskPoint = 0;
    RefreshTask();
  }

  void OpenScreen(unsigned w, unsigned h) {
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(w, h, true));
    SetFormsMainWindow(main.get());
    ScreenLandscape = w > h;
  }
  DataField* Field(const char* name) {
    WndProperty* p = Property(name);
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  // The pilot's edit of a field: the value, then the field shows it.
  void Edit(const char* name, double value) {
    ASSERT_NE(Field(name), nullptr) << name;
    Field(name)->SetAsFloat(value);
    Property(name)->RefreshDisplay();
  }
  bool Shown(const char* name) {
    WindowControl* c = Form()->FindByName(name);
    return c != nullptr && c->IsVisible();
  }
  void ExpectScreen(const std::string& reference) {
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }

  std::unique_ptr<zvtest::GlobalsSaver> saved = std::make_unique<zvtest::GlobalsSaver>();
  zv::ManualClock clock;
  std::unique_ptr<zvtest::ClockInstalled> installed;
};

double Metres(double lat1, double lon1, double lat2, double lon2) {
  double d = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

TEST_F(TaskDialogs, StartConfirmationReportsOnlyTheStartAnywayButton) {
  OpenScreen(240, 320);
  bool valid = false;
  Then([this] {
    EXPECT_STREQ(Property("prpTime")->GetText(), "12:30");
    EXPECT_STREQ(Property("prpSpeed")->GetText(), "151 kh");
    EXPECT_STREQ(Property("prpAltitude")->GetText(), "1201 m");
  });
  Click("cmdStartAnyway");
  UTCOffset = 3600;
  dlgStartTaskShowModal(&valid, 11.5 * 3600, 42, 1201);
  EXPECT_TRUE(valid);
  Click("cmdClose");
  dlgStartTaskShowModal(&valid, 0, 0, 0);
  EXPECT_FALSE(valid) << "an earlier start-anyway is forgotten";
  EXPECT_TRUE(main->dialogs.empty());
}

TEST_F(TaskDialogs, TaskRulesStoreOnlyWhatChangedInTheStoredUnits) {
  OpenScreen(240, 320);
  StartMaxSpeed = 41000;  // 147.6 km/h
  StartMaxSpeedMargin = 0;
  StartMaxHeight = 1500000;
  StartMaxHeightMargin = 0;
  FinishMinHeight = 0;
  StartHeightRef = 0;
  FAI28_45Threshold = 500000;
  EnableFAIFinishHeight = false;
  // Nothing touched: nothing stored, not even the rounding of the speed.
  Then([this] { EXPECT_STREQ(Field("prpStartMaxSpeed")->GetAsDisplayString(), "148 kh"); });
  Click("cmdClose");
  EXPECT_FALSE(dlgTaskRules());
  EXPECT_EQ(StartMaxSpeed, 41000u);

  Then([this] {
    Edit("prpStartMaxSpeed", 150);
    Edit("prpStartMaxHeight", 1000);
    Field("prpFAI28_45Threshold")->SetAsInteger(1);
    Field("prpStartHeightRef")->SetAsInteger(1);
  });
  Click("cmdClose");
  EXPECT_TRUE(dlgTaskRules());
  EXPECT_EQ(StartMaxSpeed, 41667u);  // 150 / 3.6 x 1000, rounded
  EXPECT_EQ(std::lround(StartMaxSpeed * SPEEDMODIFY / 1000), 150);
  EXPECT_EQ(StartMaxHeight, 1000000u);
  EXPECT_EQ(FAI28_45Threshold, 750000u);
  EXPECT_EQ(StartHeightRef, 1);
  Then([this] { Field("prpFAI28_45Threshold")->SetAsInteger(0); });
  Click("cmdClose");
  EXPECT_TRUE(dlgTaskRules());
  EXPECT_EQ(FAI28_45Threshold, 500000u);
}

// The FAI triangle thresholds are offered in the pilot's distance unit: a
// number in km beside his nautical miles would read as miles.
TEST_F(TaskDialogs, TaskRulesNameTheThresholdsInThePilotsUnit) {
  OpenScreen(240, 320);
  const unsigned saved = DistanceUnit_Config;
  struct Case {
    unsigned unit;
    const char *dmst, *fai;  // 500 and 750 km
  } cases[] = {{2, "500km (DMSt/OLC)", "750km (FAI)"}, {1, "270nm (DMSt/OLC)", "405nm (FAI)"},
               {0, "311mi (DMSt/OLC)", "466mi (FAI)"}};
  for (const Case& c : cases) {
    DistanceUnit_Config = c.unit;
    Units::NotifyUnitChanged();
    FAI28_45Threshold = 500000;
    Then([this, c] {
      EXPECT_STREQ(Field("prpFAI28_45Threshold")->GetAsDisplayString(), c.dmst);
      Field("prpFAI28_45Threshold")->SetAsInteger(1);
      EXPECT_STREQ(Field("prpFAI28_45Threshold")->GetAsDisplayString(), c.fai);
    });
    Click("cmdClose");
    dlgTaskRules();
    EXPECT_EQ(FAI28_45Threshold, 750000u) << c.dmst;
  }
  DistanceUnit_Config = saved;
  Units::NotifyUnitChanged();
}

TEST_F(TaskDialogs, TimeGatesRecomputeTheGateAndClearTheOptimisedTargets) {
  OpenScreen(240, 320);
  AircraftCategory = umParaglider;
  PGOptimizeRoute = true;
  PGNumberOfGates = 3;
  PGGateIntervalTime = 30;
  PGStartOut = false;
  MakeAreaTask();
  AATEnabled = true;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[1].AATTargetLat = 50.55;
    Task[1].AATTargetLocked = true;
  }
  // Only the interval: the active gate is recomputed.
  ActiveGate = 77;
  Then([this] { Edit("prpPGGateIntervalTime", 20); });
  Click("cmdClose");
  dlgTimeGatesShowModal();
  EXPECT_EQ(PGGateIntervalTime, 20);
  EXPECT_NE(ActiveGate, 77);
  // Nothing changed: the gate is left alone.
  ActiveGate = 77;
  Click("cmdClose");
  dlgTimeGatesShowModal();
  EXPECT_EQ(ActiveGate, 77);
  // The optimiser switched off: its targets go back to the waypoints first.
  Then([this] { Field("prpPGOptimizeRoute")->SetAsBoolean(false); });
  Click("cmdClose");
  dlgTimeGatesShowModal();
  EXPECT_FALSE(PGOptimizeRoute);
  EXPECT_EQ(Task[1].AATTargetLat, WayPointList[Task[1].Index].Latitude);
  EXPECT_FALSE(Task[1].AATTargetLocked);
}

// What the gate and rule fields show, in a metric and an imperial set of
// units: each number with its unit, the selected first field as well, the
// gate times as a clock reads them and the start by the way it crosses.
TEST_F(TaskDialogs, GatesAndStartRulesShowTheirUnits) {
  OpenScreen(600, 800);
  struct Case {
    const char* name;
    unsigned speed, altitude;
    const char *maxSpeed, *maxHeight;
  } const cases[] = {
      // 41.667 m/s: 150 km/h, 81 kt (x 1.944); 1500 m: 4922 ft (x 3.281).
      {"metric", 2, 1, "150 kh", "1500 m"},
      {"imperial", 1, 0, "81 kt", "4922 ft"},
  };
  PGOpenTimeH = 9;
  PGOpenTimeM = 5;
  PGGateIntervalTime = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeedUnit_Config = c.speed;
    AltitudeUnit_Config = c.altitude;
    Units::NotifyUnitChanged();
    StartMaxSpeed = 41667;
    StartMaxHeight = 1500000;
    for (bool out : {false, true}) {
      PGStartOut = out;
      Then([this, out] {
        EXPECT_STREQ(Property("prpPGGateIntervalTime")->GetText(), "30 min");
        EXPECT_STREQ(Property("prpPGOpenTimeH")->GetText(), "09");
        EXPECT_STREQ(Property("prpPGOpenTimeM")->GetText(), "05");
        EXPECT_STREQ(Property("prpPGStartOut")->GetCaption(), "Start crossing");
        EXPECT_STREQ(Property("prpPGStartOut")->GetText(), out ? "Exit" : "Enter");
      });
      Click("cmdClose");
      dlgTimeGatesShowModal();
    }
    Then([this, &c] {
      EXPECT_STREQ(Property("prpStartMaxSpeed")->GetText(), c.maxSpeed);  // the selected field
      EXPECT_STREQ(Property("prpStartMaxHeight")->GetText(), c.maxHeight);
    });
    Click("cmdClose");
    dlgTaskRules();
  }
}

// The time gates and the task rules are laid out for the small portrait
// screen: on the e-paper sizes, portrait and landscape, each covers the
// whole screen, title bar and white client area, so that no cut sliver of
// the map or the bottom bar shows beside or below it. At 800x600 the pilot
// must see the gates' fields on white up to the screen's right and bottom.
class TaskDialogsCover : public TaskDialogs, public ::testing::WithParamInterface<PixelSize> {};

// A pilot sees every caption black on white beside its white box, the
// focused first field framed in solid black.
TEST_P(TaskDialogsCover, TimeGatesAndTaskRulesCoverTheScreen) {
  const PixelSize s = GetParam();
  OpenScreen(unsigned(s.cx), unsigned(s.cy));
  auto covers = [this, s](const char* what) {
    WndForm* f = Form();
    ASSERT_NE(f, nullptr) << what;
    EXPECT_EQ(f->GetLeft(), 0) << what;
    EXPECT_EQ(f->GetTop(), 0) << what;
    EXPECT_EQ(f->GetWidth(), s.cx) << what;
    EXPECT_EQ(f->GetHeight(), s.cy) << what;
    EXPECT_EQ(f->GetTitleRect().right, s.cx) << what;
    EXPECT_GE(f->GetClientRect().right, s.cx - 2) << what;
    EXPECT_GE(f->GetClientRect().bottom, s.cy - 2) << what;
    EXPECT_EQ(f->GetClientArea()->GetWidth(), f->GetClientRect().right - f->GetClientRect().left) << what;
    EXPECT_EQ(f->GetClientArea()->GetHeight(), f->GetClientRect().bottom - f->GetClientRect().top) << what;
  };
  Then([&] {
    covers("time gates");
    if (s.cx == 800) ExpectScreen("time_gates_800x600.png");
  });
  Click("cmdClose");
  dlgTimeGatesShowModal();
  Then([&] { covers("task rules"); });
  Click("cmdClose");
  dlgTaskRules();
}

INSTANTIATE_TEST_SUITE_P(EPaper, TaskDialogsCover,
                         ::testing::Values(PixelSize{600, 800}, PixelSize{800, 600}, PixelSize{1072, 1448}),
                         [](const ::testing::TestParamInfo<PixelSize>& i) {
                           return std::to_string(i.param.cx) + "x" + std::to_string(i.param.cy);
                         });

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

// Every form fits its screen at the reference size and scaled up; no
// button overlaps another and each is big enough for a finger.
TEST_F(TaskDialogs, FormsFitTheirScreens) {
  struct Screen {
    unsigned id, w, h;
    int scale;
  } screens[] = {{627, 240, 320, 1024}, {627, 320, 240, 1024}, {628, 240, 320, 1024}, {628, 320, 240, 1024}, {640, 240, 320, 1024}, {653, 320, 240, 1024}, {621, 240, 320, 1024}, {657, 320, 240, 1024}, {620, 240, 320, 1024}, {655, 320, 240, 1024},
                 {643, 240, 320, 1024}, {643, 320, 240, 1024}, {642, 240, 320, 1024}, {663, 320, 240, 1024},
                 {619, 240, 320, 1024}, {619, 320, 240, 1024}, {642, 600, 800, 2560}, {663, 800, 600, 2560}};
  const CallBackTableEntry_t none[] = {EndCallBackEntry()};
  for (const Screen& s : screens) {
    SCOPED_TRACE(testing::Message() << s.id << " at " << s.w << "x" << s.h);
    ScreenScale::screen_scale_int = s.scale;
    OpenScreen(s.w, s.h);
    std::unique_ptr<WndForm> form(dlgLoadFromXML(none, s.id));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(zvtest::ShownBoxes().empty());
    WindowControl* client = form->GetClientArea();
    const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
    EXPECT_LE(form->GetPositionRect().right, int(s.w));
    EXPECT_LE(form->GetPositionRect().bottom, int(s.h));
    std::vector<PixelRect> buttons;
    for (WindowControl* c : client->Clients()) {
      SCOPED_TRACE(c->GetWndName());
      const PixelRect r = c->GetPositionRect();
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom);
      if (dynamic_cast<WndButton*>(c) != nullptr && c->IsVisible()) {
        EXPECT_GE(c->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        for (const PixelRect& b : buttons)
          EXPECT_TRUE(r.bottom <= b.top || b.bottom <= r.top || r.right <= b.left || b.right <= r.left);
        buttons.push_back(r);
      }
    }
    form.reset();
    SetFormsMainWindow(nullptr);
    main.reset();
  }
  ScreenScale::screen_scale_int = 1024;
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
