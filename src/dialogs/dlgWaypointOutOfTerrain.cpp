#include "dialogs/dlgWaypointOutOfTerrain.h"

// No form yet: as a form that cannot be loaded.
int dlgWaypointOutOfTerrain(char*) { return 0; }
