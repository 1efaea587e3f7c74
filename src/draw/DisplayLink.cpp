// The display's side of calc/DisplayLink.h.
#include "calc/DisplayLink.h"

#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "draw/MapSpaceMode.h"
#include "draw/PageData.h"
#include "draw/Sideview.h"

bool CalcDisplayIsRunning() { return MapWindow::IsDisplayRunning(); }
bool CalcDisplayClosing() { return MapWindow::CLOSETHREAD; }
void CalcDisplayRefresh() {
  if (OnFastPanning)
    MapWindow::RequestFastRefresh();
  else
    MapWindow::RefreshMap();
}
void CalcDisplaySetFlightMode(bool circling, bool finalGlide) {
  // The mark is left out while the map is panned, but the flight mode below is set in either case.
  if (!MapWindow::mode.AnyPan()) MapWindow::MapDirty = true;
  // Circling takes precedence: with both flags set the mode is MODE_FLY_CIRCLING, and with neither
  // it is MODE_FLY_CRUISE.
  MapWindow::mode.Fly(circling ? MapWindow::Mode::MODE_FLY_CIRCLING
                      : finalGlide ? MapWindow::Mode::MODE_FLY_FINAL_GLIDE
                                   : MapWindow::Mode::MODE_FLY_CRUISE);
}
bool CalcDisplayPanning() { return MapWindow::mode.AnyPan(); }
// The moving map and the side-view pages share the map window.
bool CalcDisplaySharesMap() { return MapSpaceMode == MSM_MAP || (MapSpaceMode >= 19 && MapSpaceMode <= 22); }
short CalcDisplayPage() { return MapSpaceMode; }
int CalcDisplayMultimapSizeY() { return Current_Multimap_SizeY; }
// Runs the traffic and airspace passes on the caller's data, traffic first.
void CalcDisplayInitPageLists(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  DoTraffic(Basic, Calculated);
  DoAirspaces(Basic, Calculated);
}
short CalcDisplayThermalSortMode() { return SortedMode[PAGE_THERMALS]; }
bool CalcDisplayMapCircling() { return MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING); }
double CalcDisplayScreenRange() { return MapWindow::GetApproxScreenRange(); }
// Both pointers are written without a test, so the caller must pass two valid addresses.
void CalcDisplayPanPosition(double* latitude, double* longitude) {
  *latitude = MapWindow::PanLatitude;
  *longitude = MapWindow::PanLongitude;
}
