// The pilot, aircraft and device configurations on the emulated screen, opened
// as the Setup event opens them: their forms, the keyboards' answers, the
// polar in use after closing, and device slots on real peers (a
// pseudo-terminal carrying a receiver's recording, a loopback listener).
#include <gtest/gtest.h>

#include "dialogs/DialogScript.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SettingsChange.h"
#include "calc/CategoryPolar.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "comm/ComPortList.h"
#include "comm/Device.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/PasswordStore.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/Units.h"
#include "devices/DeviceRegistrations.h"
#include "dialogs/dlgConfiguration.h"
#include "lib/UTF8.h"
#include "logger/LiveTracker.h"
#include "draw/DataOptions.h"
#include "ui/SysOpMode.h"
#include "ui/dialog/DialogTestSupport.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"
#include "platform/screen/TextRecord.h"

namespace {

// Each position is relative to the parent, so the offsets of the parents are added up until the
// client area is reached, whose own offset is left out. A control at left 5 in a frame at left 10
// comes out at left 15, in the coordinates where the client area begins at 0, 0.
PixelRect InForm(WindowControl* w, WindowControl* client) {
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

// Shared edges count as inside, but the inner rectangle must have a width and a height above zero:
// a control squeezed to nothing fails although it lies within the bounds.
bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

// Right and bottom are taken as the first pixel outside, so neighbours that touch are apart: a
// right edge of 50 beside a left edge of 50 is no overlap. One separating axis is enough.
bool Apart(const PixelRect& a, const PixelRect& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

using zvtest::Centre;

// The keyboards answer with the next text queued; what they were opened on
// is kept.
std::deque<std::string> typed;
std::vector<std::string> opened_on;
// Stands in for both keyboards. The opening text is noted even when nothing is queued; false then
// means that nothing was entered and the text is unchanged. A queued answer is cut to the caller's
// buffer and used once.
bool Type(char* text, size_t size) {
  opened_on.emplace_back(text);
  if (typed.empty()) return false;
  std::snprintf(text, size, "%s", typed.front().c_str());
  typed.pop_front();
  return true;
}
// The third argument has no influence: text and number fields draw from the same queue, in the
// order they are opened.
bool TypeText(char* text, size_t size, bool) { return Type(text, size); }

using zvtest::RunCommand;

// Where "npm install --prefix build/npm nmea-simple" put the package.
std::string NmeaSimpleModules() {
  // The modules are looked for inside the build folder and beside it. An empty result lets the
  // receiver test keep its built-in position instead of running node.
  for (const std::string& c : {std::string(ZV_BUILD_DIR) + "/npm/node_modules",
                              std::string(ZV_BUILD_DIR) + "/../npm/node_modules"})
    if (std::filesystem::exists(c + "/nmea-simple/package.json")) return c;
  return {};
}

// The polar in use, left as it was for the tests that follow: a change of
// category here loads the category's own.
struct PolarKept {
  // Constructor and destructor form a pair around a test: the globals are copied here on
  // construction and written back on destruction.
  double polar[3], weights[3], safety = SAFTEYSPEED, area = GlidePolar::WingArea;
  PolarKept() {
    std::copy(POLAR, POLAR + 3, polar);
    std::copy(WEIGHTS, WEIGHTS + 3, weights);
  }
  ~PolarKept() {
    std::copy(polar, polar + 3, POLAR);
    std::copy(weights, weights + 3, WEIGHTS);
    SAFTEYSPEED = safety;
    GlidePolar::WingArea = area;
    // Has to follow the four assignments above, or it would still work on the values the test left
    // behind.
    GlidePolar::SetBallast();
  }
};

class ConfigPages : public zvtest::DialogSteps<zvtest::ProgramScreenTest> {
protected:
  // As a member initialiser this takes the snapshot before SetUp runs, so even the changes SetUp
  // makes are covered.
  std::unique_ptr<PolarKept> kept_polar = std::make_unique<PolarKept>();
  void SetUp() override {
    DialogSteps::SetUp();
    Globals_Init();
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    FillDataOptions();
    szPolarFile[0] = '\0';
    WriteFile("_Language/ENGLISH.LNG");
    // Points at a folder inside the test's own user directory; TearDown unsets the variable so
    // that it does not reach later tests in the same process.
    setenv("ZEVARO_SECRETS", (user.path() + "/secrets").c_str(), 1);
    GlobalRunning = false;
    SysOpMode = false;
    // The queue and the record are globals that outlive the fixture, so leftovers of an earlier
    // test would answer the first keyboard of this one.
    typed.clear();
    opened_on.clear();
    SetConfigKeyboards(TypeText, Type);
    // Boxes are recorded instead of waiting for an answer, and the tests read them through
    // zvtest::ShownBoxes().
    SetMessageBoxAnswerer(zvtest::RecordBox);
    ASSERT_TRUE(RegisterAllDevices());
    // Every slot starts disabled with empty port and address, and with numbers a test can tell
    // from those it enters.
    for (int i = 0; i < NUMDEV; ++i) {
      DeviceList[i].InitStruct(i);
      std::snprintf(dwDeviceName[i], sizeof dwDeviceName[i], "DISABLED");
      szPort[i][0] = '\0';
      szIpAddress[i][0] = '\0';
      dwIpPort[i] = 4353;
      dwSpeedIndex[i] = 2;
      dwBitIndex[i] = 0;
      UseExtSound[i] = false;
    }
    SelectedDevice = 0;
    // The port list starts empty; a test adds the ports its slots are to find.
    COMMPort.clear();
    saved_run_mode = RUN_MODE;
  }
  void TearDown() override {
    // Comes before the run mode is restored, so that no device opened by a test is still at work
    // when the globals change.
    devCloseAll();
    RUN_MODE = saved_run_mode;
    GlobalRunning = false;
    SysOpMode = false;
    // Null takes the queued answers away again and leaves the dialogs' own keyboards in charge,
    // which the keyboard test uses too.
    SetConfigKeyboards(nullptr, nullptr);
    unsetenv("ZEVARO_SECRETS");
    // Puts the polar back before the base class tears down.
    kept_polar.reset();
    DialogSteps::TearDown();
  }

  // Opens the mode as the Setup event does, runs the queued steps, closes.
  void Run(short mode) {
    // Queued behind the steps the test has already given, so the dialog closes after the last of
    // them. Steps for one opening must therefore be queued before Run is called, and an empty
    // queue afterwards proves that they all ran.
    Click("cmdClose");
    SystemConfiguration(mode);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(main->dialogs.empty());
  }

  // The message boxes shown with the text (or beginning with it).
  static int Boxes(const std::string& text, bool prefix = false) {
    int n = 0;
    // With prefix set, text may be followed by more, such as the name of a file; without it the
    // whole box text has to be equal.
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) n += prefix ? b.text.rfind(text, 0) == 0 : b.text == text;
    return n;
  }
  // Looks in the form that is open at that moment, so it belongs inside a queued step. The result
  // is null for an unknown name or a control that is no property.
  DataField* FieldOf(const char* name) {
    auto* p = dynamic_cast<WndProperty*>(Form()->FindByName(name));
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  // False covers a hidden control and a missing one alike.
  bool Shown(const char* name) {
    WindowControl* w = Form()->FindByName(name);
    return w != nullptr && w->IsVisible();
  }
  bool Led(const char* name) {
    auto* b = dynamic_cast<WndButton*>(Form()->FindByName(name));
    return b != nullptr && b->LedGetOnOff();
  }
  // Chooses an entry of a choice by its text.
  void Choose(const char* name, const char* text) {
    DataField* f = FieldOf(name);
    // An ASSERT leaves Choose but not the step that called it, so after a failure here the
    // caller's further checks still run.
    ASSERT_NE(f, nullptr) << name;
    const int position = f->Find(text);
    ASSERT_GE(position, 0) << text;
    f->SetAsInteger(position);
  }
  void WriteFile(const std::string& relative, const std::string& text = "x\n") {
    // The path is relative to the test's user directory, and missing folders on the way are made
    // first.
    const std::string path = user.path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zvtest::WriteWholeFile(path, text);
  }
  void ExpectScreen(const std::string& reference) {
    // Without the invalidation the refresh might draw just the changed parts; the comparison needs
    // the full screen in the newest update.
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }

  unsigned char saved_run_mode = 0;
};

// The controls are the direct children of the frame. The form test compares their number with the
// frame's, so a control added to a form has to be added here too.
struct FormCase {
  unsigned id;
  const char* frame;
  std::vector<const char*> controls;
};

// The order of a pair is portrait, then landscape, with even and odd numbers; the form test
// derives the orientation from that and treats 674 and above as device forms.
std::vector<FormCase> SmallForms() {
  const std::vector<const char*> pilot = {"cmdPilotName", "prpLiveTrackerInterval", "prpLiveTrackerRadar_config",
                                          "prpLiveTrackerStart_config", "cmdLiveTrackersrv", "cmdLiveTrackerport",
                                          "cmdLiveTrackerusr", "cmdLiveTrackerpwd"};
  const std::vector<const char*> polar = {"prpAircraftCategory", "prpPolarFile", "prpMaxManoeuveringSpeed",
                                          "prpHandicap", "prpBallastSecsToEmpty", "prpGliderSymbol",
                                          "cmdAircraftType", "cmdAircraftRego", "cmdCompetitionClass",
                                          "cmdCompetitionID"};
  const std::vector<const char*> comm = {"frmCommName", "prpUseGeoidSeparation", "prpPollingMode",
                                         "prpAppInfoBoxModel"};
  return {{672, "frmPilot", pilot}, {673, "frmPilot", pilot}, {670, "frmPolar", polar},
          {671, "frmPolar", polar}, {674, "frmComm", comm},   {675, "frmComm", comm}};
}

}  // namespace

// ---- forms

TEST_F(ConfigPages, TheSixFormsHoldTheirControlsInsideTheirFramesInBothSizes) {
  // The order matters: the overlap check below names speed, character size, address and network
  // port by their positions 3, 4, 5 and 6.
  const std::vector<const char*> slot = {"prpComDevice1", "prpComPort1",   "prpExtSound1",  "prpComSpeed1",
                                         "prpComBit1",    "prpComIpAddr1", "prpComIpPort1", "prpStatus"};
  for (const FormCase& c : SmallForms()) {
    for (auto [w, h] : {std::pair<unsigned, unsigned>{240, 320}, {600, 800}}) {
      // An odd number is a landscape form, for which width and height change places: form 675 in
      // the 240x320 round runs on a screen of 320x240.
      const bool landscape = c.id % 2 == 1;
      SCOPED_TRACE(testing::Message() << c.id << " at " << w << "x" << h);
      // The window of the previous round is destroyed before a screen of another size is set up.
      main.reset();
      SetUpScreen(landscape ? h : w, landscape ? w : h);
      std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, c.id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      WindowControl* client = form->GetClientArea();
      const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
      std::vector<const char*> buttons = {"cmdClose"};
      // The device forms carry more buttons outside the frame: six for the slots, the terminal and
      // one more. They join the same checks.
      if (c.id >= 674) buttons.insert(buttons.end(), {"cmdA", "cmdB", "cmdC", "cmdD", "cmdE", "cmdF", "cmdTerminal", "cmdBth"});
      std::vector<PixelRect> outside;
      for (const char* name : buttons) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Within(InForm(b, client), area));
        EXPECT_GE(b->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        // Comparing with the buttons seen so far covers each pair once; the rows of the frame are
        // checked in the same way below.
        for (const PixelRect& o : outside) EXPECT_TRUE(Apart(o, InForm(b, client)));
        outside.push_back(InForm(b, client));
      }
      WindowControl* frame = form->FindByName(c.frame);
      ASSERT_NE(frame, nullptr);
      const PixelRect fr = InForm(frame, client);
      EXPECT_TRUE(Within(fr, area));
      for (const PixelRect& b : outside) EXPECT_TRUE(Apart(b, fr)) << "a button over the page";
      std::vector<PixelRect> rows;
      for (const char* name : c.controls) {
        SCOPED_TRACE(name);
        WindowControl* control = form->FindByName(name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), frame);
        const PixelRect r = InForm(control, client);
        EXPECT_TRUE(Within(r, fr));
        for (const PixelRect& o : rows) EXPECT_TRUE(Apart(o, r));
        rows.push_back(r);
      }
      // Together with the parent check above, the equal count shows that the frame holds no child
      // beyond the listed names.
      EXPECT_EQ(frame->Clients().size(), c.controls.size()) << "no control the tables do not name";
      if (c.id >= 674) {
        WindowControl* name = form->FindByName("frmCommName");
        const PixelRect nr = InForm(name, client);
        // Network address and port take the rows of speed and character
        // size: they are never shown together.
        for (size_t i = 0; i < slot.size(); ++i) {
          WindowControl* control = form->FindByName(slot[i]);
          ASSERT_NE(control, nullptr) << slot[i];
          EXPECT_EQ(control->GetParent(), name);
          EXPECT_TRUE(Within(InForm(control, client), nr)) << slot[i];
          for (size_t j = 0; j < i; ++j) {
            // The address (5) may lie on the speed (3) and the network port (6) on the character
            // size (4). Other pairs, such as address and character size, must still be apart.
            const bool pair = (i == 5 && j == 3) || (i == 6 && j == 4);
            if (!pair) {
              EXPECT_TRUE(Apart(InForm(control, client), InForm(form->FindByName(slot[j]), client)))
                  << slot[i] << " over " << slot[j];
            }
          }
        }
        EXPECT_EQ(name->Clients().size(), slot.size());
      }
      // The form goes first, then the forms' pointer to the main window is cleared, because the
      // next round destroys that window.
      form.reset();
      SetFormsMainWindow(nullptr);
    }
  }
  // The one difference of the orientations.
  main.reset();
  // Both forms are loaded on one portrait screen here: the caption depends on the number of the
  // form and not on the size of the screen.
  SetUpScreen(240, 320);
  for (auto [id, token] : {std::pair<unsigned, unsigned>{670, 246}, {671, 126}}) {
    std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
    auto* p = dynamic_cast<WndProperty*>(form->FindByName("prpBallastSecsToEmpty"));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetCaption(), MsgToken(token)) << id;
  }
}

