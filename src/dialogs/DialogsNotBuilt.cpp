// Least bodies of the dialogs the input events open before their dialogs are
// built: each logs its call ("... dialog not built: <name>") and changes
// nothing.
#include "core/RuntimeLog.h"
#include "ui/DialogHooks.h"

bool dlgAirspaceShowModal(bool coloredit) {
  StartupStore("... dialog not built: dlgAirspaceShowModal(%s)\n", coloredit ? "true" : "false");
  return false;
}
void dlgProfilesShowModal(short mode) { StartupStore("... dialog not built: dlgProfilesShowModal(%d)\n", mode); }
