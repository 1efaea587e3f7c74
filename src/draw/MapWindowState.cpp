// The map's state with its values before any code runs. All of them are
// constant-initialised or built here from constants only, so no static object
// of this file waits for another file's statics. The palette is in
// MapWindowColours.cpp, the pens and brushes in Pens.cpp.
#include "draw/MapWindow.h"

std::atomic<bool> MapWindow::CLOSETHREAD{false};
std::atomic<bool> MapWindow::THREADEXIT{false};
std::atomic<bool> MapWindow::THREADRUNNING{true};
std::atomic<bool> MapWindow::Initialised{false};
std::atomic<bool> MapWindow::MapDirty{true};
std::atomic<bool> MapWindow::ForceRenderMap{false};
std::atomic<bool> MapWindow::first_run{false};
constinit bool MapWindow::ForceVisibilityScan = false;
// Both lists are of one class; the member pointer decides which flag of a waypoint each works
// with, so the near and the far scan do not overwrite each other.
WaypointBoxFlag MapWindow::VisibleWaypoints(&WAYPOINT::Visible);
WaypointBoxFlag MapWindow::FarVisibleWaypoints(&WAYPOINT::FarVisible);
// Auto reset: one set wakes one waiting thread, and several sets before the wait count as one.
Poco::Event MapWindow::drawTriggerEvent(Poco::Event::EVENT_AUTORESET);
ZVBitmapSurface MapWindow::DrawSurface;
ZVBitmapSurface MapWindow::BackBufferSurface;
ZVWindowSurface MapWindow::WindowSurface;
ZVBitmapSurface MapWindow::TempSurface;
ZVBitmapSurface MapWindow::hdcbuffer;
ZVMaskBitmapSurface MapWindow::hdcMask;
Mutex MapWindow::Surface_Mutex("MapSurface", LockRank::MapSurface);
Mutex MapWindow::BackBuffer_Mutex("MapBackBuffer", LockRank::MapBackBuffer);

NMEA_INFO MapWindow::DrawInfo{};
// Not purely input: the thermal source step writes each source's Visible and Screen back into it.
DERIVED_INFO MapWindow::DerivedDrawInfo{};
PeriodClock MapWindow::timestamp_newdata;
PixelRect MapWindow::MapRect{};
PixelRect MapWindow::DrawRect{};
// With all edges zero, PointInRect accepts nothing, so no point is visible until the first box is
// calculated.
rectObj MapWindow::screenbounds_latlon{};
RasterPoint MapWindow::Orig_Screen{};
constinit int MapWindow::GliderScreenPosition = 40;
constinit int MapWindow::GliderScreenPositionY = 40;
// Percent of the width from the left, so 50 is the middle.
int MapWindow::GliderScreenPositionX = 50;
bool MapWindow::GliderCenter = false;
double MapWindow::DisplayAngle = 0;
double MapWindow::DisplayAircraftAngle = 0;
double MapWindow::PanLatitude = 0;
double MapWindow::PanLongitude = 0;
double MapWindow::Xstart = 0, MapWindow::Ystart = 0, MapWindow::Xlat = 0, MapWindow::Ylat = 0;
bool MapWindow::pressed = false;
PeriodClock MapWindow::tsDownTime;
bool MapWindow::targetMoved = false;
double MapWindow::targetMovedLat = 0, MapWindow::targetMovedLon = 0;
int MapWindow::TargetPanIndex = 0;
unsigned MapWindow::targetPanSize = 0;
double MapWindow::TargetZoomDistance = 500;
// One more than the sweeps, because the loops that fill it run up to and including
// NUMTERRAINSWEEPS.
RasterPoint MapWindow::Groundline[NUMTERRAINSWEEPS + 1] = {};
RasterPoint MapWindow::Groundline2[NUMTERRAINSWEEPS + 1] = {};
bool MapWindow::LandableReachable = false;
bool MapWindow::ThermalBarDrawn = false;

// The core's start values are written into these while the program loads,
// so they must be in place before any code runs.
constinit MapWindow::Zoom MapWindow::zoom;
constinit MapWindow::Mode MapWindow::mode;
double MapWindow::ScaleList[SCALELISTSIZE] = {};
int MapWindow::ScaleListCount = 0;
int MapWindow::ScaleCurrent = 0;

// One palette index per airspace type, each below NUMAIRSPACECOLORS: the first type has 5, which
// is Grey(201) in Colours. A type added without a value here would get entry 0.
constinit int MapWindow::iAirspaceColour[AIRSPACECLASSCOUNT] = {5, 0, 0, 10, 0, 0, 10, 2, 0, 10, 9, 3, 7, 7, 7, 10, 1, 0};
constinit int MapWindow::iAirspaceMode[AIRSPACECLASSCOUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
constinit int MapWindow::AirspaceFillType = MapWindow::asp_fill_ablend_borders;
constinit unsigned char MapWindow::AirspaceOpacity = 30;
// Copies of the trail's ring heads, refreshed under the task data lock and only while TrailActive
// is set.
int MapWindow::iSnailNext = 0, MapWindow::iLongSnailNext = 0;
constinit bool MapWindow::EnableTrailDrift = false;
short MapWindow::Y_BottomBar = 0, MapWindow::Y_Up = 0, MapWindow::Y_Down = 0, MapWindow::X_Left = 0,
      MapWindow::X_Right = 0;
RasterPoint MapWindow::P_Doubleclick_bottomright{}, MapWindow::P_MenuIcon_DrawBottom{},
    MapWindow::P_MenuIcon_noDrawBottom{}, MapWindow::P_UngestureLeft{}, MapWindow::P_UngestureRight{};

std::atomic<bool> OnFastPanning{false};
std::atomic<bool> PanRefreshed{false};
bool ignorenext = false;
bool MouseWasPanMoving = false;
RasterPoint startScreen{};
RasterPoint targetScreen{};
bool FastZoom = false;
