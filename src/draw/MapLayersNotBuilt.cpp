// Layers and pages the render pass calls by name, with the least body each
// needs until its own work lands: they draw nothing and change nothing.
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"

void MapWindow::UpdateActiveScreenZone(const PixelRect&) {}
void MapWindow::DrawFlightMode(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawGPSStatus(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawMapSpace(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawTerrainAbove(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawThermalEstimate(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawThermalEstimateMultitarget(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawGlideThroughTerrain(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::DrawFAIOptimizer(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::DrawTaskSectors(ZVSurface&, const PixelRect&, const ScreenProjection&) {}
void MapWindow::ZVDrawFLARMTraffic(ZVSurface&, const PixelRect&, const ScreenProjection&, const RasterPoint&) {}
void MapWindow::ZVDrawVario(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawThermalBand(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawFinalGlide(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawHSIarc(ZVSurface&, const RasterPoint&, const PixelRect&) {}
void MapWindow::DrawZevlook(ZVSurface&, const PixelRect&) {}
void MapWindow::DrawBottomBar(ZVSurface&, const PixelRect&) {}

void MapWindow::DrawRunway(ZVSurface&, const WAYPOINT*, const PixelRect&, const ScreenProjection*, double, bool) {}
void MapWindow::DrawTptAirSpace(ZVSurface& surface, const PixelRect& rc) { DrawAirSpaceBorders(surface, rc); }
