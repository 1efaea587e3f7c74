// The dialog engine's side of core/StatusMessage.h: the messages go to its
// queue.
#include "core/StatusMessage.h"

#include <cstdio>

#include "comm/Sound.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "ui/Message.h"

// Only the text is translated; data follows unchanged after a space, and a null text counts as
// empty.
void DoStatusMessage(const char* text, const char* data, bool playsound) {
  if (playsound) PlayResource("IDR_WAV_DRIP");
  const char* translated = ZVGetText(text != nullptr ? text : "");
  // snprintf cuts a longer message to 999 characters and still terminates it.
  char message[1000];
  if (data != nullptr && *data != '\0') {
    std::snprintf(message, sizeof message, "%s %s", translated, data);
  } else {
    std::snprintf(message, sizeof message, "%s", translated);
  }
  Message::AddMessage(1500, MSG_AIRSPACE, message);
}

void OutOfMemory(const char* where, int line) {
  // Logged first, so the place is on record before the message is shown.
  StartupStore(">>> OUT OF MEMORY in <%s> line %d", where != nullptr ? where : "", line);
  MSG_NotEnoughMemory();
}
