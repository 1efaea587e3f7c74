#include "dialogs/dlgWayPointDetails.h"

// Not built yet: shows nothing.
void dlgWayPointDetailsShowModal(short) {}
