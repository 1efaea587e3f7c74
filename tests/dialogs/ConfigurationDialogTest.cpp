// The system configuration on the emulated screen, opened as the Setup event
// opens it (SystemConfiguration): its two forms' layout, page turning, the
// values each control shows and stores back, the markers and messages of
// closing, the waypoint page, and what the saved profile then holds.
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

namespace {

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
  // The info-box pages are created with a null frame, which SystemPages fills in by index before
  // it returns.
  const char* frame;
  // The first character of an entry is the kind letter, so entry + 1 is the name to look up:
  // "FprpMapFile" means a file field called prpMapFile. The pointers are not owned. They refer to
  // string literals or, for the info boxes, to the static names inside SystemPages.
  std::vector<const char*> controls;
};

// Builds the expected table in the order of kPageFrames: 13 pages written out, then the four
// info-box pages at indexes 13 to 16, then five more pages, 22 in all. The form test compares this
// table with the loaded forms, so a control added to a page of the system form must be added here
// too.
std::vector<PageControls> SystemPages() {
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
  static std::vector<std::string> names;  // the info-box names live as long as the test
  // Clearing the names invalidates the info-box pointers of a table returned earlier. A caller
  // must finish with one result before it asks for the next.
  names.clear();
  // Four modes with eight boxes each make 32 names. Their c_str pointers are taken in the second
  // loop, after the last push_back. A name added later than that could move the strings and leave
  // the pages with dangling pointers.
  names.reserve(32);
  for (const char* mode : {"Cruise", "Circling", "FinalGlide", "Aux"}) {
    PageControls page{nullptr, {}};
    for (int i = 0; i < 8; ++i) names.push_back(std::string("EprpInfoBox") + mode + std::to_string(i));
    pages.push_back(page);
  }
  const char* frames[] = {"frmInfoBoxCruise", "frmInfoBoxCircling", "frmInfoBoxFinalGlide", "frmInfoBoxAuxiliary"};
  for (int m = 0; m < 4; ++m) {
    // 13 is the number of pages written out above, so adding one there means changing it here and
    // in the loop below. The name index runs by mode and then by box: m = 2 and i = 3 give
    // names[19], which is "EprpInfoBoxFinalGlide3".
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

// Decides by the run-time type: a button for C, otherwise a property whose data field has the
// class the letter stands for. A property without a data field fails F, E, B and N, because a
// dynamic_cast of null gives null. An unknown letter fails as well, so a typing error in the table
// shows up as a failed test.
bool KindMatches(char kind, WindowControl* control) {
  if (kind == 'C') return dynamic_cast<WndButton*>(control) != nullptr;
  auto* p = dynamic_cast<WndProperty*>(control);
  if (p == nullptr) return false;
  DataField* f = p->GetDataField();
  switch (kind) {
  case 'F': return dynamic_cast<DataFieldFileReader*>(f) != nullptr;
  case 'E': return dynamic_cast<DataFieldEnum*>(f) != nullptr;
  case 'B': return dynamic_cast<DataFieldBoolean*>(f) != nullptr;
  case 'N': return dynamic_cast<DataFieldFloat*>(f) != nullptr;
  // Read-only text is the one kind that must have no data field; its text is set on the property
  // itself.
  case 'T': return f == nullptr && p->GetReadOnly();
  default: return false;
  }
}

// The rectangle of a control in the coordinates of its form's client area.
PixelRect InForm(WindowControl* w, WindowControl* client) {
  // Starts from the control's own rectangle and adds the left and top of each ancestor up to, but
  // not including, the client area. A control at 2,10 in a frame at 0,30 comes out at 2,40. If the
  // client is not among the ancestors, the walk ends at the topmost window.
  PixelRect r = w->GetPositionRect();
  for (WindowControl* p = w->GetParent(); p != nullptr && p != client; p = p->GetParent()) {
    const PixelRect o = p->GetPositionRect();
    r.left += o.left;
    r.right += o.left;
    r.top += o.top;
    r.bottom += o.top;
  }
  return r;
}

// Shared edges count as inside, but the inner rectangle must have a width and a height. A control
// laid out with zero size therefore fails, even though it would fit anywhere.
bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

// Right and bottom are taken as the first pixel outside, so neighbours that touch are apart: a
// rectangle ending at 100 and one starting at 100 do not overlap.
bool Apart(const PixelRect& a, const PixelRect& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// Gives the middle of a window in main window coordinates, which is what the mouse events of Click
// need. The positions of the window and its ancestors are added, leaving out the topmost window,
// which has no parent. A 60 by 30 button at 10,200 in a form at 0,0 gives 40,215.
RasterPoint Centre(const Window* w) {
  RasterPoint p{w->GetWidth() / 2, w->GetHeight() / 2};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return p;
}

// Message boxes are recorded; yes/no questions get the answer set.
int yes_no_answer = IdNo;
// Stands in for the real message box and returns at once, so no test waits for a pilot. Null texts
// are recorded as empty strings. A box of a type other than mbYesNo gets IdOk, whatever
// yes_no_answer holds.
int AnswerBox(const char* text, const char* caption, MsgType_t type) {
  zvtest::ShownBoxes().push_back({text ? text : "", caption ? caption : "", type});
  return type == mbYesNo ? yes_no_answer : IdOk;
}

// Fixture that drives the modal dialog from inside its own loop. A test sets the settings, calls
// Open, queues steps with Then, Keys, Click and GoTo, and calls Run, which blocks until the queued
// click on Close has ended the dialog. Checks of controls belong in a step, because the form
// exists only during Run; checks of stored settings belong after Run.
class ConfigDialog : public zvtest::ProgramScreenTest {
protected:
  // The order matters. The factory settings come first, the unit factors are then recomputed from
  // them, and the data options are refilled after the reset that emptied them. The file names are
  // cleared last, since the reset gives them demo names.
  void SetUp() override {
    ProgramScreenTest::SetUp();
    Globals_Init();
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    FillDataOptions();  // the start values above emptied the table
    // No data files: the pickers show what the settings hold.
    for (char* file : {szMapFile, szTerrainFile, szWaypointFile, szAdditionalWaypointFile, szAirspaceFile,
                       szAdditionalAirspaceFile, szAirfieldFile, szInputFile})
      file[0] = '\0';
    // Puts one language file where the language picker can find it. The test that chooses the
    // empty entry in place of ENGLISH.LNG depends on this file being there.
    WriteFile("_Language/ENGLISH.LNG");
    // The tests that want picked files to be loaded when the settings are left set this to true
    // themselves.
    GlobalRunning = false;
    yes_no_answer = IdNo;
    SetMessageBoxAnswerer(AnswerBox);
  }
  void TearDown() override {
    // The answerers are set through free functions and are not tied to the fixture object, so one
    // left in place would still answer in the next test.
    SetWayPointSelectAnswerer(nullptr);
    SetWaypointEditAnswerer(nullptr);
    // The units and profiles a test chose do not reach the tests after it.
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    GlobalRunning = false;
    // The waypoint list is shared data and is emptied under the task lock, as the tests also hold
    // that lock when they read it.
    LockTaskData();
    CloseWayPoints();
    UnlockTaskData();
    ProgramScreenTest::TearDown();
  }

  // A new main window; closing the old one quit its event queue.
  void Open(unsigned w = 240, unsigned h = 320) {
    // On the first call there is nothing to take down. On later calls the window goes first, then
    // the watchdog, which was built on the old queue, and only then is the queue replaced. The raw
    // pointer event_queue must follow the new queue, and the new watchdog is made on it before the
    // screen is set up.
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
    // Only the first step of a chain pushes an event; RunNext pushes the following ones one at a
    // time. If each step pushed its own event here, all steps would stand in the queue ahead of
    // the key presses and clicks that the earlier steps produce.
    if (steps.empty()) queue->Push(Event(RunNext, this));
    steps.push_back(std::move(step));
  }
  static void RunNext(void* self) {
    auto* test = static_cast<ConfigDialog*>(self);
    if (test->steps.empty()) return;
    // The step is taken out of the deque before it runs, so a step that enters a loop of its own,
    // as the help test does, is not found there a second time.
    std::function<void()> step = std::move(test->steps.front());
    test->steps.pop_front();
    step();
    // The next turn goes in behind the events the step has just pushed. After a Click on a button
    // that opens a sub-dialog, the mouse events are handled first, and the next step then runs in
    // the loop of that sub-dialog.
    if (!test->steps.empty()) test->queue->Push(Event(RunNext, test));
  }
  // The keys are copied into a vector because the array behind an initializer_list is gone by the
  // time the step runs. All presses of one call are pushed in a single step, so a check between
  // two keys needs two calls. They go to whatever has the focus at that moment.
  void Keys(std::initializer_list<unsigned> list) {
    Then([this, keys = std::vector<unsigned>(list)] {
      for (unsigned k : keys) queue->PushKeyPress(k);
    });
  }
  // The control is looked up when the step runs, not when it is queued, so the position is that of
  // the current form. The step keeps the pointer to the name, which must stay valid until Run
  // returns; the callers pass literals or names from tables that do. A failed ASSERT ends this
  // step, and the remaining steps still run.
  void Click(const char* name) {
    Then([this, name] {
      WindowControl* b = Form()->FindByName(name);
      ASSERT_NE(b, nullptr) << name;
      const RasterPoint p = Centre(b);
      queue->Push(Event(Event::MOUSE_DOWN, p));
      queue->Push(Event(Event::MOUSE_UP, p));
    });
  }
  // Turns pages with the Next button's operation until the frame shows.
  void GoTo(const char* frame) {
    Then([this, frame] {
      // From any of the 22 pages another one is at most 21 turns away. The limit of 23 ends the
      // loop for a frame that does not come up, such as the engineering page while its menu is
      // off, and the assertion after it reports the frame.
      auto* next = dynamic_cast<WndButton*>(Form()->FindByName("cmdNext"));
      ASSERT_NE(next, nullptr);
      for (int i = 0; i < 23 && !Shown(frame); ++i) next->GetOnClickNotify()(next);
      ASSERT_TRUE(Shown(frame)) << frame;
    });
  }
  void Close() { Click("cmdClose"); }
  // Opens the system configuration as the Setup event does and runs the
  // steps queued so far inside it.
  void Run(short mode = 0) {
    // The click on Close is queued behind the test's own steps, so they must all be queued before
    // this call. SystemConfiguration returns when the dialog has closed. Steps left over then mean
    // that it closed too early. Mode 0 is the system form and mode 1 the pilot's form.
    Close();
    SystemConfiguration(mode);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(main->dialogs.empty());
  }

  // With a sub-dialog open, the configuration is the back entry of the list and the sub-dialog the
  // front one, so this still returns the configuration. It is null outside Run, and the helpers
  // that look up a name use it without a check, so they belong inside steps.
  WndForm* Form() { return main->dialogs.empty() ? nullptr : main->dialogs.back(); }
  WndProperty* Property(const char* name) { return dynamic_cast<WndProperty*>(Form()->FindByName(name)); }
  // Null stands both for a name that is missing or is no property and for a property without a
  // data field, such as prpLocalTime.
  DataField* FieldOf(const char* name) {
    WndProperty* p = Property(name);
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  bool Shown(const char* name) {
    WindowControl* w = Form()->FindByName(name);
    return w != nullptr && w->IsVisible();
  }
  // Returns the first visible frame in page order, or an empty string if none of the system form's
  // frames shows, so a comparison with a frame name then fails with a readable message.
  std::string ShownPage() {
    for (const char* f : kPageFrames)
      if (Shown(f)) return f;
    return "";
  }
  // Redraws the whole window before the newest recorded update is taken, so that the image does
  // not depend on which parts the last events happened to repaint. The reference name is relative
  // to the dialogs folder.
  void ExpectScreen(const std::string& reference) {
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }
  // The path is relative to the test's user folder, and missing folders on the way are created.
  // The default content is a placeholder for tests in which it matters only that the file exists.
  void WriteFile(const std::string& relative, const std::string& text = "x\n") {
    const std::string path = user.path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zvtest::WriteWholeFile(path, text);
  }

  // Steps not yet run, the next one in front. Then relies on it being empty to know that no
  // RunNext event is waiting.
  std::deque<std::function<void()>> steps;
};

}  // namespace

// ---- forms

TEST_F(ConfigDialog, BothFormsHoldEveryControlInsideItsFrameInBothSizes) {
  struct ScreenCase {
    unsigned w, h;
  } screens[] = {{240, 320}, {600, 800}};
  const std::vector<PageControls> pages = SystemPages();
  // Form 668 is the portrait layout and 669 the landscape one. Each is loaded at two sizes, with
  // width and height swapped for 669, so 240x320 becomes 320x240 and 600x800 becomes 800x600.
  for (unsigned id : {668u, 669u}) {
    for (const ScreenCase& s : screens) {
      SCOPED_TRACE(testing::Message() << id << " at " << s.w << "x" << s.h);
      const bool landscape = id == 669;
      main.reset();
      SetUpScreen(landscape ? s.h : s.w, landscape ? s.w : s.h);
      std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      EXPECT_STREQ(form->GetWndName(), "frmConfiguration");
      WindowControl* client = form->GetClientArea();
      const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
      // Collects the rectangles of the buttons outside the pages. Each new button is compared with
      // those already there, which covers each pair once, and every page frame is later compared
      // with the whole list.
      std::vector<PixelRect> outside;
      for (const char* name : {"cmdNext", "cmdPrev", "cmdClose", "cmdCopy", "cmdPaste"}) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Within(InForm(b, client), area));
        EXPECT_GE(b->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        for (const PixelRect& other : outside) EXPECT_TRUE(Apart(other, InForm(b, client)));
        outside.push_back(InForm(b, client));
      }
      ASSERT_EQ(pages.size(), 22u);
      for (const PageControls& page : pages) {
        SCOPED_TRACE(page.frame);
        WindowControl* frame = form->FindByName(page.frame);
        ASSERT_NE(frame, nullptr);
        const PixelRect fr = InForm(frame, client);
        EXPECT_TRUE(Within(fr, area));
        for (const PixelRect& b : outside) EXPECT_TRUE(Apart(b, fr)) << "a button over the page";
        std::vector<PixelRect> rows;
        for (const char* entry : page.controls) {
          SCOPED_TRACE(entry + 1);
          WindowControl* c = form->FindByName(entry + 1);
          ASSERT_NE(c, nullptr);
          // The lookup starts at the form, so a control sitting on the wrong page would still be
          // found. Comparing the parent ties it to the page the table gives.
          EXPECT_EQ(c->GetParent(), frame);
          EXPECT_TRUE(KindMatches(entry[0], c));
          if (entry[0] == 'C') {
            EXPECT_GE(c->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
          }
          const PixelRect r = InForm(c, client);
          EXPECT_TRUE(Within(r, fr));
          for (const PixelRect& other : rows) EXPECT_TRUE(Apart(other, r));
          rows.push_back(r);
        }
        // The loop above proves that the table's controls are on the page; the equal count proves
        // that there is nothing else on it.
        EXPECT_EQ(frame->Clients().size(), page.controls.size()) << "no control the tables do not name";
      }
      // The form is destroyed before the next round resets the main window it was loaded for.
      form.reset();
      SetFormsMainWindow(nullptr);
    }
  }
}

TEST_F(ConfigDialog, TheFormsDifferWhereTheOrientationsDo) {
  struct Difference {
    const char* control;
    const char* portrait;
    const char* landscape;
    std::function<std::string(WndProperty*)> what;
  };
  auto caption = [](WndProperty* p) { return std::string(p->GetCaption()); };
  auto help = [](WndProperty* p) { return std::string(p->GetHelpText() ? p->GetHelpText() : ""); };
  // Finds the upper limit by setting a value far beyond it and reading back what the field kept:
  // 10 for the portrait prpSafetyMacCready and 100 for the landscape one. This changes the field,
  // which does no harm because the form is thrown away without being stored.
  auto max = [](WndProperty* p) {
    p->GetDataField()->SetAsFloat(1e6);
    return std::to_string(std::lround(p->GetDataField()->GetAsFloat()));
  };
  auto keyboard = [](WndProperty* p) { return std::string(p->GetUseKeyboard() ? "keyboard" : "none"); };
  const Difference differences[] = {
      {"prpAutoForceFinalGlide", MsgToken(108), MsgToken(107), caption},
      {"prpSafetyMacCready", "10", "100", max},
      {"prpUTCOffset", "_@H1177_", "_@H177_", help},
      {"prpLocalTime", MsgToken(402), MsgToken(401), caption},
      {"prpAppInverseInfoBox", MsgToken(362), MsgToken(361), caption},
      {"prpGPSAltitudeOffset", "none", "keyboard", keyboard},
  };
  Open();
  for (unsigned id : {668u, 669u}) {
    std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
    ASSERT_NE(form, nullptr);
    for (const Difference& d : differences) {
      auto* p = dynamic_cast<WndProperty*>(form->FindByName(d.control));
      ASSERT_NE(p, nullptr) << d.control;
      EXPECT_EQ(d.what(p), id == 668 ? d.portrait : d.landscape) << d.control << " in " << id;
    }
  }
}

// The token numbers a shipped language file defines: "_@M<n> ..." lines of
// the messages, "@<n>" headers of the help texts.
std::set<unsigned> ShippedTokens(const char* file, const char* prefix) {
  std::set<unsigned> numbers;
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/../../data/system/_Language/" + file);
  const size_t n = std::strlen(prefix);
  for (std::string line; std::getline(in, line);) {
    // A line counts only if a digit follows the prefix at once, which leaves out other text
    // starting with the same characters. stoul stops at the first character that is no digit, so
    // "_@M12 Text" gives 12. A file that cannot be opened gives an empty set, which the caller
    // catches with its minimum of 100 tokens.
    if (line.compare(0, n, prefix) == 0 && line.size() > n && std::isdigit(static_cast<unsigned char>(line[n])))
      numbers.insert(static_cast<unsigned>(std::stoul(line.substr(n))));
  }
  return numbers;
}

// The number of a token text "_@<kind><n>_", or -1 for any other text.
long TokenNumber(const char* text, char kind) {
  // The suppressed letter is not counted by sscanf, so a match returns 1 for the number alone. %n
  // is stored only when the closing underscore was matched; otherwise used stays 0 and the text is
  // refused. "_@H1177_" asked for as H sets used to 8, the end of the text, and gives 1177. Asked
  // for as M it gives -1.
  unsigned n = 0;
  int used = 0;
  if (text == nullptr || std::sscanf(text, "_@%*1[MH]%u_%n", &n, &used) != 1 || text[2] != kind ||
      text[used] != '\0' || used == 0)
    return -1;
  return n;
}

// Walks the window tree depth first and appends to the list without clearing it, so the caller
// passes an empty one.
void EveryProperty(WindowControl* w, std::vector<WndProperty*>& out) {
  if (auto* p = dynamic_cast<WndProperty*>(w)) out.push_back(p);
  for (WindowControl* client : w->Clients()) EveryProperty(client, out);
}

// A field the pilot cannot read the help of, or whose caption is a token the
// language lacks, shows him a blank or an error text where he needs the
// meaning of a setting. The plain fields take caption, help and choices from
// their key rows; the forms must carry the same.
TEST_F(ConfigDialog, EveryFieldHasACaptionAndHelpTheLanguageFilesHold) {
  const std::set<unsigned> messages = ShippedTokens("ENG_MSG.TXT", "_@M");
  const std::set<unsigned> helps = ShippedTokens("ENG_HELP.TXT", "@");
  // Guards the checks below against a language file that was not found or not understood. Without
  // it, each field would fail and hide the real cause.
  ASSERT_GT(messages.size(), 100u);
  ASSERT_GT(helps.size(), 100u);
  Open();
  std::unique_ptr<WndForm> portrait(dlgLoadFromXML(nullptr, 668));
  std::unique_ptr<WndForm> landscape(dlgLoadFromXML(nullptr, 669));
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(landscape, nullptr);

  size_t count = 0;
  const ProfileKey* keys = ProfileKeyTable(&count);
  size_t fields = 0;
  for (const ProfileKey& key : std::span(keys, count)) {
    const ProfileField& field = key.field;
    if (field.widget == ProfileWidget::None) continue;
    SCOPED_TRACE(key.name);
    ++fields;
    const long caption = TokenNumber(field.caption, 'M');
    EXPECT_TRUE(caption >= 0 && messages.count(caption)) << field.caption;
    const long help = TokenNumber(field.help, 'H');
    EXPECT_TRUE(help >= 0 && helps.count(help)) << field.help;
    // The choices stand in one string, separated by bars. A choice written as a token must be in
    // the message file, while plain text, such as a unit's name, is taken as it is. A choice field
    // with fewer than two positions would leave nothing to choose.
    if (field.widget == ProfileWidget::Choice) {
      ASSERT_NE(field.choices, nullptr);
      std::stringstream choices(field.choices);
      int positions = 0;
      for (std::string choice; std::getline(choices, choice, '|'); ++positions) {
        if (choice.compare(0, 2, "_@") == 0) {
          const long n = TokenNumber(choice.c_str(), 'M');
          EXPECT_TRUE(n >= 0 && messages.count(n)) << choice;
        }
      }
      EXPECT_GE(positions, 2);
    }
    for (WndForm* form : {portrait.get(), landscape.get()}) {
      auto* p = dynamic_cast<WndProperty*>(form->FindByName(field.name));
      ASSERT_NE(p, nullptr) << field.name;
      EXPECT_STREQ(p->GetHelpText(), field.help);
    }
    // The caption is compared in the portrait form alone, because the landscape form has other
    // captions for some fields, as TheFormsDifferWhereTheOrientationsDo lists. The help text must
    // agree in both.
    auto* p = dynamic_cast<WndProperty*>(portrait->FindByName(field.name));
    EXPECT_STREQ(p->GetCaption(), MsgToken(static_cast<unsigned>(caption)));
  }
  EXPECT_GT(fields, 30u);

  // The first part went through the key table. This part goes through the forms, so it also
  // reaches fields that have no widget in the table, such as the file pickers and info boxes.
  for (WndForm* form : {portrait.get(), landscape.get()}) {
    std::vector<WndProperty*> properties;
    EveryProperty(form, properties);
    EXPECT_GT(properties.size(), 100u);
    for (WndProperty* p : properties) {
      SCOPED_TRACE(p->GetWndName());
      EXPECT_NE(p->GetCaption(), nullptr);
      EXPECT_STRNE(p->GetCaption(), "");
      const std::string name = p->GetWndName();
      // The info boxes explain their mode and value on their own; the local
      // time is a read-only display.
      if (name.starts_with("prpInfoBox") || name == "prpLocalTime") continue;
      const long help = TokenNumber(p->GetHelpText(), 'H');
      EXPECT_TRUE(help >= 0 && helps.count(help)) << (p->GetHelpText() ? p->GetHelpText() : "no help");
    }
  }
}

// ---- pages

TEST_F(ConfigDialog, PagesTurnWithTheKeysAndLeaveTheEngineeringPageOutUnlessItIsOn) {
  Open();
  // Key 54 turns one page back and 55 one page on, with the focus moving to the matching button.
  // From the first page, back wraps to the last one in the cycle, which is frmSpecials2 while the
  // engineering menu is off and frmEngineering1 while it is on.
  EngineeringMenu = false;
  GoTo("frmSite");
  Keys({54});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmSpecials2") << "the engineering page is left out";
    EXPECT_TRUE(Form()->FindByName("cmdPrev")->HasFocus());
  });
  Keys({55});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmSite");
    EXPECT_TRUE(Form()->FindByName("cmdNext")->HasFocus());
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(10));
  });
  Keys({55, 55});
  Then([this] { EXPECT_EQ(ShownPage(), "frmDisplay"); });
  Run();

  // The page is remembered; with the engineering menu on it is in the cycle.
  EngineeringMenu = true;
  Then([this] { EXPECT_EQ(ShownPage(), "frmDisplay"); });
  GoTo("frmSite");
  Keys({54});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmEngineering1");
    EXPECT_STREQ(Form()->GetCaption(), "24 Engineering Menu") << "a caption that is no token";
  });
  Run();

  // A remembered engineering page opens on page 0 once the menu is off.
  EngineeringMenu = false;
  Then([this] { EXPECT_EQ(ShownPage(), "frmSite"); });
  Run();
}

