// Layers and pages the render pass calls by name, with the least body each
// needs until its own work lands: they draw nothing and change nothing.
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"

void MapWindow::UpdateActiveScreenZone(const PixelRect&) {}
void MapWindow::ZVCalculateWaypointReachable(bool) {}
void MapWindow::DrawMapSpace(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawTaskAAT(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawAirSpace(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawAirspaceLabels(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawWaypointsNew(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::ZVDrawLongTrail(ZVSurface&, const RasterPoint&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::ZVDrawTrail(ZVSurface&, const RasterPoint&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawTask(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawBearing(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawTeammate(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawBestCruiseTrack(ZVSurface&, const RasterPoint&) {}
void MapWindow::DrawWindAtAircraft2(ZVSurface&, const RasterPoint&, const PixelRect&) {}
void MapWindow::DrawFuturePos(ZVSurface&, const RasterPoint&, const PixelRect&, bool) {}
void MapWindow::DrawAirSpaceBorders(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawZevlook(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawBottomBar(ZVSurface&, const PixelRect&) {}

