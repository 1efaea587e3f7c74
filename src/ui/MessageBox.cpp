#include "ui/MessageBox.h"

// Stand-in until the dialog engine is built: nobody to ask, so the first
// button (OK, yes, abort, retry) is taken.
int MessageBoxX(const char* /*text*/, const char* /*caption*/, MsgType_t type, bool /*wfullscreen*/) {
  switch (type) {
    case mbYesNo:
    case mbYesNoCancel: return IdYes;
    case mbAbortRetryIgnore: return IdAbort;
    case mbRetryCancel: return IdRetry;
    default: return IdOk;
  }
}