TEST_F(ConfigDialog, CopyAndPasteBelongToTheInfoBoxPagesOnly) {
  Open();
  GoTo("frmSite");
  // Walks the frames in table order and presses Next only after a frame that was showing. A page
  // left out of the cycle thus uses up no turn, and the table and the form stay in step.
  Then([this] {
    auto* next = dynamic_cast<WndButton*>(Form()->FindByName("cmdNext"));
    for (const char* frame : kPageFrames) {
      if (!Shown(frame)) continue;  // the engineering page is off
      const bool infobox = std::strncmp(frame, "frmInfoBox", 10) == 0;
      EXPECT_EQ(Shown("cmdCopy"), infobox) << frame;
      EXPECT_EQ(Shown("cmdPaste"), infobox) << frame;
      next->GetOnClickNotify()(next);
    }
  });
  Run();
}

TEST_F(ConfigDialog, APageWithoutFramesToTurnToStaysPut) {
  // The pilot's form holds one frame: the page stays 0, its frame shown.
  Open();
  Keys({55});
  Then([this] {
    EXPECT_TRUE(Shown("frmPilot"));
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(1785));
    EXPECT_FALSE(Shown("cmdCopy"));
  });
  Keys({54, 54});
  Then([this] { EXPECT_TRUE(Shown("frmPilot")); });
  // Mode 1 opens the form that holds frmPilot. The loop below opens modes 2 and 3 only to see that
  // they come up and close without a message.
  Run(1);
  for (short mode : {2, 3}) {
    Then([this] { EXPECT_NE(Form(), nullptr); });
    Run(mode);
  }
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

