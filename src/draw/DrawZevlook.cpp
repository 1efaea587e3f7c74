// MapWindow::DrawZevlook: the flight values written straight onto the moving
// map, each at a fixed place, for the secondary target.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "calc/GlidePolar.h"
#include "calc/Overtarget.h"
#include "calc/TimeGates.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/DataOptions.h"
#include "draw/InfoBoxes.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/PageSupport.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/UiHooks.h"
#include "draw/ValueFormatter.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"

namespace {

constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

bool flipflop = true;
short flipflopcount = 0;
// The pass that only notes where the overlay will write, before the map's
// labels are placed: it draws nothing and leaves the blinking as it is.
bool measuring = false;
PixelSize SizeBigFont, SizeMediumFont, SizeSmallFont, SizeMcModeFont, SizeGatesFont, SizeUnitFont;
short rightmargin, topmargin;
int name_xmax, yrightoffset, yMcSafety, yMcValue, yMcMode, yDistUnit, yAltSafety, yLeftWind;
RasterPoint compass, topbearing;
unsigned short fixBigInterline, unitbigoffset, unitmediumoffset;
char StartGateName[12] = "Start ";

PixelSize SizeOfE(ZVSurface& surface, const ZVFont& font) {
  surface.SelectObject(font);
  PixelSize s{};
  surface.GetTextSize("E", &s);
  return s;
}

void Layout(ZVSurface& surface, const PixelRect& rc) {
  SizeBigFont = SizeOfE(surface, ZVXOverlayBigFont);
  SizeMediumFont = SizeOfE(surface, ZVXOverlayMediumFont);
  SizeSmallFont = SizeOfE(surface, ZVXOverlaySmallFont);
  SizeMcModeFont = SizeOfE(surface, ZVXOverlayMcModeFont);
  SizeGatesFont = SizeOfE(surface, ZVXOverlayGatesFont);
  SizeUnitFont = SizeOfE(surface, MapScaleFont);
  const PixelSize &B = SizeBigFont, &M = SizeMediumFont, &S = SizeSmallFont, &C = SizeMcModeFont, &U = SizeUnitFont;
  compass = {rc.right - IBLSCALE(25), rc.top + IBLSCALE(25)};
  CopyTruncateString(StartGateName, ScreenLandscape ? "Start " : "ST ");
  unitmediumoffset = static_cast<unsigned short>(std::max(0, (M.cy - U.cy) - (M.cy - U.cy) / 5));
  unitbigoffset = static_cast<unsigned short>(std::max(0, (B.cy - U.cy) - (B.cy - U.cy) / 5));
  yrightoffset = B.cy / 2 + (rc.bottom + IBLSCALE(2) + IBLSCALE(25) - BottomSize - IBLSCALE(46)) / 2;
  topmargin = static_cast<short>(rc.top + IBLSCALE(1));
  rightmargin = static_cast<short>(rc.right - C.cx - IBLSCALE(2));
  fixBigInterline = static_cast<unsigned short>(B.cy / 8);
  topbearing.y = topmargin + M.cy / 2;
  topbearing.x = ScreenLandscape ? (rc.left + rc.right) / 2
                                 : rc.right - M.cx / 2 - IBLSCALE(25) - IBLSCALE(2) - 2 * M.cx;
  name_xmax = topbearing.x - M.cx / 2 - 2 * M.cx - IBLSCALE(3);
  yLeftWind = rc.bottom - BottomSize - M.cy - IBLSCALE(2);
  yMcValue = yrightoffset + B.cy / 8 - 2 * B.cy;
  yMcMode = yMcValue + (B.cy - C.cy) / 2;
  yMcSafety = yMcValue + B.cy / 8 - IBLSCALE(2) - S.cy - 2;
  yDistUnit = M.cy + topmargin + unitmediumoffset;
  yAltSafety = yrightoffset + B.cy - 2 * (B.cy / 8) - 1;
  DoInit[MDI_DRAWZEVLOOK] = false;
}

ZVColor Over() { return Lum(OverColorRef); }

// How far an outlined text's outline reaches past its glyphs.
int OutlineWidth() { return std::max(1, IBLSCALE(1)) + 1; }

// A rectangle the map's labels keep off, with room for an outline.
void KeepOff(int left, int top, int right, int bottom) {
  if (!measuring) return;
  const int m = IBLSCALE(2) + 1;
  MapWindow::KeepLabelsOff(PixelRect{left - m, top - m, right + m, bottom + m});
}

// A text left-aligned at x with a right limit (the target's name) keeps the
// whole characters that fit with their outline: a glyph cut in half reads as
// another letter.
void Text(ZVSurface& surface, const char* text, int x, int y, short align, const ZVColor& colour,
          PixelRect* clip = nullptr) {
  if (text == nullptr || *text == '\0') return;
  char fitted[N];
  if (clip != nullptr && align == 0) {
    CopyTruncateString(fitted, sizeof(fitted), text);
    MapWindow::FitTextWidth(surface, fitted, clip->right - x - OutlineWidth());
    text = fitted;
    if (*text == '\0') return;
  }
  if (!measuring) {
    MapWindow::ZVWriteText(surface, text, x, y, true, align, colour, true, clip);
    return;
  }
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int left = align == 1 ? x - size.cx : align == 2 ? x - size.cx / 2 : x;
  const int top = align == 2 ? y - size.cy / 2 : y;
  PixelRect box{left, top, left + size.cx, top + size.cy};
  if (clip != nullptr) box.right = std::min(box.right, clip->right);
  KeepOff(box.left, box.top, box.right, box.bottom);
}

// The box ZVWriteBoxedText draws for align 1, right end at x.
void KeepBoxOff(ZVSurface& surface, const char* text, int x, int y) {
  if (!measuring) return;
  PixelSize size{};
  surface.GetTextSize(text, &size);
  KeepOff(x - size.cx - IBLSCALE(8), y, x, y + size.cy + IBLSCALE(2) + 1);
}

struct Value {
  char v[N] = "";
  char u[N] = "";
  char t[N] = "";
  bool ok = false;
};

Value Format(int id, bool own = true) {
  Value out;
  out.ok = MapWindow::ZVFormatValue(static_cast<short>(id), own, out.v, out.u, out.t);
  return out;
}

Value Custom(int n) { return Format(static_cast<int>(GetInfoboxType(n)), true); }

// A big value with its unit, left-aligned at (x, y).
void LeftValue(ZVSurface& surface, const Value& val, const char* unit, int x, int y) {
  surface.SelectObject(ZVXOverlayBigFont);
  Text(surface, val.v, x, y, 0, Over());
  if (HideUnits) return;
  const int w = surface.GetTextWidth(val.v);
  surface.SelectObject(MapScaleFont);
  Text(surface, unit, x + w, y + unitbigoffset, 0, Over());
}

// The page shows the gauges (vario bar, glide bar) and the vario bar is on,
// the map not panned: the left texts move right of the bar.
bool Gauges() {
  const int page = MapSpaceMode >= 0 && MapSpaceMode < MULTIMAP_COUNT ? MapSpaceMode : 1;
  return Multimap_Flags_Overlays_Gauges[page] && ZVVarioBar && !MapWindow::mode.AnyPan();
}

}  // namespace

