#include "dialogs/dlgThermalDetails.h"

// Not built yet: shows nothing.
void dlgThermalDetails(int) {}