// A pilot sees every caption black on white beside its white box and the
// page button Previous framed in solid black as the focused control.
TEST_F(ConfigDialog, ReferenceImagesOfTheAirspaceUnitsAndCruiseInfoBoxPages) {
  Open();
  // Stops here if the fonts are not loaded, since the text would then differ from all three images
  // for a reason that has nothing to do with the layout.
  ASSERT_TRUE(MapWindowBoldFont.IsDefined()) << "the build's font files";
  GoTo("frmAirspace");
  Then([this] { ExpectScreen("config_668_page1.png"); });
  GoTo("frmUnits");
  // The pilot sees the factory units by their own names: kilometres per hour, kilometres, m/s, meters.
  Then([this] { ExpectScreen("config_668_page6.png"); });
  GoTo("frmInfoBoxCruise");
  Then([this] { ExpectScreen("config_668_page13.png"); });
  Run();
}

// ---- values shown and stored

TEST_F(ConfigDialog, EachValueIsShownAndStoredBackInItsUnits) {
  struct Case {
    const char* what;
    bool landscape;
    // Runs after the reset to factory settings and before the dialog opens, so it can choose a
    // unit as well as the stored value.
    std::function<void()> set;
    const char* control;
    const char* shown;
    // Changes the field inside the open dialog. Null tests the other rule: a value shown rounded
    // must come back exactly as it was stored.
    std::function<void(DataField*)> touch;  // null: left untouched
    std::function<void()> check;
  };
  // The stored scales do not depend on the unit shown. SAFETYALTITUDEARRIVAL and ClipAltitude are
  // in tenths of a metre, so 3000 is 300 m and 3048 is 304.8 m or 1000 ft. AlarmMaxAltitude1 and
  // GPSAltitudeOffset are in thousandths, so 1000000 is 1000 m or 3281 ft, and -12400 shows as -12
  // m.
  auto metres = [] { AltitudeUnit_Config = 1; };
  auto feet = [] { AltitudeUnit_Config = 0; };
  // Some of the numbers worked out: menu ticks are half seconds, so 9 shows as 4 s and an entered
  // 5 s stores 10. Contrast is a percentage of 255, so 127 is 49.8 and shows as 50, and 55 stores
  // 140. UTC 5:31 is 19860 seconds and shows as the nearest quarter, 5.50; 5.75 hours store 20700.
  // Bugs of 45 are raised to the field's lowest value, 50%.
  const Case cases[] = {
      {"safety height in metres", false, [&] { metres(); SAFETYALTITUDEARRIVAL = 3000; },
       "prpSafetyAltitudeArrival", "300 m", nullptr, [] { EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3000); }},
      {"safety height in feet", false, [&] { feet(); SAFETYALTITUDEARRIVAL = 3048; },
       "prpSafetyAltitudeArrival", "1000 ft", nullptr, [] { EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3048); }},
      {"clip altitude entered in feet", false, [&] { feet(); ClipAltitude = 10000; },
       "prpClipAltitude", "3281 ft", [](DataField* f) { f->SetAsFloat(5000); },
       [] { EXPECT_EQ(ClipAltitude, 15239); }},
      {"wind speed in km/h", false, [] { SpeedUnit_Config = 2; WindCalcSpeed = 27.778; },
       "prpWindCalcSpeed", "100 kh", nullptr, [] { EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778); }},
      {"wind speed in knots", false, [] { SpeedUnit_Config = 1; WindCalcSpeed = 27.778; },
       "prpWindCalcSpeed", "54 kt", nullptr, [] { EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778); }},
      {"UTC 5:45 in quarters", false, [] { UTCOffset = 5 * 3600 + 45 * 60; },
       "prpUTCOffset", "5.75", nullptr, [] { EXPECT_EQ(UTCOffset, 20700); }},
      {"UTC 5:45 in halves", true, [] { UTCOffset = 5 * 3600 + 45 * 60; },
       "prpUTCOffset", "5.8", nullptr, [] { EXPECT_EQ(UTCOffset, 20700); }},
      // A value shown rounded stays as it is until the pilot changes it.
      {"UTC 5:31", false, [] { UTCOffset = 5 * 3600 + 31 * 60; },
       "prpUTCOffset", "5.50", nullptr, [] { EXPECT_EQ(UTCOffset, 19860); }},
      {"UTC 5:31 set to 5.75", false, [] { UTCOffset = 5 * 3600 + 31 * 60; },
       "prpUTCOffset", "5.50", [](DataField* f) { f->SetAsFloat(5.75); }, [] { EXPECT_EQ(UTCOffset, 20700); }},
      {"menu time-out of 9 ticks", false, [] { MenuTimeout_Config = 9; },
       "prpMenuTimeout", "4 s", nullptr, [] { EXPECT_EQ(MenuTimeout_Config, 9); }},
      {"menu time-out of 9 ticks set to 5 s", false, [] { MenuTimeout_Config = 9; },
       "prpMenuTimeout", "4 s", [](DataField* f) { f->SetAsFloat(5); }, [] { EXPECT_EQ(MenuTimeout_Config, 10); }},
      {"contrast 128", false, [] { TerrainContrast = 128; },
       "prpTerrainContrast", "50", nullptr, [] { EXPECT_EQ(TerrainContrast, 128); }},
      {"contrast 127", false, [] { TerrainContrast = 127; },
       "prpTerrainContrast", "50", nullptr, [] { EXPECT_EQ(TerrainContrast, 127); }},
      {"contrast 127 set to 55", false, [] { TerrainContrast = 127; },
       "prpTerrainContrast", "50", [](DataField* f) { f->SetAsFloat(55); }, [] { EXPECT_EQ(TerrainContrast, 140); }},
      {"radius 1234 m", false, [] { DistanceUnit_Config = 2; StartRadius = 1234; },
       "prpTaskStartRadius", "1.25 km", nullptr, [] { EXPECT_EQ(StartRadius, 1234); }},
      {"radius 1234 m set to 2.5 km", false, [] { DistanceUnit_Config = 2; StartRadius = 1234; },
       "prpTaskStartRadius", "1.25 km", [](DataField* f) { f->SetAsFloat(2.5); },
       [] { EXPECT_EQ(StartRadius, 2500); }},
      {"radius 3000 m", false, [] { DistanceUnit_Config = 2; StartRadius = 3000; },
       "prpTaskStartRadius", "3.00 km", nullptr, [] { EXPECT_EQ(StartRadius, 3000); }},
      {"bugs 45 refused", false, [] { BUGS_Config = 1.0; },
       "prpBugs", "100%", [](DataField* f) { f->SetAsFloat(45); }, [] { EXPECT_DOUBLE_EQ(BUGS_Config, 0.5); }},
      {"bugs untouched", false, [] { BUGS_Config = 1.0; },
       "prpBugs", "100%", nullptr, [] { EXPECT_DOUBLE_EQ(BUGS_Config, 1.0); }},
      {"bugs of 85% untouched ask no restart", false, [] { BUGS_Config = 0.85; },
       "prpBugs", "85%", nullptr, [] {
         // Compared exactly and not with a tolerance: the slightest difference from a trip through
         // percent would count as a change and bring up the restart message.
         EXPECT_EQ(BUGS_Config, 0.85);
         EXPECT_TRUE(zvtest::ShownBoxes().empty());
       }},
      {"alarm in feet", false, [&] { feet(); AlarmMaxAltitude1 = 1000000; },
       "prpAlarmMaxAltitude1", "3281 ft", nullptr, [] { EXPECT_EQ(AlarmMaxAltitude1, 1000000u); }},
      {"GPS altitude offset", false, [&] { metres(); GPSAltitudeOffset = -12400; },
       "prpGPSAltitudeOffset", "-12 m", nullptr, [] { EXPECT_EQ(GPSAltitudeOffset, -12400); }},
      {"GPS altitude offset set to -13 m", false, [&] { metres(); GPSAltitudeOffset = -12400; },
       "prpGPSAltitudeOffset", "-12 m", [](DataField* f) { f->SetAsFloat(-13); },
       [] { EXPECT_EQ(GPSAltitudeOffset, -13000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zvtest::ShownBoxes().clear();
    // Each case starts from factory settings, so units set by an earlier one do not carry over.
    // The case's own settings come next, and the unit factors are recomputed from them before the
    // form is opened.
    ZVProfileResetDefault();
    c.set();
    Units::NotifyUnitChanged();
    if (c.landscape) Open(320, 240);
    else Open();
    // The step refers to the loop's case by reference, which is valid because Run finishes it
    // within the same round.
    Then([&] {
      WndProperty* p = Property(c.control);
      ASSERT_NE(p, nullptr);
      EXPECT_STREQ(p->GetText(), c.shown);
      if (c.touch) c.touch(p->GetDataField());
    });
    Run();
    c.check();
  }
}

TEST_F(ConfigDialog, AChangedUnitConvertsTheOtherPagesWithTheOldFactors) {
  AltitudeUnit_Config = 0;  // feet
  Units::NotifyUnitChanged();
  AlarmMaxAltitude1 = 1234567;  // shows 4051 ft
  AlarmMaxAltitude2 = 1234567;
  SAFETYALTITUDEARRIVAL = 3048;
  Open();
  Then([this] {
    // The numbers fit a factor of 3.281 feet to the metre: 1234.567 m give 4050.6, shown as 4051
    // ft, and an entered 4000 ft give 1219.1405 m, stored as 1219141.
    EXPECT_STREQ(Property("prpAlarmMaxAltitude1")->GetText(), "4051 ft");
    FieldOf("prpAlarmMaxAltitude1")->SetAsFloat(4000);
    // The unit changes in the same session as the height, before anything is stored. If closing
    // switched to the metre factor first, the 4000 entered as feet would be stored as 4000 m.
    FieldOf("prpUnitsAltitude")->SetAsInteger(1);  // metres
  });
  Run();
  EXPECT_EQ(ALTITUDEMODIFY, 1.0) << "the new factor after closing";
  EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3048) << "untouched";
  EXPECT_EQ(AlarmMaxAltitude1, 1219141u) << "4000 entered in the feet it was shown in";
  EXPECT_EQ(AlarmMaxAltitude2, 1234567u) << "untouched, not rounded through the feet";
}

