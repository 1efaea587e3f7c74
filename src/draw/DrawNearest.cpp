// MapWindow::DrawNearest: the eight list pages (nearest landables, airports
// and turnpoints, commons, recent, traffic, airspaces, thermals) in one
// layout of a header with sortable columns and rows of cached texts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/PassSteps.h"
#include "calc/ThermalHistory.h"
#include "calc/ValidWayPoint.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/PageData.h"
#include "draw/PageSupport.h"
#include "draw/UiHooks.h"
#include "draw/WaypointReachable.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/airspace/NearestAirspaces.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"

namespace {

constexpr int ROWS = 50;
constexpr int SUBPAGES = 9;
constexpr short LIST_PAGES[] = {PAGE_NEAREST_LANDABLES, PAGE_NEAREST_AIRPORTS, PAGE_COMMONS,
                                PAGE_RECENT,            PAGE_NEAREST_TURNPOINTS, PAGE_TRAFFIC,
                                PAGE_NEAREST_AIRSPACES, PAGE_THERMALS};

// Row texts, per row and sub-page, with the look of the row.
char Buffer1[ROWS][SUBPAGES][24];
char Buffer2[ROWS][SUBPAGES][12];
char Buffer3[ROWS][SUBPAGES][12];
char Buffer4[ROWS][SUBPAGES][12];
char Buffer5[ROWS][SUBPAGES][12];
struct RowLook {
  bool valid = false;
  bool italic = false;
  short colour = 153;
};
RowLook Look[ROWS][SUBPAGES];

// Layout, per screen and fonts.
unsigned short Column0[MAXPAGEVALUES], Column1[MAXPAGEVALUES], Column2[MAXPAGEVALUES],
    Column3[MAXPAGEVALUES], Column4[MAXPAGEVALUES], Column5[MAXPAGEVALUES];
unsigned short hColumn2, hColumn3, hColumn4, hColumn5;
PixelRect s_sortBox[6];
RasterPoint p1, p2;
unsigned short s_rawspace;
unsigned short s_maxnlname[MAXPAGEVALUES];
unsigned short lincr = 1;
unsigned short left, right, bottom;
const ZVFont* bigFont = &ZVXInfoBigFont;
const ZVFont* bigItalicFont = &ZVXInfoBigItalicFont;
bool usetwolines = false;
bool compact_headers = false;
unsigned short numraws = 1;

enum Kind { WAYPOINTS, TRAFFIC, AIRSPACES, THERMALS };

Kind KindOf(short page) {
  switch (page) {
    case PAGE_TRAFFIC: return TRAFFIC;
    case PAGE_NEAREST_AIRSPACES: return AIRSPACES;
    case PAGE_THERMALS: return THERMALS;
    default: return WAYPOINTS;
  }
}

// The page's position within its mode group.
int GroupPosition(short page) {
  switch (page) {
    case PAGE_NEAREST_LANDABLES: return 1;
    case PAGE_RECENT: return 1;
    case PAGE_NEAREST_TURNPOINTS: return 2;
    case PAGE_THERMALS: return 2;
    case PAGE_NEAREST_AIRSPACES: return 3;
    default: return 0;
  }
}

unsigned TitleToken(short page) {
  switch (page) {
    case PAGE_NEAREST_LANDABLES: return ScreenLandscape ? 1312 : 1311;
    case PAGE_NEAREST_AIRPORTS: return ScreenLandscape ? 1314 : 1313;
    case PAGE_NEAREST_TURNPOINTS: return 1315;
    case PAGE_COMMONS: return 1309;
    case PAGE_RECENT: return 1310;
    case PAGE_TRAFFIC: return 1331;
    case PAGE_NEAREST_AIRSPACES: return 1642;
    default: return 1670;
  }
}

void HeaderTokens(short page, unsigned tokens[4]) {
  const bool c = compact_headers;
  switch (KindOf(page)) {
    case WAYPOINTS:
      tokens[0] = c ? 1300 : 1304, tokens[1] = c ? 1301 : 1305, tokens[2] = c ? 1302 : 1306,
      tokens[3] = c ? 1303 : 1307;
      break;
    case TRAFFIC:
      tokens[0] = c ? 1300 : 1304, tokens[1] = c ? 1301 : 1305, tokens[2] = 1673, tokens[3] = 1334;
      break;
    case AIRSPACES: tokens[0] = 752, tokens[1] = 1300, tokens[2] = 1301, tokens[3] = 2186; break;
    case THERMALS:
      tokens[0] = c ? 1300 : 1304, tokens[1] = c ? 1301 : 1305, tokens[2] = 1673, tokens[3] = c ? 1303 : 1307;
      break;
  }
}

struct NameLengths {
  int max_name, min_land, min_port, ratio1, ratio2;
};

NameLengths NameLengthsOf(short page) {
  switch (KindOf(page)) {
    case TRAFFIC: return {10, 6, 2, 8, 9};
    case AIRSPACES: return {18, 15, 6, 15, 18};
    case THERMALS: return {8, 6, 2, 8, 9};
    default: return {12, 8, 4, 10, 11};
  }
}

int TextWidth(ZVSurface& surface, const char* text) { return surface.GetTextWidth(text); }

void Layout(ZVSurface& surface, const PixelRect& rc) {
  for (auto* column : {Column0, Column1, Column2, Column3, Column4, Column5})
    std::fill(column, column + MAXPAGEVALUES, 0);
  std::fill(std::begin(s_maxnlname), std::end(s_maxnlname), 0);

  if (ScreenLandscape) {
    usetwolines = false;
    compact_headers = ScreenGeometry == 2;
  } else {
    usetwolines = UseTwoLines;
    compact_headers = true;
  }
  bigFont = usetwolines ? &ZVXInfoBig2LFont : &ZVXInfoBigFont;
  bigItalicFont = usetwolines ? &ZVXInfoBigItalic2LFont : &ZVXInfoBigItalicFont;

  right = static_cast<unsigned short>(std::max(0, rc.right - IBLSCALE(4)));
  left = static_cast<unsigned short>(std::max(0, rc.left + IBLSCALE(4)));
  bottom = static_cast<unsigned short>(std::max(0, rc.bottom - BottomSize));

  surface.SelectObject(*bigFont);
  const int cw = std::max(1, TextWidth(surface, "ALPHAROMEO") / 10);
  const int dw = TextWidth(surface, "0123456789") / 10;
  char distance[40], altitude[40];
  if (usetwolines) {
    snprintf(distance, sizeof(distance), "555.5 %s", Units::GetDistanceName());
    snprintf(altitude, sizeof(altitude), "%s %s", AltitudeUnit_Config == 1 ? "-99999" : "-9999",
             Units::GetAltitudeName());
  } else {
    snprintf(distance, sizeof(distance), "555.5");
    snprintf(altitude, sizeof(altitude), "%s", AltitudeUnit_Config == 1 ? "-99999" : "-9999");
  }
  const int kDist = TextWidth(surface, distance), kBrg = TextWidth(surface, "<325"),
            kGR = TextWidth(surface, "255"), kClimb = TextWidth(surface, "+55.5"),
            kAlt = TextWidth(surface, altitude), kType = TextWidth(surface, "CTRA"),
            kFlags = TextWidth(surface, "SFE");

  surface.SelectObject(ZVXPanelMediumFont);
  const int column0 = rc.left + TextWidth(surface, "4.4") + IBLSCALE(3) + IBLSCALE(5);

  for (short page : LIST_PAGES) {
    int K1 = kDist, K2 = kBrg, K3 = kGR, K4 = kAlt;
    if (KindOf(page) == TRAFFIC || KindOf(page) == THERMALS) K3 = kClimb;
    if (KindOf(page) == AIRSPACES) K1 = kType, K2 = kDist, K3 = kBrg, K4 = kFlags;
    Column0[page] = static_cast<unsigned short>(std::max(0, column0));
    Column1[page] = left;
    Column5[page] = right;
    const NameLengths nl = NameLengthsOf(page);
    int c2, c3, c4;
    if (!usetwolines) {
      c4 = right - K4 - dw;
      c3 = c4 - K3 - dw;
      c2 = c3 - K2 - dw;
      const int a = std::max(0, c2 - K1 - left - dw);
      const int n = (a + cw - 1) / cw;
      const int min_name = ScreenLandscape ? nl.min_land : nl.min_port;
      int L;
      if (min_name < n) {
        L = min_name;
        int s = n - min_name, step = 2;
        while (step < s) {
          ++L;
          s -= step + 1;
          if (L == nl.ratio1) step = 3;
          if (L == nl.ratio2) step = 4;
        }
      } else {
        L = std::max(n, 2);
      }
      L = std::min(nl.max_name, L);
      s_maxnlname[page] = static_cast<unsigned short>(L);
      const int r = a - L * cw;
      if (r > 3) {
        c4 -= (r + 3) / 4;
        c3 -= (r + 1) / 2;
        c2 -= (3 * r + 3) / 4;
      }
      lincr = 1;
    } else {
      c4 = right;
      c3 = right - K4 - dw;
      c2 = c3 - K3 - dw;
      const int q = (c2 - K2 - dw - left) / 3;
      if (q > 0) {
        c4 -= q;
        c3 -= 2 * q;
        c2 -= 3 * q;
      }
      s_maxnlname[page] = static_cast<unsigned short>(nl.max_name);
      lincr = 2;
    }
    Column2[page] = static_cast<unsigned short>(std::max(0, c2));
    Column3[page] = static_cast<unsigned short>(std::max(0, c3));
    Column4[page] = static_cast<unsigned short>(std::max(0, c4));
  }

  surface.SelectObject(ZVXInfoNearestFont);
  const int h = surface.GetTextHeight("M");
  const int y = rc.top + h + 2 * IBLSCALE(6);
  p1 = {rc.left, y};
  p2 = {rc.right, y};

  surface.SelectObject(*bigFont);
  const int hr = surface.GetTextHeight("ALPHAROMEO");
  int t, rows;
  if (!ScreenLandscape) {
    t = y + IBLSCALE(6);
    rows = (bottom - t) / (hr + 2);
  } else {
    t = y + IBLSCALE(6) / 2;
    rows = (bottom - t) / (hr + 1);
  }
  if (usetwolines) rows -= rows % 2;
  // At least one item fits, whatever the screen: the pages divide by it.
  rows = std::clamp(rows, usetwolines ? 2 : 1, ROWS);
  numraws = static_cast<unsigned short>(rows);
  int space = hr + 1;
  const int e = (bottom - t) - (rows * (hr + 1) + 1);
  if (e >= rows && rows > 1) {
    space += e / (rows - 1) - IBLSCALE(1);
    TopSize = t - 1 + (e % (rows - 1)) / 2;
  } else {
    TopSize = t - 1 + std::max(0, e) / 2;
  }
  s_rawspace = static_cast<unsigned short>(std::max(1, space));

  surface.SelectObject(ZVXInfoNearestFont);
  const int hw = TextWidth(surface, ScreenLandscape ? "MMMM 3/3" : "MMM 3/3");
  const int boxTop = rc.top + 2, boxBottom = y - IBLSCALE(1);
  s_sortBox[0] = {column0 - IBLSCALE(1), boxTop, column0 + hw, boxBottom};
  const int w = (right - s_sortBox[0].right) / 4;
  for (int k = 1; k <= 4; ++k) {
    const int l = s_sortBox[0].right + (k - 1) * w + IBLSCALE(2);
    const int r = k == 4 ? right : s_sortBox[0].right + k * w - IBLSCALE(2);
    s_sortBox[k] = {l, boxTop, r, boxBottom};
  }
  for (short page : LIST_PAGES) {
    for (int k = 0; k < 5; ++k) SortBoxX[page][k] = static_cast<short>(s_sortBox[k].right);
    SortBoxY[page] = static_cast<short>(y);
  }
  hColumn2 = static_cast<unsigned short>(std::max(0, s_sortBox[1].right - IBLSCALE(2)));
  hColumn3 = static_cast<unsigned short>(std::max(0, s_sortBox[2].right - IBLSCALE(2)));
  hColumn4 = static_cast<unsigned short>(std::max(0, s_sortBox[3].right - IBLSCALE(2)));
  hColumn5 = static_cast<unsigned short>(std::max(0, s_sortBox[4].right - IBLSCALE(2)));

  Numpages = static_cast<short>(std::min(9, std::max(1, roundupdivision(ROWS * lincr, numraws))));
  for (short page : LIST_PAGES) SelectedRaw[page] = SelectedPage[page] = 0;
  DoInit[MDI_DRAWNEAREST] = false;
}

void Dashes() {
  for (int r = 0; r < ROWS; ++r)
    for (int p = 0; p < SUBPAGES; ++p) {
      CopyTruncateString(Buffer1[r][p], "------------");
      CopyTruncateString(Buffer2[r][p], "----");
      CopyTruncateString(Buffer3[r][p], "----");
      CopyTruncateString(Buffer4[r][p], "----");
      CopyTruncateString(Buffer5[r][p], "----");
      Look[r][p] = RowLook{};
    }
}

// The name cut to the page's length and upper-cased (ASCII letters).
void SetName(char* dest, size_t size, const char* name, unsigned chars) {
  CopyTruncateStringUTF8(dest, size, name, chars);
  for (char* c = dest; *c != '\0'; ++c)
    if (static_cast<unsigned char>(*c) < 128) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
}

void DistanceText(char* dest, size_t size, double metres) {
  if (usetwolines)
    snprintf(dest, size, "%0.1lf %s", metres * DISTANCEMODIFY, Units::GetDistanceName());
  else
    snprintf(dest, size, "%0.1lf", metres * DISTANCEMODIFY);
}

void BearingText(char* dest, size_t size, double bearing) {
  if (MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING)) {
    snprintf(dest, size, "%2.0f%s", bearing, MsgToken(2179));
    return;
  }
  double d = bearing - MapWindow::DrawInfo.TrackBearing;
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  if (d > 1)
    snprintf(dest, size, "%2.0f%s%s", d, MsgToken(2179), MsgToken(2183));
  else if (d < -1)
    snprintf(dest, size, "%s%2.0f%s", MsgToken(2182), -d, MsgToken(2179));
  else
    snprintf(dest, size, "%s%s", MsgToken(2182), MsgToken(2183));
}

