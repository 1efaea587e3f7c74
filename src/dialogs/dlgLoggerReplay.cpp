/*
 * Runs a modal form that picks an IGC file and controls ReplayLogger. Opening it copies the
 * present speed and file name into the fields. Start hands over the chosen path before it starts
 * the replay, and the rate field reads and writes the time scale directly. Closing the form does
 * not call Stop.
 */
#include "dialogs/dlgLoggerReplay.h"

#include "logger/ReplayLogger.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnStartClicked(WndButton*) {
  if (wf == nullptr) return;
  // A missing field or a null path ends up as an empty file name, and Start is called all the
  // same.
  const char* path = "";
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName("prpIGCFile"))) {
    if (auto* d = dynamic_cast<DataFieldFileReader*>(p->GetDataField())) path = d->GetPathFile();
  }
  ReplayLogger::SetFilename(path != nullptr ? path : "");
  ReplayLogger::Start();
}

void OnStopClicked(WndButton*) { ReplayLogger::Stop(); }

void OnRateData(DataField* sender, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet:
      sender->Set(ReplayLogger::TimeScale);
      break;
    case DataField::daPut:
    case DataField::daChange:
      // Also while a replay runs: its speed changes at once.
      ReplayLogger::TimeScale = sender->GetAsFloat();
      break;
    default:
      break;
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnCloseClicked), ClickNotifyCallbackEntry(OnStartClicked),
    ClickNotifyCallbackEntry(OnStopClicked), DataAccessCallbackEntry(OnRateData), EndCallBackEntry()};

}  // namespace

void dlgLoggerReplayShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_LOGGERREPLAY);
  if (wf == nullptr) return;
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName("prpRate"))) {
    if (DataField* d = p->GetDataField()) d->SetAsFloat(ReplayLogger::TimeScale);
    p->RefreshDisplay();
  }
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName("prpIGCFile"))) {
    if (auto* d = dynamic_cast<DataFieldFileReader*>(p->GetDataField())) {
      d->ScanDirectoryTop("_Logger", "*.igc");
      // Lookup comes after the scan, which supplies the files it can select from.
      d->Lookup(ReplayLogger::GetFilename());
    }
    p->RefreshDisplay();
  }
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