// Each choice of the units page, against what the program then shows in it:
// the unit of the group, a distance or height written out, a coordinate.
TEST_F(ConfigDialog, EachUnitChoiceShowsTheNameOfTheUnitItGives) {
  const std::string deg = MsgToken(2179);
  struct Case {
    const char* control;
    int position;
    const char* label;
    UnitGroup_t group;  // ugNone: the coordinate format
    Units_t unit;
    std::string sample;  // 20 km, 1000 m or a position, as then written; empty: none
  };
  const Case cases[] = {
      {"prpUnitsDistance", 0, "Statute miles", ugDistance, unStatuteMiles, "12.4mi"},
      {"prpUnitsDistance", 1, "Nautical miles", ugDistance, unNauticalMiles, "10.8nm"},
      {"prpUnitsDistance", 2, "Kilometres", ugDistance, unKiloMeter, "20.0km"},
      {"prpUnitsAltitude", 0, "feet", ugAltitude, unFeet, "3281ft"},
      {"prpUnitsAltitude", 1, "meters", ugAltitude, unMeter, "1000m"},
      {"prpUnitsSpeed", 0, "Miles per hour", ugHorizontalSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsSpeed", 1, "Knots", ugHorizontalSpeed, unKnots, ""},
      {"prpUnitsSpeed", 2, "Kilometres/hour", ugHorizontalSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsSpeed", 0, "Miles per hour", ugWindSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsSpeed", 1, "Knots", ugWindSpeed, unKnots, ""},
      {"prpUnitsSpeed", 2, "Kilometres/hour", ugWindSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsLift", 0, "knots", ugVerticalSpeed, unKnots, ""},
      {"prpUnitsLift", 1, "m/s", ugVerticalSpeed, unMeterPerSecond, ""},
      {"prpUnitsLift", 2, "ft/min", ugVerticalSpeed, unFeetPerMinutes, ""},
      {"prpUnitsTaskSpeed", 0, "Miles per hour", ugTaskSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsTaskSpeed", 1, "Knots", ugTaskSpeed, unKnots, ""},
      {"prpUnitsTaskSpeed", 2, "Kilometres/hour", ugTaskSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsLatLon", 0, "DDMMSS", ugNone, unUndef, "N47" + deg + "30'45\""},
      {"prpUnitsLatLon", 1, "DDMMSS.ss", ugNone, unUndef, "N47" + deg + "30'45.00\""},
      {"prpUnitsLatLon", 2, "DDMM.mmm", ugNone, unUndef, "N47" + deg + "30.750'"},
      {"prpUnitsLatLon", 3, "DD.dddd", ugNone, unUndef, "N47.5125" + deg},
      {"prpUnitsLatLon", 4, "UTM", ugNone, unUndef, "UTM 32T"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control << " " << c.position);
    // Another unit before, so that the choice is a change.
    SpeedUnit_Config = TaskSpeedUnit_Config = DistanceUnit_Config = LiftUnit_Config = (c.position + 1) % 3;
    AltitudeUnit_Config = (c.position + 1) % 2;
    Units::CoordinateFormat = static_cast<CoordinateFormats_t>((c.position + 1) % 5);
    Units::NotifyUnitChanged();
    Then([&] {
      FieldOf(c.control)->SetAsInteger(c.position);
      Property(c.control)->RefreshDisplay();
      EXPECT_STREQ(Property(c.control)->GetText(), c.label);
    });
    Run();
    char text[64] = "";
    if (c.group == ugNone) {
      // Longitude comes first. 47.5125 degrees are 47 degrees and 30.75 minutes, or 30 minutes and
      // 45 seconds, which is the position the samples spell out in each format.
      Units::CoordinateToString(8.5, 47.5125, text, sizeof text);
    } else {
      EXPECT_EQ(Units::GetUserUnitByGroup(c.group), c.unit);
      if (c.group == ugDistance) Units::FormatUserDistance(20000, text, sizeof text);
      if (c.group == ugAltitude) Units::FormatUserAltitude(1000, text, sizeof text);
    }
    // Only as many characters as the sample has are compared, so the UTM case checks the zone and
    // not the digits after it. An empty sample compares two empty strings and passes; for those
    // rows the unit check above does the work.
    EXPECT_EQ(std::string(text).substr(0, c.sample.size()), c.sample) << text;
  }

  // A stored value the choices lack shows the unit it gives, and stays.
  struct Beyond {
    const char* control;
    unsigned* setting;
    const char* label;
  } beyond[] = {
      {"prpUnitsSpeed", &SpeedUnit_Config, "Kilometres/hour"},
      {"prpUnitsDistance", &DistanceUnit_Config, "Kilometres"},
      {"prpUnitsLift", &LiftUnit_Config, "m/s"},
      {"prpUnitsAltitude", &AltitudeUnit_Config, "meters"},
      {"prpUnitsTaskSpeed", &TaskSpeedUnit_Config, "Kilometres/hour"},
  };
  for (const Beyond& b : beyond) {
    SCOPED_TRACE(b.control);
    *b.setting = 7;
    // 7 lies beyond the positions of all five fields. The label must match the unit the program
    // falls back to, and closing must not replace the stored 7 with the position shown.
    Then([&] { EXPECT_STREQ(Property(b.control)->GetText(), b.label); });
    Run();
    EXPECT_EQ(*b.setting, 7u);
  }
}

TEST_F(ConfigDialog, WindCalcSpeedIsDividedAsARealNumberAtEveryClosing) {
  SpeedUnit_Config = 2;  // km/h
  Units::NotifyUnitChanged();
  WindCalcSpeed = 27.778;
  Open();
  // The field shows 100 km/h for 27.778 m/s. Storing the shown figure would give 27.7777..., and a
  // division in whole numbers would lose the fraction, so a repeated closing would reveal either.
  for (int i = 0; i < 3; ++i) Run();
  EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778) << "no drift from one closing to the next";
}

TEST_F(ConfigDialog, AutoMacCreadyReachesAPassThatIsRunning) {
  AutoMacCready_Config = false;
  LockFlightData();
  CALCULATED_INFO.AutoMacCready = false;
  // Plays the part of a calculation pass that has started: it holds a copy taken while the flag
  // was still false, and PassRequestsBegin is called under the same lock, so no change can fall
  // between the two.
  DERIVED_INFO copy = CALCULATED_INFO;
  PassRequestsBegin();
  UnlockFlightData();

  Open();
  Then([this] { FieldOf("prpAutoMcStatus")->SetAsBoolean(true); });
  Run();

  LockFlightData();
  EXPECT_TRUE(CALCULATED_INFO.AutoMacCready);
  // The change made in the dialog meanwhile is put into the pass's copy before the copy is written
  // back. Without this step the write-back would restore the old false and undo the pilot's
  // choice.
  PassRequestsApply(copy);
  PassRequestsEnd();
  CALCULATED_INFO = copy;  // the pass writes its copy back
  UnlockFlightData();
  EXPECT_TRUE(AutoMacCready_Config);
  EXPECT_TRUE(CALCULATED_INFO.AutoMacCready) << "the pass's write-back keeps the pilot's choice";
}

TEST_F(ConfigDialog, StepsOfTheKeysActOnChoicesAndLiveControls) {
  // 3600 seconds with no offset read 01:00. One step of the offset field is a quarter of an hour,
  // so the key press below gives 900 seconds and 01:15.
  GPS_INFO.Time = 3600;
  UTCOffset = 0;
  AutoContrast = false;
  AltitudeMode_Config = 0;
  GearWarningMode = 1;
  // Stored in thousandths of a metre, so this shows as 300 m.
  GearWarningAltitude = 300000;
  AltitudeUnit_Config = 1;
  Units::NotifyUnitChanged();
  Open();
  GoTo("frmAirspace");
  Then([this] {
    EXPECT_FALSE(Shown("prpClipAltitude"));
    EXPECT_FALSE(Shown("prpAltWarningMargin"));
    Property("prpAirspaceDisplay")->SetFocus();
  });
  Keys({dlgkey::Right});
  Then([this] {
    EXPECT_TRUE(Shown("prpClipAltitude")) << "shown while the display is 1";
    EXPECT_FALSE(Shown("prpAltWarningMargin"));
  });
  GoTo("frmAlarms");
  Then([this] {
    EXPECT_TRUE(Shown("prpAlarmGearAltitude"));
    EXPECT_STREQ(Property("prpAlarmGearAltitude")->GetText(), "300 m");
    Property("prpAlarmGearWarning")->SetFocus();
  });
  Keys({dlgkey::Left});
  Then([this] {
    // The setting itself has changed while the dialog is still open, and the altitude field is
    // hidden along with it. The next key press steps the mode back to 1, which is the value
    // expected after closing.
    EXPECT_EQ(GearWarningMode, 0) << "live";
    EXPECT_FALSE(Shown("prpAlarmGearAltitude"));
  });
  Keys({dlgkey::Right});
  Then([this] { EXPECT_TRUE(Shown("prpAlarmGearAltitude")); });
  // The UTC offset acts at once: the local time line follows it.
  GoTo("frmUnits");
  Then([this] {
    EXPECT_STREQ(Property("prpLocalTime")->GetText(), "01:00");
    Property("prpUTCOffset")->SetFocus();
  });
  Keys({dlgkey::Right});
  Then([this] {
    EXPECT_EQ(UTCOffset, 900);
    EXPECT_STREQ(Property("prpLocalTime")->GetText(), "01:15");
  });
  // Automatic contrast locks the two terrain numbers while it is on.
  GoTo("frmTerrain");
  Then([this] {
    EXPECT_FALSE(Property("prpTerrainContrast")->GetReadOnly());
    Property("prpAutoContrast")->SetFocus();
  });
  Keys({dlgkey::Right});
  Then([this] {
    EXPECT_TRUE(AutoContrast) << "live";
    EXPECT_TRUE(Property("prpTerrainContrast")->GetReadOnly());
    EXPECT_TRUE(Property("prpTerrainBrightness")->GetReadOnly());
  });
  Run();
  EXPECT_EQ(AltitudeMode_Config, 1);
  // Closing must carry the choice to the running copy as well as to the configured value.
  EXPECT_EQ(AltitudeMode, 1);
  EXPECT_EQ(GearWarningMode, 1);
}

// ---- closing

TEST_F(ConfigDialog, ClosingUntouchedRaisesNothingAndTwoRestartCausesAskOnce) {
  Open();
  Run();
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
  // The loop copies the markers as they stand after the first closing. A marker set here would
  // mean that the dialog took an untouched value for a change.
  for (bool flag : {MAPFILECHANGED, TERRAINFILECHANGED, WAYPOINTFILECHANGED, AIRSPACEFILECHANGED,
                    AIRFIELDFILECHANGED, FONTSCHANGED, SNAILCHANGED})
    EXPECT_FALSE(flag);

  Then([this] {
    // Each new value is derived from the current one, so it is a change whatever the factory
    // setting is. The earth model and the font renderer both need a restart, yet one message must
    // cover them, while the trail and bottom bar font set their own markers.
    FieldOf("prpEarthModel")->SetAsInteger(earth_model_wgs84 ? 0 : 1);
    FieldOf("prpFontRenderer")->SetAsInteger(FontRenderer == 0 ? 1 : 0);
    FieldOf("prpSnailScale")->SetAsInteger(12);
    FieldOf("prpFontBottomBar")->SetAsInteger(FontBottomBar + 1);
  });
  Run();
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "Configuration");
  EXPECT_TRUE(FONTSCHANGED);
  EXPECT_TRUE(SNAILCHANGED);
  EXPECT_EQ(SnailScale, 12);
}

// A plain field whose setting has a run-time copy moves the copy along at
// closing (the map shows the new trail at once), and one that only takes
// effect after a restart asks for it.
TEST_F(ConfigDialog, ChangedPlainFieldsMoveTheirRunTimeCopiesAndAskForARestart) {
  struct Case {
    const char* field;
    int position;
    // Functions and not values, because the same row is read before the dialog opens and again
    // after it has closed.
    std::function<int()> setting, copy;
  };
  const Case cases[] = {
      {"prpTrail", 2, [] { return TrailActive_Config; }, [] { return TrailActive; }},
      {"prpShading", 0, [] { return int(Shading_Config); }, [] { return int(Shading); }},
      {"prpAutoAdvance", 3, [] { return AutoAdvance_Config; }, [] { return AutoAdvance; }},
      {"prpSonarWarning", 0, [] { return int(SonarWarning_Config); }, [] { return int(SonarWarning); }},
      {"prpAppInverseInfoBox", 0, [] { return int(InverseInfoBox_Config); },
       [] { return int(Appearance.InverseInfoBox); }},
  };
  Open();
  // If a factory value already equalled the target, the case would pass without testing anything,
  // so this stops the test first.
  for (const Case& c : cases) ASSERT_NE(c.setting(), c.position) << c.field << ": the case must change it";
  Then([&] {
    for (const Case& c : cases) FieldOf(c.field)->SetAsInteger(c.position);
  });
  Run();
  for (const Case& c : cases) {
    EXPECT_EQ(c.setting(), c.position) << c.field;
    EXPECT_EQ(c.copy(), c.position) << c.field;
  }
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));
}