// A pilot sees every caption black on white beside its white box and the
// focused button (Close, the slot button A) framed in solid black.
TEST_F(ConfigPages, ReferenceImagesOfThePilotAircraftAndDeviceSlotA) {
  SetUpScreen(240, 320);
  std::snprintf(PilotName_Config, sizeof PilotName_Config, "JO BLOGGS");
  std::snprintf(AircraftType_Config, sizeof AircraftType_Config, "ASK 21");
  // The port is put into the list as well as into the slot, so the picture shows a slot whose port
  // is known.
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  // Each picture is taken in a step of its own opening; the step runs while the dialog is up and
  // before the close click.
  Then([this] { ExpectScreen("config_pilot.png"); });
  Run(1);
  // The polar picker shows the stored polar, also when the polars folder lacks it.
  Then([this] { ExpectScreen("config_aircraft.png"); });
  Run(2);
  Then([this] { ExpectScreen("config_device_a.png"); });
  Run(3);
}

// ---- pilot

TEST_F(ConfigPages, PilotTextsComeBackInUpperCaseAndTheirCaptionsFollow) {
  struct Case {
    const char* button;
    const char* typed;
    const char* setting;
    const char* expected;
  };
  // The pilot's name is put in capitals and cut: 43 characters typed leave 39, so the last digit
  // and the letters are lost. The server and the user keep their small letters, since those names
  // are passed on as typed.
  const Case cases[] = {
      {"cmdPilotName", "jo bloggs", PilotName_Config, "JO BLOGGS"},
      {"cmdPilotName", "0123456789012345678901234567890123456789xyz", PilotName_Config,
       "012345678901234567890123456789012345678"},
      {"cmdLiveTrackersrv", "www.livetrack24.com", LiveTrackersrv_Config, "www.livetrack24.com"},
      {"cmdLiveTrackerusr", "pilot7", LiveTrackerusr_Config, "pilot7"},
  };
  SetUpScreen(240, 320);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typed = {c.typed};
    Click(c.button);
    // Queued after the click, so the keyboard has already answered and the button's caption must
    // show the new text while the dialog is still open.
    Then([this, c] {
      if (std::strcmp(c.button, "cmdPilotName") == 0) {
        EXPECT_EQ(std::string(Form()->FindByName(c.button)->GetCaption()), std::string(MsgToken(524)) + ": " + c.expected);
      }
    });
    Run(1);
    EXPECT_STREQ(c.setting, c.expected);
  }
  // An empty name shows the empty token.
  typed = {""};
  Click("cmdPilotName");
  // The setting is empty, and the caption shows the name's label followed by token 7 in place of
  // the text.
  Then([this] { EXPECT_EQ(std::string(Form()->FindByName("cmdPilotName")->GetCaption()), std::string(MsgToken(524)) + ": " + MsgToken(7)); });
  Run(1);
}

