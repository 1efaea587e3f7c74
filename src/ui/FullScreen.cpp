/*
 * Forwards a redraw request, so callers need not include MapWindow.h.
 */
#include "ui/FullScreen.h"

#include "draw/MapWindow.h"

void FullScreen() { MapWindow::RequestFastRefresh(); }
