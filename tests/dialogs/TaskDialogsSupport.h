// The task dialogs on the emulated screen: each opened as its caller opens
// it, driven by steps inside its modal loop. The fixture the task dialogs'
// tests share.
#pragma once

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

namespace taskdialogs {

using zvtest::Centre;

// Gives every task dialog test the same settings, units, polar, clock and empty task, whatever ran
// before. SetUp stores each global in saved before changing it, and TearDown gives them back by
// destroying saved. A test that changes a global not listed in SetUp has to restore it itself.
class TaskDialogs : public zvtest::DialogSteps<zvtest::MainWindowTest> {
protected:
  void SetUp() override {
    DialogSteps::SetUp();
    // These tests choose no waypoint: the selection answers none at once.
    SetWayPointSelectAnswerer([](double, double, int, int) { return -1; });
    InitSineTable();
    SetMessageBoxAnswerer(zvtest::RecordBox);
    // Time stands on the manual clock from here on, so a test moves it by hand and the times shown
    // do not depend on when it runs.
    installed = std::make_unique<zvtest::ClockInstalled>(clock);
    zvtest::InitFonts();
    // Text cached under an earlier test's fonts must not be drawn with the ones just set up.
    TextCache::Flush();
    ZVUnloadMessage();
    // Reading the language file is a step done once per run, so its mark is reset here, or the
    // messages just unloaded would not be read again.
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    const tagLOGFONT map = zvtest::Request(14), bold = zvtest::Request(14, 700), title = zvtest::Request(12, 700);
    MapWindowFont.Create(&map);
    MapWindowBoldFont.Create(&bold);
    TitleWindowFont.Create(&title);

    // Saving has to come before the assignments further down, as a value saved after its change
    // would be restored wrongly.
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
    // The weights add up to 330 + 70 = 400, whose root is 20: 0.05 / 20 = 0.0025 and 0.05 * 20 = 1
    // are the two figures of the sink formula. At 20 m/s the sink is 0.0025 * 400 + 1 = 2 m/s,
    // hence the glide of 10.
    POLAR[0] = -0.05;
    POLAR[1] = 0;
    POLAR[2] = -0.05;
    WEIGHTS[0] = 330;
    WEIGHTS[1] = 70;
    WEIGHTS[2] = 0;
    BALLAST = 0;
    BUGS = 1;
    // Works the polar out from the globals above, so it has to follow the last of them.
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
    // Both blocks are saved whole and then zeroed, so a test fills in only the fields its dialog
    // reads.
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
    // Comes before the settings are restored, because it sets ActiveTaskPoint to -1 and would
    // otherwise overwrite the restored value.
    ClearWaypoints();
    {
      // ClearWaypoints has put the reserved waypoints back, so a second close is needed to leave
      // the list empty. The inner block gives the lock back before the rest is taken down.
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
    }
    saved.reset();  // the settings and units back, then the polar they name
    // The polar still holds this test's figures until it is worked out again from the restored
    // weights, ballast and bugs.
    GlidePolar::SetBallast();
    // The forms hold a plain pointer to the window that main owns, so it is taken back before the
    // window is destroyed.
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
  // Leaves the reserved waypoints alone in the list, with no task and no start points. The
  // calculated entries are set up after the list is filled, as they must match it one for one.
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
    // The new waypoint goes to the end of the list, so the size before adding is its index. It is
    // returned even if adding fails, which is reported but does not stop the test.
    const int index = static_cast<int>(WayPointList.size());
    EXPECT_TRUE(AddWaypoint(wp));
    InitWayPointCalc();
    return index;
  }
  // An area task: start, a 10 km circle, a 20 km sector from 0 to 180
  // degrees, finish.
  void MakeAreaTask() {
    // AddPoint takes the task lock itself, so the points are added before the lock is taken here.
    const int s = AddPoint("Start", 50.0, 6.0), c = AddPoint("Circle", 50.5, 6.5), k = AddPoint("Sector", 50.0, 7.2),
              f = AddPoint("Finish", 49.8, 6.1);
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int points[] = {s, c, k, f};
    for (int i = 0; i < 4; ++i) {
      // Resetting comes first, as it would wipe the index and the zone set after it. Start and
      // finish keep the reset values. Slots from 4 on are not touched, so the task is expected to
      // be empty beforehand.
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
    // Comes last, since it works from the points, the area flag and the active point set above.
    RefreshTask();
  }

  void OpenScreen(unsigned w, unsigned h) {
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(w, h, true));
    SetFormsMainWindow(main.get());
    // A square screen counts as portrait.
    ScreenLandscape = w > h;
  }
  // Needs an open form, so it is for use inside a step. A name the form does not have gives null.
  DataField* Field(const char* name) {
    WndProperty* p = Property(name);
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  // The pilot's edit of a field: the value, then the field shows it.
  void Edit(const char* name, double value) {
    // A missing field ends only this function; the calling step goes on.
    ASSERT_NE(Field(name), nullptr) << name;
    Field(name)->SetAsFloat(value);
    Property(name)->RefreshDisplay();
  }
  // A control that is hidden and one that does not exist both give false, so a mistyped name looks
  // like a hidden control.
  bool Shown(const char* name) {
    WindowControl* c = Form()->FindByName(name);
    return c != nullptr && c->IsVisible();
  }
  void ExpectScreen(const std::string& reference) {
    // Forces a full redraw, so the newest picture in the test's folder is the present state and
    // not an earlier partial update.
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }

  // Created with the fixture, so it is ready when SetUp starts saving; destroying it writes the
  // saved values back.
  std::unique_ptr<zvtest::GlobalsSaver> saved = std::make_unique<zvtest::GlobalsSaver>();
  zv::ManualClock clock;
  // Declared after the clock it refers to, so it is destroyed before it.
  std::unique_ptr<zvtest::ClockInstalled> installed;
};

}  // namespace taskdialogs
