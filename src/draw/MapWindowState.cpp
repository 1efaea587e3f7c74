// Every member of the map's state with its value before any code runs. All of
// them are constant-initialised or built here from constants only, so no
// static object of this file waits for another file's statics.
#include "draw/MapWindow.h"

std::atomic<bool> MapWindow::CLOSETHREAD{false};
std::atomic<bool> MapWindow::THREADEXIT{false};
std::atomic<bool> MapWindow::THREADRUNNING{true};
std::atomic<bool> MapWindow::Initialised{false};
std::atomic<bool> MapWindow::MapDirty{true};
std::atomic<bool> MapWindow::ForceRenderMap{false};
std::atomic<bool> MapWindow::first_run{false};
bool MapWindow::ForceVisibilityScan = false;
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
DERIVED_INFO MapWindow::DerivedDrawInfo{};
PeriodClock MapWindow::timestamp_newdata;
PixelRect MapWindow::MapRect{};
PixelRect MapWindow::DrawRect{};
rectObj MapWindow::screenbounds_latlon{};
RasterPoint MapWindow::Orig_Screen{};
int MapWindow::GliderScreenPosition = 40;
int MapWindow::GliderScreenPositionY = 40;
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
RasterPoint MapWindow::Groundline[NUMTERRAINSWEEPS + 1] = {};
RasterPoint MapWindow::Groundline2[NUMTERRAINSWEEPS + 1] = {};
bool MapWindow::LandableReachable = false;
bool MapWindow::ThermalBarDrawn = false;

MapWindow::Zoom MapWindow::zoom;
MapWindow::Mode MapWindow::mode;
double MapWindow::ScaleList[SCALELISTSIZE] = {};
int MapWindow::ScaleListCount = 0;
int MapWindow::ScaleCurrent = 0;

ZVColor MapWindow::Colours[NUMAIRSPACECOLORS] = {
    ZVColor::Grey(54),  ZVColor::Grey(182), ZVColor::Grey(18), ZVColor::Grey(237), ZVColor::Grey(73),
    ZVColor::Grey(201), ZVColor::Grey(27),  ZVColor::Grey(91), ZVColor::Grey(9),   ZVColor::Grey(118),
    ZVColor::Grey(36),  ZVColor::Grey(100), ZVColor::Grey(255), ZVColor::Grey(192), ZVColor::Grey(127),
    ZVColor::Grey(0),   ZVColor::Grey(127)};
int MapWindow::iAirspaceColour[AIRSPACECLASSCOUNT] = {5, 0, 0, 10, 0, 0, 10, 2, 0, 10, 9, 3, 7, 7, 7, 10, 1, 0};
int MapWindow::iAirspaceMode[AIRSPACECLASSCOUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
int MapWindow::AirspaceFillType = MapWindow::asp_fill_ablend_borders;
unsigned char MapWindow::AirspaceOpacity = 30;
ZVPen MapWindow::hAirspacePens[AIRSPACECLASSCOUNT];
ZVPen MapWindow::hBigAirspacePens[AIRSPACECLASSCOUNT];
ZVPen MapWindow::hAirspaceBorderPen;
ZVBrush MapWindow::hAirspaceBrushes[NUMAIRSPACECOLORS];
ZVBrush MapWindow::hAirSpaceSldBrushes[NUMAIRSPACECOLORS];
ZVBrush MapWindow::hAboveTerrainBrush;
const ZVPen* MapWindow::hpAircraft = nullptr;
ZVPen MapWindow::hpWindThick, MapWindow::hpThermalBand, MapWindow::hpThermalBandGlider,
    MapWindow::hpFinalGlideAbove, MapWindow::hpFinalGlideBelow, MapWindow::hpTerrainLine,
    MapWindow::hpTerrainLineBg, MapWindow::hpStartFinishThick, MapWindow::hpStartFinishThin;

namespace {
// The ten background colours of the map without terrain, as grey levels:
// white, light grey, LCD green, LCD dark green, grey, lake, emerald, dark
// slate, rifle grey, black.
const ZVBrush backgroundBrushes[10] = {
    ZVBrush(ZVColor(0xFF, 0xFF, 0xFF)), ZVBrush(ZVColor(0xDA, 0xDB, 0xDD)), ZVBrush(ZVColor(0xC4, 0xE0, 0xBE)),
    ZVBrush(ZVColor(0x9A, 0xB8, 0x8F)), ZVBrush(ZVColor(0x80, 0x80, 0x80)), ZVBrush(ZVColor(0x55, 0x8B, 0xB0)),
    ZVBrush(ZVColor(0x2F, 0x8F, 0x55)), ZVBrush(ZVColor(0x2F, 0x4F, 0x4F)), ZVBrush(ZVColor(0x44, 0x4C, 0x38)),
    ZVBrush(ZVColor(0x00, 0x00, 0x00))};
}  // namespace

const ZVBrush* MapWindow::hInvBackgroundBrush[10] = {
    &backgroundBrushes[0], &backgroundBrushes[1], &backgroundBrushes[2], &backgroundBrushes[3],
    &backgroundBrushes[4], &backgroundBrushes[5], &backgroundBrushes[6], &backgroundBrushes[7],
    &backgroundBrushes[8], &backgroundBrushes[9]};

ZVPen MapWindow::hSnailPens[NUMSNAILCOLORS];
int MapWindow::iSnailNext = 0, MapWindow::iLongSnailNext = 0;
bool MapWindow::EnableTrailDrift = false;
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
ZVColor taskcolor = ZVColor::Grey(86);
bool FastZoom = false;