namespace {

using MW = MapWindow;

// What the overlay reads of the task and the waypoints, under their lock.
struct Target {
  bool gatesBeforeStart = false, haveGates = false, warning = false, safetyAlt = false, safetyMc = false;
  bool aatNext = false, optimize = false;
  int i = -1, gate = -1, startIndex = -1;
  double startETE = 0;
  char name[N] = "";
};

Target ReadTarget() {
  Target t;
  LockTaskData();
  // Gates are a paraglider's: the frame's places follow this, not the
  // category read again later (a change of category mid-frame would put
  // the clock and the distance on one place).
  t.gatesBeforeStart = UseGates() && ActiveTaskPoint == 0;
  t.optimize = DoOptimizeRoute();
  if (t.gatesBeforeStart) {
    t.startIndex = t.optimize ? RESWP_OPTIMIZED : (ValidTaskPoint(0) ? Task[0].Index : -1);
    t.i = t.startIndex;
    t.haveGates = HaveGates();
    if (ActiveGate >= 0 && ActiveGate < PGNumberOfGates) t.gate = ActiveGate;
    if (t.startIndex >= 0 && t.startIndex < static_cast<int>(WayPointCalc.size()))
      t.startETE = WayPointCalc[t.startIndex].NextETE;
  } else {
    t.i = GetOvertargetIndex();
  }
  const int i = t.i;
  if (i >= 0 && i < static_cast<int>(WayPointList.size())) {
    CopyTruncateString(t.name, sizeof(t.name), WayPointList[i].Name);
    if (i >= NUMRESWP && i < static_cast<int>(WayPointCalc.size())) {
      const int slot = AltArrivMode >= 0 && AltArrivMode < 4 ? AltArrivMode : 0;
      t.warning = WayPointCalc[i].AltArriv[slot] > 0 && !WayPointList[i].Reachable;
    }
    t.safetyAlt = IsSafetyAltitudeInUse(i);
    t.safetyMc = IsSafetyMacCreadyInUse(i);
  } else {
    t.i = -1;
  }
  t.aatNext = AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1);
  UnlockTaskData();
  return t;
}

