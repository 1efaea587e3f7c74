// What the calculation thread asks of the map display and the dialogs. The
// display defines these (src/draw/DisplayLink.cpp), so the flight computer
// includes nothing of the layers above it.
#pragma once

#include <atomic>

// MapWindow::IsDisplayRunning: the draw thread runs, the program runs and is
// started.
bool CalcDisplayIsRunning();
// MapWindow::CLOSETHREAD: the draw thread was closed at shutdown.
bool CalcDisplayClosing();
// A fast refresh while the map is panned quickly (OnFastPanning), else
// MapWindow::RefreshMap.
void CalcDisplayRefresh();
// After a processed fix: MapWindow::MapDirty unless the map is panned, and
// the map's flight mode (MapWindow::mode.Fly): 2 circling, 4 final glide,
// 1 cruise.
void CalcDisplaySetFlightMode(bool circling, bool finalGlide);
// The map mode has the pan or the target-pan bit.
bool CalcDisplayPanning();
// IsMultiMapShared: the moving map or a side-view multimap is shown.
bool CalcDisplaySharesMap();
// MapSpaceMode, the page shown, and Current_Multimap_SizeY.
short CalcDisplayPage();
int CalcDisplayMultimapSizeY();
// The traffic and airspace lists of the map-space pages (DoTraffic,
// DoAirspaces), built once at start-up.
struct NMEA_INFO;
struct DERIVED_INFO;
void CalcDisplayInitPageLists(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// TargetDialogOpen: while the target dialog is open the task statistics wait
// and the map shows the task. Not a hook: the flag is the flight computer's
// (calc/task/AssignedAreas.cpp), set by the target dialog and the task
// calculator's search.
extern std::atomic<bool> TargetDialogOpen;
bool CalcTargetDialogOpen();
// The sort column of the thermals page (SortedMode of its list) and whether
// the map is in its circling mode, for the thermal list.
short CalcDisplayThermalSortMode();
bool CalcDisplayMapCircling();
// MapWindow::GetApproxScreenRange: the metres the map spans at its scale.
double CalcDisplayScreenRange();
// MapWindow::PanLatitude and PanLongitude: the centre of the panned map.
void CalcDisplayPanPosition(double* latitude, double* longitude);
