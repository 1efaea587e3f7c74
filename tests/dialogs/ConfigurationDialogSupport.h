// The system configuration on the emulated screen, opened as the Setup event
// opens it (SystemConfiguration): the pages and their controls, where a
// control lies in its form, and the fixture that runs steps inside the
// dialog's modal loop. The configuration dialog's tests share it.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/SettingsChange.h"
#include "calc/PassRequests.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/ProfileKeys.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/DialogScript.h"
#include "draw/DataOptions.h"
#include "lib/UTF8.h"
#include "platform/font/FontSet.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/terrain/TerrainTestSupport.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/dialog/DialogTestSupport.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace configdialog {

// The page frames of the system form, in page order.
const char* const kPageFrames[] = {
    "frmSite",          "frmAirspace",        "frmDisplay",         "frmTerrain",         "frmFinalGlide",
    "frmSafety",        "frmUnits",           "frmInterface",       "frmAppearance",      "frmFonts",
    "frmVarioAppearance", "frmTask",          "frmAlarms",          "frmInfoBoxCruise",   "frmInfoBoxCircling",
    "frmInfoBoxFinalGlide", "frmInfoBoxAuxiliary", "frmLogger",     "frmWaypointEdit",    "frmSpecials1",
    "frmSpecials2",     "frmEngineering1",
};

// Each page's controls: a kind letter (F file, E choice, B yes/no, N number,
// T read-only text, C button) and the name.
struct PageControls {
  // Null only while SystemPages is still building the info-box pages.
  const char* frame;
  std::vector<const char*> controls;
};

