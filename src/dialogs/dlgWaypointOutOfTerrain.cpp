/*
 * Asks a modal question with four buttons. Each click handler ends the form with its own number,
 * and ShowModal passes that number back as the function's result.
 */
#include "dialogs/dlgWaypointOutOfTerrain.h"

#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;

void End(int result) {
  if (wf != nullptr) wf->SetModalResult(result);
}
void OnYesClicked(WndButton*) { End(100); }
void OnYesAllClicked(WndButton*) { End(101); }
void OnNoClicked(WndButton*) { End(102); }
void OnNoAllClicked(WndButton*) { End(103); }

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnYesClicked), ClickNotifyCallbackEntry(OnYesAllClicked),
    ClickNotifyCallbackEntry(OnNoClicked), ClickNotifyCallbackEntry(OnNoAllClicked), EndCallBackEntry()};

}  // namespace

int dlgWaypointOutOfTerrain(char* message) {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_WAYPOINTTERRAIN);
  if (wf == nullptr) return 0;
  // A form without this frame is still shown, just without the message.
  if (auto* text = dynamic_cast<WndFrame*>(wf->FindByName("frmWaypointOutOfTerrainText"))) {
    text->SetCaption(message != nullptr ? message : "");
    // The frames' default style, centred.
    text->SetCaptionStyle(0x151);
  }
  const int result = wf->ShowModal();
  wf->Destroy();
  delete wf;
  // End tests this pointer, so it must not outlive the deleted form.
  wf = nullptr;
  return result;
}
