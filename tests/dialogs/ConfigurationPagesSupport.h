// The pilot, aircraft and device configurations on the emulated screen,
// opened as the Setup event opens them: the keyboards' answers, the polar
// kept for the tests that follow, and the fixture their tests share.
#pragma once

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

namespace configpages {

using zvtest::Apart;
using zvtest::InForm;
using zvtest::Within;

using zvtest::Centre;

// The keyboards answer with the next text queued; what they were opened on
// is kept.
inline std::deque<std::string> typed;
inline std::vector<std::string> opened_on;
// The text the keyboard was opened on is recorded before the queue is looked at, so opened_on
// grows on a refused call too. An empty queue answers false and leaves the text alone; otherwise
// the front text is copied, cut to size - 1 characters, and taken off the queue.
inline bool Type(char* text, size_t size) {
  opened_on.emplace_back(text);
  if (typed.empty()) return false;
  std::snprintf(text, size, "%s", typed.front().c_str());
  typed.pop_front();
  return true;
}
// Adapts Type to the text keyboard's signature. The flag is ignored, so text and number entries
// share one queue and have to be queued in the order of the clicks.
inline bool TypeText(char* text, size_t size, bool) { return Type(text, size); }

using zvtest::RunCommand;

// Where "npm install --prefix build/npm nmea-simple" put the package.
inline std::string NmeaSimpleModules() {
  for (const std::string& c : {std::string(ZV_BUILD_DIR) + "/npm/node_modules",
                              std::string(ZV_BUILD_DIR) + "/../npm/node_modules"})
    if (std::filesystem::exists(c + "/nmea-simple/package.json")) return c;
  // An empty answer means that neither folder holds the package; a caller has to test for it
  // before building a command.
  return {};
}

// The polar in use, left as it was for the tests that follow: a change of
// category here loads the category's own.
struct PolarKept {
  // The two scalars are read by these initialisers and the two arrays by the constructor's body,
  // so building the object is what takes the snapshot.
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
    // Called last, when polar, weights, safety speed and wing area are back, so that it works on
    // the restored values.
    GlidePolar::SetBallast();
  }
};

class ConfigPages : public zvtest::DialogSteps<zvtest::ProgramScreenTest> {
protected:
  // Made together with the fixture object, hence before SetUp or a test body can change the polar.
  std::unique_ptr<PolarKept> kept_polar = std::make_unique<PolarKept>();
  void SetUp() override {
    DialogSteps::SetUp();
    Globals_Init();
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    FillDataOptions();
    szPolarFile[0] = '\0';
    WriteFile("_Language/ENGLISH.LNG");
    setenv("ZEVARO_SECRETS", (user.path() + "/secrets").c_str(), 1);
    GlobalRunning = false;
    SysOpMode = false;
    typed.clear();
    opened_on.clear();
    SetConfigKeyboards(TypeText, Type);
    SetMessageBoxAnswerer(zvtest::RecordBox);
    ASSERT_TRUE(RegisterAllDevices());
    // Gives the slots one known start, disabled and without port or address, so that a test sets
    // up just the slots it is about.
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
    COMMPort.clear();
    saved_run_mode = RUN_MODE;
  }
  void TearDown() override {
    // Ports a test opened are closed first, while the run mode they were opened under still
    // stands.
    devCloseAll();
    RUN_MODE = saved_run_mode;
    GlobalRunning = false;
    SysOpMode = false;
    SetConfigKeyboards(nullptr, nullptr);
    unsetenv("ZEVARO_SECRETS");
    // Runs the restoring destructor at a fixed point, before the base class tears down, instead of
    // with the fixture's members.
    kept_polar.reset();
    DialogSteps::TearDown();
  }

  // Opens the mode as the Setup event does, runs the queued steps, closes.
  void Run(short mode) {
    // The close click goes to the end of the queue, behind the steps the test queued before. Steps
    // left over afterwards mean that the dialog ended before it had run them.
    Click("cmdClose");
    SystemConfiguration(mode);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(main->dialogs.empty());
  }

  // The message boxes shown with the text (or beginning with it).
  static int Boxes(const std::string& text, bool prefix = false) {
    int n = 0;
    // Searching backwards from position 0 can match at the start alone, which makes rfind a prefix
    // test.
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) n += prefix ? b.text.rfind(text, 0) == 0 : b.text == text;
    return n;
  }
  // Null stands both for an unknown name and for a control that is no property.
  DataField* FieldOf(const char* name) {
    auto* p = dynamic_cast<WndProperty*>(Form()->FindByName(name));
    return p != nullptr ? p->GetDataField() : nullptr;
  }
  // A name the form does not hold counts as not shown, the same as a hidden control.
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
    ASSERT_NE(f, nullptr) << name;
    const int position = f->Find(text);
    // A failed assertion leaves this method alone; the step that called it goes on.
    ASSERT_GE(position, 0) << text;
    f->SetAsInteger(position);
  }
  void WriteFile(const std::string& relative, const std::string& text = "x\n") {
    const std::string path = user.path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zvtest::WriteWholeFile(path, text);
  }
  void ExpectScreen(const std::string& reference) {
    // Marks the whole window for drawing before the refresh, so that the picture compared is a
    // complete one.
    main->Invalidate();
    main->Refresh();
    zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "dialogs/" + reference);
  }

  unsigned char saved_run_mode = 0;
};

// One form: its resource number, the frame that holds its fields, and the names of the frame's
// direct children.
struct FormCase {
  unsigned id;
  const char* frame;
  std::vector<const char*> controls;
};

// Even numbers are the portrait forms and odd ones the landscape forms; both of a pair share one
// control list.
inline std::vector<FormCase> SmallForms() {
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

}  // namespace configpages
