// The help dialog of a control.
#pragma once

// Shows the help text (a help token such as "_@H300_" or plain text) under
// the caption.
void dlgHelpShowModal(const char* caption, const char* helptext);
