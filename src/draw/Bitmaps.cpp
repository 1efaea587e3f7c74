/*
 * Fills the program's global icons and bitmaps in two independent sets: a fixed one driven by a
 * table, and a profile one chosen by AircraftCategory. Both go through ZVLoadBitmap, which tries a
 * single PNG path and hands back the built-in placeholder when that fails. A failure raises
 * Bitmaps_Errors, while setMissingBitmap keeps the same path from being logged twice. Each load
 * function has an unload counterpart that walks the same table, so only the globals named outside
 * the tables must be kept in step by hand.
 */
#include "draw/Bitmaps.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "platform/screen/ScreenScale.h"

ZVIcon hTurnPoint, hInvTurnPoint, hSmall, hInvSmall;
ZVIcon hKB_BatteryFull, hKB_BatteryFullC, hKB_Battery96, hKB_Battery84, hKB_Battery72, hKB_Battery60,
    hKB_Battery48, hKB_Battery36, hKB_Battery24, hKB_Battery12;
ZVIcon hBatteryFull, hBatteryFullC, hBattery96, hBattery84, hBattery72, hBattery60, hBattery48,
    hBattery36, hBattery24, hBattery12;
ZVIcon hNoTrace, hFullTrace, hClimbTrace;
ZVIcon hHeadUp, hNorthUp, hHeadRight;
ZVIcon hMM0, hMM1, hMM2, hMM3, hMM4, hMM5, hMM6, hMM7, hMM8;
ZVIcon hIMM0, hIMM1, hIMM2, hIMM3, hIMM4, hIMM5, hIMM6, hIMM7, hIMM8;
ZVIcon hBmpLeft32, hBmpRight32;
ZVIcon hBmpThermalSource, hBmpTarget;
ZVIcon hScrollBarBitmapTop, hScrollBarBitmapMid, hScrollBarBitmapBot;
ZVIcon hBmpMarker;
ZVIcon hFLARMTraffic;
ZVIcon hLogger, hLoggerOff, hLoggerDisabled;
ZVIcon hMountop, hMountpass, hBridge, hIntersect;
ZVIcon hTerrainWarning, hAirspaceWarning, hBmpTeammatePosition;
ZVIcon hDam, hSender, hNdb, hVor, hCoolTower, hTunnel, hPowerPlant, hCastle;
ZVIcon hZVThermal, hZVThermalRed;
ZVBitmap hZVPictori;
ZVIcon hMcVario;

ZVBitmap hCruise;
ZVIcon hClimb;
ZVBitmap hFinalGlide;
ZVIcon hBmpAirportReachable, hBmpAirportUnReachable, hBmpFieldReachable, hBmpFieldUnReachable;

uint16_t Bitmaps_Errors = 0;
std::set<std::string> setMissingBitmap;

namespace {

// One row serves both loading and unloading, so an icon added to the table needs no further code
// here.
struct FixedIcon {
  ZVIcon* icon;
  const char* name;
  // Only allows the high-resolution file: the load also needs UseHiresBitmap. With that off, DAM
  // loads "DAM.PNG" in spite of its true.
  bool hires;
};

const FixedIcon fixed_icons[] = {
    {&hTurnPoint, "TPOINT_BIG", true},
    {&hInvTurnPoint, "TPOINT_BIG_INV", true},
    {&hSmall, "TPOINT_SML", true},
    {&hInvSmall, "TPOINT_SML_INV", true},
    {&hKB_BatteryFull, "KB_BATTERY_FULL", false},
    {&hKB_BatteryFullC, "KB_BATTERY_FULLC", false},
    {&hKB_Battery96, "KB_BATTERY_96", false},
    {&hKB_Battery84, "KB_BATTERY_84", false},
    {&hKB_Battery72, "KB_BATTERY_72", false},
    {&hKB_Battery60, "KB_BATTERY_60", false},
    {&hKB_Battery48, "KB_BATTERY_48", false},
    {&hKB_Battery36, "KB_BATTERY_36", false},
    {&hKB_Battery24, "KB_BATTERY_24", false},
    {&hKB_Battery12, "KB_BATTERY_12", false},
    {&hBatteryFull, "BATTERY_FULL", false},
    {&hBatteryFullC, "BATTERY_FULLC", false},
    {&hBattery96, "BATTERY_96", false},
    {&hBattery84, "BATTERY_84", false},
    {&hBattery72, "BATTERY_72", false},
    {&hBattery60, "BATTERY_60", false},
    {&hBattery48, "BATTERY_48", false},
    {&hBattery36, "BATTERY_36", false},
    {&hBattery24, "BATTERY_24", false},
    {&hBattery12, "BATTERY_12", false},
    {&hNoTrace, "TRACE_NO", false},
    {&hFullTrace, "TRACE_FULL", false},
    {&hClimbTrace, "TRACE_CLIMB", false},
    {&hHeadUp, "HEAD_UP", false},
    {&hNorthUp, "NORTH_UP", false},
    {&hHeadRight, "HEAD_RIGHT", false},
    {&hMM0, "MM0", false},
    {&hMM1, "MM1", false},
    {&hMM2, "MM2", false},
    {&hMM3, "MM3", false},
    {&hMM4, "MM4", false},
    {&hMM5, "MM5", false},
    {&hMM6, "MM6", false},
    {&hMM7, "MM7", false},
    {&hMM8, "MM8", false},
    {&hIMM0, "IMM0", false},
    {&hIMM1, "IMM1", false},
    {&hIMM2, "IMM2", false},
    {&hIMM3, "IMM3", false},
    {&hIMM4, "IMM4", false},
    {&hIMM5, "IMM5", false},
    {&hIMM6, "IMM6", false},
    {&hIMM7, "IMM7", false},
    {&hIMM8, "IMM8", false},
    {&hBmpLeft32, "BUTTONLEFT32", false},
    {&hBmpRight32, "BUTTONRIGHT32", false},
    {&hBmpThermalSource, "THERMALSOURCE", false},
    {&hBmpTarget, "AAT_TARGET", false},
    {&hScrollBarBitmapTop, "SCROLLBARTOP", false},
    {&hScrollBarBitmapMid, "SCROLLBARMID", false},
    {&hScrollBarBitmapBot, "SCROLLBARBOT", false},
    {&hBmpMarker, "MARKER", true},
    {&hFLARMTraffic, "FLARMTRAFFIC", false},
    {&hLogger, "LOGGER1", false},
    {&hLoggerOff, "LOGGER0", false},
    {&hLoggerDisabled, "LOGGEROFF", false},
    {&hMountop, "MOUNTOP", true},
    {&hMountpass, "MOUNTPASS", true},
    {&hBridge, "BRIDGE", true},
    {&hIntersect, "INTERSECT", true},
    {&hTerrainWarning, "TERRWARNING", true},
    {&hAirspaceWarning, "ASPWARNING", true},
    {&hBmpTeammatePosition, "TEAMMATEPOS", true},
    {&hDam, "DAM", true},
    {&hSender, "SENDER", true},
    {&hNdb, "NDB", true},
    {&hVor, "VOR", true},
    {&hCoolTower, "COOLTOWER", true},
    {&hTunnel, "TUNNEL", true},
    {&hPowerPlant, "POWERPLANT", true},
    {&hCastle, "CASTLE", true},
    {&hZVThermal, "ZVTHERMAL", true},
    {&hZVThermalRed, "ZVTHERMAL_RED", true},
    // hZVPictori ("PICTORI", high resolution) is a plain bitmap, loaded apart.
    {&hMcVario, "MC_VARIO_TICK", true},
};

// The reachable globals take the files drawn as reachable: the map shows
// hBmpAirportReachable and hBmpFieldReachable for fields within reach.
struct ProfileIcon {
  ZVIcon* icon;
  const char* name;
};
// No resolution flag here: these four follow UseHiresBitmap alone.
const ProfileIcon landable_icons[] = {
    {&hBmpAirportReachable, "APT2_REACH"},
    {&hBmpAirportUnReachable, "APT2_UNREACH"},
    {&hBmpFieldReachable, "FLD2_REACH"},
    {&hBmpFieldUnReachable, "FLD2_UNREACH"},
};

}  // namespace