// Top left: the target's name, or the gate; in general aviation it ends
// before the track box in the top's middle. True when there is no target
// and the values of one are left out.
bool DrawTargetName(ZVSurface& surface, const PixelRect& rc, const Target& t, int Nx, bool flip) {
  const int nameRight = std::min(name_xmax, MW::HSIarcLeft(surface, rc) - IBLSCALE(3));
  surface.SelectObject(ZVXOverlayMediumFont);
  PixelRect nameClip{Nx, topmargin, std::max(Nx, nameRight), topmargin + SizeMediumFont.cy};
  if (t.i < 0) {
    if (Overlay_TopLeft) {
      char header[N];
      DrawOvertargetName(header, sizeof(header));
      for (char* c = header; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 128) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
      Text(surface, header, Nx, topmargin, 0, Over(), &nameClip);
    }
    return AircraftCategory != 1;
  }
  if (t.gatesBeforeStart && flip) {
    char text[N];
    if (t.gate < 0 || !t.haveGates)
      CopyTruncateString(text, sizeof(text), MsgToken(157));
    else
      snprintf(text, sizeof(text), "%s%d/%d", StartGateName, t.gate + 1, PGNumberOfGates);
    Text(surface, text, Nx, topmargin, 0, Over(), &nameClip);
  } else if (Overlay_TopLeft && !t.gatesBeforeStart && OvertargetMode > 1) {
    // Not the task point: the kind of target ("HOM", "AL1", ...) comes
    // first, so that no pilot flies on to Home taking it for the task.
    char kind[N];
    DrawOvertargetName(kind, sizeof(kind));
    Text(surface, kind, Nx, topmargin, 0, Over(), &nameClip);
  } else if (Overlay_TopLeft) {
    Text(surface, t.name, Nx, topmargin, 0, Over(), &nameClip);
  }
  return false;
}

void CopyValue(const Value& x, char* v, char* u) {
  CopyTruncateString(v, N, x.v);
  CopyTruncateString(u, N, x.u);
}

// The distance to the target the target mode selects.
void TargetDistance(const Target& t, char* value, char* unit) {
  switch (OvertargetMode) {
    case 0:
      MW::ZVFormatDist(t.aatNext || t.optimize ? RESWP_OPTIMIZED : t.i, t.aatNext || t.optimize, value, unit);
      break;
    case 1: MW::ZVFormatDist(t.i, false, value, unit); break;
    case 2: MW::ZVFormatDist(BestAlternate, false, value, unit); break;
    case 3: MW::ZVFormatDist(Alternate1, false, value, unit); break;
    case 4: MW::ZVFormatDist(Alternate2, false, value, unit); break;
    case 5: MW::ZVFormatDist(HomeWaypoint, false, value, unit); break;
    case 6:
    case 7:
    case 8: MW::ZVFormatDist(OvertargetMode - 5, true, value, unit); break;
    default: CopyValue(Format(VID_NEXT_DISTANCE), value, unit);
  }
}

