// The dialog engine's side of draw/UiHooks.h.
#include "draw/UiHooks.h"

#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "ui/SetModeType.h"

void DrawSetInputMode(const char* mode) { InputEvents::setMode(mode); }

void DrawGlideComputerMessage(unsigned ms, const char* text) {
  Message::AddMessage(ms, MSG_GLIDECOMPUTER, text);
}

short DrawMapModeType() { return ModeType[0]; }

void DrawSetModeType(short modeindex, short modetype) { SetModeType(modeindex, modetype); }
