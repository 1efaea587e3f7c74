// Until the message window exists, the messages go to the run-time log.
#include "comm/StatusMessage.h"

#include "core/Language.h"
#include "core/RuntimeLog.h"

const char* ComMsgToken(int token) {
  const char* text = token > 0 ? MsgToken(static_cast<unsigned>(token)) : "";
  if (text && text[0]) return text;
  // Built-in English while no language file is loaded.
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