TEST_F(ConfigPages, ThePortTakesOnlyPortsAndANonNumberAsZero) {
  struct Case {
    const char* typed;
    int expected;
  } cases[] = {{"8080", 8080}, {"70000", 8080}, {"0", 8080}, {"ABC", 0}, {"65535", 65535}, {"-5", 65535}};
  SetUpScreen(240, 320);
  LiveTrackerport_Config = 8080;
  // The cases build on each other, for a refused entry leaves the number before it: 70000 and 0
  // leave 8080, the letters then store 0, and -5 leaves the 65535 of the case before. Their order
  // is part of the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Taken before the entry, because the pad has to open on the old number and the setting may
    // have changed by the time of the check.
    const int before = LiveTrackerport_Config;
    typed = {c.typed};
    Click("cmdLiveTrackerport");
    Run(1);
    EXPECT_EQ(LiveTrackerport_Config, c.expected);
    EXPECT_EQ(opened_on.back(), std::to_string(before)) << "the pad opens on the number";
  }
}

TEST_F(ConfigPages, ThePasswordOpensEmptyAndGoesToTheStoreNotTheProfile) {
  SetUpScreen(240, 320);
  // A password has to be there already, or an empty keyboard would prove nothing about hiding it.
  std::snprintf(LiveTrackerpwd_Config, sizeof LiveTrackerpwd_Config, "old");
  typed = {"Secret9"};
  Click("cmdLiveTrackerpwd");
  Run(1);
  ASSERT_EQ(opened_on.size(), 1u);
  EXPECT_EQ(opened_on[0], "") << "the stored password is never shown";
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9");
  typed = {""};
  Click("cmdLiveTrackerpwd");
  Run(1);
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9") << "an empty entry keeps it";

  const std::string file = user.path() + "/pilot.prf";
  ASSERT_TRUE(ZVPilotSave(file.c_str()));
  // The saved file is searched as a whole, whatever key the text might stand under.
  EXPECT_EQ(zvtest::ReadWholeFile(file).find("Secret9"), std::string::npos);
  char stored[100] = "";
  // The entry is looked up by the path of the saved file, so the store keeps a password per
  // profile file.
  ASSERT_TRUE(PasswordStoreGet(file.c_str(), stored, sizeof stored));
  EXPECT_STREQ(stored, "Secret9");
  // Emptied first, so that the load alone can bring the password back, from the store, since the
  // file was just shown not to hold it.
  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9");
}

TEST_F(ConfigPages, TheAccessCodeSwitchesTheMaintenanceModeOnAndClosesTheDialog) {
  SetUpScreen(240, 320);
  std::snprintf(PilotName_Config, sizeof PilotName_Config, "JO");
  typed = {"taven"};
  Click("cmdPilotName");
  // Run is not used here: the close click it queues would find no dialog and stay in the queue,
  // where the next opening would take it. The empty steps below confirm that nothing is left.
  SystemConfiguration(1);  // closed by the code, not by the close button
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(SysOpMode);
  // The code itself must not end up as the pilot's name.
  EXPECT_STREQ(PilotName_Config, "JO");

  // Now a typed text is a command: an unknown one changes nothing and the
  // dialog stays open.
  typed = {"TAVEN"};
  Click("cmdPilotName");
  // A step that runs after the entry with a form still open shows that an unknown command, unlike
  // the code before, does not close the dialog.
  Then([this] { EXPECT_NE(Form(), nullptr); });
  Run(1);
  EXPECT_STREQ(PilotName_Config, "JO");
}

