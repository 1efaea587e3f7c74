// Until the language texts and the message window exist, the messages go to
// the run-time log with built-in English texts.
#include "comm/StatusMessage.h"

#include "core/RuntimeLog.h"

const char* ComMsgToken(int token) {
  switch (token) {
    case 761: return "Failed to start Rx Thread";
    case 762: return "Unable to open port";
    case 875: return "Invalid GPS DATE received";
    default: return "";
  }
}

void ComShowMessage(const char* caption, const char* text) {
  if (caption) {
    StartupStore(". Message box <%s>: %s", caption, text);
  } else {
    StartupStore(". Status message: %s", text);
  }
}