void AltitudeText(char* dest, size_t size, const char* fmt, double v) {
  if (usetwolines) {
    char number[24], text[64];
    snprintf(number, sizeof(number), fmt, v);
    snprintf(text, sizeof(text), "%s %s", number, Units::GetAltitudeName());
    CopyTruncateString(dest, size, text);
  } else {
    snprintf(dest, size, fmt, v);
  }
}

void InvalidRow(int r, int sp) {
  CopyTruncateString(Buffer1[r][sp], "------------");
  CopyTruncateString(Buffer2[r][sp], "---");
  CopyTruncateString(Buffer3[r][sp], "---");
  CopyTruncateString(Buffer4[r][sp], "---");
  CopyTruncateString(Buffer5[r][sp], "---");
  Look[r][sp] = RowLook{};
}

void WaypointRow(short page, int r, int sp, int i) {
  if (!ValidWayPoint(i) || i >= static_cast<int>(WayPointCalc.size())) return InvalidRow(r, sp);
  const WAYPOINT& wp = WayPointList[i];
  const WAYPOINT_CALCULATED& wc = WayPointCalc[i];
  SetName(Buffer1[r][sp], sizeof(Buffer1[r][sp]), wp.Name, s_maxnlname[page]);
  DistanceText(Buffer2[r][sp], sizeof(Buffer2[r][sp]), wc.Distance);
  BearingText(Buffer3[r][sp], sizeof(Buffer3[r][sp]), wc.Bearing);
  if (wc.GR < 1 || wc.GR >= 200 || std::isnan(wc.GR))
    CopyTruncateString(Buffer4[r][sp], "---");
  else
    snprintf(Buffer4[r][sp], sizeof(Buffer4[r][sp]), wc.GR <= 99 ? "%.1f" : "%.0f", wc.GR);
  const double arrival = wc.AltArriv[AltArrivMode >= 0 && AltArrivMode < 4 ? AltArrivMode : 0] * ALTITUDEMODIFY;
  if (arrival < -9999 || arrival > 9999 || std::isnan(arrival))
    CopyTruncateString(Buffer5[r][sp], "---");
  else
    AltitudeText(Buffer5[r][sp], sizeof(Buffer5[r][sp]), "%+.0f", arrival);

  RowLook look;
  look.valid = true;
  look.italic = wc.IsOutlanding;
  look.colour = wc.IsOutlanding ? 251 : 255;
  if (page == PAGE_NEAREST_TURNPOINTS) {
    look.colour = arrival > 0 && CheckLandableReachableTerrainNew(&MapWindow::DrawInfo, &MapWindow::DerivedDrawInfo,
                                                                  wc.Distance, wc.Bearing)
                      ? 255
                      : 207;
  } else if (wc.VGR == 3 || !wp.Reachable) {
    look.colour = 207;
  }
  Look[r][sp] = look;
}