// The pages come in the same order as kPageFrames: 13 written out here, four info-box pages at
// positions 13 to 16, then five more, 22 in all. A page added to one list needs the same place in
// the other.
inline std::vector<PageControls> SystemPages() {
  std::vector<PageControls> pages = {
      {"frmSite",
       {"FprpMapFile", "FprpTerrainFile", "FprpWaypointFile", "FprpAdditionalWaypointFile", "FprpAirspaceFile",
        "FprpAdditionalAirspaceFile", "FprpAirfieldFile", "EprpWaypointsOutOfRange", "FprpLanguageFile",
        "CcmdZVMapOpen"}},
      {"frmAirspace",
       {"EprpAirspaceDisplay", "NprpClipAltitude", "NprpAltWarningMargin", "EprpAirspaceFillType",
        "EprpAirspaceOpacity", "EprpAspPermDisable", "CcmdAirspaceWarningParams", "CcmdAirspaceColours",
        "CcmdAirspaceMode"}},
      {"frmDisplay",
       {"EprpWaypointLabels", "EprpTrail", "EprpOrientation", "NprpAutoOrientScale", "BprpAutoZoom",
        "BprpTrailDrift", "EprpSnailScale", "BprpCirclingZoom", "EprpDeclutterMode", "EprpNewMapDeclutter"}},
      {"frmTerrain",
       {"EprpTerrainRamp", "BprpAutoContrast", "NprpTerrainContrast", "NprpTerrainBrightness", "BprpShading",
        "EprpBgMapcolor", "NprpZVMaxLabels", "CcmdSetTopology"}},
      {"frmFinalGlide",
       {"EprpAutoWind", "NprpWindCalcSpeed", "NprpWindCalcTime", "BprpAutoMcStatus", "EprpAutoMcMode",
        "EprpAverEffTime", "EprpThermalLocator", "BprpOrbiter", "BprpAutoForceFinalGlide",
        "BprpEnableNavBaroAltitude"}},
      {"frmSafety",
       {"NprpSafetyAltitudeArrival", "EprpSafetyAltitudeMode", "NprpSafetyAltitudeTerrain", "NprpSafetyMacCready",
        "NprpBugs", "BprpUseTotalEnergy", "BprpBestWarning", "BprpLockSettingsInFlight"}},
      {"frmUnits",
       {"EprpUnitsSpeed", "EprpUnitsDistance", "EprpUnitsLift", "EprpUnitsAltitude", "EprpUnitsTaskSpeed",
        "EprpUnitsLatLon", "EprpPressureHg", "NprpUTCOffset", "TprpLocalTime", "EprpEarthModel"}},
      {"frmInterface",
       {"CcmdSetCustomKeys", "CcmdSetCustomMenu", "CcmdSetInfoPages", "CcmdSetBottomBar", "CcmdSetMultimaps",
        "NprpMenuTimeout"}},
      {"frmAppearance",
       {"NprpGliderScreenPosition", "EprpAppIndLandable", "EprpMapBox", "EprpArrivalValue", "EprpAppInverseInfoBox",
        "EprpOutlinedTp", "EprpOverColor", "EprpTpFilter", "BprpHideUnits", "EprpBarOpacity"}},
      {"frmFonts",
       {"EprpOverlayTarget", "EprpOverlayValues", "EprpFontMapWaypoint", "EprpFontMapTopology", "EprpFontInfopage1L",
        "EprpFontBottomBar", "EprpFontVisualGlide", "BprpUseTwoLines"}},
      {"frmVarioAppearance",
       {"EprpOverlayClock", "EprpFinalGlideTerrain", "EprpGlideBarMode", "EprpZVVarioBar", "EprpZVVarioVal",
        "EprpThermalBar", "BprpTrackBar", "EprpEnableFLARMMap", "CcmdSetOverlays"}},
      {"frmTask",
       {"EprpAutoAdvance", "EprpTaskStartLine", "NprpTaskStartRadius", "EprpTaskFAISector", "NprpTaskSectorRadius",
        "EprpTaskFinishLine", "NprpTaskFinishRadius", "CcmdTaskRules"}},
      {"frmAlarms",
       {"NprpAlarmMaxAltitude1", "NprpAlarmMaxAltitude2", "NprpAlarmMaxAltitude3", "NprpAlarmTakeoffSafety",
        "EprpAlarmGearWarning", "NprpAlarmGearAltitude", "BprpSonarWarning"}},
  };
  // The info-box pages point into these strings without owning them. Each call clears and refills
  // the vector, so a result from an earlier call must no longer be used.
  static std::vector<std::string> names;  // the info-box names live as long as the test
  names.clear();
  names.reserve(32);
  for (const char* mode : {"Cruise", "Circling", "FinalGlide", "Aux"}) {
    PageControls page{nullptr, {}};
    for (int i = 0; i < 8; ++i) names.push_back(std::string("EprpInfoBox") + mode + std::to_string(i));
    // The page is added empty to hold its place; frame and controls follow once all 32 names
    // exist, when no further push_back can move the strings.
    pages.push_back(page);
  }
  const char* frames[] = {"frmInfoBoxCruise", "frmInfoBoxCircling", "frmInfoBoxFinalGlide", "frmInfoBoxAuxiliary"};
  for (int m = 0; m < 4; ++m) {
    // 13 is the number of pages written out above and has to change with them. Names lie in blocks
    // of eight: for m = 1 and i = 3, names[11] is "EprpInfoBoxCircling3" on page 14.
    pages[13 + m].frame = frames[m];
    for (int i = 0; i < 8; ++i) pages[13 + m].controls.push_back(names[m * 8 + i].c_str());
  }
  pages.push_back({"frmLogger", {"BprpLoggerShortName", "BprpDisableAutoLogger"}});
  pages.push_back({"frmWaypointEdit", {"CcmdWaypointNew", "CcmdWaypointEdit", "CcmdWaypointSave", "CcmdWaypointDelete"}});
  pages.push_back({"frmSpecials1",
                   {"BprpSaveRuntime", "BprpSetSystemTimeFromGPS", "BprpAutoBacklight", "BprpAutoSoundVolume",
                    "EprpAndroidScreenOrientation", "EprpFontRenderer", "BprpEngineeringMenu"}});
  pages.push_back({"frmSpecials2",
                   {"EprpPGClimbZoom", "EprpPGCruiseZoom", "NprpPGAutoZoomThreshold", "BprpUseUngestures",
                    "BprpPGOptimizeRoute"}});
  pages.push_back({"frmEngineering1",
                   {"NprpDebounceTimeout", "FprpInputFile", "EprpCheckSum", "EprpIphoneGestures",
                    "NprpGPSAltitudeOffset"}});
  return pages;
}

