// Layers and pages the render pass calls by name, with the least body each
// needs until its own work lands: they draw nothing and change nothing.
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "draw/Sideview.h"

void MapWindow::UpdateActiveScreenZone(const PixelRect&) {}
void MapWindow::ZVCalculateWaypointReachable(bool) {}
void MapWindow::DrawFlightMode(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawGPSStatus(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawMapSpace(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawTerrainAbove(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawTaskAAT(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawAirSpace(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawThermalEstimate(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawThermalEstimateMultitarget(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawGlideThroughTerrain(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawAirspaceLabels(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawWaypointsNew(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::ZVDrawLongTrail(ZVSurface&, const RasterPoint&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::ZVDrawTrail(ZVSurface&, const RasterPoint&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawTask(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawFAIOptimizer(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawTaskSectors(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawBearing(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawTeammate(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawBestCruiseTrack(ZVSurface&, const RasterPoint&) {}
void MapWindow::DrawWindAtAircraft2(ZVSurface&, const RasterPoint&, const PixelRect&) {}
void MapWindow::ZVDrawFLARMTraffic(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::ZVDrawVario(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawThermalBand(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawFinalGlide(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawFuturePos(ZVSurface&, const RasterPoint&, const PixelRect&, bool) {}
void MapWindow::DrawHSIarc(ZVSurface&, const RasterPoint&, const PixelRect&) {}
void MapWindow::DrawZevlook(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawBottomBar(ZVSurface&, const PixelRect&) {}

// The radar page and the selection frame come with the instrument pages.
void MapWindow::ZVDrawMultimap_Radar(ZVSurface&, const PixelRect&) {}
void DrawSelectionFrame(ZVSurface&, const PixelRect&) {}
