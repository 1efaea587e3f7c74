// Least bodies of the dialogs the input events open before their dialogs are
// built: each logs its call ("... dialog not built: <name>") and changes
// nothing.
#include <mutex>

#include "core/RuntimeLog.h"
#include "ui/DialogHooks.h"

namespace {

void NotBuilt(const char* call) { StartupStore("... dialog not built: %s\n", call); }

}  // namespace

void dlgBasicSettingsShowModal() { NotBuilt("dlgBasicSettingsShowModal()"); }
void dlgWindSettingsShowModal() { NotBuilt("dlgWindSettingsShowModal()"); }
void dlgRadioSettingsShowModal() { NotBuilt("dlgRadioSettingsShowModal()"); }
void dlgTaskOverviewShowModal(int Idx) { StartupStore("... dialog not built: dlgTaskOverviewShowModal(%d)\n", Idx); }
bool dlgAirspaceShowModal(bool coloredit) {
  StartupStore("... dialog not built: dlgAirspaceShowModal(%s)\n", coloredit ? "true" : "false");
  return false;
}
void dlgLoggerReplayShowModal() { NotBuilt("dlgLoggerReplayShowModal()"); }
void dlgAnalysisShowModal(int inPage) { StartupStore("... dialog not built: dlgAnalysisShowModal(%d)\n", inPage); }
void dlgTeamCodeShowModal() { NotBuilt("dlgTeamCodeShowModal()"); }
void dlgTarget(int TaskPoint) { StartupStore("... dialog not built: dlgTarget(%d)\n", TaskPoint); }
void dlgStatusShowModal(int start_page) {
  StartupStore("... dialog not built: dlgStatusShowModal(%d)\n", start_page);
}
void dlgChecklistShowModal(short mode) { StartupStore("... dialog not built: dlgChecklistShowModal(%d)\n", mode); }
void dlgTaskCalculatorShowModal() { NotBuilt("dlgTaskCalculatorShowModal()"); }
void dlgTimeGatesShowModal() { NotBuilt("dlgTimeGatesShowModal()"); }
// The map object list until its dialog is built: one row per object, at most
// 30, under the list's own lock (the side views offer from the draw thread);
// showing it empties it, as the dialog's end does.
namespace {
std::mutex multiSelectMutex;
struct MultiSelectRow {
  long* object;
  int index;
  char type;
  double distance;
};
MultiSelectRow multiSelectRows[30];
int multiSelectCount = 0;
}  // namespace

int dlgAddMultiSelectListItem(long* pNew, int Idx, char type, double Distance) {
  std::lock_guard<std::mutex> guard(multiSelectMutex);
  for (int i = 0; i < multiSelectCount; ++i)
    if (multiSelectRows[i].object == pNew && multiSelectRows[i].index == Idx && multiSelectRows[i].type == type)
      return multiSelectCount;
  if (multiSelectCount < 30) multiSelectRows[multiSelectCount++] = MultiSelectRow{pNew, Idx, type, Distance};
  return multiSelectCount;
}

int dlgMultiSelectListCount() {
  std::lock_guard<std::mutex> guard(multiSelectMutex);
  return multiSelectCount;
}

void dlgMultiSelectListShowModal() {
  NotBuilt("dlgMultiSelectListShowModal()");
  std::lock_guard<std::mutex> guard(multiSelectMutex);
  multiSelectCount = 0;
}
// As a form that cannot be loaded: no start.
void dlgStartTaskShowModal(bool* validStart, double, double, double) {
  NotBuilt("dlgStartTaskShowModal()");
  if (validStart) *validStart = false;
}
void dlgOracleShowModal() { NotBuilt("dlgOracleShowModal()"); }
void dlgIgcFileShowModal() { NotBuilt("dlgIgcFileShowModal()"); }
void dlgProfilesShowModal(short mode) { StartupStore("... dialog not built: dlgProfilesShowModal(%d)\n", mode); }
void dlgTerminal(int) { NotBuilt("dlgTerminal(0)"); }
