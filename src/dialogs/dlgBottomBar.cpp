// The stripes of the bottom bar and the info pages switched on or off. After
// a change the run-time tables are rebuilt and the pilot is told so.
#include <cstdio>

#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SubDialogFields.h"
#include "ui/SetModeType.h"
#include "ui/UpdateConf.h"

using subdlg::Fill;
using subdlg::ReadBool;

namespace {

WndForm* wf = nullptr;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

// The info page settings the dialog offers, by property, with the title
// the page itself shows: a line names the page it switches, not only its
// number.
struct InfoPage {
  const char* name;
  bool* setting;
  const char* number;
  unsigned title;
};
const InfoPage kInfoPages[] = {
    {"prpIP11", &ConfIP11, "1.1", 906},  {"prpIP12", &ConfIP12, "1.2", 905},  {"prpIP13", &ConfIP13, "1.3", 907},
    {"prpIP14", &ConfIP14, "1.4", 908},  {"prpIP15", &ConfIP15, "1.5", 957},  {"prpIP16", &ConfIP16, "1.6", 909},
    {"prpIP17", &ConfIP17, "1.7", 1860}, {"prpIP21", &ConfIP21, "2.1", 1313}, {"prpIP22", &ConfIP22, "2.2", 1311},
    {"prpIP23", &ConfIP23, "2.3", 1315}, {"prpIP24", &ConfIP24, "2.4", 1642}, {"prpIP31", &ConfIP31, "3.1", 1309},
    {"prpIP32", &ConfIP32, "3.2", 1310}, {"prpIP33", &ConfIP33, "3.3", 1670},
};

void BottomBarName(char* name, size_t size, int stripe) { snprintf(name, size, "prpConfBB%d", stripe); }

}  // namespace

void dlgBottomBarShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_BOTTOMBAR);
  if (wf == nullptr) return;
  char name[24];
  for (int i = 0; i < 10; ++i) {
    BottomBarName(name, sizeof name, i);
    Fill(wf, name, ConfBB[i]);
  }
  Fill(wf, "prpConfBB0Auto", ConfBB0Auto);
  bool changed = false;
  wf->ShowModal();
  for (int i = 0; i < 10; ++i) {
    BottomBarName(name, sizeof name, i);
    changed |= ReadBool(wf, name, ConfBB[i]);
  }
  changed |= ReadBool(wf, "prpConfBB0Auto", ConfBB0Auto);
  subdlg::Close(wf);
  if (!changed) return;
  bool any = false;
  for (int i = 1; i < 10; ++i) any |= ConfBB[i];
  if (!any) {
    MessageBoxX(MsgToken(16), "", mbOk);
    ConfBB[1] = true;
  }
  UpdateConfBB();
  MessageBoxX(MsgToken(1607), "", mbOk);
  if (BottomMode >= 0 && BottomMode < 10 && !ConfBB[BottomMode]) BottomBarChange(true);
}

void dlgInfoPagesShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_INFOPAGES);
  if (wf == nullptr) return;
  for (const InfoPage& p : kInfoPages) {
    Fill(wf, p.name, *p.setting);
    if (WindowControl* c = wf->FindByName(p.name)) {
      char caption[64];
      snprintf(caption, sizeof caption, "%s %s", p.number, MsgToken(p.title));
      c->SetCaption(caption);
    }
  }
  FitCaptionColumns(wf);
  bool changed = false;
  wf->ShowModal();
  for (const InfoPage& p : kInfoPages) changed |= ReadBool(wf, p.name, *p.setting);
  subdlg::Close(wf);
  if (!changed) return;
  UpdateConfIP();
  MessageBoxX(MsgToken(1608), "", mbOk);
}