void TrafficRow(short page, int r, int sp, int i) {
  if (i < 0 || i >= FLARM_MAX_TRAFFIC || ZVTraffic[i].ID <= 0) return InvalidRow(r, sp);
  const FLARM_TRAFFIC& t = ZVTraffic[i];
  const unsigned chars = s_maxnlname[page];
  char name[64];
  if (LengthUTF8(t.Name) == 1)
    snprintf(name, sizeof(name), "%06lx", static_cast<unsigned long>(t.ID) & 0xffffffUL);
  else if (LengthUTF8(t.Name) + 2 < chars && (strlen(t.Cn) == 1 || strlen(t.Cn) == 2))
    snprintf(name, sizeof(name), "%s %s", t.Cn, t.Name);
  else
    snprintf(name, sizeof(name), "%s", t.Name);
  SetName(Buffer1[r][sp], sizeof(Buffer1[r][sp]), name, chars);
  if (t.Locked) {
    snprintf(name, sizeof(name), "*%s", Buffer1[r][sp]);
    SetName(Buffer1[r][sp], sizeof(Buffer1[r][sp]), name, chars);
  }
  DistanceText(Buffer2[r][sp], sizeof(Buffer2[r][sp]), t.Distance);
  BearingText(Buffer3[r][sp], sizeof(Buffer3[r][sp]), t.Bearing);
  const double climb = t.Average30s * LIFTMODIFY;
  if (climb < -6 || climb > 6 || std::isnan(climb))
    CopyTruncateString(Buffer4[r][sp], "---");
  else
    snprintf(Buffer4[r][sp], sizeof(Buffer4[r][sp]), "%+.1f", climb);
  const double alt = t.Altitude * ALTITUDEMODIFY;
  if (alt < -1000 || alt > 45000 || std::isnan(alt))
    CopyTruncateString(Buffer5[r][sp], "---");
  else
    AltitudeText(Buffer5[r][sp], sizeof(Buffer5[r][sp]), "%.0f", alt);
  RowLook look;
  look.valid = true;
  look.italic = t.Status != PAGE_STATUS_LIVE;
  look.colour = t.Status == PAGE_STATUS_LIVE ? 255 : t.Status == PAGE_STATUS_GHOST ? 251 : 207;
  Look[r][sp] = look;
}