TEST_F(ConfigPages, OnlyAChangedStartOptionOrIntervalAsksForARestart) {
  SetUpScreen(240, 320);
  // Both settings start away from zero, so a value written by the mere opening of the dialog would
  // be noticed.
  LiveTrackerStart_config = 1;
  LiveTrackerInterval = 5;
  Run(1);
  EXPECT_EQ(LiveTrackerStart_config, 1) << "the field's creation does not store its empty reading";
  EXPECT_TRUE(zvtest::ShownBoxes().empty());

  Then([this] { FieldOf("prpLiveTrackerStart_config")->SetAsInteger(0); });
  Run(1);
  EXPECT_EQ(LiveTrackerStart_config, 0);
  // The boxes add up over the openings: none after the untouched one, one after the start option
  // changed, two after the interval changed.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));

  Then([this] { FieldOf("prpLiveTrackerInterval")->SetAsFloat(30); });
  Run(1);
  EXPECT_EQ(LiveTrackerInterval, 30);
  EXPECT_EQ(zvtest::ShownBoxes().size(), 2u);
}

// Tracking switched on where it needs the service's secret, which no store
// here holds: the pilot is told at once, not only the log at the next start.
TEST_F(ConfigPages, SwitchingTrackingOnWithoutTheServiceSecretTellsThePilot) {
  struct Case {
    const char* server;
    double interval;
    bool radar, told;
  } cases[] = {
      {LiveTrackerWebHost, 30, false, true},
      {"tracker.example.org", 30, false, false},  // another server needs no secret
      {"tracker.example.org", 0, true, true},     // the friends radar does
      {LiveTrackerWebHost, 0, false, false},      // still off
  };
  SetUpScreen(240, 320);
  // With an empty token the comparison below would not look for a real message, so the text is
  // required first.
  ASSERT_STRNE(MsgToken(2361), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // Each case starts with interval and radar off, so that tracking is switched on inside the
    // dialog and not before it.
    LiveTrackerInterval = 0;
    LiveTrackerRadar_config = false;
    CopyTruncateString(LiveTrackersrv_Config, c.server);
    zvtest::ShownBoxes().clear();
    Then([&] {
      FieldOf("prpLiveTrackerInterval")->SetAsFloat(c.interval);
      FieldOf("prpLiveTrackerRadar_config")->Set(c.radar);
    });
    Run(1);
    // The boxes are searched rather than counted, because a changed interval also asks for a
    // restart and its box stands in the same list.
    bool told = false;
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) told |= b.text == MsgToken(2361);
    EXPECT_EQ(told, c.told);
  }
}

// ---- aircraft

TEST_F(ConfigPages, ThePolarChosenByItsPathIsInUseAfterClosing) {
  // One polar lies in a subfolder and one at the top, so the test sees that the folder is part of
  // what is stored: the list shows ask21.plr, the setting becomes club/ask21.plr.
  std::filesystem::create_directories(user.path() + "/_Polars/club");
  std::filesystem::copy_file(zvtest::FixturePath("calc/ask21.plr"), user.path() + "/_Polars/club/ask21.plr");
  std::filesystem::copy_file(zvtest::FixturePath("calc/ka8.plr"), user.path() + "/_Polars/ka8.plr");
  // With this set, the new polar is expected in GlidePolar right after closing. The category test
  // leaves it false and calls CalculateNewPolarCoef itself.
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this] {
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpPolarFile"));
    ASSERT_NE(f, nullptr);
    // Entry 0 is the empty choice, so a file that was found has a position above it.
    ASSERT_GT(f->GetLabelIndex("ask21.plr"), 0);
    f->Set(f->GetLabelIndex("ask21.plr"));
  });
  Run(2);
  EXPECT_STREQ(szPolarFile, "club/ask21.plr");
  EXPECT_TRUE(POLARFILECHANGED);
  // The published best glide of the two-seater, within the sink table's steps.
  EXPECT_NEAR(GlidePolar::bestld, 34, 34 * 0.06);

  // Reopened, the path is found again and nothing changes.
  Then([this] { EXPECT_STREQ(FieldOf("prpPolarFile")->GetAsString(), "ask21.plr"); });
  Run(2);
  // The flag was true after the opening before and the test does not clear it, so each opening has
  // to start it anew.
  EXPECT_FALSE(POLARFILECHANGED);
}

