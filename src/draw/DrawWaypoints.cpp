// The waypoint layer: landable symbols, then labels decluttered by the map
// scale, the declutter setting and the label boxes already placed; and the
// waypoint pictograms of the dialogs' lists.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/WaypointLabels.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/ScreenScale.h"

// Draws the waypoints in one pass for landable symbols, one that decides on every label, and two
// over the labels put on a list. The list is a fixed array refilled in each frame, with a second
// array of pointers that is sorted in its place. The order of the passes settles which labels get
// room: landables close in are placed first, then listed task points and landables from the
// highest arrival down, then other waypoints. The waypoint list and its calculated values are read
// under the task lock and share one index.
MapWaypointLabel_t MapWaypointLabelList[MAXWAYPOINTLABELS];
// Points into the array above; the entries themselves never move.
MapWaypointLabel_t* SortedWaypointLabelList[MAXWAYPOINTLABELS];
int MapWaypointLabelListCount = 0;

namespace {

struct DeclutterRow {
  int minRunway;      // m, an airport with a longer runway keeps its symbol
  double labelLimit;  // km, waypoints outside the task labelled up to this scale
  double iconsFrom;   // km, icons decluttered from this scale
};

// Mode 2, for example, drops from a scale of 10 km the waypoints outside the task, except airports
// with a runway over 400 m or of length 0. An unknown mode declutters nothing: no scale exceeds
// kNever as a label limit or reaches it as an icon limit.
DeclutterRow DeclutterOf(int mode) {
  constexpr double kNever = 1e30;
  switch (mode) {
    case 0: return {0, 15, kNever};
    case 1: return {200, 11, 14};
    case 2: return {400, 10, 10};
    case 3: return {800, 10, 10};
    case 4: return {1600, 10, 10};
    default: return {0, kNever, kNever};
  }
}

// Characters kept of a name by DisplayTextType (0: all).
unsigned Resizer(int type) {
  switch (type) {
    case 3: return 3;
    case 4: return 5;
    case 5: return 8;
    case 6: return 10;
    case 7: return 12;
    default: return 0;
  }
}

int Scaled(int k) { return (k * ScreenScale::screen_scale_int) / 1024; }

int IconSize() { return UseHiresBitmap ? Scaled(10) : 20; }

// The result is never null, but the icon behind it may be unloaded, so callers test it before
// drawing.
const ZVIcon* StyleIcon(int style) {
  switch (style) {
    case 6: return &hMountpass;
    case 7: return &hMountop;
    case 8: return &hSender;
    case 9: return &hVor;
    case 10: return &hNdb;
    case 11: return &hCoolTower;
    case 12: return &hDam;
    case 13: return &hTunnel;
    case 14: return &hBridge;
    case 15: return &hPowerPlant;
    case 16: return &hCastle;
    case 17: return &hIntersect;
    case STYLE_THERMAL: return &hZVThermal;
    case STYLE_MARKER: return &hBmpMarker;
    default: return BlackScreen ? &hInvTurnPoint : &hTurnPoint;
  }
}

void DrawIconAt(ZVSurface& surface, const ZVIcon& icon, const RasterPoint& p, int size) {
  // Without its icon a waypoint still keeps its label.
  if (!icon) return;
  icon.Draw(surface, p.x - size / 2, p.y - size / 2, size, size);
}

// How much further right than its pictogram's centre a listed label
// begins: clear of the pictogram drawn after it, which would cover the
// label's first letters (a task point's or landable's up to 2 km of scale,
// another waypoint's always).
int LabelGap(bool mustShow, double scale) {
  // With 20 pixel icons and a scale of 1024 the gap is 10 + 2 = 12. Past 2 km a task point or
  // landable gets no pictogram in the list pass, so its label needs no gap.
  return !mustShow || scale <= 2 ? IconSize() / 2 + Scaled(2) : 0;
}

bool LongRunwayAirport(const WAYPOINT& wp, const WAYPOINT_CALCULATED& calc, int minRunway) {
  // A length of 0 counts as long enough. The comparison is strict: with a minimum of 400, a runway
  // of 400 m fails and one of 401 m passes.
  return calc.IsAirport && (wp.RunwayLen == 0 || wp.RunwayLen > minRunway);
}

}  // namespace

