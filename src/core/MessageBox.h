// Modal message boxes: a text and one to three buttons. Declared here, for
// every layer that asks the pilot; defined by the dialog engine
// (ui/MessageBox.cpp).
#pragma once

enum MsgType_t { mbOk = 0, mbOkCancel = 1, mbYesNo = 2, mbYesNoCancel = 3, mbAbortRetryIgnore = 4, mbRetryCancel = 5 };
enum { IdOk = 1, IdCancel = 2, IdYes = 3, IdNo = 4, IdAbort = 5, IdRetry = 6, IdIgnore = 7 };

// Shows the text with the buttons of the type and returns the result of the
// button chosen; a box closed without a button answers as Escape does (its
// cancel or no button, IdCancel without buttons), never yes; 0 when the
// program quits meanwhile.
// Without the main thread's event queue nothing is shown: the text is logged
// and the first button's result returned.
int MessageBoxX(const char* text, const char* caption, MsgType_t type, bool wfullscreen = false);

// Tests answer message boxes without showing them: while set, MessageBoxX
// returns what the answerer says (null shows the boxes again).
using MessageBoxAnswerer = int (*)(const char* text, const char* caption, MsgType_t type);
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
