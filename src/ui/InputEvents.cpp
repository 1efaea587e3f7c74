#include "ui/InputEvents.h"

// The dialog engine replaces the first two; the third stays empty.
void InputEvents::setMode(const char*) {}
void InputEvents::eventTaskLoad(const char*) {}
void InputEvents::eventDLLExecute(const char*) {}