void MapWaypointLabelAdd(const char* Name, int X, int Y, const TextInBoxMode_t& Mode, int AltArivalAGL,
                         bool inTask, bool isLandable, bool isAirport, bool isExcluded, int index, short style) {
  // When the list is full, further labels are dropped without notice, so waypoints late in the
  // walk lose theirs. The last slot of the array stays unused.
  if (MapWaypointLabelListCount >= MAXWAYPOINTLABELS - 1) return;
  MapWaypointLabel_t& e = MapWaypointLabelList[MapWaypointLabelListCount];
  CopyTruncateStringUTF8(e.Name, sizeof(e.Name), Name, 30);
  e.Pos = RasterPoint{X, Y};
  e.Mode = Mode;
  e.AltArivalAGL = AltArivalAGL;
  e.inTask = inTask;
  e.isLandable = isLandable;
  e.isAirport = isAirport;
  e.isExcluded = isExcluded;
  e.index = index;
  e.style = style;
  // Stays valid for the whole frame because the list is a static array.
  SortedWaypointLabelList[MapWaypointLabelListCount] = &e;
  ++MapWaypointLabelListCount;
}

bool MapWaypointLabelListCompare(const MapWaypointLabel_t* a, const MapWaypointLabel_t* b) {
  // Strictly less, as std::sort requires; labels of equal height come in no fixed order.
  return a->AltArivalAGL < b->AltArivalAGL;
}

// Builds the text by DisplayTextType; a null arrival leaves the value out. With number 12, name
// Alpine, arrival 350 and unit m, type 1 gives 12:350m, type 3 gives Alp:350m and type 8 gives
// 350m. The result may be empty.
void WaypointLabelText(char* buffer, size_t size, const char* name, int number, bool inTask, const int* arrival,
                       const char* unit) {
  if (size == 0) return;
  const char* u = unit ? unit : "";
  char shortName[sizeof(WAYPOINT::Name)];
  const unsigned keep = Resizer(DisplayTextType);
  // Shortened on a character boundary: a cut inside a sequence would show
  // a broken glyph.
  if (keep > 0)
    CopyTruncateStringUTF8(shortName, sizeof(shortName), name, keep);
  else
    CopyTruncateString(shortName, name);
  switch (DisplayTextType) {
    case 1:
      if (arrival)
        snprintf(buffer, size, "%d:%d%s", number, *arrival, u);
      else
        snprintf(buffer, size, "%d", number);
      return;
    case 2:
      // This type names only task points; any other waypoint gets an empty text, even with an
      // arrival.
      if (!inTask) {
        buffer[0] = '\0';
        return;
      }
      break;
    case 8:
      if (arrival)
        snprintf(buffer, size, "%d%s", *arrival, u);
      else
        buffer[0] = '\0';
      return;
    default: break;
  }
  if (arrival)
    snprintf(buffer, size, "%s:%d%s", shortName, *arrival, u);
  else
    snprintf(buffer, size, "%s", shortName);
}

