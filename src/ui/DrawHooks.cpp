// The dialog engine's side of draw/UiHooks.h.
#include "draw/UiHooks.h"

#include <cstdint>
#include <cstdio>

#include "platform/event/EventQueue.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "ui/Overtarget.h"
#include "ui/SetModeType.h"

void DrawSetInputMode(const char* mode) { InputEvents::setMode(mode); }

void DrawGlideComputerMessage(unsigned ms, const char* text) {
  Message::AddMessage(ms, MSG_GLIDECOMPUTER, text);
}

short DrawMapModeType() { return ModeType[0]; }

short DrawModeIndex() { return ModeIndex; }

short DrawModeType() { return ModeIndex >= 0 && ModeIndex < 5 ? ModeType[ModeIndex] : -1; }

namespace {

void RunModeType(void* context) {
  const auto packed = reinterpret_cast<uintptr_t>(context);
  SetModeType(static_cast<short>(packed >> 8), static_cast<short>(packed & 0xff));
}

}  // namespace

void DrawPostModeType(short modeindex, short modetype) {
  void* packed = reinterpret_cast<void*>((uintptr_t(uint8_t(modeindex)) << 8) | uint8_t(modetype));
  // Without a main loop (tests, start-up) the caller is the only thread.
  if (event_queue == nullptr) {
    RunModeType(packed);
    return;
  }
  event_queue->Push(Event(RunModeType, packed));
}

void DrawQueueGlideComputerEvent(int gce) { InputEvents::processGlideComputer(gce); }

void DrawPopupDetails(int kind, int index) {
  InputEvents::processPopupDetails(static_cast<InputEvents::PopupType>(kind), index);
}

void DrawOvertargetName(char* buffer, size_t size) { GetOvertargetName(buffer, size); }

// A page switch asked by the draw thread is the main thread's to make.
void DrawSetModeType(short modeindex, short modetype) { DrawPostModeType(modeindex, modetype); }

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
