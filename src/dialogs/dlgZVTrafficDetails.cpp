#include "dialogs/dlgZVTrafficDetails.h"

// Not built yet: shows nothing.
void dlgZVTrafficDetails(int) {}