TEST_F(ConfigDialog, InfoBoxPagesCopyPasteAndStoreOnlyTheirModesByte) {
  InfoType[0] = (1 << 24) | (2 << 16) | (3 << 8) | 4;  // aux 1, final glide 2, cruise 3, circling 4
  Open();
  GoTo("frmInfoBoxCruise");
  // With nothing copied yet, Paste must return without asking, so the next step expects no message
  // box.
  Click("cmdPaste");
  Then([this] { EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "nothing copied yet: no question"; });
  Then([this] { FieldOf("prpInfoBoxCruise0")->SetAsInteger(12); });
  Click("cmdCopy");
  GoTo("frmInfoBoxAuxiliary");
  // Done as a step so that the answer changes only when the chain gets here, just before the Paste
  // that asks its question.
  Then([] { yes_no_answer = IdYes; });
  Click("cmdPaste");
  Then([this] {
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(FieldOf("prpInfoBoxAux0")->GetAsInteger(), 12);
  });
  Run();
  // The copied 12 lands in the cruise byte through the edit and in the auxiliary byte through
  // Paste. The final glide byte 2 and the circling byte 4 belong to pages that were not changed
  // and must survive the storing.
  EXPECT_EQ(InfoType[0], (12 << 24) | (2 << 16) | (12 << 8) | 4);
}