// The distance under the name, or at the top right beside the compass;
// before the start the distance to the start line, grey on its wrong side.
void DrawDistance(ZVSurface& surface, const Target& t, int Nx, ZVColor& distanceColour) {
  char value[N] = "", unit[N] = "";
  if (t.gatesBeforeStart) {
    CopyValue(Format(VID_START_DISTANCE), value, unit);
    if (!CorrectSide()) distanceColour = Lum(190);
  } else if (Overlay_TopRight) {
    TargetDistance(t, value, unit);
  } else {
    return;
  }
  surface.SelectObject(ZVXOverlayMediumFont);
  if (OverlayClock || !ScreenLandscape || t.gatesBeforeStart) {
    Text(surface, value, Nx, topmargin + SizeMediumFont.cy, 0, distanceColour);
    if (!HideUnits) {
      const int w = surface.GetTextWidth(value);
      surface.SelectObject(MapScaleFont);
      Text(surface, unit, Nx + w, yDistUnit, 0, Over());
    }
  } else {
    char text[2 * N + 2];
    snprintf(text, sizeof(text), "%s %s", value, HideUnits ? "" : unit);
    Text(surface, text, compass.x, topmargin, 1, Over());
  }
}

// The bearing correction to the target, in the top's middle.
void DrawBearingCorrection(ZVSurface& surface, const Target& t) {
  if (!Overlay_TopMid || AircraftCategory == 3) return;
  char brg[N] = "", u[N] = "";
  if (OvertargetMode > 8) {
    CopyTruncateString(brg, sizeof(brg), Format(VID_NEXT_BEARING_DIFF).v);
  } else {
    switch (OvertargetMode) {
      case 2: MW::ZVFormatBrgDiff(BestAlternate, false, brg, u); break;
      case 3: MW::ZVFormatBrgDiff(Alternate1, false, brg, u); break;
      case 4: MW::ZVFormatBrgDiff(Alternate2, false, brg, u); break;
      case 5: MW::ZVFormatBrgDiff(HomeWaypoint, false, brg, u); break;
      case 6:
      case 7:
      case 8: MW::ZVFormatBrgDiff(OvertargetMode - 5, true, brg, u); break;
      default: MW::ZVFormatBrgDiff(t.i, false, brg, u); break;
    }
  }
  surface.SelectObject(ZVXOverlayMediumFont);
  Text(surface, brg, topbearing.x, topbearing.y, 2, Over());
}

// The arrival altitude over the target the target mode selects.
void TargetArrival(char* v, char* u) {
  switch (OvertargetMode) {
    case 1: CopyValue(Format(VID_TASKPOINT_ALTITUDE_DIFF), v, u); return;
    case 2: CopyValue(Format(VID_BEST_ALTERNATE_ARRIVAL), v, u); return;
    case 3: CopyValue(Format(VID_ALTERNATE1_ARRIVAL), v, u); return;
    case 4: CopyValue(Format(VID_ALTERNATE2_ARRIVAL), v, u); return;
    case 5: MW::ZVFormatAltDiff(HomeWaypoint, false, v, u); return;
    case 6: case 7: case 8: MW::ZVFormatAltDiff(OvertargetMode - 5, true, v, u); return;
    default: CopyValue(Format(VID_NEXT_ALTITUDE_DIFF), v, u);
  }
}

