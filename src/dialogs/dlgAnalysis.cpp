// Not built yet: the analysis dialog shows nothing.
#include "ui/DialogHooks.h"

void dlgAnalysisShowModal(int) {}