TEST_F(ConfigDialog, InfoBoxHelpNamesThePlaceTheModeAndTheValue) {
  InfoType[3] = 12 << 16;  // place 4 of the final glide page shows value 12
  Open();
  GoTo("frmInfoBoxFinalGlide");
  // The help form runs its own loop inside the step: what it shows is read
  // there, then Escape closes it.
  static std::string shown;
  // The text is static because the event's callback is a plain function that captures nothing.
  // Being static, it would keep the caption of an earlier run of the test if it were not cleared.
  shown.clear();
  Then([this] {
    // This event must be in the queue before OnHelp is called, because OnHelp returns only when
    // the help form has closed. The callback gets the test through its pointer argument, reads the
    // caption of the front dialog and sends Escape, without which the step would not end.
    queue->Push(Event(
        [](void* self) {
          auto* test = static_cast<ConfigDialog*>(self);
          shown = test->main->dialogs.front()->GetCaption();
          test->queue->PushKeyPress(dlgkey::Escape);
        },
        this));
    Property("prpInfoBoxFinalGlide3")->OnHelp();
  });
  Run();
  char caption[100];
  std::snprintf(caption, sizeof caption, "%s: InfoBox 4 in %.19s mode", MsgToken(336), MsgToken(836));
  EXPECT_EQ(shown, caption);
}

// ---- files

TEST_F(ConfigDialog, FilePickersFindFilesInSubfoldersAndStoreTheirPath) {
  WriteFile("_Airspaces/alps/France.txt");
  WriteFile("_Airspaces/Swiss.txt");
  WriteFile("_Waypoints/Home.CUP");
  CopyTruncateString(szAirspaceFile, "alps/france.txt");  // another letter case
  CopyTruncateString(szWaypointFile, "home.cup");
  CopyTruncateString(szLanguageFile, "MISSING.LNG");
  Open();
  Then([this] {
    EXPECT_STREQ(Property("prpAirspaceFile")->GetText(), "France.txt");
    EXPECT_STREQ(Property("prpWaypointFile")->GetText(), "Home.CUP");
    EXPECT_STREQ(Property("prpLanguageFile")->GetText(), "") << "a missing file is not offered";
    // The index tells the cases apart: negative means that the label is not on offer, 0 is the
    // empty entry, and a file found has an index above 0.
    EXPECT_LT(dynamic_cast<DataFieldFileReader*>(FieldOf("prpLanguageFile"))->GetLabelIndex("MISSING.LNG"), 0);
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpAdditionalAirspaceFile"));
    ASSERT_NE(f, nullptr);
    // The label is the bare file name, although the file lies in a subfolder. What is stored after
    // closing is the path below the airspace folder, "alps/France.txt".
    f->Set(f->GetLabelIndex("France.txt"));
  });
  Run();
  EXPECT_STREQ(szAdditionalAirspaceFile, "alps/France.txt") << "the chosen file by its path";
  EXPECT_TRUE(AIRSPACEFILECHANGED);
  EXPECT_STREQ(szAirspaceFile, "alps/france.txt") << "untouched, as stored";
  EXPECT_STREQ(szWaypointFile, "home.cup");
  EXPECT_FALSE(WAYPOINTFILECHANGED);
  EXPECT_STREQ(szLanguageFile, "MISSING.LNG") << "untouched, as stored";
  EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "no restart";

  // The empty entry chosen in place of a file there empties the setting.
  CopyTruncateString(szLanguageFile, "ENGLISH.LNG");
  Then([this] { FieldOf("prpLanguageFile")->SetAsInteger(0); });
  Run();
  EXPECT_STREQ(szLanguageFile, "");
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "the restart message";
}

// The factory settings name demo files; on a card without them the pickers
// offer only what is there, and a stored file of a form the patterns do not
// list, when it is there, stays on offer.
TEST_F(ConfigDialog, FilePickersOfferOnlyFilesThatAreThere) {
  WriteFile("_Maps/Eifel.DEM");
  WriteFile("_Waypoints/club.xyz");
  ZVProfileResetDefault();  // DEMO.DEM, DEMO.cup, DEMO.txt, DEMO.ZVM, WAYNOTES.txt
  CopyTruncateString(szAdditionalWaypointFile, "club.xyz");
  // Copies of the factory names, taken before the dialog can touch the settings, so that the
  // comparison after closing does not compare a buffer with itself.
  const std::string terrain = szTerrainFile, waypoints = szWaypointFile;
  Open();
  Then([this] {
    struct Case {
      const char* property;
      const char* shown;  // "" for the empty entry
      const char* absent;
    };
    for (const Case& c : {Case{"prpTerrainFile", "", "DEMO.DEM"}, Case{"prpWaypointFile", "", "DEMO.cup"},
                          Case{"prpAirspaceFile", "", "DEMO.txt"}, Case{"prpMapFile", "", "DEMO.ZVM"},
                          Case{"prpAirfieldFile", "", "WAYNOTES.txt"},
                          Case{"prpAdditionalWaypointFile", "club.xyz", "DEMO.cup"}}) {
      SCOPED_TRACE(c.property);
      auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf(c.property));
      ASSERT_NE(f, nullptr);
      EXPECT_STREQ(Property(c.property)->GetText(), c.shown);
      EXPECT_LT(f->GetLabelIndex(c.absent), 0) << "a missing file offered";
    }
    EXPECT_GT(dynamic_cast<DataFieldFileReader*>(FieldOf("prpTerrainFile"))->GetLabelIndex("Eifel.DEM"), 0);
  });
  Run();
  EXPECT_EQ(szTerrainFile, terrain) << "untouched, as stored";
  EXPECT_EQ(szWaypointFile, waypoints);
  EXPECT_STREQ(szAdditionalWaypointFile, "club.xyz");
  EXPECT_FALSE(TERRAINFILECHANGED);
  EXPECT_FALSE(WAYPOINTFILECHANGED);
}

TEST_F(ConfigDialog, TheMapPickerListsMapSetFoldersBesideMapFiles) {
  // A folder counts as a map set when it holds a topology.tpl. ALPS and DEMO therefore appear
  // under their folder names beside Europe.zvm, and shapes, which has only a shape file, does not.
  WriteFile("_Maps/DEMO/topology.tpl");
  WriteFile("_Maps/ALPS/topology.tpl");
  WriteFile("_Maps/shapes/rivers.shp");  // no topology file: no map set
  WriteFile("_Maps/Europe.zvm");
  CopyTruncateString(szMapFile, "DEMO");
  Open();
  Then([this] {
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpMapFile"));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetAsString(), "DEMO");
    EXPECT_GT(f->GetLabelIndex("Europe.zvm"), 0);
    EXPECT_LT(f->GetLabelIndex("shapes"), 0);
    ASSERT_GT(f->GetLabelIndex("ALPS"), 0);
    f->Set(f->GetLabelIndex("ALPS"));
  });
  Run();
  EXPECT_STREQ(szMapFile, "ALPS");
  EXPECT_TRUE(MAPFILECHANGED);
}

namespace {

using zvtest::RunCommand;

// gpsbabel's count of the waypoints of a CUP file; -1 without gpsbabel.
int GpsbabelWaypoints(const std::string& cup) {
  std::string out;
  if (RunCommand("gpsbabel -i cup -f '" + cup + "' -o unicsv -F -", out) != 0) return -1;
  int lines = 0;
  // Counts line ends. The output starts with one header line, so a file of two waypoints gives
  // three lines and the result 2.
  for (char c : out) lines += c == '\n';
  return lines - 1;  // the header
}

}  // namespace