// Bottom right: the arrival altitude (grey when the target is not reached),
// with the safety altitude in a box, or the pilot's own value.
void DrawBottomRight(ZVSurface& surface, const PixelRect& rc, const Target& t) {
  char v[N] = "", u[N] = "";
  const bool standard = Overlay_RightBottom != 2;
  if (!standard) {
    const Value x = Custom(3);
    CopyTruncateString(v, N, x.v);
  } else {
    TargetArrival(v, u);
  }
  surface.SelectObject(ZVXOverlayBigFont);
  Text(surface, v, rightmargin, yrightoffset - fixBigInterline, 1, t.warning && standard ? Lum(190) : Over());
  if (standard && t.safetyAlt) {
    char box[N];
    snprintf(box, sizeof(box), " + %.0f %s ", SAFETYALTITUDEARRIVAL / 10 * ALTITUDEMODIFY, Units::GetAltitudeName());
    surface.SelectObject(ZVXOverlaySmallFont);
    if (!measuring) MW::ZVWriteBoxedText(surface, rc, box, rightmargin, yAltSafety, 1, Lum(255), Lum(0));
    KeepBoxOff(surface, box, rightmargin, yAltSafety);
  }
}

// Right middle for gliders: the glide ratio to the target the target mode
// selects, or the pilot's own value.
void DrawGlideRatio(ZVSurface& surface, const Target& t) {
  char v[N] = "", u[N] = "";
  const bool standard = Overlay_RightMid != 2;
  if (!standard) {
    CopyTruncateString(v, N, Custom(2).v);
  } else {
    switch (OvertargetMode) {
      case 1: CopyTruncateString(v, N, Format(VID_TASKPOINT_GLIDE_RATIO).v); break;
      case 2: CopyTruncateString(v, N, Format(VID_BEST_ALTERNATE_GLIDE_RATIO).v); break;
      case 3: CopyTruncateString(v, N, Format(VID_ALTERNATE1_GLIDE_RATIO).v); break;
      case 4: CopyTruncateString(v, N, Format(VID_ALTERNATE2_GLIDE_RATIO).v); break;
      case 5: MW::ZVFormatGR(HomeWaypoint, false, v, u); break;
      case 6: case 7: case 8: MW::ZVFormatGR(OvertargetMode - 5, true, v, u); break;
      default: CopyTruncateString(v, N, Format(VID_NEXT_GLIDE_RATIO).v); break;
    }
  }
  surface.SelectObject(ZVXOverlayBigFont);
  Text(surface, v, rightmargin, yrightoffset - SizeBigFont.cy, 1, t.warning && standard ? Lum(190) : Over());
}

// Before a paraglider's start: the time to the gate, the time left after
// flying to the start (grey when none) and the speed that makes the gate,
// on a line of its own at the right edge: left of the wide times it would
// reach the middle of a portrait map, where the circling aircraft sits.
void DrawGateTimes(ZVSurface& surface, const PixelRect& rc, const Target& t) {
  const PixelSize& B = SizeBigFont;
  const int g = GateTime(t.gate) - LocalTime();
  char text[N];
  Units::TimeToTextDown(text, g);
  surface.SelectObject(ZVXOverlayBigFont);
  const int y1 = yrightoffset - B.cy - IBLSCALE(6);
  Text(surface, text, rc.right - IBLSCALE(2), y1, 1, Over());
  const int y2 = y1 + B.cy - IBLSCALE(2);
  const int ete = static_cast<int>(std::clamp(t.startETE, -1e8, 1e8)) - g;
  Units::TimeToTextDown(text, ete);
  Text(surface, text, rc.right - IBLSCALE(2), y2, 1, ete <= 0 ? Lum(190) : Over());
  const Value speed = Format(VID_GATE_SPEED);
  if (!speed.ok) return;
  surface.SelectObject(ZVXTargetFont);
  PixelSize vs{}, us{};
  surface.GetTextSize(speed.v, &vs);
  surface.GetTextSize(speed.u, &us);
  const int vx = rc.right - IBLSCALE(2) - us.cx - IBLSCALE(2) - vs.cx;
  const int vy = y2 + (vs.cy - IBLSCALE(2)) + vs.cy / 3;
  Text(surface, speed.v, vx, vy, 0, Over());
  Text(surface, speed.u, vx + vs.cx + IBLSCALE(2), vy, 0, Over());
}

