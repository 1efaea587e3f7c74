// The stripes of the bottom bar and the info pages switched on or off. After
// a change the run-time tables are rebuilt and the pilot is told so.
#include <cstdio>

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

// The info pages the dialog offers: group and page.
const int kInfoPages[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                             {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}, {3, 2}, {3, 3}};

void BottomBarName(char* name, size_t size, int stripe) { snprintf(name, size, "prpConfBB%d", stripe); }
void InfoPageName(char* name, size_t size, int group, int page) { snprintf(name, size, "prpIP%d%d", group, page); }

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
  char name[24];
  for (const auto& p : kInfoPages) {
    InfoPageName(name, sizeof name, p[0], p[1]);
    Fill(wf, name, ConfIP[p[0]][p[1]]);
  }
  bool changed = false;
  wf->ShowModal();
  for (const auto& p : kInfoPages) {
    InfoPageName(name, sizeof name, p[0], p[1]);
    changed |= ReadBool(wf, name, ConfIP[p[0]][p[1]]);
  }
  subdlg::Close(wf);
  if (!changed) return;
  UpdateConfIP();
  MessageBoxX(MsgToken(1608), "", mbOk);
}
