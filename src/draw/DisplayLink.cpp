// The display's side of calc/DisplayLink.h. Until the draw thread and the
// pages exist: the display runs with the program, shows the moving map and
// is never panned.
#include "calc/DisplayLink.h"

#include "core/Globals.h"
#include "draw/MapWindow.h"

namespace {
int flyMode = 1;
}

bool CalcDisplayIsRunning() { return GlobalRunning && ProgramStarted != psInitInProgress; }
bool CalcDisplayClosing() { return false; }
void CalcDisplayRefresh() { MapWindow::RefreshMap(); }
void CalcDisplaySetFlightMode(bool circling, bool finalGlide) { flyMode = circling ? 2 : finalGlide ? 4 : 1; }
bool CalcDisplayPanning() { return false; }
bool CalcDisplaySharesMap() { return true; }
short CalcDisplayPage() { return 1; }
int CalcDisplayMultimapSizeY() { return 100; }
void CalcDisplayInitPageLists() {}
bool CalcTargetDialogOpen() { return false; }