// The right side: glide ratio and arrival for gliders; for paragliders the
// average and arrival, or the gate times before the start.
void DrawRightSide(ZVSurface& surface, const PixelRect& rc, const Target& t) {
  if (AircraftCategory == 0) {
    if (Overlay_RightMid) DrawGlideRatio(surface, t);
    if (Overlay_RightBottom) DrawBottomRight(surface, rc, t);
  } else if (AircraftCategory == 1) {
    if (!t.gatesBeforeStart) {
      if (Overlay_RightMid) {
        const Value v = Overlay_RightMid == 2
                            ? Custom(2)
                            : Format(MW::mode.Is(MW::Mode::MODE_CIRCLING) ? VID_AVERAGE_30S : VID_GLIDE_RATIO_AVERAGE);
        surface.SelectObject(ZVXOverlayBigFont);
        Text(surface, v.v, rightmargin, yrightoffset - SizeBigFont.cy, 1, Over());
      }
      if (Overlay_RightBottom) DrawBottomRight(surface, rc, t);
    } else if (t.haveGates && t.gate >= 0) {
      DrawGateTimes(surface, rc, t);
    }
  }
}

// The gate's state under its time: to wait, to fly out or in, open, the
// next gate or the close time in turn.
void GateStateText(char* text, size_t size, const Target& t, short flipcount) {
  const bool inside = MW::DerivedDrawInfo.IsInSector;
  const int gate = t.gate;
  unsigned token = 314;
  text[0] = '\0';
  if (!t.haveGates || gate < 0) {
    token = 925;
  } else if (!MW::DerivedDrawInfo.Flying) {
    token = 922;
  } else if (GateTime(gate) - LocalTime() >= 1) {
    token = PGStartOut ? (inside ? 923 : 921) : (inside ? 921 : 924);
  } else if (flipcount == 0) {
    token = 314;
  } else if (flipcount == 1 && (gate + 1 < PGNumberOfGates || GateCloseTime() <= 86339)) {
    char tm[32];
    if (GateCloseTime() > 86339 && gate + 1 < PGNumberOfGates) {
      Units::TimeToText(tm, GateTime(gate + 1));
      snprintf(text, size, "NEXT %s", tm);
    } else {
      Units::TimeToText(tm, GateCloseTime());
      snprintf(text, size, "CLOSE %s", tm);
    }
  } else if (PGStartOut && inside) {
    token = 923;
  } else if (!PGStartOut && !inside) {
    token = 924;
  }
  if (text[0] == '\0') CopyTruncateString(text, size, MsgToken(token));
}

// Before the start: the gate's time and its state.
void DrawGates(ZVSurface& surface, const PixelRect& rc, const Target& t, short flipcount,
               const ZVColor& distanceColour) {
  char text[N];
  surface.SelectObject(ZVXOverlayGatesFont);
  if (t.haveGates && t.gate >= 0) {
    char tm[32];
    Units::TimeToText(tm, GateTime(t.gate));
    snprintf(text, sizeof(text), "START %s", tm);
  } else {
    CopyTruncateString(text, sizeof(text), MsgToken(316));
  }
  const int y = yrightoffset - SizeBigFont.cy - 2 * SizeGatesFont.cy;
  Text(surface, text, rc.right - IBLSCALE(2), y, 1, Over());
  GateStateText(text, sizeof(text), t, flipcount);
  Text(surface, text, rc.right - IBLSCALE(2), y + SizeGatesFont.cy, 1, distanceColour);
}

// The automatic MacCready mode's first letter.
void McModeLetter(char* letter, size_t size) {
  const char* modeText = "?";
  switch (AutoMcMode) {
    case 0: modeText = MsgToken(1676); break;
    case 1: modeText = MsgToken(1678); break;
    case 2: modeText = MsgToken(MW::mode.Is(MW::Mode::MODE_FINAL_GLIDE) ? 1676 : 1678); break;
    case 3: modeText = MsgToken(1680); break;
    default: break;
  }
  CopyTruncateString(letter, size, modeText, 1);
}

