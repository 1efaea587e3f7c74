// The dialog engine's side of draw/UiHooks.h.
#include "draw/UiHooks.h"

#include "platform/event/EventQueue.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"

void DrawSetInputMode(const char* mode) { InputEvents::setMode(mode); }

void DrawGlideComputerMessage(unsigned ms, const char* text) {
  Message::AddMessage(ms, MSG_GLIDECOMPUTER, text);
}

void DrawQueueGlideComputerEvent(int gce) { InputEvents::processGlideComputer(gce); }

void DrawPopupDetails(int kind, int index) {
  InputEvents::processPopupDetails(static_cast<InputEvents::PopupType>(kind), index);
}

namespace {

void ShowMultimapConfig(void*) {
  InputEvents::IsMultimapConfigShown = true;
  InputEvents::setMode("MMCONF");
}

}  // namespace

void DrawShowMultimapConfig() {
  // Without a main loop (tests, start-up) the caller is the only thread.
  if (event_queue == nullptr) return ShowMultimapConfig(nullptr);
  event_queue->Push(Event(ShowMultimapConfig, nullptr));
}

int DrawAddMultiSelectItem(void* object, int index, char type, double distance) {
  return dlgAddMultiSelectListItem(static_cast<long*>(object), index, type, distance);
}