// A default installation picked for a paraglider flies on a paraglider's
// polar, with a paraglider's type in its logs, and the pilot is told; his
// own polar of the category stays. The category's name fits its field.
TEST_F(ConfigPages, TheCategoryBringsItsOwnPolar) {
  SetUpScreen(240, 320);
  // The starting point is the default polar of the glider category; a polar of the pilot's own
  // would be treated differently, as shown further down.
  ASSERT_STREQ(CategoryDefaults(umGlider)->polarFile, "Default.plr");
  Then([this] { Choose("prpAircraftCategory", MsgToken(520)); });
  Run(2);
  EXPECT_EQ(AircraftCategory, umParaglider);
  EXPECT_STREQ(szPolarFile, "PG_EN-B.plr");
  EXPECT_STREQ(AircraftType_Config, "PARAGLIDER EN-B");
  EXPECT_STREQ(AircraftRego_Config, "");
  // 52 km/h divided by 3.6 gives about 14.44 m/s, the unit the speed is stored in.
  EXPECT_NEAR(SAFTEYSPEED, 52 / 3.6, 1e-9);
  EXPECT_TRUE(POLARFILECHANGED);
  CalculateNewPolarCoef();  // as the settings' reload does
  GlidePolar::SetBallast();
  EXPECT_LT(GlidePolar::bestld, 11);
  // The message is followed by a line break and the name of the new file, and it must come exactly
  // once.
  EXPECT_EQ(Boxes(std::string(MsgToken(2390)) + "\nPG_EN-B.plr"), 1);

  Then([this] {
    // Recording starts before the redraw, so the texts of a complete screen are caught. The
    // category's name is then found among them and its ink compared with both the clip and the
    // window.
    zv::StartTextRecording();
    main->Invalidate();
    main->Refresh();
    const zv::FlippedScreen screen = zv::LastFlippedScreen();
    zv::StopTextRecording();
    bool drawn = false;
    for (const zv::DrawnText& t : screen.texts) {
      if (t.text != MsgToken(520)) continue;
      drawn = true;
      EXPECT_TRUE(zv::Inside(t.ink, t.clip) && zv::Inside(t.ink, t.window_rect)) << t.window;
    }
    // Without a match the loop would check nothing and pass, so the name must have been drawn at
    // least once.
    EXPECT_TRUE(drawn);
  });
  Run(2);

  // His own wing stays through a change of category and back.
  WriteFile("_Polars/MyWing.plr", "100,0,33,-1.0,39,-1.05,54,-2.0,23\n");
  std::snprintf(szPolarFile, sizeof szPolarFile, "MyWing.plr");
  // Set back to a glider, so that choosing the paraglider is a real change while the pilot's own
  // file is in use.
  AircraftCategory = umGlider;
  zvtest::ShownBoxes().clear();
  Then([this] { Choose("prpAircraftCategory", MsgToken(520)); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "MyWing.plr");
  // Searched by its beginning, because a file name would follow the message whichever polar had
  // been loaded.
  EXPECT_EQ(Boxes(MsgToken(2390), true), 0);

  // Back to a glider: the factory sailplane and its texts.
  Then([this] { Choose("prpAircraftCategory", MsgToken(328)); });
  // The own polar stayed when the paraglider was chosen, but choosing the glider replaces it with
  // the default one. The boxes were cleared before, so the single message below belongs to this
  // change.
  Run(2);
  EXPECT_STREQ(szPolarFile, "Default.plr");
  EXPECT_STREQ(AircraftType_Config, "CIRRUS-STD");
  EXPECT_STREQ(AircraftRego_Config, "D-1900");
  EXPECT_EQ(Boxes(std::string(MsgToken(2390)) + "\nDefault.plr"), 1);
}

// The factory aircraft is the one its factory polar file describes.
TEST_F(ConfigPages, TheFactoryAircraftIsItsPolarFiles) {
  ZVSetFactorySettings();
  PolarFileInfo info;
  // The file is read by the name the factory settings have just stored; category, type and safety
  // speed then have to agree with the settings, so changing one side alone fails here.
  ASSERT_TRUE(ReadPolarFileInfo(szPolarFile, &info));
  EXPECT_EQ(info.category, AircraftCategory);
  EXPECT_STREQ(info.aircraftType, AircraftType_Config);
  EXPECT_NEAR(info.safetySpeed, SAFTEYSPEED, 0.001);
}

// A gone polar is not offered (the picker shows the empty entry) and stays
// stored while untouched; the empty entry chosen in place of a polar that is
// there stores the default polar.
TEST_F(ConfigPages, AGonePolarStaysUntilTheEmptyChoiceStoresTheDefaultPolar) {
  SetUpScreen(240, 320);
  std::snprintf(szPolarFile, sizeof szPolarFile, "gone.plr");
  // The empty entry has no text at all: the field answers null and not an empty string.
  Then([this] { EXPECT_EQ(FieldOf("prpPolarFile")->GetAsString(), nullptr); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "gone.plr") << "untouched";
  EXPECT_FALSE(POLARFILECHANGED);
  WriteFile("_Polars/MyWing.plr", "100,0,33,-1.0,39,-1.05,54,-2.0,23\n");
  std::snprintf(szPolarFile, sizeof szPolarFile, "MyWing.plr");
  // Position 0 is the empty entry. This time the stored file exists, so choosing nothing is a real
  // change and leads to the default polar.
  Then([this] { FieldOf("prpPolarFile")->SetAsInteger(0); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "Default.plr");
  EXPECT_TRUE(POLARFILECHANGED);
  // No step is queued: the default polar is stored already, and opening and closing must not
  // report a change.
  Run(2);
  EXPECT_FALSE(POLARFILECHANGED) << "already the default";
}

// The field shows whole units, so writing back an untouched value would shift it: 55.1 m/s is
// shown as 198 km/h, which is 55.0 m/s. An entered value is converted and rounded to three
// decimals: 200 km/h become 55.556 m/s, and 110 kn divided by 1.944 become 56.584.
TEST_F(ConfigPages, TheManoeuvringSpeedIsStoredOnlyWhenChangedAndInTheUnitItWasShownIn) {
  struct Case {
    int unit;  // SpeedUnit_Config
    double stored;
    double entered;  // 0: left untouched
    double expected;
  } cases[] = {
      {2, 55.556, 0, 55.556},  // 200 km/h
      {2, 55.1, 0, 55.1},      // shown 198 km/h
      {1, 55.4, 0, 55.4},      // shown 108 kn
      {2, 55.1, 200, 55.556},
      {1, 55.4, 110, 56.584},
  };
  SetUpScreen(240, 320);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " entered " << c.entered);
    SpeedUnit_Config = c.unit;
    // The unit setting alone is not enough; the units have to be told before the dialog fills its
    // field.
    Units::NotifyUnitChanged();
    SAFTEYSPEED = c.stored;
    // The reference to the case stays valid, since Run executes the step within the same round of
    // the loop.
    if (c.entered != 0) Then([this, &c] { FieldOf("prpMaxManoeuveringSpeed")->SetAsFloat(c.entered); });
    Run(2);
    EXPECT_DOUBLE_EQ(SAFTEYSPEED, c.expected);
  }
}

TEST_F(ConfigPages, TheParagliderCategoryEnablesAreaTasksAndAsksForARestart) {
  SetUpScreen(240, 320);
  AircraftCategory = umGlider;
  // Switched off first, so that the true value below can come from the change of category alone.
  AATEnabled = false;
  Then([this] { FieldOf("prpAircraftCategory")->SetAsInteger(umParaglider); });
  Run(2);
  EXPECT_EQ(AircraftCategory, umParaglider);
  EXPECT_TRUE(AATEnabled);
  EXPECT_TRUE(AIRCRAFTTYPECHANGED);
  EXPECT_EQ(Boxes(MsgToken(561)), 1);
}

TEST_F(ConfigPages, TheSavedAircraftAndPilotFilesHoldTheChanges) {
  SetUpScreen(240, 320);
  // The answers are used in the order of the clicks below: the first for the aircraft's type, the
  // second for its registration.
  typed = {"ask 21", "d-1234"};
  Click("cmdAircraftType");
  Click("cmdAircraftRego");
  Then([this] {
    FieldOf("prpHandicap")->SetAsFloat(92);
    FieldOf("prpBallastSecsToEmpty")->SetAsFloat(240);
    FieldOf("prpGliderSymbol")->SetAsInteger(3);
    EXPECT_EQ(std::string(Form()->FindByName("cmdAircraftType")->GetCaption()), std::string(MsgToken(59)) + ": ASK 21");
  });
  Run(2);
  EXPECT_EQ(GliderSymbol, 3);  // kept in the system profile
  typed = {"jo"};
  Click("cmdPilotName");
  Run(1);
  const std::string aircraft = user.path() + "/a.acf", pilot = user.path() + "/p.pil";
  ASSERT_TRUE(ZVAircraftSave(aircraft.c_str()));
  ASSERT_TRUE(ZVPilotSave(pilot.c_str()));
  // Settings and texts are wiped between saving and loading, so the values checked below can come
  // from the two files alone. The glider symbol was checked before, because it belongs to neither.
  ZVProfileResetDefault();
  AircraftType_Config[0] = AircraftRego_Config[0] = PilotName_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(aircraft.c_str()));
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(AircraftType_Config, "ASK 21");
  EXPECT_STREQ(AircraftRego_Config, "D-1234");
  EXPECT_EQ(Handicap, 92);
  EXPECT_EQ(BallastSecsToEmpty, 240);
  EXPECT_STREQ(PilotName_Config, "JO");
}