void ThermalRow(short page, int r, int sp, int i) {
  if (i < 0 || i >= MAX_THERMAL_HISTORY || !CopyThermalHistory[i].Valid) return InvalidRow(r, sp);
  const THERMAL_HISTORY& th = CopyThermalHistory[i];
  char name[40];
  if (IsThermalMultitarget(i))
    snprintf(name, sizeof(name), ">%s", th.Name);
  else
    snprintf(name, sizeof(name), "%s", th.Name);
  SetName(Buffer1[r][sp], sizeof(Buffer1[r][sp]), name, s_maxnlname[page]);
  DistanceText(Buffer2[r][sp], sizeof(Buffer2[r][sp]), th.Distance);
  BearingText(Buffer3[r][sp], sizeof(Buffer3[r][sp]), th.Bearing);
  const double lift = th.Lift * LIFTMODIFY;
  if (lift < -99 || lift > 99 || std::isnan(lift))
    CopyTruncateString(Buffer4[r][sp], "---");
  else
    snprintf(Buffer4[r][sp], sizeof(Buffer4[r][sp]), "%+.1f", lift);
  const double arrival = th.Arrival * ALTITUDEMODIFY;
  if (arrival < -1000 || arrival > 45000 || std::isnan(arrival))
    CopyTruncateString(Buffer5[r][sp], "---");
  else
    AltitudeText(Buffer5[r][sp], sizeof(Buffer5[r][sp]), "%.0f", arrival);
  RowLook look;
  look.valid = true;
  look.italic = th.Arrival < 0;
  look.colour = th.Arrival < 0 ? 207 : 255;
  Look[r][sp] = look;
}

