// The dialog engine's side of logger/UiHooks.h.
#include "logger/UiHooks.h"

#include "ui/InputEvents.h"

void LoggerRunInputEvent(const char* name, const char* argument) {
  if (InputEvents::pt2Event event = InputEvents::findEvent(name)) event(argument);
}
