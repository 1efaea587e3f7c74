// The dialogs' side of navdb/UiHooks.h.
#include "navdb/UiHooks.h"

#include "dialogs/AirspaceDetails.h"
#include "dialogs/dlgWaypointOutOfTerrain.h"

void NavdbAirspaceDetails() { dlgAirspaceDetails(); }

// The dialog's answer goes back to the caller unchanged, with message handed straight on.
int NavdbWaypointOutOfTerrain(char* message) { return dlgWaypointOutOfTerrain(message); }