void AirspaceRow(short page, int r, int sp, int i) {
  if (!ValidAirspace(i)) {
    char dashes[40];
    CopyTruncateStringUTF8(dashes, sizeof(dashes), "----------------------------", s_maxnlname[page]);
    CopyTruncateString(Buffer1[r][sp], dashes);
    CopyTruncateString(Buffer2[r][sp], "----");
    CopyTruncateString(Buffer3[r][sp], "----");
    CopyTruncateString(Buffer4[r][sp], "----");
    CopyTruncateString(Buffer5[r][sp], "  ");
    Look[r][sp] = RowLook{};
    return;
  }
  const ZVAirspace_Nearest_Item& a = ZVAirspaces[i];
  SetName(Buffer1[r][sp], sizeof(Buffer1[r][sp]), a.Name, s_maxnlname[page]);
  CopyTruncateStringUTF8(Buffer2[r][sp], sizeof(Buffer2[r][sp]), a.Type, 4);
  const double d = a.Distance * DISTANCEMODIFY;
  if (a.WarningLevel == awRed)
    CopyTruncateString(Buffer3[r][sp], "IN");
  else if (a.WarningLevel == awYellow)
    usetwolines ? snprintf(Buffer3[r][sp], sizeof(Buffer3[r][sp]), "%0.1lf%s!", d, Units::GetDistanceName())
                : snprintf(Buffer3[r][sp], sizeof(Buffer3[r][sp]), "%0.1lf!", d);
  else
    usetwolines ? snprintf(Buffer3[r][sp], sizeof(Buffer3[r][sp]), "%0.1lf%s", d, Units::GetDistanceName())
                : snprintf(Buffer3[r][sp], sizeof(Buffer3[r][sp]), "%0.1lf", d);
  BearingText(Buffer4[r][sp], sizeof(Buffer4[r][sp]), a.Bearing);
  char flags[8];
  snprintf(flags, sizeof(flags), "%s%s%s", a.Selected ? "S" : "", a.Flyzone ? "F" : "  ", a.Enabled ? "E" : "D");
  if (!ScreenLandscape && usetwolines)
    snprintf(Buffer5[r][sp], sizeof(Buffer5[r][sp]), "*%s", flags);
  else
    CopyTruncateString(Buffer5[r][sp], flags);
  RowLook look;
  look.valid = true;
  look.italic = a.WarningLevel == awYellow || a.WarningLevel == awRed;
  look.colour = a.WarningLevel == awYellow ? 251 : a.WarningLevel == awRed ? 207 : 255;
  Look[r][sp] = look;
}