TEST_F(ConfigDialog, RealFilesPickedInTheDialogAreLoadedAfterLeaving) {
  ZV_REQUIRE_SHARED_DATA(openair, "openair/openairrs__Switzerland.txt");
  ZV_REQUIRE_SHARED_DATA(cup, "cup/seeyoucuprs__2018_schwarzwald_landefelder.cup");
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  namespace fs = std::filesystem;
  fs::create_directories(user.path() + "/_Airspaces/ch");
  fs::create_directories(user.path() + "/_Waypoints");
  fs::create_directories(user.path() + "/_Maps");
  fs::copy_file(openair, user.path() + "/_Airspaces/ch/Switzerland.txt");
  fs::copy_file(cup, user.path() + "/_Waypoints/landefelder.cup");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, user.path() + "/_Maps/N00E010.DEM"));

  // With this flag set, leaving the settings loads the files the dialog marked as changed, so the
  // checks after Run can ask the airspace, waypoint and terrain data themselves.
  GlobalRunning = true;
  Open();
  Then([this] {
    for (auto [name, file] : {std::pair<const char*, const char*>{"prpAirspaceFile", "Switzerland.txt"},
                              {"prpWaypointFile", "landefelder.cup"},
                              {"prpTerrainFile", "N00E010.DEM"}}) {
      auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf(name));
      ASSERT_NE(f, nullptr) << name;
      ASSERT_GT(f->GetLabelIndex(file), 0) << file;
      f->Set(f->GetLabelIndex(file));
    }
  });
  Run();
  EXPECT_STREQ(szAirspaceFile, "ch/Switzerland.txt");
  EXPECT_STREQ(szWaypointFile, "landefelder.cup");
  EXPECT_STREQ(szTerrainFile, "N00E010.DEM");

  EXPECT_GT(CAirspaceManager::Instance().NumberofAirspaces(), 100u);
  LockTaskData();
  // The list begins with NUMRESWP reserved entries that do not come from a file, so they are taken
  // off before the comparison with the file's own count.
  const int count = int(WayPointList.size()) - NUMRESWP;
  UnlockTaskData();
  const int reference = GpsbabelWaypoints(cup);
  if (reference >= 0) EXPECT_EQ(count, reference) << "gpsbabel's count";
  else EXPECT_GT(count, 0);

  // A height of the tile taken with gdallocationinfo: the four samples
  // around the point bound what the terrain answers.
  std::ifstream ref(zvtest::FixturePath("navdb/terrain/N00E010_reference.txt"));
  std::string line;
  // Skips comment and empty lines and stops at the first line of data, which holds the position,
  // the nearest height and the four heights around it.
  while (std::getline(ref, line) && (line.empty() || line[0] == '#')) {
  }
  std::istringstream in(line);
  double lat, lon;
  int nearest, nw, ne, sw, se;
  ASSERT_TRUE(in >> lat >> lon >> nearest >> nw >> ne >> sw >> se) << line;
  const int height = RasterTerrain::GetTerrainHeight(lat, lon);
  // An interpolated height cannot lie outside its four samples. The margin of one on either side
  // leaves room for rounding to a whole number.
  EXPECT_GE(height, std::min({nw, ne, sw, se}) - 1);
  EXPECT_LE(height, std::max({nw, ne, sw, se}) + 1);
  // ConfigDialog's TearDown closes the waypoints only, so the terrain and airspaces loaded here
  // are closed by the test itself.
  RasterTerrain::CloseTerrain();
  CAirspaceManager::Instance().CloseAirspaces();
}

// ---- waypoints

namespace {

// Remembers where the editor worked. The test compares the address with that of the list entry and
// does not read through it, since the copy need not exist any more once the dialog has closed.
WAYPOINT* edited = nullptr;
const char* edited_comment = nullptr;

// Answers the editor as a pilot who names a new landable point. The flag matters later: the save
// test expects it to turn into style 3.
void NameNewWaypoint(WAYPOINT* wpt) {
  CopyTruncateString(wpt->Name, sizeof wpt->Name, "NEWPOINT");
  CopyTruncateString(wpt->Code, sizeof wpt->Code, "NEWPT");
  wpt->Flags = LANDPOINT;
}
void LeaveNameEmpty(WAYPOINT*) {}
void RenameWaypoint(WAYPOINT* wpt) {
  edited = wpt;
  edited_comment = wpt->Comment;
  CopyTruncateString(wpt->Name, sizeof wpt->Name, "RENAMED");
  // Writes into the comment buffer the copy already has, so the waypoint must come with one; the
  // file's points have theirs from the description column. The pointer is kept so that the test
  // can see that this very buffer ends up in the list.
  CopyTruncateString(wpt->Comment, MAX_COMMENT + 1, "new comment");
}
// File waypoints follow the reserved entries, so index NUMRESWP is the first one read from
// Test.cup, Alpha.
int PickFirstFileWaypoint(double, double, int, int) { return NUMRESWP; }

}  // namespace

// Adds a waypoint file with two points, Alpha and Bravo, loaded the way the program loads it, so
// that the waypoint page has entries to work on. The window is already open when a test body
// starts.
class ConfigWaypoints : public ConfigDialog {
protected:
  void SetUp() override {
    ConfigDialog::SetUp();
    WriteFile("_Waypoints/Test.cup",
              "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
              "\"Alpha\",ALPHA,DE,4800.000N,01100.000E,500.0m,1,,,,\"first\"\r\n"
              "\"Bravo\",BRAVO,DE,4810.000N,01110.000E,600.0m,1,,,,\"second\"\r\n");
    CopyTruncateString(szWaypointFile, "Test.cup");
    // The file is loaded by leaving the settings with its marker set while the program counts as
    // running. The flag goes back to false afterwards, so closing the dialog in a test does not
    // load the file again over the edited list.
    GlobalRunning = true;
    SettingsEnter();
    WAYPOINTFILECHANGED = true;
    SettingsLeave();
    GlobalRunning = false;
    LockTaskData();
    ASSERT_EQ(WayPointList.size(), size_t(NUMRESWP + 2));
    UnlockTaskData();
    zvtest::ShownBoxes().clear();
    Open();
  }
  std::string Saved() { return zvtest::ReadWholeFile(user.path() + "/_Waypoints/Test.cup"); }
};

