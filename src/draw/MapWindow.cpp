#include "draw/MapWindow.h"

// The map display replaces these with the real map window; until then the
// core's settings have somewhere to live and the calls do what little can be
// done without a map.

MapWindow::Zoom MapWindow::zoom;
MapWindow::Mode MapWindow::mode;
bool MapWindow::EnableTrailDrift = false;
int MapWindow::GliderScreenPosition = 40;
int MapWindow::GliderScreenPositionY = 40;
int MapWindow::AirspaceFillType = MapWindow::asp_fill_ablend_borders;
unsigned char MapWindow::AirspaceOpacity = 30;
int MapWindow::iAirspaceMode[AIRSPACECLASSCOUNT] = {};
int MapWindow::iAirspaceColour[AIRSPACECLASSCOUNT] = {};
bool MapWindow::ForceVisibilityScan = false;

Mutex MapWindow::Surface_Mutex("MapSurface", LockRank::MapSurface);
Mutex MapWindow::BackBuffer_Mutex("MapBackBuffer", LockRank::MapBackBuffer);

namespace {
bool drawingThreadRuns = true;
}

void MapWindow::Zoom::SwitchMode() {
  // No scale slots before the map exists.
  if (!_inited) return;
}

void MapWindow::SetAutoOrientation(bool) {}

void MapWindow::SuspendDrawingThread() {
  LockTerrainDataGraphics();
  drawingThreadRuns = false;
  UnlockTerrainDataGraphics();
}

void MapWindow::ResumeDrawingThread() {
  LockTerrainDataGraphics();
  drawingThreadRuns = true;
  UnlockTerrainDataGraphics();
}

bool MapWindow::IsDrawingThreadSuspended() {
  LockTerrainDataGraphics();
  bool suspended = !drawingThreadRuns;
  UnlockTerrainDataGraphics();
  return suspended;
}

void MapWindow::Initialize() {}

void MapWindow::RefreshMap() {}

void MapWindow::UpdateActiveScreenZone(const PixelRect&) {}