// Tells whether a control is of the kind its letter promises, by the dynamic type of its data
// field. A null control gives false for every letter, since each cast then yields null, so a
// missing control counts as a mismatch.
inline bool KindMatches(char kind, WindowControl* control) {
  if (kind == 'C') return dynamic_cast<WndButton*>(control) != nullptr;
  auto* p = dynamic_cast<WndProperty*>(control);
  if (p == nullptr) return false;
  DataField* f = p->GetDataField();
  switch (kind) {
  case 'F': return dynamic_cast<DataFieldFileReader*>(f) != nullptr;
  case 'E': return dynamic_cast<DataFieldEnum*>(f) != nullptr;
  case 'B': return dynamic_cast<DataFieldBoolean*>(f) != nullptr;
  case 'N': return dynamic_cast<DataFieldFloat*>(f) != nullptr;
  // Read-only text is recognised by having no data field at all, so the absence of one is the
  // expected case here.
  case 'T': return f == nullptr && p->GetReadOnly();
  default: return false;
  }
}

using zvtest::Apart;
using zvtest::InForm;
using zvtest::Within;

using zvtest::Centre;

// Message boxes are recorded; yes/no questions get the answer set.
inline int yes_no_answer = IdNo;
// Stands in for the message box so that no test waits for a user. Each call is recorded, with null
// texts as empty strings. Only a type exactly equal to mbYesNo gets the chosen answer; anything
// else is answered with OK.
inline int AnswerBox(const char* text, const char* caption, MsgType_t type) {
  zvtest::ShownBoxes().push_back({text ? text : "", caption ? caption : "", type});
  return type == mbYesNo ? yes_no_answer : IdOk;
}

// Runs a test's steps inside the dialog's modal loop. A test sets the globals, opens the screen,
// queues steps with Then, Click, Keys or GoTo, and calls Run, which returns after the dialog has
// closed; stored results are checked after that.
class ConfigDialog : public zvtest::ProgramScreenTest {
protected:
  void SetUp() override {
    ProgramScreenTest::SetUp();
    Globals_Init();
    ZVProfileResetDefault();
    // The unit settings were just reset, so the units are told before anything is shown or
    // converted with them.
    Units::NotifyUnitChanged();
    FillDataOptions();  // the start values above emptied the table
    // No data files: the pickers show what the settings hold.
    for (char* file : {szMapFile, szTerrainFile, szWaypointFile, szAdditionalWaypointFile, szAirspaceFile,
                       szAdditionalAirspaceFile, szAirfieldFile, szInputFile})
      file[0] = '\0';
    WriteFile("_Language/ENGLISH.LNG");
    GlobalRunning = false;
    yes_no_answer = IdNo;
    // Installed last in the set-up, so boxes raised by the dialog are recorded and answered by
    // AnswerBox.
    SetMessageBoxAnswerer(AnswerBox);
  }
  void TearDown() override {
    // The answerers are global, and one that a test installed may refer to that test's objects, so
    // they are removed before the fixture goes away.
    SetWayPointSelectAnswerer(nullptr);
    SetWaypointEditAnswerer(nullptr);
    // The units and profiles a test chose do not reach the tests after it.
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    GlobalRunning = false;
    // The waypoints are released while the task data is locked, and before the base class takes
    // down the rest.
    LockTaskData();
    CloseWayPoints();
    UnlockTaskData();
    ProgramScreenTest::TearDown();
  }

  // A new main window; closing the old one quit its event queue.
  void Open(unsigned w = 240, unsigned h = 320) {
    // On the first call there is no window yet and the queue in place is used. Later the order
    // matters: window and watchdog go before the queue they work with, and the global event_queue
    // must point to the new queue before a window is set up again.
    if (main != nullptr) {
      main.reset();
      watchdog.reset();
      queue = std::make_unique<EventQueue>();
      event_queue = queue.get();
      watchdog = std::make_unique<zvtest::Watchdog>(*queue);
    }
    SetUpScreen(w, h);
  }

