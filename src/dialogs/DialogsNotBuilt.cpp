// Least bodies of the dialogs the input events open before their dialogs are
// built: each logs its call ("... dialog not built: <name>") and changes
// nothing.
#include "core/RuntimeLog.h"
#include "ui/DialogHooks.h"

namespace {

void NotBuilt(const char* call) { StartupStore("... dialog not built: %s\n", call); }

}  // namespace

void dlgBasicSettingsShowModal() { NotBuilt("dlgBasicSettingsShowModal()"); }
void dlgWindSettingsShowModal() { NotBuilt("dlgWindSettingsShowModal()"); }
void dlgRadioSettingsShowModal() { NotBuilt("dlgRadioSettingsShowModal()"); }
void dlgTaskOverviewShowModal(int Idx) { StartupStore("... dialog not built: dlgTaskOverviewShowModal(%d)\n", Idx); }
void dlgAnalysisShowModal(int inPage) { StartupStore("... dialog not built: dlgAnalysisShowModal(%d)\n", inPage); }
void dlgTarget(int TaskPoint) { StartupStore("... dialog not built: dlgTarget(%d)\n", TaskPoint); }
void dlgStatusShowModal(int start_page) {
  StartupStore("... dialog not built: dlgStatusShowModal(%d)\n", start_page);
}
void dlgTaskCalculatorShowModal() { NotBuilt("dlgTaskCalculatorShowModal()"); }
void dlgTimeGatesShowModal() { NotBuilt("dlgTimeGatesShowModal()"); }
void dlgMultiSelectListShowModal() { NotBuilt("dlgMultiSelectListShowModal()"); }
// As a form that cannot be loaded: no start.
void dlgStartTaskShowModal(bool* validStart, double, double, double) {
  NotBuilt("dlgStartTaskShowModal()");
  if (validStart) *validStart = false;
}
