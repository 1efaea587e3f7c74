/*
 * Looks controls up by name in a loaded form to read, fill, show or hide them; a null form or an
 * absent control is skipped or answered with the caller's fallback. Two further helpers stretch a
 * form over the screen and tear it down. CurrentTaskFigures stands apart: it copies both flight
 * records under CritSec_FlightData and calculates from the copies once the lock is released.
 */
#include "dialogs/TaskDialogTools.h"

#include <algorithm>
#include <memory>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "ui/AppHooks.h"

namespace taskdlg {

void ShowIf(WndForm* form, const char* name, bool show) {
  if (form == nullptr) return;
  if (WindowControl* w = form->FindByName(name)) {
    if (show) w->Show();
    else w->Hide();
  }
}

WndProperty* Property(WndForm* form, const char* name) {
  return form != nullptr ? dynamic_cast<WndProperty*>(form->FindByName(name)) : nullptr;
}

DataField* Field(WndForm* form, const char* name) {
  WndProperty* p = Property(form, name);
  return p != nullptr ? p->GetDataField() : nullptr;
}

void SetNumber(WndForm* form, const char* name, double value, const char* units) {
  WndProperty* p = Property(form, name);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  if (units != nullptr) p->GetDataField()->SetUnits(units);
  p->GetDataField()->Set(value);
  p->RefreshDisplay();
}

double GetNumber(WndForm* form, const char* name, double fallback) {
  DataField* f = Field(form, name);
  return f != nullptr ? f->GetAsFloat() : fallback;
}

int GetInteger(WndForm* form, const char* name, int fallback) {
  DataField* f = Field(form, name);
  return f != nullptr ? f->GetAsInteger() : fallback;
}

bool GetBoolean(WndForm* form, const char* name, bool fallback) {
  DataField* f = Field(form, name);
  return f != nullptr ? f->GetAsBoolean() : fallback;
}

void CoverScreen(WndForm* form) {
  if (form == nullptr) return;
  const SingleWindow* main = FormsMainWindow();
  const PixelSize screen = main != nullptr ? PixelSize{main->GetWidth(), main->GetHeight()} : MainWindowSize();
  form->SetLeft(0);
  form->SetTop(0);
  form->SetWidth(screen.cx);
  form->SetHeight(screen.cy);
}

// Takes the pointer by reference, so the caller's own variable ends up null and a second call does
// nothing.
void DestroyForm(WndForm*& form) {
  if (form == nullptr) return;
  form->Destroy();
  delete form;
  form = nullptr;
}

TaskFigures CurrentTaskFigures() {
  // The records are large: copies on the heap, taken under the lock.
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  {
    ScopeLock lock(CritSec_FlightData);
    *basic = GPS_INFO;
    *calc = CALCULATED_INFO;
  }
  TaskFigures f;
  double seconds = calc->TaskTimeToGo;
  // Time since the start counts only with a start recorded, in flight and with a task point after
  // index 0 active: 1800 s to go plus 3600 s flown gives 5400 s, or 90 minutes.
  if (calc->TaskStartTime > 0 && calc->Flying && ActiveTaskPoint > 0) seconds += basic->Time - calc->TaskStartTime;
  f.estimateMin = std::min(1440.0, seconds / 60);
  f.distanceToGo = calc->TaskDistanceToGo;
  f.distance = calc->TaskDistanceToGo + calc->TaskDistanceCovered;
  f.aatTargetDistance = calc->AATTargetDistance;
  // Stays 0 without a positive time to go, which also keeps the division off zero.
  f.speedRemaining = calc->TaskTimeToGo > 0 ? calc->TaskDistanceToGo / calc->TaskTimeToGo : 0;
  f.speedAchieved = calc->TaskSpeed;
  f.flying = calc->Flying;
  return f;
}

}  // namespace taskdlg