  // Steps run inside the dialog's modal loop, one after the other: each
  // step's own events are handled before the next step runs.
  void Then(std::function<void()> step) {
    // Only the first step pushes an event; RunNext pushes the one for each later step. Queuing
    // three steps therefore puts one event in the queue, and the steps cannot run in a row without
    // the events between them.
    if (steps.empty()) queue->Push(Event(RunNext, this));
    steps.push_back(std::move(step));
  }
  static void RunNext(void* self) {
    auto* test = static_cast<ConfigDialog*>(self);
    if (test->steps.empty()) return;
    // The step is taken out of the deque before it runs, so it may queue further steps itself. If
    // the last step does so, both Then and the line below push an event; the first runs the new
    // step, the second finds the deque empty and returns.
    std::function<void()> step = std::move(test->steps.front());
    test->steps.pop_front();
    step();
    // Pushed after the step has run, so this event stands behind the key and mouse events which
    // that step queued.
    if (!test->steps.empty()) test->queue->Push(Event(RunNext, test));
  }
  void Keys(std::initializer_list<unsigned> list) {
    // The keys are copied into a vector because the array behind an initializer_list does not
    // outlive the call, while the step runs later.
    Then([this, keys = std::vector<unsigned>(list)] {
      for (unsigned k : keys) queue->PushKeyPress(k);
    });
  }
  void Click(const char* name) {
    // The pointer is kept, not the text, so the name must live until the step runs; a string
    // literal does. The control is looked up at that moment on the topmost form, which may be one
    // that an earlier step opened.
    Then([this, name] {
      WindowControl* b = Form()->FindByName(name);
      ASSERT_NE(b, nullptr) << name;
      const RasterPoint p = Centre(b);
      // Press and release are only queued here, so the effect of the click is visible to the next
      // step and not within this one.
      queue->Push(Event(Event::MOUSE_DOWN, p));
      queue->Push(Event(Event::MOUSE_UP, p));
    });
  }
  // Turns pages with the Next button's operation until the frame shows.
  void GoTo(const char* frame) {
    Then([this, frame] {
      auto* next = dynamic_cast<WndButton*>(Form()->FindByName("cmdNext"));
      ASSERT_NE(next, nullptr);
      // There are 22 pages, so 23 turns cover a full round and a frame that does not appear ends
      // in the assertion instead of an endless loop. The handler is called directly, so each page
      // has turned when Shown is asked again.
      for (int i = 0; i < 23 && !Shown(frame); ++i) next->GetOnClickNotify()(next);
      ASSERT_TRUE(Shown(frame)) << frame;
    });
  }
  void Close() { Click("cmdClose"); }
  // Opens the system configuration as the Setup event does and runs the
  // steps queued so far inside it.
  void Run(short mode = 0) {
    // The click on Close is queued behind the test's own steps. Without it the modal loop below
    // would not end by itself.
    Close();
    SystemConfiguration(mode);
    // A step left over means that the dialog closed before the test had finished with it, so its
    // checks did not run.
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(main->dialogs.empty());
  }

  // The topmost open dialog, or null when none is open. The helpers below use the result without a
  // check, so they belong in steps that run while a dialog is open.
  WndForm* Form() { return main->dialogs.empty() ? nullptr : main->dialogs.back(); }
  WndProperty* Property(const char* name) { return dynamic_cast<WndProperty*>(Form()->FindByName(name)); }
  // Null when the name is unknown, when the control is not a property, and when the property has
  // no data field, as with read-only text.
  DataField* FieldOf(const char* name) {
    WndProperty* p = Property(name);
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  // A control that does not exist counts as not shown, so expecting false also passes for a
  // misspelt name.
  bool Shown(const char* name) {
    WindowControl* w = Form()->FindByName(name);
    return w != nullptr && w->IsVisible();
  }
  std::string ShownPage() {
    // The first visible frame in page order is returned, and an empty string when no page is
    // showing.
    for (const char* f : kPageFrames)
      if (Shown(f)) return f;
    return "";
  }
  void ExpectScreen(const std::string& reference) {
    // A full redraw is forced first, so that the newest update compared with the reference holds
    // the current state of the whole screen.
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }
  void WriteFile(const std::string& relative, const std::string& text = "x\n") {
    const std::string path = user.path() + "/" + relative;
    // The parent folders are created as needed, so a test can write to a folder such as _Polars
    // without preparing it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zvtest::WriteWholeFile(path, text);
  }

  // Steps waiting to run, oldest first: Then appends at the back and RunNext takes from the front.
  std::deque<std::function<void()>> steps;
};

}  // namespace configdialog