// Top right: the MacCready with the safety MacCready in a box, or the
// pilot's own value.
void DrawMacCready(ZVSurface& surface, const PixelRect& rc, const Target& t) {
  const bool standard = Overlay_RightTop != 2;
  const Value mc = standard ? Format(VID_MACCREADY) : Custom(1);
  // The automatic mode as its first letter in a black box that fits it,
  // inside the screen; the value ends left of the box.
  const bool modeShown = standard && MW::DerivedDrawInfo.AutoMacCready;
  char letter[8] = "";
  PixelRect modeBox{};
  if (modeShown) {
    McModeLetter(letter, sizeof(letter));
    surface.SelectObject(ZVXOverlayMcModeFont);
    const int w = surface.GetTextWidth(letter);
    const int right = rc.right - IBLSCALE(1);
    modeBox = PixelRect{right - w - IBLSCALE(2), yMcMode, right, yMcMode + SizeMcModeFont.cy};
  }
  const int valueRight = modeShown ? std::min<int>(rightmargin, modeBox.left - IBLSCALE(1)) : rightmargin;
  surface.SelectObject(ZVXOverlayBigFont);
  Text(surface, mc.v, valueRight, yMcValue, 1, Over());
  if (!standard) return;
  if (t.safetyMc && GlidePolar::SafetyMacCready > 0) {
    char box[N];
    snprintf(box, sizeof(box), " %.1f %s ", GlidePolar::SafetyMacCready * LIFTMODIFY, Units::GetVerticalSpeedName());
    surface.SelectObject(ZVXOverlaySmallFont);
    if (!measuring) MW::ZVWriteBoxedText(surface, rc, box, rightmargin, yMcSafety, 1, Lum(255), Lum(0));
    KeepBoxOff(surface, box, rightmargin, yMcSafety);
  }
  if (modeShown && measuring) {
    KeepOff(modeBox.left, modeBox.top, modeBox.right, modeBox.bottom);
  } else if (modeShown) {
    surface.FillRect(&modeBox, &ZV_BLACK_BRUSH);
    surface.SelectObject(ZVXOverlayMcModeFont);
    surface.SetTextColor(Lum(255));
    surface.DrawText(modeBox.left + IBLSCALE(1), yMcMode, letter);
    surface.SetTextColor(Lum(0));
  }
}

// The left column: glide ratio or climb, the vario (or netto, or speed to
// fly) and the altitude or speed, right of the gauges.
void DrawLeftColumn(ZVSurface& surface, int L) {
  const PixelSize& B = SizeBigFont;
  const bool paraglider = AircraftCategory == 1;
  const int E = Gauges() ? L + GlideBarOffset : L;
  const int Y = OverlayClock && Overlay_TopRight && ScreenLandscape ? SizeMediumFont.cy - fixBigInterline : 0;
  const bool circling = MW::mode.Is(MW::Mode::MODE_CIRCLING);
  if (Overlay_LeftTop && (AircraftCategory == 0 || paraglider)) {
    const Value v = Overlay_LeftTop == 2 ? Custom(4)
                    : Format(paraglider ? VID_ALTITUDE : circling ? VID_AVERAGE_30S : VID_GLIDE_RATIO_AVERAGE);
    LeftValue(surface, v, v.u, E, yMcValue + Y);
  }
  if (Overlay_LeftMid) {
    Value v;
    const char* unit = nullptr;
    if (Overlay_LeftMid == 2) {
      v = Custom(5);
    } else if (circling || ZVVarioVal == 0) {
      v = Format(VID_VARIO);
    } else if (ZVVarioVal == 1) {
      v = Format(VID_NETTO_VARIO);
      unit = "NT";
    } else {
      v = Format(VID_SPEED_TO_FLY);
      unit = "SF";
    }
    LeftValue(surface, v, unit != nullptr ? unit : v.u, E, yrightoffset + Y - B.cy);
  }
  if (Overlay_LeftBottom) {
    const Value v = Overlay_LeftBottom == 2 ? Custom(6)
                    : Format(circling && !paraglider ? VID_ALTITUDE : VID_GROUND_SPEED);
    LeftValue(surface, v, v.u, E, yrightoffset + Y - fixBigInterline);
  }
}

