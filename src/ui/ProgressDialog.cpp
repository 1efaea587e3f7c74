#include "core/ProgressDialog.h"

// No dialog yet: the steps are not shown.
void CreateProgressDialog(const char*) {}
void CloseProgressDialog() {}
