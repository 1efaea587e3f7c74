// The paraglider start gates and the route optimiser switch. A setting is
// written only when the value shown differs.
#include <cmath>

#include "calc/TimeGates.h"
#include "calc/task/PGTask.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "dialogs/TaskDialogTools.h"
#include "ui/DialogHooks.h"

namespace {

using taskdlg::Field;
using taskdlg::SetNumber;

WndForm* wf = nullptr;
// Gathers differences while the fields are read back. It outlives the dialog, so it is cleared
// before each ShowModal.
bool changed = false;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnCloseClicked),
    EndCallBackEntry(),
};

// A field absent from the form leaves its setting alone. The setting is also the fallback given to
// GetNumber, and the result is rounded before the comparison, so 14.6 would be stored as 15.
void ReadInt(const char* name, int& setting) {
  if (Field(wf, name) == nullptr) return;
  const int value = static_cast<int>(std::lround(taskdlg::GetNumber(wf, name, setting)));
  if (value == setting) return;
  setting = value;
  changed = true;
}

void ReadOptimiser() {
  if (Field(wf, "prpPGOptimizeRoute") == nullptr) return;
  const bool on = taskdlg::GetBoolean(wf, "prpPGOptimizeRoute", PGOptimizeRoute);
  if (on == PGOptimizeRoute) return;
  changed = true;
  // In other aircraft categories only the switch itself changes; the area task flag and the
  // optimised targets stay as they are.
  if (AircraftCategory != umParaglider) {
    PGOptimizeRoute = on;
    return;
  }
  if (on) {
    PGOptimizeRoute = true;
    // Saved before the flag is forced on. If the area task was already on, changed becomes false
    // and this switch alone does not lead to InitActiveGate.
    const bool wasAAT = AATEnabled;
    AATEnabled = true;
    // Only a task that becomes an area task counts as changed here.
    changed = !wasAAT;
    ClearOptimizedTargetPos();
  } else {
    // The clearing acts only while the optimiser is on: before switching off.
    ClearOptimizedTargetPos();
    PGOptimizeRoute = false;
  }
}

}  // namespace

void dlgTimeGatesShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TIMEGATES);
  if (wf == nullptr) return;
  taskdlg::CoverScreen(wf);
  if (DataField* f = Field(wf, "prpPGOptimizeRoute")) {
    f->Set(PGOptimizeRoute);
    taskdlg::Property(wf, "prpPGOptimizeRoute")->RefreshDisplay();
  }
  SetNumber(wf, "prpPGNumberOfGates", PGNumberOfGates);
  SetNumber(wf, "prpPGOpenTimeH", PGOpenTimeH);
  SetNumber(wf, "prpPGOpenTimeM", PGOpenTimeM);
  SetNumber(wf, "prpPGGateIntervalTime", PGGateIntervalTime);
  SetNumber(wf, "prpPGCloseTimeH", PGCloseTimeH);
  SetNumber(wf, "prpPGCloseTimeM", PGCloseTimeM);
  if (DataField* f = Field(wf, "prpPGStartOut")) {
    // How the start cylinder is crossed: entering it or leaving it.
    f->addEnumText(MsgToken(1429));
    f->addEnumText(MsgToken(1430));
    // The index follows the order in which the texts were added: 0 is the first, 1 the second.
    f->Set(PGStartOut ? 1 : 0);
    taskdlg::Property(wf, "prpPGStartOut")->RefreshDisplay();
  }

  changed = false;
  wf->ShowModal();

  // Must come before the ReadInt calls: it can set changed back to false, which would lose a
  // difference they had found. The settings are read back however the form was closed, as the
  // modal result is not looked at.
  ReadOptimiser();
  ReadInt("prpPGNumberOfGates", PGNumberOfGates);
  ReadInt("prpPGOpenTimeH", PGOpenTimeH);
  ReadInt("prpPGOpenTimeM", PGOpenTimeM);
  ReadInt("prpPGGateIntervalTime", PGGateIntervalTime);
  ReadInt("prpPGCloseTimeH", PGCloseTimeH);
  ReadInt("prpPGCloseTimeM", PGCloseTimeM);
  bool startOutChanged = false;
  if (Field(wf, "prpPGStartOut") != nullptr) {
    const bool out = taskdlg::GetInteger(wf, "prpPGStartOut", PGStartOut ? 1 : 0) != 0;
    if (out != PGStartOut) {
      PGStartOut = out;
      startOutChanged = true;
    }
  }
  // The gates are set up again once, after all the new values are in place, and not at all when
  // nothing differs.
  if (startOutChanged || changed) InitActiveGate();
  // The fields belong to the form, so it is destroyed only after they have been read.
  taskdlg::DestroyForm(wf);
}
