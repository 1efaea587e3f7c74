#include "dialogs/dlgOracle.h"

#include <cstdio>

#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "draw/MapWindow.h"
#include "platform/font/FontSet.h"
#include "ui/WhereAmI.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
bool shown = false;

void OnCloseClicked(WndButton*) {
  // Only once the report is there: the thread must have ended before the
  // dialog does.
  if (wf != nullptr && OracleReport().IsDone()) wf->SetModalResult(mrOK);
}

void ShowReport(WndForm* form) {
  form->SetTimerNotify(nullptr);
  form->Timer::Cancel();
  OracleReport().Join();
  ZVSound("ZV_GREEN.WAV");
  form->SetBackColor(ZVColor::Grey(255));
  auto* close = dynamic_cast<WndButton*>(form->FindByName("cmdClose"));
  if (close != nullptr) {
    close->Show();
    close->SetFocus();
  }
  if (auto* text = dynamic_cast<WndFrame*>(form->FindByName("WndText"))) {
    text->SetBackColor(ZVColor::Grey(255));
    text->SetCaption(OracleReport().getText());
  }
  shown = true;
  form->Invalidate();
}

void OnTimerNotify(WndForm* sender) {
  if (!OracleReport().IsDone()) return;
  ShowReport(sender);
}

int FormKeyDown(WndForm*, unsigned) {
  // Escape and every other key wait for the report.
  return !shown;
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

}  // namespace

WhereAmI& OracleReport() {
  static WhereAmI report;
  return report;
}

void dlgOracleShowModal() {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_ORACLE_L : IDR_XML_ORACLE_P);
  if (wf == nullptr) return;
  shown = false;
  MapWindow::SuspendDrawingThread();
  OracleReport().Clear();
  OracleReport().Start();
  if (auto* close = wf->FindByName("cmdClose")) close->Hide();
  if (auto* text = dynamic_cast<WndFrame*>(wf->FindByName("WndText"))) {
    if (MapWindowBoldFont.IsDefined()) text->SetFont(&MapWindowBoldFont);
    text->SetCaptionStyle(337);
    char caption[200];
    snprintf(caption, sizeof caption, "\n\n%s\n\n%s", MsgToken(1691), MsgToken(1692));
    text->SetCaption(caption);
  }
  wf->SetKeyDownNotify(FormKeyDown);
  wf->SetTimerNotify(OnTimerNotify);
  wf->Timer::Schedule(100);
  wf->ShowModal();
  // However the dialog ended, the draw thread resumes only once the report
  // thread has ended (a second opening never meets a running one).
  OracleReport().Join();
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  MapWindow::ResumeDrawingThread();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
