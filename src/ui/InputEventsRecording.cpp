// Handlers of the IGC logger and the NMEA log.
#include <cstring>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "logger/LogNMEA.h"
#include "logger/Logger.h"
#include "ui/InputEvents.h"

namespace {

// The null test comes first because strcmp must not be given a null pointer; a null misc matches
// no word.
bool Is(const char* misc, const char* word) { return misc && strcmp(misc, word) == 0; }

}  // namespace

void InputEvents::eventLogger(const char* misc) {
  if (!misc) return;
  // Words are compared whole, and just "note" is a prefix: "note abc" hands " abc" to LoggerNote,
  // space included.
  if (Is(misc, "start ask"))
    guiStartLogger(false);
  else if (Is(misc, "start"))
    guiStartLogger(true);
  else if (Is(misc, "stop ask"))
    guiStopLogger(false);
  else if (Is(misc, "stop"))
    guiStopLogger(true);
  else if (Is(misc, "toggle ask"))
    guiToggleLogger(false);
  else if (Is(misc, "toggle"))
    guiToggleLogger(true);
  else if (Is(misc, "nmea")) {
    // Flipped before the message is chosen, so the text tells the new state.
    EnableLogNMEA = !EnableLogNMEA;
    DoStatusMessage(MsgToken(EnableLogNMEA ? 864 : 865));
  } else if (Is(misc, "show"))
    DoStatusMessage(MsgToken(LoggerActive ? 862 : 863));
  else if (strncmp(misc, "note", 4) == 0)
    LoggerNote(misc + 4);
}

// The two conditions hold back this entry alone; eventLogger called directly ignores them.
void InputEvents::eventAutoLogger(const char* misc) {
  if (RUN_MODE == RUN_SIM || DisableAutoLogger) return;
  eventLogger(misc);
}
