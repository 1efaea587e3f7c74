// The input-event tables, shared by the engine and the menu-file reader only.
#pragma once

#include <map>

#include "ui/InputEvents.h"

namespace inputevents {

extern InputEvents::EventSTRUCT Events[InputEvents::MAX_EVENTS];
extern int Events_count;
extern char mode_map[InputEvents::MAX_MODE][InputEvents::MAX_MODE_STRING + 1];
extern int mode_map_count;
extern std::map<unsigned, int> Key2Event[InputEvents::MAX_MODE];
extern int GC2Event[InputEvents::MAX_MODE][GCE_COUNT];
// Button b (1 to 16) of a mode is ModeLabel[mode][b - 1].
extern InputEvents::ModeLabelSTRUCT ModeLabel[InputEvents::MAX_MODE][InputEvents::MAX_LABEL];
extern bool InitONCE;

// Keeps a malloc'd label or argument text until UnloadString; returns it.
const char* KeepText(char* text);
// Frees the glide-computer queue slots.
void ClearGCEQueue();
// Erases keys, GCE bindings, events and labels; modes stay.
void ClearBindings();

}  // namespace inputevents
