// Modal message boxes.
#pragma once

enum MsgType_t { mbOk = 0, mbOkCancel = 1, mbYesNo = 2, mbYesNoCancel = 3, mbAbortRetryIgnore = 4, mbRetryCancel = 5 };
enum { IdOk = 1, IdCancel = 2, IdYes = 3, IdNo = 4, IdAbort = 5, IdRetry = 6, IdIgnore = 7 };

// Shows the text with the buttons of the type and returns the button pressed.
int MessageBoxX(const char* text, const char* caption, MsgType_t type, bool wfullscreen = false);
