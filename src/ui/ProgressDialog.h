// The single progress dialog the loaders show their steps in.
#pragma once

// Creates the dialog on the first call and shows the text; later calls only
// change the text.
void CreateProgressDialog(const char* text);
void CloseProgressDialog();
