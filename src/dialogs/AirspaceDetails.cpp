#include "dialogs/AirspaceDetails.h"

// Stand-in until the dialogs are built: nothing to show.
void dlgAirspaceDetails() {}
