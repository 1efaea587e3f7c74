#include "ui/MessageBox.h"

#include "core/RuntimeLog.h"

// No dialog yet: the text goes to the run-time log and the answer is the one
// that changes nothing.
int MessageBoxX(const char* text, const char* caption, MsgType_t type, bool) {
  StartupStore(". MessageBox <%s> %s", caption ? caption : "", text ? text : "");
  switch (type) {
    case mbOk:
      return IdOk;
    case mbYesNo:
    case mbYesNoCancel:
      return IdNo;
    case mbAbortRetryIgnore:
      return IdAbort;
    default:
      return IdCancel;
  }
}