// ---- devices

TEST_F(ConfigPages, TheDriverListKeepsItsFirstThreeAndSortsTheRest) {
  SetUpScreen(240, 320);
  Then([this] {
    auto* f = dynamic_cast<DataFieldEnum*>(FieldOf("prpComDevice1"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Count(), unsigned(DeviceRegisterCount));
    std::vector<std::string> shown;
    for (unsigned i = 0; i < f->Count(); ++i) {
      // Set takes the position in the registration although the list is shown in another order.
      // The name must still match the register, so sorting may not change which driver a number
      // means.
      f->Set(int(i));  // by registration position
      shown.emplace_back(f->GetAsString());
      EXPECT_STREQ(f->GetAsString(), devRegisterGetName(int(i)));
    }
    // Find gives the place in the shown list, where these three keep their places in front of the
    // sorted rest.
    EXPECT_EQ(f->Find("DISABLED"), 0);
    EXPECT_EQ(f->Find("Internal"), 1);
    EXPECT_EQ(f->Find("Generic"), 2);
    // The loop has left the last driver selected; going back to the disabled one leaves slot A as
    // it was before the dialog closes.
    f->Set(0);
  });
  Run(3);
}

TEST_F(ConfigPages, SlotsShowTheirOwnSettingsAndAnUntouchedSlotStaysAsItWas) {
  COMMPort.emplace_back("/dev/ttyS0");
  COMMPort.emplace_back("TCPClient");
  COMMPort.emplace_back("UDPServer");
  std::snprintf(dwDeviceName[1], sizeof dwDeviceName[1], "Generic");
  std::snprintf(szPort[1], sizeof szPort[1], "/dev/ttyUSB7");  // gone
  std::snprintf(dwDeviceName[2], sizeof dwDeviceName[2], "Generic");
  std::snprintf(szPort[2], sizeof szPort[2], "UDPServer");
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "No Such Driver");
  std::snprintf(szPort[3], sizeof szPort[3], "/dev/ttyS0");
  std::snprintf(dwDeviceName[4], sizeof dwDeviceName[4], "Generic");
  std::snprintf(szPort[4], sizeof szPort[4], "TCPClient");
  std::snprintf(szIpAddress[4], sizeof szIpAddress[4], "10.0.0.1");
  // The dialog opens on slot A and visits others, yet this choice has to be unchanged at the end.
  SelectedDevice = 4;
  RUN_MODE = RUN_FLY;
  SetUpScreen(240, 320);
  // What one slot must show. A null port means that the port field is hidden; speed stands for the
  // character size as well, since the two are shown together.
  struct Expect {
    const char* button;
    const char* driver;
    const char* port;
    bool speed, address, ipport;
  };
  // A serial port needs speed and character size, a UDP server just a port number, a TCP client
  // address and port number. Slot D names an unregistered driver and is treated as disabled, so
  // its port stays hidden although one is stored.
  const Expect expects[] = {
      {"cmdB", "Generic", "/dev/ttyUSB7", true, false, false},
      {"cmdC", "Generic", "UDPServer", false, false, true},
      {"cmdD", "DISABLED", nullptr, false, false, false},
      {"cmdE", "Generic", "TCPClient", false, true, true},
  };
  Then([this] {
    EXPECT_STREQ(Form()->FindByName("frmCommName")->GetCaption(), "Device A") << "always opens on slot A";
    EXPECT_FALSE(Shown("prpComPort1")) << "slot A is disabled";
    EXPECT_FALSE(Shown("cmdBth"));
  });
  for (const Expect& e : expects) {
    Click(e.button);
    // The case is copied into the step, which does not run here but later inside Run.
    Then([this, e] {
      SCOPED_TRACE(e.button);
      // The fourth character of the button's name is the letter of the slot: cmdB leads to "Device
      // B".
      EXPECT_STREQ(Form()->FindByName("frmCommName")->GetCaption(), (std::string("Device ") + e.button[3]).c_str());
      EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), e.driver);
      EXPECT_EQ(Shown("prpComPort1"), e.port != nullptr);
      if (e.port != nullptr) {
        EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), e.port);
      }
      EXPECT_EQ(Shown("prpComSpeed1"), e.speed);
      EXPECT_EQ(Shown("prpComBit1"), e.speed);
      EXPECT_EQ(Shown("prpComIpAddr1"), e.address);
      EXPECT_EQ(Shown("prpComIpPort1"), e.ipport);
      if (e.address) {
        EXPECT_STREQ(FieldOf("prpComIpAddr1")->GetAsString(), "10.0.0.1");
      }
    });
  }
  Then([this] {
    EXPECT_FALSE(Led("cmdA"));
    EXPECT_TRUE(Led("cmdB"));
    EXPECT_FALSE(Led("cmdD")) << "an unknown driver is off";
  });
  Run(3);
  // Showing a missing port or an unknown driver must not count as a change, or passing through the
  // slots would rewrite them.
  EXPECT_FALSE(COMPORTCHANGED) << "nothing was changed";
  EXPECT_STREQ(szPort[1], "/dev/ttyUSB7");
  EXPECT_STREQ(dwDeviceName[3], "No Such Driver") << "kept while untouched";
  EXPECT_EQ(SelectedDevice, 4);
}

TEST_F(ConfigPages, DisabledHidesTheFieldsAtOnceAndIsStoredAtOnce) {
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  SetUpScreen(240, 320);
  Then([this] {
    EXPECT_TRUE(Shown("prpComPort1"));
    EXPECT_TRUE(Led("cmdA"));
    // The choice acts within the same step: setting, fields and the button's light are checked
    // before the dialog gets any other event.
    Choose("prpComDevice1", "DISABLED");
    EXPECT_STREQ(dwDeviceName[0], "DISABLED") << "stored before closing";
    for (const char* f : {"prpComPort1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1", "prpComIpPort1",
                          "prpExtSound1", "prpStatus"})
      EXPECT_FALSE(Shown(f)) << f;
    EXPECT_FALSE(Led("cmdA"));
    Choose("prpComDevice1", "Generic");
    EXPECT_TRUE(Shown("prpComPort1"));
    EXPECT_TRUE(Led("cmdA"));
  });
  Run(3);
  EXPECT_STREQ(dwDeviceName[0], "Generic");
  // The driver ends as it began, but it was switched off and on in between, and that counts as a
  // change.
  EXPECT_TRUE(COMPORTCHANGED);
}