// The page's list: count and index list (copied under the lock that guards it).
struct Source {
  int count = 0;
  int index[ROWS + 1];
  bool hasIndex = true;
};

void CopyList(Source& s, int count, const int* list) {
  s.count = count;
  std::copy(list, list + ROWS, s.index);
  s.index[ROWS] = -1;
}

void ReadSource(short page, Source& s) {
  switch (page) {
    case PAGE_NEAREST_LANDABLES: CopyList(s, SortedNumber, SortedLandableIndex); break;
    case PAGE_NEAREST_AIRPORTS: CopyList(s, SortedNumber, SortedAirportIndex); break;
    case PAGE_NEAREST_TURNPOINTS: CopyList(s, SortedNumber, SortedTurnpointIndex); break;
    case PAGE_COMMONS: CopyList(s, CommonNumber, CommonIndex); break;
    case PAGE_RECENT: CopyList(s, RecentNumber, RecentIndex); break;
    case PAGE_TRAFFIC: CopyList(s, ZVNumTraffic, ZVSortedTraffic); break;
    case PAGE_NEAREST_AIRSPACES:
      s.count = ZVNumAirspaces;
      s.hasIndex = false;
      break;
    default: CopyList(s, ZVNumThermals, ZVSortedThermals); break;
  }
}

// The item at a list position, -1 when there is none.
int Item(const Source& s, int position) {
  if (position < 0 || position >= ROWS) return -1;
  return s.hasIndex ? s.index[position] : position;
}

