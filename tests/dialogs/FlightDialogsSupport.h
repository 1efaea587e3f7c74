// The flight dialogs on the emulated screen as the program sets it up: steps
// that run inside a dialog's modal loop, one after the other, and the screen
// against a reference image.
#pragma once

#include "dialogs/DialogScript.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "core/Settings.h"
#include "core/Units.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace zvtest {

struct FlightDialogTest : DialogSteps<ProgramScreenTest> {
  unsigned units[5] = {};

  // Metric units: km/h, km, m, m/s.
  void SetUp() override {
    DialogSteps::SetUp();
    SetMessageBoxAnswerer(RecordBox);
    unsigned* configs[5] = {&SpeedUnit_Config, &TaskSpeedUnit_Config, &DistanceUnit_Config, &AltitudeUnit_Config,
                            &LiftUnit_Config};
    const unsigned metric[5] = {2, 2, 2, 1, 1};
    for (int i = 0; i < 5; ++i) {
      units[i] = *configs[i];
      *configs[i] = metric[i];
    }
    Units::NotifyUnitChanged();
  }
  void TearDown() override {
    unsigned* configs[5] = {&SpeedUnit_Config, &TaskSpeedUnit_Config, &DistanceUnit_Config, &AltitudeUnit_Config,
                            &LiftUnit_Config};
    for (int i = 0; i < 5; ++i) *configs[i] = units[i];
    Units::NotifyUnitChanged();
    DialogSteps::TearDown();
  }
  std::string Text(const char* name) {
    WndProperty* p = Property(name);
    return p != nullptr && p->GetText() != nullptr ? p->GetText() : "(none)";
  }
  std::string Caption(const char* name) {
    WindowControl* c = Form()->FindByName(name);
    return c != nullptr ? c->GetCaption() : "(none)";
  }
  bool Shown(const char* name) {
    WindowControl* c = Form()->FindByName(name);
    return c != nullptr && c->IsVisible();
  }
  // The screen now against tests/data/dialogs/<reference>.
  void ExpectScreen(const std::string& reference) {
    main->Invalidate();
    main->Refresh();
    ExpectReferenceImage(NewestUpdate(dir.path()), "dialogs/" + reference);
  }
};

}  // namespace zvtest