TEST_F(ConfigPages, ExternalSoundAloneOrdersNoPortReset) {
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  // Both conditions are those under which the receiver and listener tests see a port reset
  // ordered; without them a missing order would show nothing.
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this] { FieldOf("prpExtSound1")->Set(true); });
  Run(3);
  EXPECT_TRUE(UseExtSound[0]);
  EXPECT_FALSE(COMPORTCHANGED);
  EXPECT_FALSE(ZVForceComPortReset);
}

TEST_F(ConfigPages, AChangedSlotIsWrittenBackWhenAnotherIsChosenAndTheFileHoldsIt) {
  COMMPort.emplace_back("/dev/ttyS0");
  COMMPort.emplace_back("TCPClient");
  SetUpScreen(240, 320);
  Then([this] {
    // The driver is chosen first, because a disabled slot keeps its other fields hidden.
    Choose("prpComDevice1", "Generic");
    Choose("prpComPort1", "TCPClient");
    // The address is cut to 15 characters, the length of the longest dotted form, so "extra" is
    // dropped. The port number 70000 is above the range and ends at 65535.
    FieldOf("prpComIpAddr1")->Set("192.168.001.100extra");
    FieldOf("prpComIpPort1")->SetAsInteger(70000);
  });
  // Leaving slot A is what writes it back; the next step reads the settings while the dialog is
  // still open.
  Click("cmdB");
  Then([this] {
    EXPECT_STREQ(szPort[0], "TCPClient") << "written when B was chosen";
    EXPECT_STREQ(szIpAddress[0], "192.168.001.100");
    EXPECT_EQ(dwIpPort[0], 65535u) << "no port beyond 65535";
    Choose("prpComDevice1", "Generic");
    FieldOf("prpComSpeed1")->SetAsInteger(7);
    FieldOf("prpComBit1")->SetAsInteger(1);
  });
  Run(3);
  EXPECT_EQ(dwSpeedIndex[1], 7u) << "written at closing";
  EXPECT_EQ(dwBitIndex[1], 1u);
  EXPECT_TRUE(COMPORTCHANGED);

  const std::string file = user.path() + "/d.dev";
  ASSERT_TRUE(ZVDeviceSave(file.c_str()));
  // The slots are emptied after saving, so the values below can come from the file alone.
  for (int i = 0; i < NUMDEV; ++i) {
    WriteDeviceSettings(i, "DISABLED");
    szPort[i][0] = szIpAddress[i][0] = '\0';
    dwSpeedIndex[i] = dwBitIndex[i] = dwIpPort[i] = 0;
  }
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  char name[DEVNAMESIZE + 1];
  ReadDeviceSettings(0, name);
  EXPECT_STREQ(name, "Generic");
  ReadDeviceSettings(1, name);
  EXPECT_STREQ(name, "Generic");
  EXPECT_STREQ(szPort[0], "TCPClient");
  EXPECT_STREQ(szIpAddress[0], "192.168.001.100");
  EXPECT_EQ(dwIpPort[0], 65535u);
  EXPECT_EQ(dwSpeedIndex[1], 7u);
  EXPECT_EQ(dwBitIndex[1], 1u);
}

TEST_F(ConfigPages, TheDeviceWideOptionsAndTheModelAreStored) {
  SetUpScreen(240, 320);
  // Both variables start at the same model, and both have to follow the choice.
  GlobalModelType = Appearance.InfoBoxModel = 10000;
  Then([this] {
    Choose("prpAppInfoBoxModel", "LX MiniMap");
    FieldOf("prpPollingMode")->SetAsInteger(1);
    // Evaluated when the step runs: it turns the option round whatever its value was at the start.
    FieldOf("prpUseGeoidSeparation")->Set(!UseGeoidSeparation);
  });
  // Read after the step was queued but before Run executes it, so this is still the old value.
  const bool geoid = UseGeoidSeparation;
  Run(3);
  EXPECT_EQ(GlobalModelType, 15000);
  EXPECT_EQ(Appearance.InfoBoxModel, 15000);
  EXPECT_TRUE(PollingMode);
  EXPECT_NE(UseGeoidSeparation, geoid);
  EXPECT_EQ(zvtest::ShownBoxes().size(), 1u) << "the model asks for a restart";
}

// A receiver's recording on one end of a pseudo-terminal reaches the fix
// once the dialog put the Generic driver on the other end.
TEST_F(ConfigPages, ASlotChosenInTheDialogCarriesAReceiversLinesAfterClosing) {
  ZV_REQUIRE_SHARED_DATA(log, "nmea/gpsd/haicom-305N.log");
  // The test holds the master end and plays the receiver. O_NOCTTY keeps the terminal from
  // becoming the controlling one of the test process; grantpt and unlockpt have to follow before
  // the other end can be opened.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // Copied into a string at once, because ptsname returns a buffer that a later call may
  // overwrite.
  const std::string slave = ptsname(master);
  std::snprintf(szPort[0], sizeof szPort[0], "%s", slave.c_str());  // not in the scanned list: appended
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this, slave] {
    EXPECT_FALSE(Shown("prpComPort1")) << "a disabled slot hides its port";
    Choose("prpComDevice1", "Generic");
    EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), slave.c_str());
    FieldOf("prpComSpeed1")->SetAsInteger(3);  // 9600
  });
  // Only the refreshed list is known here; the pty is appended to it.
  Run(3);
  EXPECT_STREQ(dwDeviceName[0], "Generic");
  EXPECT_STREQ(szPort[0], slave.c_str());
  ASSERT_TRUE(ZVForceComPortReset) << "the port reset is ordered";
  // The order is taken back and carried out by hand, in place of the running program.
  ZVForceComPortReset = false;
  RestartCommPorts();

  // The lines up to the first valid RMC; nmea-simple reads its position.
  std::ifstream in(log);
  std::string line, lines, rmc;
  while (std::getline(in, line)) {
    // A recording with CR LF leaves the CR at the end of each line. It is removed and put back
    // below, so the lines sent end in CR LF whichever way the file was written. Comments and blank
    // lines are not sent.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines += line + "\r\n";
    // Status A marks a valid fix. Sending stops at this sentence, so the position waited for is
    // the last one sent and no later line can replace it.
    if (line.rfind("$GPRMC,", 0) == 0 && line.find(",A,") != std::string::npos) {
      rmc = line;
      break;
    }
  }
  ASSERT_FALSE(rmc.empty());
  double lat = -27.210866666666668, lon = 153.05232833333332;  // nmea-simple's reading, when it is absent
  const std::string modules = NmeaSimpleModules();
  std::string out;
  // node gets the sentence as an argument and prints latitude and longitude. Without the package,
  // or when the command fails, the position above stays in use.
  if (!modules.empty() &&
      RunCommand("NODE_PATH='" + modules + "' node -e \"const p=require('nmea-simple').parseNmeaSentence(process.argv[1]);"
                 "console.log(p.latitude.toFixed(9)+' '+p.longitude.toFixed(9))\" '" + rmc + "'", out) == 0) {
    std::istringstream(out) >> lat >> lon;
  }
  ASSERT_EQ(::write(master, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  bool reached = false;
  double got_lat = 0, got_lon = 0;
  // Waits at most 400 times 50 ms, about 20 seconds, since another thread reads the lines. Both
  // coordinates are copied under one lock so that they belong to the same fix; the comparison is
  // made after unlocking.
  for (int i = 0; i < 400 && !reached; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LockFlightData();
    got_lat = GPS_INFO.Latitude;
    got_lon = GPS_INFO.Longitude;
    UnlockFlightData();
    reached = std::fabs(got_lat - lat) < 1e-6 && std::fabs(got_lon - lon) < 1e-6;
  }
  EXPECT_TRUE(reached) << got_lat << " " << got_lon << " against " << lat << " " << lon;
  // The slot is closed before the master end, so the device does not see its line break off.
  devCloseAll();
  ::close(master);
}

TEST_F(ConfigPages, ATcpClientSlotReachesALoopbackListener) {
  int port = 0;
  // The listener supplies the port number, so the test does not depend on a fixed port being free.
  const int listener = zvtest::ListenOnLoopback(1, &port);
  ASSERT_GE(listener, 0);
  COMMPort.emplace_back("TCPClient");
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this, port] {
    Choose("prpComDevice1", "Generic");
    // The network fields appear with this choice, so it has to come before address and port number
    // are filled in.
    Choose("prpComPort1", "TCPClient");
    EXPECT_TRUE(Shown("prpComIpAddr1"));
    FieldOf("prpComIpAddr1")->Set("127.0.0.1");
    FieldOf("prpComIpPort1")->SetAsInteger(port);
  });
  Run(3);
  ASSERT_TRUE(ZVForceComPortReset);
  ZVForceComPortReset = false;
  RestartCommPorts();
  pollfd p{listener, POLLIN, 0};
  // The connection is made in the background; up to 20 seconds are allowed for it to reach the
  // listener.
  EXPECT_EQ(::poll(&p, 1, 20000), 1) << "the slot connected";
  const int peer = ::accept(listener, nullptr, nullptr);
  EXPECT_GE(peer, 0);
  devCloseAll();
  // A failed accept gives a negative number, which must not be closed.
  if (peer >= 0) ::close(peer);
  ::close(listener);
}

