// Least bodies of the dialogs the input events open before their dialogs are
// built: each logs its call ("... dialog not built: <name>") and changes
// nothing.
#include "core/RuntimeLog.h"
#include "ui/DialogHooks.h"

namespace {

void NotBuilt(const char* call) { StartupStore("... dialog not built: %s\n", call); }

}  // namespace

void dlgTaskOverviewShowModal(int Idx) { StartupStore("... dialog not built: dlgTaskOverviewShowModal(%d)\n", Idx); }
bool dlgAirspaceShowModal(bool coloredit) {
  StartupStore("... dialog not built: dlgAirspaceShowModal(%s)\n", coloredit ? "true" : "false");
  return false;
}
void dlgTarget(int TaskPoint) { StartupStore("... dialog not built: dlgTarget(%d)\n", TaskPoint); }
void dlgTaskCalculatorShowModal() { NotBuilt("dlgTaskCalculatorShowModal()"); }
void dlgTimeGatesShowModal() { NotBuilt("dlgTimeGatesShowModal()"); }
// As a form that cannot be loaded: no start.
void dlgStartTaskShowModal(bool* validStart, double, double, double) {
  NotBuilt("dlgStartTaskShowModal()");
  if (validStart) *validStart = false;
}
void dlgProfilesShowModal(short mode) { StartupStore("... dialog not built: dlgProfilesShowModal(%d)\n", mode); }
