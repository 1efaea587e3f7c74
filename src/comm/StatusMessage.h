// How the ports and the parser tell the pilot about a failure, and the texts
// they use.
#pragma once

// Language text of a token used by this subsystem.
const char* ComMsgToken(int token);
// A status message (caption null) or a message box with the caption.
void ComShowMessage(const char* caption, const char* text);