TEST_F(ConfigPages, DriversAreMatchedAnewAtEachOpening) {
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "Generic");
  SetUpScreen(240, 320);
  Click("cmdD");
  // This first opening finds a registered driver for slot D, so that a match kept from it would
  // show up as a wrong name in the second one.
  Then([this] { EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), "Generic"); });
  Run(3);
  // Another profile was loaded meanwhile.
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "No Such Driver");
  Click("cmdD");
  Then([this] { EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), "DISABLED"); });
  Run(3);
  // The dialog shows the slot as disabled but leaves the unknown name stored, and closing reports
  // no change.
  EXPECT_STREQ(dwDeviceName[3], "No Such Driver");
  EXPECT_FALSE(COMPORTCHANGED);
}

TEST_F(ConfigPages, TheSlotCaptionIsCutInWholeCharacters) {
  std::string text;
  // Each letter takes two bytes, 52 in all, too long for the caption together with the letter of
  // the slot.
  for (int i = 0; i < 26; ++i) text += "\xC3\x84";  // 26 times A with diaeresis
  WriteFile("_Language/GER.LNG", "L=GER\n");
  WriteFile("_Language/GER_MSG.TXT", "_@M232 \"" + text + "\"\r\n");
  // The messages loaded so far are dropped and the one-time reading is allowed again, or the new
  // language file would not take effect. The assertion below confirms that token 232 is the long
  // text before the caption is tested.
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("GER.LNG");
  ASSERT_EQ(std::string(MsgToken(232)), text);
  SetUpScreen(240, 320);
  std::string expected;
  // 23 letters are 46 bytes, and the slot's letter follows. A cut inside a letter would leave half
  // of it in front of the B.
  for (int i = 0; i < 23; ++i) expected += "\xC3\x84";
  Click("cmdB");
  Then([this, expected] { EXPECT_EQ(std::string(Form()->FindByName("frmCommName")->GetCaption()), expected + "B"); });
  Run(3);
}

TEST_F(ConfigPages, TheTerminalOpensOnTheSlotAndKeepsWhatWasChanged) {
  std::snprintf(dwDeviceName[1], sizeof dwDeviceName[1], "Generic");
  std::snprintf(szPort[1], sizeof szPort[1], "/dev/ttyS0");
  SetUpScreen(240, 320);
  Click("cmdB");
  Then([this] { Choose("prpComPort1", "UDPServer"); });
  // Queued after the change of port, which is not yet written back at this moment; opening the
  // terminal has to do that.
  Click("cmdTerminal");
  Then([this] {
    ASSERT_EQ(main->dialogs.size(), 2u) << "the terminal is open";
    // Form() is now the terminal, so this closes the terminal alone. The configuration below it
    // stays open for the next step and for the close click that Run adds.
    auto* close = dynamic_cast<WndButton*>(Form()->FindByName("cmdClose"));
    ASSERT_NE(close, nullptr);
    close->GetOnClickNotify()(close);
  });
  Then([this] {
    ASSERT_EQ(main->dialogs.size(), 1u);
    EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), "UDPServer") << "refilled from the slot as written back";
  });
  Run(3);
  // Slots count from 0, so B is 1: the terminal works on the slot that was shown when it was
  // opened.
  EXPECT_EQ(SelectedDevice, 1);
  EXPECT_STREQ(szPort[1], "UDPServer");
}

TEST_F(ConfigPages, TheBuiltKeyboardTypesThePilotName) {
  // Takes the queued answers of the fixture away, so the click opens the real keyboard as a second
  // dialog.
  SetConfigKeyboards(nullptr, nullptr);
  PilotName_Config[0] = '\0';
  SetUpScreen(600, 800);
  Click("cmdPilotName");
  Then([this] {
    ASSERT_EQ(main->dialogs.size(), 2u) << "the keyboard is open";
    for (const char* key : {"prpJ", "prpO"}) {
      WindowControl* k = Form()->FindByName(key);
      ASSERT_NE(k, nullptr) << key;
      // A key is pressed as the pilot does it, with a touch and a release at its centre. The
      // events are handled in the order they are pushed.
      const RasterPoint p = Centre(k);
      queue->Push(Event(Event::MOUSE_DOWN, p));
      queue->Push(Event(Event::MOUSE_UP, p));
    }
    // Comes behind the touches in the queue, so both letters are in before the keyboard closes;
    // the name is kept although Escape closes it.
    queue->PushKeyPress(dlgkey::Escape);
  });
  Run(1);
  EXPECT_STREQ(PilotName_Config, "JO");
}