void OpenItem(short page, const Source& s, int position) {
  const int i = Item(s, position);
  if (i < 0) return;
  switch (KindOf(page)) {
    case WAYPOINTS: {
      LockTaskData();
      const bool valid = ValidWayPoint(i);
      UnlockTaskData();
      if (valid) DrawPopupDetails(0, i);
      break;
    }
    case AIRSPACES: {
      // A reload clears the records: read them under the manager's lock.
      CAirspaceManager& manager = CAirspaceManager::Instance();
      ScopeLock guard(manager.MutexRef());
      if (ValidAirspace(i) && ZVAirspaces[i].Pointer != nullptr) manager.PopupAirspaceDetail(ZVAirspaces[i].Pointer);
      break;
    }
    case THERMALS:
      if (i < MAX_THERMAL_SORTED && CopyThermalHistory[i].Valid) DrawPopupDetails(1, i);
      break;
    case TRAFFIC:
      if (i < FLARM_MAX_TRAFFIC && ZVTraffic[i].ID > 0) DrawPopupDetails(2, i);
      break;
  }
}

void HoldListBack(short page) {
  const double t = MapWindow::DrawInfo.Time + 1;
  switch (page) {
    case PAGE_NEAREST_LANDABLES:
    case PAGE_NEAREST_AIRPORTS:
    case PAGE_NEAREST_TURNPOINTS: LastDoNearest = t; break;
    case PAGE_COMMONS:
    case PAGE_RECENT: LastDoCommon = t; break;
    case PAGE_TRAFFIC: LastDoTraffic = t; break;
    case PAGE_THERMALS: LastDoThermalH = t; break;
    default: break;
  }
}

bool NewData(short page) {
  switch (page) {
    case PAGE_NEAREST_LANDABLES:
    case PAGE_NEAREST_AIRPORTS:
    case PAGE_NEAREST_TURNPOINTS: return NearestDataReady.exchange(false);
    case PAGE_COMMONS: return CommonDataReady.exchange(false);
    case PAGE_RECENT: return RecentDataReady.exchange(false);
    case PAGE_NEAREST_AIRSPACES: return DoAirspaces(&MapWindow::DrawInfo, &MapWindow::DerivedDrawInfo);
    default: return true;
  }
}

void Write(ZVSurface& surface, const char* text, int x, int y, short align, int colour) {
  MapWindow::ZVWriteText(surface, text, x, y, false, align, Lum(colour), false, nullptr);
}

}  // namespace

