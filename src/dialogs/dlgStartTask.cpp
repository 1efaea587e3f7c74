// The start confirmation: an invalid start's time, speed and altitude, and
// the pilot's choice to start all the same.
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "ui/DialogHooks.h"

namespace {

// Shows the three figures on a modal form and hands the pilot's answer back through validStart.
// Both buttons close with mrOK, so the answer travels in startIsValid, which only the start-anyway
// handler sets to true.
WndForm* wf = nullptr;
bool startIsValid = false;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnStartTaskAnywayClicked(WndButton*) {
  startIsValid = true;
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnCloseClicked),
    ClickNotifyCallbackEntry(OnStartTaskAnywayClicked),
    EndCallBackEntry(),
};

void SetText(const char* name, const char* text) {
  if (WndProperty* p = taskdlg::Property(wf, name)) p->SetText(text);
}

}  // namespace

void dlgStartTaskShowModal(bool* validStart, double Time, double Speed, double Altitude) {
  // The flag outlives the call, so an earlier yes has to be cleared here. A form that fails to
  // load then reports false as well.
  startIsValid = false;
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_STARTTASK);
  if (wf != nullptr) {
    char text[64];
    Units::TimeToText(text, TimeLocal(static_cast<int>(Time)));
    SetText("prpTime", text);
    std::snprintf(text, sizeof text, "%.0f %s", Speed * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
    SetText("prpSpeed", text);
    std::snprintf(text, sizeof text, "%.0f %s", Altitude * ALTITUDEMODIFY, Units::GetAltitudeName());
    SetText("prpAltitude", text);
    wf->ShowModal();
    taskdlg::DestroyForm(wf);
  }
  if (validStart != nullptr) *validStart = startIsValid;
}
