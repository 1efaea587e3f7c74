// Layers and pages the render pass calls by name, with the least body each
// needs until its own work lands: they draw nothing and change nothing.
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"

void MapWindow::ZVDrawMultimap_Asp(ZVSurface&, const PixelRect&) {}
