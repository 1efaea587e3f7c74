#include "comm/StatusMessage.h"

#include <cstdio>

#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"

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
  if (!caption) {
    DoStatusMessage(text);
    return;
  }
  // A message box belongs to the dialogs above this layer: until a hook for
  // it exists the text is shown as a status message under its caption.
  char line[160];
  snprintf(line, sizeof line, "%s: %s", caption, text);
  StartupStore(". %s", line);
  DoStatusMessage(line);
}
