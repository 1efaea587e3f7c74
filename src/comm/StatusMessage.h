// How the ports and the parser tell the pilot about a failure, and the texts
// they use.
#pragma once

#include "core/MessageBox.h"

// Language text of a token used by this subsystem.
const char* ComMsgToken(int token);
// A status message (caption null) or a message box of the type with the
// language text of the caption. Any thread, and never waits for the pilot:
// the box is handed to the main thread's queue, which shows it once the
// caller has let go of its locks; without a queue MessageBoxX logs it.
void ComShowMessage(const char* caption, const char* text, MsgType_t type = mbOk);
