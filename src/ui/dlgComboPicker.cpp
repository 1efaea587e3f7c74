#include "ui/dlgComboPicker.h"

// The picker's form is not built yet: the value stays as it is.
void dlgComboPicker(WndProperty*) {}
