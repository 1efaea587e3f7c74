// The map display's side of logger/UiHooks.h.
#include "logger/UiHooks.h"

#include "draw/MapWindow.h"

void LoggerRefreshMap() { MapWindow::RefreshMap(); }
