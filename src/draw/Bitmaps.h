// The program's bitmap set: icons loaded from "_System/_Bitmaps" of the
// system data directory ("<name>.PNG", "<name>_H.PNG" for the high-resolution
// variant), a built-in placeholder for a missing file (logged once per path).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "lib/PixelTypes.h"
#include "platform/surface/ZVBitmap.h"
#include "platform/surface/ZVSurface.h"

extern ZVIcon hTurnPoint, hInvTurnPoint, hSmall, hInvSmall;
extern ZVIcon hKB_BatteryFull, hKB_BatteryFullC, hKB_Battery96, hKB_Battery84, hKB_Battery72,
    hKB_Battery60, hKB_Battery48, hKB_Battery36, hKB_Battery24, hKB_Battery12;
extern ZVIcon hBatteryFull, hBatteryFullC, hBattery96, hBattery84, hBattery72, hBattery60, hBattery48,
    hBattery36, hBattery24, hBattery12;
extern ZVIcon hNoTrace, hFullTrace, hClimbTrace;
extern ZVIcon hHeadUp, hNorthUp, hHeadRight;
extern ZVIcon hMM0, hMM1, hMM2, hMM3, hMM4, hMM5, hMM6, hMM7, hMM8;
extern ZVIcon hIMM0, hIMM1, hIMM2, hIMM3, hIMM4, hIMM5, hIMM6, hIMM7, hIMM8;
extern ZVIcon hBmpLeft32, hBmpRight32;
extern ZVIcon hBmpThermalSource, hBmpTarget;
extern ZVIcon hScrollBarBitmapTop, hScrollBarBitmapMid, hScrollBarBitmapBot;
extern ZVIcon hBmpMarker;
extern ZVIcon hFLARMTraffic;
extern ZVIcon hLogger, hLoggerOff, hLoggerDisabled;
extern ZVIcon hMountop, hMountpass, hBridge, hIntersect;
extern ZVIcon hTerrainWarning, hAirspaceWarning, hBmpTeammatePosition;
extern ZVIcon hDam, hSender, hNdb, hVor, hCoolTower, hTunnel, hPowerPlant, hCastle;
extern ZVIcon hZVThermal, hZVThermalRed;
extern ZVBitmap hZVPictori;
extern ZVIcon hMcVario;

// Profile set (by AircraftCategory: 1 paraglider or hang-glider).
extern ZVBitmap hCruise;
extern ZVIcon hClimb;
extern ZVBitmap hFinalGlide;
extern ZVIcon hBmpAirportReachable, hBmpAirportUnReachable, hBmpFieldReachable, hBmpFieldUnReachable;

// Placeholders since start (every failed load counts) and the paths already
// reported as missing.
extern uint16_t Bitmaps_Errors;
extern std::set<std::string> setMissingBitmap;

// The built-in resource that stands in for a missing file.
constexpr unsigned kMissingBitmapResource = 150;

ZVBitmap ZVLoadBitmap(const char* name, bool hires);
void ZVLoadFixedBitmaps();
void ZVLoadProfileBitmaps();
void ZVUnloadFixedBitmaps();
void ZVUnloadProfileBitmaps();

// The splash picture of that name for this screen (empty when none is
// found); drawn over a rectangle, blackened first, scaled to its width.
ZVBitmap LoadSplash(const char* name);
void DrawSplash(ZVSurface& surface, const PixelRect& rc, const ZVBitmap& bitmap);
