// The flight dialogs on the emulated screen as the program sets it up: steps
// that run inside a dialog's modal loop, one after the other, and the screen
// against a reference image.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "core/Settings.h"
#include "core/Units.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace zvtest {

inline RasterPoint CentreOf(const Window* w) {
  RasterPoint p{w->GetWidth() / 2, w->GetHeight() / 2};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return p;
}

struct FlightDialogTest : ProgramScreenTest {
  std::deque<std::function<void()>> steps;
  unsigned units[5] = {};

  // Metric units: km/h, km, m, m/s.
  void SetUp() override {
    ProgramScreenTest::SetUp();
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
    steps.clear();
    unsigned* configs[5] = {&SpeedUnit_Config, &TaskSpeedUnit_Config, &DistanceUnit_Config, &AltitudeUnit_Config,
                            &LiftUnit_Config};
    for (int i = 0; i < 5; ++i) *configs[i] = units[i];
    Units::NotifyUnitChanged();
    ProgramScreenTest::TearDown();
  }
  // A step to run once the dialog that opens next is up; each step's own
  // events are handled before the next one runs.
  void Then(std::function<void()> step) {
    if (steps.empty()) queue->Push(Event(RunNext, this));
    steps.push_back(std::move(step));
  }
  void Click(const char* name) {
    Then([this, name] {
      WindowControl* b = Form()->FindByName(name);
      ASSERT_NE(b, nullptr) << name;
      const RasterPoint p = CentreOf(b);
      queue->Push(Event(Event::MOUSE_DOWN, p));
      queue->Push(Event(Event::MOUSE_UP, p));
    });
  }
  void Key(unsigned key) {
    Then([this, key] { queue->PushKeyPress(key); });
  }
  static void RunNext(void* self) {
    auto* test = static_cast<FlightDialogTest*>(self);
    if (test->steps.empty()) return;
    std::function<void()> step = std::move(test->steps.front());
    test->steps.pop_front();
    step();
    if (!test->steps.empty()) test->queue->Push(Event(RunNext, test));
  }
  WndForm* Form() { return main->dialogs.empty() ? nullptr : main->dialogs.back(); }
  WndProperty* Property(const char* name) { return dynamic_cast<WndProperty*>(Form()->FindByName(name)); }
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