void MapWindow::DrawWaypointsNew(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  // A settings reload replaces the list under this lock.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  // Both lists are read with the same index, so a shorter one would be overrun.
  if (WayPointList.empty() || WayPointCalc.size() < WayPointList.size()) return;
  MapWaypointLabelListCount = 0;
  const char* altUnit = Units::GetAltitudeName();
  const double s = zoom.RealScale();
  const DeclutterRow row = DeclutterOf(DeclutterMode);
  const bool iconsDecluttered = s >= row.iconsFrom;
  // MapBox 1 adds the unit, 2 the frame, 3 both.
  const bool withUnit = MapBox == 1 || MapBox == 3;
  const bool boxed = MapBox == 2 || MapBox == 3;
  const short labels = GetMultimap_Labels();
  const int n = int(WayPointList.size());
  // The waypoints this frame marked visible, else the whole list.
  std::vector<uint32_t> all;
  if (!VisibleWaypoints.Current()) {
    all.resize(size_t(n));
    for (int i = 0; i < n; ++i) all[size_t(i)] = uint32_t(i);
  }
  const std::vector<uint32_t>& walk = VisibleWaypoints.Current() ? VisibleWaypoints.Marked() : all;

  auto shown = [&](int i) {
    if (!WayPointList[size_t(i)].Visible) return false;
    if (i == RESWP_TAKEOFF && !TakeOffWayPoint) return false;
    return true;
  };

  // Landable symbols, and the best landable by arrival (icon symbols only).
  int best = -1;
  // An airport outranks any field: fields leave bestArrival at 0, so the first reachable airport
  // with an arrival above 0 takes over, and no field replaces it afterwards.
  bool bestIsAirport = false;
  int bestArrival = 0;
  if (s <= 20) {
    const int iconSize = UseHiresBitmap ? int(std::lround(ScreenScale::screen_scale_double * 10)) : 20;
    for (const uint32_t k : walk) {
      const int i = int(k);
      if (!shown(i)) continue;
      const WAYPOINT& wp = WayPointList[size_t(i)];
      const WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(i)];
      // With runway symbols no best landable is sought, so best stays -1 and the rules below that
      // compare with it do not apply.
      if (Appearance.IndLandable == 0) {
        if (!iconsDecluttered || LongRunwayAirport(wp, calc, row.minRunway))
          DrawRunway(surface, &wp, rc, &projection, s, false);
        continue;
      }
      if (!calc.IsLandable) continue;
      const RasterPoint p = projection.ToRasterPoint(wp.Latitude, wp.Longitude);
      const int arrival = int(wp.AltArivalAGL);
      if (calc.IsAirport) {
        DrawIconAt(surface, wp.Reachable ? hBmpAirportReachable : hBmpAirportUnReachable, p, iconSize);
        if (wp.Reachable && arrival > bestArrival) {
          best = i;
          bestIsAirport = true;
          bestArrival = arrival;
        }
      } else {
        DrawIconAt(surface, wp.Reachable ? hBmpFieldReachable : hBmpFieldUnReachable, p, iconSize);
        if (!bestIsAirport && wp.Reachable && arrival > bestArrival) best = i;
      }
    }
    if (!bestIsAirport && best >= 0) bestArrival = int(WayPointList[size_t(best)].AltArivalAGL);
  }

  const RasterPoint shift{Scaled(4), 0};
  // A little larger than the map, so a label whose anchor lies just outside the edge is still
  // listed.
  const PixelRect listRect{rc.left - 2, rc.top - 2, rc.right + 6, rc.bottom + 2};
  for (const uint32_t k : walk) {
    const int i = int(k);
    if (!shown(i)) continue;
    if (i == RESWP_OPTIMIZED && !DoOptimizeRoute()) continue;
    const WAYPOINT& wp = WayPointList[size_t(i)];
    const WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(i)];
    const bool inTask = wp.InTask;
    if (s > 20 && !inTask) continue;
    // Uses the same runway rule as the symbols, so a waypoint whose symbol was dropped does not
    // leave a label behind.
    if (iconsDecluttered && !inTask && !LongRunwayAirport(wp, calc, row.minRunway)) continue;

    TextInBoxMode_t mode;
    bool isAirport = calc.IsAirport;
    bool excluded = false;
    bool labelled = false;
    bool showArrival = false;
    const int arrivalM = int(wp.AltArivalAGL);
    const bool reachableLandable = calc.IsLandable && wp.Reachable;
    if (reachableLandable) {
      mode.Reachable = true;
      labelled = inTask || labels < 3;
      if (!calc.IsAirport) {
        // A field is left out when its arrival is 2000 m or more, or when the best airport is
        // reached at least as high. The best field of all is treated like an airport from here on.
        if (arrivalM >= 2000) {
          excluded = true;
        } else if (best >= 0 && bestIsAirport && arrivalM <= bestArrival) {
          excluded = true;
        } else if (best == i) {
          isAirport = true;
        }
      } else if (best >= 0 && bestArrival > 600 && best != i && bestArrival / (arrivalM + 1) < 4) {
        // Integer division decides: with the best at 1200 m, an airport at 300 m gives 1200 / 301
        // = 3 and is left out, while one at 200 m gives 5 and stays. The + 1 covers an arrival of
        // 0.
        excluded = true;
      }
      // Setting 0 cancels every exclusion, 1 only those of airports, and other values keep them
      // all.
      if (NewMapDeclutter == 0 || (NewMapDeclutter == 1 && isAirport)) excluded = false;
      // At labels 2 a reachable landable outside the task shows its name without the arrival.
      showArrival = !excluded && (inTask || labels < 2);
    } else {
      // Landables out of reach come here too and are treated like plain waypoints.
      labelled = inTask || s <= row.labelLimit;
    }
    if (!labelled) continue;

    if (inTask || OutlinedTp == 2) {
      mode.WhiteBold = true;
      mode.Color = ZVColor::Grey(255);
    }
    // The frame goes with an arrival value, so a label with only a name has none.
    if (boxed && showArrival) mode.Border = true;

    int value = 0;
    const char* unit = nullptr;
    if (ArrivalValue == 1) {
      // Shown without a unit, unlike the height below.
      value = int(calc.GR);
    } else {
      value = int(wp.AltArivalAGL * ALTITUDEMODIFY);
      if (withUnit) unit = altUnit;
    }
    // The extra 32 bytes are room for the separators, the value and the unit.
    char text[sizeof(MapWaypointLabel_t::Name) + 32];
    WaypointLabelText(text, sizeof(text), wp.Name, wp.Number, inTask, showArrival ? &value : nullptr, unit);

    const RasterPoint p = projection.ToRasterPoint(wp.Latitude, wp.Longitude);
    // Sorting goes by arrival height even when the label shows the other value.
    const int sortValue = int(wp.AltArivalAGL * ALTITUDEMODIFY);
    if (calc.IsLandable && s < 20) {
      // Placed at once, ahead of the listed labels. An excluded landable keeps its symbol and
      // loses only its label, except in the task, where the name remains.
      if (!excluded || inTask) TextInBox(surface, rc, text, p.x + shift.x, p.y, &mode, true);
      continue;
    }
    const RasterPoint q{p.x + 5, p.y};
    if (q.x < listRect.left || q.x > listRect.right || q.y < listRect.top || q.y > listRect.bottom) continue;
    MapWaypointLabelAdd(text, q.x, q.y, mode, sortValue, inTask, calc.IsLandable, isAirport, excluded, i, wp.Style);
  }

  std::sort(SortedWaypointLabelList, SortedWaypointLabelList + MapWaypointLabelListCount,
            MapWaypointLabelListCompare);

  // Whole pixels only: 1 at a scale of 1024, 2 at 2048, and 0 below 1024.
  const int down = ScreenScale::screen_scale_int / 1024;
  // From the back of the ascending order, so the highest arrival is placed first.
  for (int j = MapWaypointLabelListCount - 1; j >= 0; --j) {
    const MapWaypointLabel_t& e = *SortedWaypointLabelList[j];
    if (!(e.inTask || (e.isLandable && !e.isExcluded))) continue;
    TextInBox(surface, rc, e.Name, e.Pos.x + LabelGap(true, s), e.Pos.y + down, &e.Mode, false);
    // The limit of 2 km must match the one in LabelGap, or the pictogram would cover the label's
    // first letters.
    if (s <= 2) DrawIconAt(surface, s > 1 ? hSmall : hTurnPoint, e.Pos, IconSize());
  }
  for (int j = 0; j < MapWaypointLabelListCount; ++j) {
    const MapWaypointLabel_t& e = *SortedWaypointLabelList[j];
    // A landable that was excluded and is not in the task is passed over by both loops.
    if (e.inTask || e.isLandable) continue;
    // A label that TextInBox turns down takes its pictogram with it.
    if (!TextInBox(surface, rc, e.Name, e.Pos.x + LabelGap(false, s), e.Pos.y, &e.Mode, true)) continue;
    const ZVIcon* icon = s > 4 ? &hSmall : StyleIcon(e.style);
    // Only where the style's own icon would be shown: above 4 km the small dot stands for all
    // styles.
    if (s <= 4 && e.style == STYLE_THERMAL && e.AltArivalAGL <= 0) icon = &hZVThermalRed;
    DrawIconAt(surface, *icon, e.Pos, IconSize());
  }
}

void MapWindow::DrawWaypointPicto(ZVSurface& surface, const PixelRect& rc, const WAYPOINT* wp) {
  if (wp == nullptr) return;
  const int cx = rc.left + (rc.right - rc.left) / 2;
  const int cy = rc.top + (rc.bottom - rc.top) / 2;
  // The picture stays inside its square: a list row's text begins beside it.
  const int size = std::min({rc.right - rc.left >= 40 ? Scaled(20) : 20, rc.right - rc.left, rc.bottom - rc.top});
  // The cell limits the size above: one of 30 by 18 pixels gives 18.
  const ZVIcon& icon = *StyleIcon(wp->Style);
  if (icon) icon.Draw(surface, cx - size / 2, cy - size / 2, size, size);
}

void MapWindow::DrawWaypointPictoBg(ZVSurface& surface, const PixelRect& rc) {
  // Without the bitmap the cell keeps whatever background it has.
  if (!hZVPictori) return;
  const PixelSize src = hZVPictori.GetSize();
  surface.DrawBitmap(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hZVPictori, src.cx, src.cy);
}