TEST_F(ConfigWaypoints, NewDeleteAndSaveWriteTheFile) {
  SetWaypointEditAnswerer(NameNewWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  yes_no_answer = IdYes;
  GoTo("frmWaypointEdit");
  Click("cmdWaypointNew");
  Click("cmdWaypointDelete");
  Click("cmdWaypointSave");
  Run();
  LockTaskData();
  // Two points from the file and the new one. The deleted Alpha is still in the list, marked with
  // file number -1, so that the indexes of the others do not shift; it is missing only from the
  // saved file.
  ASSERT_EQ(WayPointList.size(), size_t(NUMRESWP + 3));
  EXPECT_STREQ(WayPointList.back().Name, "NEWPOINT");
  EXPECT_EQ(WayPointList.back().Style, 3) << "landable";
  EXPECT_EQ(WayPointList[NUMRESWP].FileNum, -1);
  UnlockTaskData();
  const std::string saved = Saved();
  EXPECT_EQ(saved.find("Alpha"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Bravo"), std::string::npos) << saved;
  EXPECT_NE(saved.find("NEWPOINT"), std::string::npos) << saved;
  EXPECT_TRUE(WAYPOINTFILECHANGED);
  // gpsbabel reads the file back: the two waypoints it holds now.
  const std::string path = user.path() + "/_Waypoints/Test.cup";
  std::string names;
  if (RunCommand("gpsbabel -i cup -f '" + path + "' -o unicsv -F -", names) == 0) {
    EXPECT_EQ(GpsbabelWaypoints(path), 2) << names;
    EXPECT_NE(names.find("NEWPT"), std::string::npos) << names;  // its short name is the code
    // Bravo's position in decimal degrees: 48 degrees 10 minutes are 48.166667 and 11 degrees 10
    // minutes are 11.166667. Finding it shows that saving kept the coordinates of a point that was
    // not edited.
    EXPECT_NE(names.find("48.166667,11.166667"), std::string::npos) << names;
  }
}

TEST_F(ConfigWaypoints, ANewWaypointWithoutANameIsDropped) {
  SetWaypointEditAnswerer(LeaveNameEmpty);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointNew");
  Run();
  LockTaskData();
  EXPECT_EQ(WayPointList.size(), size_t(NUMRESWP + 2));
  // Both the list size and the missing save question matter here: a new point abandoned without a
  // name must not count as a change.
  UnlockTaskData();
  EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "nothing to save";
}

TEST_F(ConfigWaypoints, EditWorksOnACopyThatReplacesTheEntry) {
  SetWaypointEditAnswerer(RenameWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointEdit");
  Run();
  LockTaskData();
  const WAYPOINT& entry = WayPointList[NUMRESWP];
  EXPECT_NE(edited, &entry) << "the editor had a copy";
  EXPECT_STREQ(entry.Name, "RENAMED");
  EXPECT_STREQ(entry.Comment, "new comment");
  // The same pointer and not just the same text: the entry takes over the buffer of the edited
  // copy.
  EXPECT_EQ(entry.Comment, edited_comment) << "the copy's comment replaced the entry's";
  UnlockTaskData();
  // The answer is still the fixture's IdNo, so the edit is kept in the list while the question
  // about saving is declined.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "the save question";
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(581));
}

TEST_F(ConfigWaypoints, AClubDeviceRefusesEditAndDeleteButNotNew) {
  // The existence of a file named CLUB in the user folder makes this a club device.
  WriteFile("CLUB");
  SetWaypointEditAnswerer(NameNewWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointEdit");
  Click("cmdWaypointDelete");
  Click("cmdWaypointNew");
  Run();
  // At least two and not exactly two, because the new waypoint is accepted and can bring the save
  // question after the two refusals.
  ASSERT_GE(zvtest::ShownBoxes().size(), 2u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "CLUB DEVICE");
  EXPECT_EQ(zvtest::ShownBoxes()[1].caption, "CLUB DEVICE");
  LockTaskData();
  EXPECT_EQ(WayPointList.size(), size_t(NUMRESWP + 3));
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "Alpha");
  EXPECT_EQ(WayPointList[NUMRESWP].FileNum, 0);
  UnlockTaskData();
}

// ---- the saved profile

TEST_F(ConfigDialog, AnUntouchedOpeningOfTheFactorySettingsSavesTheSameProfile) {
  const std::string before = user.path() + "/before.prf", after = user.path() + "/after.prf";
  // The factory gear altitude of 200 mm shows as 0 m, so it is no value
  // shown without rounding; 200 m is.
  GearWarningAltitude = 200000;
  Open();  // the screen's size settles the size-dependent factory values
  // Saved after Open and before Run, so the dialog is the only thing that can make the two files
  // differ.
  ASSERT_TRUE(ZVProfileSave(before.c_str()));
  Run();
  ASSERT_TRUE(ZVProfileSave(after.c_str()));
  EXPECT_EQ(zvtest::ReadWholeFile(after), zvtest::ReadWholeFile(before));
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

// Every kind of profile as the program saves it.
std::string SavedProfiles(const std::string& folder) {
  // Joins the four files in a fixed order, so two calls can be compared as one string. Each call
  // overwrites the files of the one before in the same folder, so the returned text has to be
  // kept.
  std::string all;
  for (auto [name, save] : {std::pair<const char*, bool (*)(const char*)>{"system.prf", ZVProfileSave},
                            {"aircraft.acf", ZVAircraftSave},
                            {"pilot.pil", ZVPilotSave},
                            {"device.dvc", ZVDeviceSave}}) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(save(path.c_str())) << path;
    all += zvtest::ReadWholeFile(path);
  }
  return all;
}

TEST_F(ConfigDialog, OpeningAndClosingEveryModeUntouchedLeavesTheProfileAsItWas) {
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(ZV_TEST_DATA_DIR) / ".." / ".." / "data" / "demo";
  ASSERT_TRUE(fs::exists(demo / "_Configuration" / "DEFAULT_PROFILE.prf"));
  fs::copy(demo, user.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string demoProfile = zvtest::ReadWholeFile((demo / "_Configuration" / "DEFAULT_PROFILE.prf").string());
  WriteFile("_Configuration/MYMENU.TXT");
  struct Case {
    const char* what;
    const char* lines;  // after the demo profile's own
    std::vector<std::string> kept;  // lines the saved profile holds
  } cases[] = {
      {"the demo profile, its map set a folder", "", {"MapFile=\"DEMO\"", "WPFile=\"DEMO.cup\""}},
      {"an empty language", "LanguageFile=\"\"\n", {"LanguageFile=\"\""}},
      {"a menu file not named .ori", "InputFile=\"MYMENU.TXT\"\n", {"InputFile=\"MYMENU.TXT\""}},
      {"files that are gone",
       "MapFile=\"GONE.zvm\"\nTerrainFile=\"GONE.DEM\"\nWPFile=\"GONE.cup\"\nAdditionalWPFile=\"more/GONE.dat\"\n"
       "AirspaceFile=\"GONE.txt\"\nAdditionalAirspaceFile=\"GONE.aip\"\nAirfieldFile=\"GONE.txt\"\n"
       "LanguageFile=\"GONE.LNG\"\nPolarFile1=\"GONE.plr\"\n",
       {"MapFile=\"GONE.zvm\"", "AdditionalWPFile=\"more/GONE.dat\"", "PolarFile1=\"GONE.plr\""}},
      {"files in another letter case", "WPFile=\"demo.CUP\"\nAirspaceFile=\"demo.TXT\"\n", {"WPFile=\"demo.CUP\""}},
      {"values the controls show rounded",
       "UTCOffset=19860\nMenuTimeout=9\nTerrainContrast1=127\nStartRadius=1234\nGpsAltitudeOffset1=-12400\n"
       "WindCalcSpeed=27000\nSafteySpeed1=55100\nGearAltitude=200\nClipAlt1=10001\n",
       {"UTCOffset=19860", "MenuTimeout=9", "SafteySpeed1=55100"}},
      {"units beyond the choices", "SpeedUnits=7\nDistanceUnits=5\nLiftUnits=9\n", {"SpeedUnits=7"}},
      {"a device slot with a gone port and driver",
       "DeviceA=\"NOSUCHDRIVER\"\nPort1Name=\"/dev/ttyGONE\"\nSpeedIndex=12\nBit1Index=5\n",
       {"Port1Name=\"/dev/ttyGONE\""}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zvtest::ShownBoxes().clear();
    const std::string profile = user.path() + "/_Configuration/DEFAULT_PROFILE.prf";
    // The extra lines follow the demo profile's lines for the same keys and must take effect over
    // them. The check of the kept lines below proves that they did.
    zvtest::WriteWholeFile(profile, demoProfile + c.lines);
    // Resets first, because the profile file may not name each setting, and a value of the case
    // before would otherwise remain.
    ZVProfileResetDefault();
    ASSERT_TRUE(ZVProfileLoad(profile.c_str()));
    Units::NotifyUnitChanged();
    const std::string before = SavedProfiles(user.path());
    // Makes sure that the unusual value survived loading before the dialogs are tried. If it were
    // lost on loading, the comparison at the end would pass without testing it. The line end in
    // the search text keeps a longer value from matching.
    for (const std::string& line : c.kept) EXPECT_NE(before.find(line + "\r\n"), std::string::npos) << line;
    for (short mode : {0, 1, 2, 3}) {
      SCOPED_TRACE(mode);
      Run(mode);
      for (auto [name, marker] : {std::pair<const char*, bool>{"map", MAPFILECHANGED},
                                  {"terrain", TERRAINFILECHANGED},
                                  {"waypoints", WAYPOINTFILECHANGED},
                                  {"airspace", AIRSPACEFILECHANGED},
                                  {"airfields", AIRFIELDFILECHANGED},
                                  {"polar", POLARFILECHANGED},
                                  {"ports", COMPORTCHANGED},
                                  {"fonts", FONTSCHANGED},
                                  {"trail", SNAILCHANGED},
                                  {"aircraft", AIRCRAFTTYPECHANGED}})
        EXPECT_FALSE(marker) << name;
    }
    // Compared once after all four modes have run in turn, so a change made by any one of them
    // shows here; the markers above are checked after each mode to tell which.
    EXPECT_EQ(SavedProfiles(user.path()), before);
    EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "no restart message";
  }
}

TEST_F(ConfigDialog, TheSavedProfileHoldsTheChangedValues) {
  Open();
  Then([this] {
    // 30 seconds are stored as 60 ticks of half a second, the number expected after loading.
    FieldOf("prpMenuTimeout")->SetAsFloat(30);
    FieldOf("prpOrientation")->SetAsInteger(3);
    FieldOf("prpBugs")->SetAsFloat(80);
    FieldOf("prpInfoBoxCruise2")->SetAsInteger(7);
  });
  Run();
  const std::string file = user.path() + "/test.prf";
  ASSERT_TRUE(ZVProfileSave(file.c_str()));
  // Puts the settings back so that the values checked below can only come from the saved file. The
  // assertion after it confirms that the factory time-out is a different one.
  ZVProfileResetDefault();
  ASSERT_NE(MenuTimeout_Config, 60);
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  EXPECT_EQ(MenuTimeout_Config, 60);
  EXPECT_EQ(DisplayOrientation_Config, 3);
  EXPECT_DOUBLE_EQ(BUGS_Config, 0.8);
  // The cruise value sits in bits 8 to 15 of the box's packed number; prpInfoBoxCruise2 belongs to
  // index 2.
  EXPECT_EQ((InfoType[2] >> 8) & 0xFF, 7);
}

namespace {

TEST_F(ConfigDialog, EachSubDialogButtonOpensItsDialog) {
  struct Case {
    const char* page;
    const char* button;
    const char* form;
  } cases[] = {
      {"frmAirspace", "cmdAirspaceWarningParams", "frmAirspaceWarningParams"},
      {"frmAirspace", "cmdAirspaceColours", "frmAirspace"},
      {"frmAirspace", "cmdAirspaceMode", "frmAirspace"},
      {"frmInterface", "cmdSetCustomKeys", "frmSetCustomkeys"},
      {"frmInterface", "cmdSetCustomMenu", "frmSetCustommenu"},
      {"frmInterface", "cmdSetInfoPages", "frmSetInfoPages"},
      {"frmInterface", "cmdSetBottomBar", "frmSetBottomBar"},
      {"frmInterface", "cmdSetMultimaps", "frmSetMultimaps"},
      {"frmVarioAppearance", "cmdSetOverlays", "frmSetOverlays"},
  };
  Open();
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    GoTo(c.page);
    // The click opens the sub-dialog, which runs a loop of its own, and the step queued next is
    // handled in that loop. It must end the sub-dialog through its modal result, or the following
    // GoTo and Click would act while it is still in front.
    Click(c.button);
    Then([&] {
      // The sub-dialog is in front of the configuration.
      ASSERT_EQ(main->dialogs.size(), 2u);
      // Only the name is kept, because the sub-dialog is gone after this step. Comparing the whole
      // list at the end checks the order too, and shows a button that opened nothing as a missing
      // entry.
      opened.emplace_back(main->dialogs.front()->GetWndName());
      main->dialogs.front()->SetModalResult(mrOK);
    });
  }
  Run();
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.emplace_back(c.form);
  EXPECT_EQ(opened, expected);
}

}  // namespace
