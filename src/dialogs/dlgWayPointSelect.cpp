// The waypoint selection list: not built yet, nothing is chosen.
#include "ui/DialogHooks.h"

int dlgWayPointSelect(double, double, int, int) { return -1; }
