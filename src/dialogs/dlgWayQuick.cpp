#include "dialogs/dlgWayQuick.h"

// Not built yet: closed at once.
int dlgWayQuickShowModal() { return 0; }