void MapWindow::DrawNearest(ZVSurface& surface, const PixelRect& rc) {
  const short page = MapSpaceMode;
  if (page < 0 || page >= MAXPAGEVALUES) return;
  if (DoInit[MDI_DRAWNEAREST]) Layout(surface, rc);

  if (page == PAGE_THERMALS) DoThermalHistory(&DrawInfo, &DerivedDrawInfo);
  if (page == PAGE_TRAFFIC) DoTraffic(&DrawInfo, &DerivedDrawInfo);

  Source source;
  const bool waypoints = KindOf(page) == WAYPOINTS;
  if (waypoints) LockTaskData();
  ReadSource(page, source);
  if (waypoints) UnlockTaskData();

  Numpages = static_cast<short>(std::clamp(roundupdivision(std::max(0, source.count) * lincr, numraws), 1, 9));
  if (SelectedPage[page] > 8 || SelectedPage[page] < 0) {
    SelectedPage[page] = 0;
    ZVevent = 0;
    return;
  }
  const int sp = SelectedPage[page];

  const short event = ZVevent;
  switch (event) {
    case 1: OpenItem(page, source, sp * numraws / lincr + SelectedRaw[page]); break;
    case 4:
    case 5:
      SelectedRaw[page] = static_cast<short>(SelectedRaw[page] + (event == 4 ? -1 : 1));
      if (SelectedRaw[page] < 0) SelectedRaw[page] = static_cast<short>(numraws - 1);
      if (SelectedRaw[page] >= numraws) SelectedRaw[page] = 0;
      HoldListBack(page);
      break;
    case 9: Dashes(); break;
    default: break;
  }

  const ZVColor fg = Appearance.InverseInfoBox ? Lum(255) : Lum(0);
  VDrawLine(surface, rc, p1.x, p1.y, p2.x, p2.y, fg);

  const bool sorted = page != PAGE_COMMONS && page != PAGE_RECENT;
  const int sortBox = std::clamp<int>(SortedMode[page], 0, 4);
  if (sorted) {
    const ZVBrush brush(fg);
    surface.FillRect(&s_sortBox[sortBox], &brush);
  }

  surface.SelectObject(ZVXPanelMediumFont);
  char text[80];
  snprintf(text, sizeof(text), "%d.%d", DrawModeIndex(), GroupPosition(page) + 1);
  Write(surface, text, rc.left + IBLSCALE(3), rc.top + IBLSCALE(1), 0, 255);

  surface.SelectObject(ZVXInfoNearestFont);
  unsigned tokens[4];
  HeaderTokens(page, tokens);
  // The title with its page count ends a gap before the first column's
  // header; a name too long for that room loses its last characters.
  char name[64];
  CopyTruncateString(name, sizeof(name), MsgToken(TitleToken(page)));
  const int room = hColumn2 - TextWidth(surface, MsgToken(tokens[0])) - IBLSCALE(6) - Column0[page];
  for (;;) {
    snprintf(text, sizeof(text), "%s%s%d/%d", name, name[0] != '\0' ? " " : "", sp + 1, Numpages);
    if (name[0] == '\0' || TextWidth(surface, text) <= room) break;
    char* end = name + strlen(name);
    do --end;
    while (end > name && (static_cast<unsigned char>(*end) & 0xC0) == 0x80);
    *end = '\0';
    while (end > name && end[-1] == ' ') *--end = '\0';
  }
  const auto headerColour = [&](int box) { return sorted && box == sortBox ? 0 : 255; };
  Write(surface, text, Column0[page], rc.top + IBLSCALE(6) - IBLSCALE(1), 0, headerColour(0));
  const unsigned short hx[4] = {hColumn2, hColumn3, hColumn4, hColumn5};
  for (int k = 0; k < 4; ++k) Write(surface, MsgToken(tokens[k]), hx[k], rc.top + IBLSCALE(6), 1, headerColour(k + 1));

  const bool rebuild = NewData(page);

  if (waypoints) LockTaskData();
  int drawn = 0, validItems = 0;
  for (int l = 0; l < numraws; l += lincr, ++drawn) {
    const int y = TopSize + l * s_rawspace;
    const int position = usetwolines ? drawn + sp * numraws / 2 : sp * numraws + l;
    if (position > ROWS - 1) break;
    const int r = drawn;
    if (rebuild) {
      const int i = Item(source, position);
      switch (KindOf(page)) {
        case WAYPOINTS: WaypointRow(page, r, sp, i); break;
        case TRAFFIC: TrafficRow(page, r, sp, i); break;
        case THERMALS: ThermalRow(page, r, sp, i); break;
        case AIRSPACES: AirspaceRow(page, r, sp, i); break;
      }
    }
    const RowLook& look = Look[r][sp];
    if (look.valid) ++validItems;
    surface.SelectObject(look.italic ? *bigItalicFont : *bigFont);
    const int colour = look.valid ? look.colour : 153;
    Write(surface, Buffer1[r][sp], Column1[page], y, 0, colour);
    if (!usetwolines) {
      Write(surface, Buffer2[r][sp], Column2[page], y, 1, colour);
      Write(surface, Buffer3[r][sp], Column3[page], y, 1, colour);
      Write(surface, Buffer4[r][sp], Column4[page], y, 1, colour);
      Write(surface, Buffer5[r][sp], Column5[page], y, 1, colour);
    } else {
      Write(surface, Buffer2[r][sp], Column5[page], y, 1, colour);
      const int y2 = y + s_rawspace;
      Write(surface, Buffer3[r][sp], Column2[page], y2, 1, colour);
      Write(surface, Buffer4[r][sp], Column3[page], y2, 1, colour);
      Write(surface, Buffer5[r][sp], Column4[page], y2, 1, colour);
    }
  }
  if (waypoints) UnlockTaskData();

  if (event != 9 && event != 10 && validItems > 0) {
    short& row = SelectedRaw[page];
    if (row >= 0 && row < numraws && row >= validItems) row = static_cast<short>(event == 4 ? validItems - 1 : 0);
    if (row >= 0 && row < validItems) {
      const int top = TopSize + row * lincr * s_rawspace + IBLSCALE(1);
      const int bot = TopSize + (row * lincr + lincr - 1) * s_rawspace + s_rawspace - IBLSCALE(2);
      surface.InvertRect(PixelRect{left, top, right, bot});
    }
  }
  ZVevent = 0;
}
