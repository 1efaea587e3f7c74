// The map display's side of navdb/UiHooks.h.
#include "navdb/UiHooks.h"

#include "draw/MapWindow.h"

int NavdbAirspaceMode(int type) { return MapWindow::iAirspaceMode[type]; }