void DrawClock(ZVSurface& surface) {
  const Value clock = Format(VID_CLOCK, false);
  surface.SelectObject(ZVXOverlayMediumFont);
  if (ScreenLandscape)
    Text(surface, clock.v, compass.x, topmargin, 1, Over());
  else
    Text(surface, clock.v, rightmargin, compass.y, 1, Over());
}

// Bottom left: the wind (ground speed for the slower categories), or the
// pilot's own value.
void DrawWind(ZVSurface& surface, int L) {
  const Value v = Overlay_LeftDown == 2 ? Custom(7)
                  : Format(AircraftCategory == 2 || AircraftCategory == 3 ? VID_GROUND_SPEED : VID_WIND);
  surface.SelectObject(ZVXOverlayMediumFont);
  Text(surface, v.v, L, yLeftWind, 0, Over());
  const int w = surface.GetTextWidth(v.v);
  int right = L + w;
  if (!HideUnits) {
    surface.SelectObject(MapScaleFont);
    Text(surface, v.u, L + w, yLeftWind + unitmediumoffset, 0, Over());
    right += surface.GetTextWidth(v.u);
  }
  // The scale's status words (a terrain warning) grow leftwards along
  // the same line.
  if (measuring) {
    const int m = OutlineWidth();
    MW::KeepScaleLinesOff(PixelRect{L - m, yLeftWind - m, right + m, yLeftWind + SizeMediumFont.cy + m});
  }
}

}  // namespace

void MapWindow::DrawZevlook(ZVSurface& surface, const PixelRect& rc) {
  if (DoInit[MDI_DRAWZEVLOOK]) Layout(surface, rc);
  surface.SetBackgroundTransparent();

  surface.SelectObject(ZVXSmallFont);
  surface.SelectObject(ZV_BLACK_BRUSH);
  surface.SelectObject(ZVPen_Grey_N1);
  // Alternating texts change every third frame.
  bool flip = flipflop;
  short flipcount = static_cast<short>(flipflopcount + 1);
  if (flipcount > 2) {
    flip = !flip;
    flipcount = 0;
  }
  if (!measuring) {
    flipflop = flip;
    flipflopcount = flipcount;
  }
  ZVColor distanceColour = Over();
  const bool paraglider = AircraftCategory == 1;
  const int L = Gauges() ? rc.left + ZVVarioSize + IBLSCALE(3) : rc.left + IBLSCALE(2);
  const int Nx = Gauges() && ThermalBarDrawn ? L + IBLSCALE(40) : L;
  const Target t = ReadTarget();

  if (!DrawTargetName(surface, rc, t, Nx, flip)) {
    DrawDistance(surface, t, Nx, distanceColour);
    DrawBearingCorrection(surface, t);
    DrawRightSide(surface, rc, t);
  }
  if (t.gatesBeforeStart)
    DrawGates(surface, rc, t, flipcount, distanceColour);
  else if ((AircraftCategory == 0 || paraglider) && Overlay_RightTop)
    DrawMacCready(surface, rc, t);
  DrawLeftColumn(surface, L);
  if ((OverlayClock && Overlay_TopRight) || t.gatesBeforeStart) DrawClock(surface);
  if (Overlay_LeftDown && (MapSpaceMode == MSM_MAP || Current_Multimap_SizeY == 100)) DrawWind(surface, L);
}

void MapWindow::KeepZevlookClear(ZVSurface& surface, const PixelRect& rc) {
  measuring = true;
  DrawZevlook(surface, rc);
  measuring = false;
}
