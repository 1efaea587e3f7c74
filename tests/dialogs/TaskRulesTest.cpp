// The task rules, time gates and start confirmation dialogs: what they
// store and show in the pilot's units, and how every task form fits its
// screen.
#include "dialogs/TaskDialogsSupport.h"

using namespace taskdialogs;

namespace {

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

}  // namespace
