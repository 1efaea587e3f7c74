// The single progress dialog the loaders show their steps in. Declared here,
// for the loaders of every layer; defined by the dialog engine
// (ui/ProgressDialog.cpp).
#pragma once

// Creates the dialog on the first call and shows the text; later calls only
// change the text.
void CreateProgressDialog(const char* text);
void CloseProgressDialog();

class WndForm;
// The progress form while it is open (tests); null otherwise.
WndForm* ProgressDialogForm();