// Does not return a failure to the caller, who gets the placeholder instead; Bitmaps_Errors is the
// way to notice. A missing "_H" file is not retried without the suffix.
ZVBitmap ZVLoadBitmap(const char* name, bool hires) {
  ZVBitmap bitmap;
  char folder[MAX_PATH];
  char path[MAX_PATH] = "";
  // When no folder is found, path stays empty and the code below goes straight to the placeholder.
  if (SystemPath(folder, "_System", "_Bitmaps") && folder[0] != '\0') {
    size_t n = std::strlen(folder);
    while (n > 0 && folder[n - 1] == '/') folder[--n] = '\0';
    // With hires set, "DAM" becomes "<folder>/DAM_H.PNG". snprintf returns the length it wanted to
    // write, so a result of sizeof path or more means a cut name; the path is then emptied rather
    // than used to open some other file.
    if (std::snprintf(path, sizeof path, "%s/%s%s.PNG", folder, name, hires ? "_H" : "") >= int(sizeof path))
      path[0] = '\0';
  }
  if (path[0] != '\0' && bitmap.LoadFromFile(path)) return bitmap;
  // insert reports true only for a new path, so repeated loads of one missing file log a single
  // line but still count as errors below.
  if (setMissingBitmap.insert(path).second) StartupStore(".... Failed to load file : <%s>\r\n", path);
  // The resource number travels in the pointer argument itself; it is not the address of a string.
  bitmap.LoadFromResource(reinterpret_cast<const char*>(uintptr_t(kMissingBitmapResource)));
  ++Bitmaps_Errors;
  return bitmap;
}

void ZVLoadFixedBitmaps() {
  for (const FixedIcon& f : fixed_icons) {
    // hZVPictori is a ZVBitmap and cannot sit in a table of ZVIcon pointers, so its load hangs on
    // the hMcVario row. Removing that row would leave hZVPictori unloaded.
    if (f.icon == &hMcVario) hZVPictori = ZVLoadBitmap("PICTORI", UseHiresBitmap);
    *f.icon = ZVLoadBitmap(f.name, f.hires && UseHiresBitmap);
  }
}

void ZVLoadProfileBitmaps() {
  // Read at load time only: after a change of category this function has to run again before the
  // other pictures appear.
  const bool pg = AircraftCategory == 1;
  hCruise = ZVLoadBitmap(pg ? "ICOCRUISE_PG" : "ICOCRUISE_AC", false);
  hClimb = ZVLoadBitmap(pg ? "ICOCLIMB_PG" : "ICOCLIMB_AC", false);
  hFinalGlide = ZVLoadBitmap(pg ? "ICOFINAL_PG" : "ICOFINAL_AC", false);
  for (const ProfileIcon& l : landable_icons) *l.icon = ZVLoadBitmap(l.name, UseHiresBitmap);
}

void ZVUnloadFixedBitmaps() {
  for (const FixedIcon& f : fixed_icons) f.icon->Release();
  // Outside the table, so the loop above does not reach it.
  hZVPictori.Release();
}

void ZVUnloadProfileBitmaps() {
  hCruise.Release();
  hClimb.Release();
  hFinalGlide.Release();
  for (const ProfileIcon& l : landable_icons) l.icon->Release();
}
