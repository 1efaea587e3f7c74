// The side-view pages: the page entry, the track and target profiles, the
// nearest-airspace profile, their grids and their answers to page events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/GlidePolar.h"
#include "calc/OnDemandValues.h"
#include "calc/Overtarget.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/UiHooks.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

// A scale of 1024 means one to one: at 2048 Scaled(10) gives 20. The integer division drops
// fractions, so at 256 Scaled(2) is 0; widths that must stay visible go through ScaleWidth or a
// max instead.
int Scaled(int size) { return (size * ScreenScale::screen_scale_int) / 1024; }
// "The screen scale" as a line width: never 0, or the line vanishes.
unsigned ScaleWidth() { return unsigned(std::max(1, ScreenScale::screen_scale_int >> 10)); }

// The height scale of the track and target pages (metres, from 500) and the
// nearest-airspace page's own factor (from 1.0): separate states.
struct HeightScale {
  // For trackHeight this is a height in metres, spread twice below and once above the aircraft.
  // For nearHeight it is a plain factor on the top of the altitude range.
  double fact;
  // While set, zoom events 4 and 5 change the height scale instead of the distance zoom, and
  // FrameEnd draws a selection frame round the profile.
  bool selected;
};
HeightScale trackHeight{500, false};
HeightScale nearHeight{1.0, false};
constexpr double fDelta = 500;

// The event the page entry left for the renderer of this frame.
short frameEvent = 0;
// Read only for event 11; for other events its content has no meaning to the page handlers.
RasterPoint frameTap{0, 0};

// Right and bottom edges are excluded, so the top view and the profile, which share an edge row,
// can never both claim the same tap.
bool Inside(const PixelRect& r, const RasterPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Walks 100, 70, 50, 30, 0 and stays at 0. A value between the steps falls to a lower step: 60
// becomes 30.
int ShrinkStep(int v) { return v >= 100 ? 70 : v >= 70 ? 50 : v >= 50 ? 30 : 0; }
// Walks 0, 30, 50, 70, 100 and stays at 100, the size at which no profile is drawn.
int GrowStep(int v) { return v <= 0 ? 30 : v <= 30 ? 50 : v <= 50 ? 70 : 100; }

// The airspace boxes the tap hit go to the map object list.
bool OfferTappedAirspaces(const RasterPoint& tap) {
  // The boxes were recorded when an earlier frame drew its airspaces, since events are handled
  // before the terrain and airspace pass. Overlapping boxes all count, so one tap can add several
  // entries.
  int added = 0;
  // The count is held to the array's size before it is used as a loop bound.
  const int n = std::clamp(Sideview_iNoHandeldSpaces, 0, MAX_SIDEVIEW_SPACES);
  for (int i = 0; i < n; ++i) {
    const AirSpaceSideViewSTRUCT& as = Sideview_pHandeled[i];
    if (as.psAS == nullptr || !Inside(as.rc, tap)) continue;
    DrawAddMultiSelectItem(as.psAS, 0, 1, 0);
    ++added;
  }
  // Queued once, after the whole list is filled. The return value tells the caller that the tap is
  // used up and must not also toggle the height selection.
  if (added > 0) DrawQueueGlideComputerEvent(19);  // GCE_POPUP_MULTISELECT
  return added > 0;
}

// The top view and the profile share the left and right edges of the page and meet at top.bottom.
struct PageRects {
  PixelRect page, top, profile;
};

// Depends on fSplitFact, so AdoptSizeY has to run first and a size event calls for a second split.
// With a page from 0 to 400 and a factor of 0.3, the top view gets 0 to 120 and the profile 120 to
// 400.
PageRects SplitPage(const PixelRect& rc) {
  PageRects r{rc, rc, rc};
  // The strip of the vario bar is taken off the left edge only when the page shares the screen
  // with the gauges.
  if (ZVVarioBar >= 1 && ZVVarioBar <= 4 && IsMultimapOverlaysGauges()) r.page.left += ZVVarioSize;
  r.top = r.page;
  r.top.bottom = r.page.top + static_cast<int>((r.page.bottom - r.page.top) * fSplitFact);
  r.profile = r.page;
  r.profile.top = r.top.bottom;
  // Kept beyond this frame: the page entry tests the next tap against it before a new split
  // exists.
  Current_Multimap_TopRect = r.top;
  return r;
}

// The top view's size from the multimap setting, held to 0..100.
void AdoptSizeY() {
  // Compared first, so the split is applied again only when the size for the current page type
  // really differs from the one in use.
  const int size = SideviewSizeY(Get_Current_Multimap_Type());
  if (size != Current_Multimap_SizeY) {
    Current_Multimap_SizeY = size;
    SetSplitScreenSize(size);
  }
}

// Keeps the per-type setting, the current size and the split in step. The type is range-checked
// because it indexes the settings array; outside the range the size still applies to the current
// view.
void StoreSizeY(int size) {
  const int type = Get_Current_Multimap_Type();
  if (type >= 0 && type < MULTIMAP_COUNT) Multimap_SizeY[type] = size;
  Current_Multimap_SizeY = size;
  SetSplitScreenSize(size);
}

// The span is judged in kilometres, but the result is a count of the user's distance units, which
// DrawGrids converts. A range of 55000 m with 6600 m behind the aircraft spans 61.6 km and gets a
// step of 10.
double DistanceGridStep(double span) {
  const double km = std::fabs(span) / 1000;
  return km > 1000 ? 500 : km > 500 ? 100 : km > 250 ? 50 : km > 200 ? 25 : km > 100 ? 20 : km > 50 ? 10
       : km > 15 ? 5 : km > 8 ? 2 : km > 2 ? 1 : 0.5;
}

// The span is in metres and the step in the user's altitude unit. A span of 3600 m gives 1000 m;
// in feet it is tripled to 3000 ft, about 914 m, so the lines keep nearly the same spacing.
double AltitudeGridStep(double span) {
  double step = span > 8000 ? 4000 : span > 4000 ? 2000 : span > 2000 ? 1000 : span > 1000 ? 500 : span > 500 ? 200 : 100;
  if (Units::GetUserAltitudeUnit() == unFeet) step *= 3;
  return step;
}

// The distance labels sit on the sea-level band while it is drawn (the
// range reaches down to 100 m): white then, black above. The altitude labels
// stand above their lines at the left edge, the top one with the unit. Both
// are outlined, to read over the terrain and airspace fills once dithered.
void DrawGrids(ZVSurface& surface, const PixelRect& xclip, const PixelRect& profile, DiagrammStruct* dia,
               double xstep, const ZVColor& xcolour) {
  surface.SelectObject(ZVXPanelUnitFont);
  // Grid positions need system units while the labels need the user's, so both forms of the step
  // are handed on.
  const double xm = Units::ToSysDistance(xstep);
  const ZVColor xtext = ZVColor::Grey(dia->fYMin <= 100 ? 255 : 0);
  MapWindow::DrawXGrid(surface, xclip, xm, xstep, 0, 1, xcolour, dia, Units::GetDistanceName(), &xtext, true);
  const double ystep = AltitudeGridStep(dia->fYMax - dia->fYMin);
  MapWindow::DrawYGrid(surface, profile, Units::ToSysAltitude(ystep), ystep, 0, 2, Sideview_TextColor, dia,
                       Units::GetAltitudeName(), nullptr, true);
}

// A text in a box with the brush, centred on x, its top at y.
void BoxedText(ZVSurface& surface, const PixelRect& clip, const char* text, int x, int y, const ZVBrush& brush,
               const ZVColor& colour) {
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int m = Scaled(2);
  PixelRect box{x - size.cx / 2 - m, y, x + size.cx / 2 + m, y + size.cy};
  // The box is pushed back inside rather than cut: with a clip from 0 to 300, a box from -20 to 60
  // moves to 0 to 80. The right edge is handled last, so a box wider than the clip ends flush
  // right and sticks out on the left.
  if (box.left < clip.left) {
    box.right += clip.left - box.left;
    box.left = clip.left;
  }
  if (box.right > clip.right) {
    box.left -= box.right - clip.right;
    box.right = clip.right;
  }
  surface.SelectObject(brush);
  surface.SelectObject(ZVPen_Black_N1);
  surface.Rectangle(box.left, box.top, box.right, box.bottom);
  surface.SetBackgroundTransparent();
  // The former text colour is put back at the end, so later text on this surface is not affected
  // by the box's colour.
  const ZVColor old = surface.SetTextColor(colour);
  // Placed from the box and not from x, so that the text follows a box that was moved sideways.
  surface.DrawText(box.left + m, box.top, text);
  surface.SetTextColor(old);
}

// A text centred on x, its top at y, moved sideways to stay inside the
// profile (the aircraft's column lies near its left edge), outlined to read
// over the terrain's and airspaces' dithered fills.
void PlainText(ZVSurface& surface, const PixelRect& profile, const char* text, int x, int y,
               const ZVColor& colour) {
  PixelSize size{};
  surface.GetTextSize(text, &size);
  int left = x - size.cx / 2;
  // The left limit is applied last and wins when the text is wider than the profile. With a
  // profile from 0 to 300, a margin of 2, x at 10 and a width of 80, the start moves from -30 to
  // 2.
  left = std::max<int>(profile.left + Scaled(2), std::min<int>(left, profile.right - Scaled(2) - size.cx));
  SideviewOutlinedText(surface, left, y, text, colour);
}

// The terrain and height-above-ground labels under and over the aircraft.
void GroundLabels(ZVSurface& surface, DiagrammStruct* dia, const PixelRect& profile, bool agl) {
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  surface.SelectObject(ZVXPanelUnitFont);
  const int th = surface.GetTextHeight("M");
  const int x = CalcDistanceCoordinat(0, dia);
  char value[40], text[80];
  if (agl) {
    // The label hangs four fifths of the way up from the ground to the aircraft: over terrain at
    // 500 m with 1000 m below the aircraft it starts at 1300 m.
    const double mid = d.TerrainAlt + 0.8 * d.AltitudeAGL;
    const int y = CalcHeightCoordinat(mid, dia);
    // Pixel rows grow downwards, so this difference is the room between the ground and the label's
    // top. With no more than one text height of room the label is left out, as it would run into
    // the terrain.
    if (CalcHeightCoordinat(d.TerrainAlt, dia) - y > th) {
      Units::FormatUserAltitude(d.AltitudeAGL, value, sizeof value);
      snprintf(text, sizeof text, "%s: %s", MsgToken(1742), value);
      PlainText(surface, profile, text, x, y, ZVColor::Grey(0));
    }
  }
  // Ground at or below the bottom of the range has no visible terrain to carry a label.
  if (d.TerrainAlt > dia->fYMin) {
    const int ty = CalcHeightCoordinat(d.TerrainAlt, dia);
    const int y = profile.bottom - static_cast<int>(2.2 * th);
    // The text is drawn only when the terrain's surface is higher on the screen than the text's
    // top. With a text height of 10 and the bottom at 400, the text starts at 378: terrain at 350
    // gets it, terrain at 390 does not.
    if (ty < y) {
      Units::FormatUserAltitude(d.TerrainAlt, value, sizeof value);
      snprintf(text, sizeof text, "%s: %s", MsgToken(1743), value);
      PlainText(surface, profile, text, x, y, ZVColor::Grey(0));
    }
  }
}

// The page events of the track, target and visual-glide pages.
void TrackPageEvents(int page, const PageRects& r, bool* sizeChanged) {
  const short ev = frameEvent;
  // Taken and cleared in one go, so an event acts on one frame only.
  frameEvent = 0;
  // The same rule stands in SideviewTrackRanges, which takes back one step when the zoom leaves
  // its limits; the two must stay equal for that to undo exactly one event.
  const double zoomStep = Current_Multimap_SizeY < 100 ? 1.3 : 2.0;
  bool rescan = false;
  switch (ev) {
    // The flag makes the caller split the page again, because the rectangles passed in were
    // computed with the old size.
    case 2: StoreSizeY(ShrinkStep(Current_Multimap_SizeY)); *sizeChanged = true; break;
    case 3: StoreSizeY(GrowStep(Current_Multimap_SizeY)); *sizeChanged = true; break;
    // A smaller scale shows a shorter distance or a lower height range. No limit is checked here:
    // SideviewTrackRanges runs later in the same frame and corrects both values.
    case 4:
      if (trackHeight.selected)
        trackHeight.fact -= fDelta;
      else
        fZOOMScale[page] /= zoomStep;
      rescan = true;
      break;
    case 5:
      if (trackHeight.selected)
        trackHeight.fact += fDelta;
      else
        fZOOMScale[page] *= zoomStep;
      rescan = true;
      break;
    // Only the selection is dropped; the height scale itself stays, unlike on the nearest-airspace
    // page, where this event also resets the factor.
    case 9:
      trackHeight.selected = false;
      rescan = true;
      break;
    case 11:
      // This page opens the waypoint of the first box hit and then leaves the switch, so a tap
      // here never changes the height selection. The boxes count only while the profile is on
      // screen.
      if (page == 3) {
        if (Current_Multimap_SizeY < 100 && Sideview_VGBox_Number > 0) {
          for (int i = 0; i < 10; ++i) {
            if (Inside(Sideview_VGBox[i], frameTap) && ValidWayPoint(Sideview_VGWpt[i])) {
              DrawPopupDetails(0, Sideview_VGWpt[i]);
              break;
            }
          }
        }
        break;
      }
      // Airspace boxes go first: a tap that hits one opens the list, and only a miss switches the
      // height selection on or off in the profile, or off in the top view.
      if (!OfferTappedAirspaces(frameTap)) {
        if (Inside(r.profile, frameTap))
          trackHeight.selected = !trackHeight.selected;
        else if (Inside(r.top, frameTap))
          trackHeight.selected = false;
      }
      break;
    default: break;
  }
  if (rescan && IsMultimapTopology()) MapWindow::ForceVisibilityScan = true;
}

// A copy of the target for one frame, so drawing needs no task lock. When valid is false, the
// other fields hold only their defaults.
struct TargetData {
  bool valid = false;
  int index = -1;
  double lat = 0, lon = 0, elevation = 0, distance = 0, bearing = 0;
  // Both arrival values are heights left above the elevation plus the safety height, and negative
  // when short. To plot one as an altitude, add elevation and safety again.
  double arrival0 = 0, arrivalMc = 0, safety = 0;
  bool landable = false, reachable = false;
  char name[31] = "";
};

// Copies the waypoint's data under the task lock, then computes distance and arrival heights from
// the copy and the frame's own flight data. An invalid index returns a record with valid false.
TargetData ReadTarget() {
  TargetData t;
  const int idx = GetOvertargetIndex();
  LockTaskData();
  if (ValidWayPoint(idx)) {
    const WAYPOINT& wp = WayPointList[idx];
    t.valid = true;
    t.index = idx;
    t.lat = wp.Latitude;
    t.lon = wp.Longitude;
    t.elevation = wp.Altitude;
    t.reachable = wp.Reachable;
    // strncpy writes no terminator when the name has 30 bytes or more, so the last byte is set by
    // hand.
    std::strncpy(t.name, wp.Name, 30);
    t.name[30] = '\0';
    // The calculated list is checked separately, as it may be shorter than the waypoint list; an
    // index beyond it counts as not landable.
    t.landable = static_cast<size_t>(idx) < WayPointCalc.size() && WayPointCalc[idx].IsLandable;
  }
  // Released before the glide calculations, which work on the copied values alone, so the lock is
  // held briefly.
  UnlockTaskData();
  if (!t.valid) return t;
  const NMEA_INFO& g = MapWindow::DrawInfo;
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  DistanceBearing(g.Latitude, g.Longitude, t.lat, t.lon, &t.distance, &t.bearing);
  // The setting is held in tenths, hence the division; it is 0 for a target where the safety
  // height is not in use.
  t.safety = IsSafetyAltitudeInUse(idx) ? SAFETYALTITUDEARRIVAL / 10 : 0;
  // Height left at the target for a given MacCready value. At 1500 m, with 600 m needed for the
  // glide, an elevation of 300 m and a safety height of 200 m, the result is 400 m.
  auto arrival = [&](double mc) {
    return d.NavAltitude -
           GlidePolar::MacCreadyAltitude(mc, t.distance, t.bearing, d.WindSpeed, d.WindBearing, nullptr, nullptr,
                                         true, nullptr, 1000000, 1.0) -
           t.elevation - t.safety;
  };
  t.arrival0 = arrival(0);
  t.arrivalMc = arrival(MACCREADY);
  return t;
}

struct ConeData {
  bool valid = false;
  double slope = 0, base = 0, baseRadius = 0;
};

ConeData ReadCone() {
  ConeData c;
  // The cone belongs to the active task point, so it is read only in overtarget mode 0 and with
  // route optimisation on.
  if (OvertargetMode != 0 || !DoOptimizeRoute()) return c;
  LockTaskData();
  if (ValidTaskPoint(ActiveTaskPoint)) {
    int type = 0;
    double radius = 0;
    GetTaskSectorParameter(ActiveTaskPoint, &type, &radius);
    const TASK_POINT& tp = Task[ActiveTaskPoint];
    // The slope must be positive because the drawing code divides by it.
    if (type == TSK_CONE && tp.PGConeSlope > 0) {
      c.valid = true;
      c.slope = tp.PGConeSlope;
      c.base = tp.PGConeBase;
      c.baseRadius = tp.PGConeBaseRadius;
    }
  }
  UnlockTaskData();
  return c;
}

void DashLine(ZVSurface& surface, int width, double d1, double h1, double d2, double h2, const ZVColor& colour,
              DiagrammStruct* dia, const PixelRect& clip) {
  RasterPoint a{CalcDistanceCoordinat(d1, dia), CalcHeightCoordinatOutbound(h1, dia)};
  RasterPoint b{CalcDistanceCoordinat(d2, dia), CalcHeightCoordinatOutbound(h2, dia)};
  // A line that lies wholly outside the clip rectangle is dropped here.
  if (!ZVGeom::ClipLine(clip, a, b)) return;
  surface.DrawDashLine(width, a, b, colour, clip);
}

void SolidLine(ZVSurface& surface, int width, const RasterPoint& a, const RasterPoint& b, const ZVColor& colour,
               const PixelRect& clip) {
  const ZVPen pen(Pen::SOLID, unsigned(std::max(1, width)), colour);
  surface.SelectObject(pen);
  surface.DrawSolidLine(a, b, clip);
}

// The present glide path from the aircraft to altitude 0.
void PresentGlidePath(ZVSurface& surface, DiagrammStruct* dia, const PixelRect& profile) {
  const NMEA_INFO& g = MapWindow::DrawInfo;
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  double dist;
  // A simulated aircraft on the ground has no flight data to extrapolate, so the polar's
  // best-glide speed and sink stand in, at half the speed. With 1000 m, 30 m/s and a sink of 1 m/s
  // the path is 15000 m long.
  if (RUN_MODE == RUN_SIM && !d.Flying) {
    const unsigned v = std::min<unsigned>(GlidePolar::_Vbestld, 201);
    const double sink = GlidePolar::_sinkratecache[v];
    // A sink of almost zero gives a length of 0 instead of a huge quotient.
    dist = std::fabs(sink) < 0.01 ? 0 : 0.5 * GlidePolar::_Vbestld * std::fabs(d.NavAltitude / sink);
  } else {
    // A still climb under 1 cm/s counts as 1 cm/s: the end stays finite.
    const double climb = std::max(std::fabs(d.Average30s), 0.01);
    // Time to use up the altitude multiplied by ground speed: 1000 m at 1 m/s takes 1000 s, which
    // at 30 m/s is 30000 m. The sign of the average is dropped.
    dist = g.Speed * std::fabs(d.NavAltitude / climb);
  }
  // Caps the distance before it becomes a pixel coordinate. At 100 m/s, 5000 m and the smallest
  // rate of 0.01 the length would be 5e7.
  dist = std::min(dist, 1e7);
  RasterPoint a{CalcDistanceCoordinat(0, dia), CalcHeightCoordinat(d.NavAltitude, dia)};
  RasterPoint b{CalcDistanceCoordinat(dist, dia), CalcHeightCoordinatOutbound(0, dia)};
  // Rows grow downwards, so this keeps a glider's or paraglider's path from being drawn as rising;
  // it becomes level instead.
  if ((AircraftCategory == umGlider || AircraftCategory == umParaglider) && b.y < a.y) b.y = a.y;
  if (!ZVGeom::ClipLine(profile, a, b)) return;
  surface.DrawDashLine(3, a, b, ZVColor::Grey(18), profile);
}

void TargetOverlays(ZVSurface& surface, DiagrammStruct* dia, const PixelRect& profile, const TargetData& t) {
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  const ConeData cone = ReadCone();
  const int tx = CalcDistanceCoordinat(t.distance, dia);
  bool coneDrawn = false;
  double coneSpeed = 0, coneSink = 0, meetDist = 0, meetAlt = 0;
  if (cone.valid) {
    // The cone's height at the aircraft's distance, one unit up for each slope units out. With
    // base 500, base radius 2000, slope 4 and a distance of 10000 it is 2500, and the apex over
    // the target lies at 0.
    const double coneHeight = cone.base + (t.distance - cone.baseRadius) / cone.slope;
    coneSpeed = GlidePolar::FindSpeedForSlope(cone.slope);
    coneSink = GlidePolar::SinkRate(coneSpeed);
    // Comes from setting the falling glide line equal to the falling cone line. With speed 20,
    // sink -1 and slope 4 it is 16; from 1000 m towards the cone above, the lines meet after 7500
    // m at 625 m.
    const double den = coneSpeed + cone.slope * coneSink;
    const double apex = cone.base - cone.baseRadius / cone.slope;
    // At a cone as steep as the best glide or steeper the glide never meets it.
    if (den > 0 && coneSpeed > 0) {
      meetDist = (coneHeight - d.NavAltitude) / den * cone.slope * coneSpeed;
      meetAlt = d.NavAltitude + meetDist / coneSpeed * coneSink;
      // A meeting point at or below the apex is not on the cone, so no glide is drawn. coneDrawn
      // then stays false and the labels follow the ordinary Mc 0 rule.
      if (apex < meetAlt) {
        DashLine(surface, 3, 0, d.NavAltitude, meetDist, meetAlt, ZVColor::Grey(18), dia, profile);
        coneDrawn = true;
      }
    }
    // The two lines form a V, mirrored about the target and reaching the aircraft's distance on
    // both sides.
    DashLine(surface, ScaleWidth(), 0, coneHeight, t.distance, apex, ZVColor::Grey(12), dia, profile);
    DashLine(surface, ScaleWidth(), t.distance, apex, 2 * t.distance, coneHeight, ZVColor::Grey(12), dia, profile);
  }
  // Rises with each bar drawn below, so the dashed target mark starts where the solid bars end.
  int markTop = CalcHeightCoordinat(0, dia);
  if (t.landable) {
    const int y0 = CalcHeightCoordinat(t.elevation, dia);
    const int y1 = CalcHeightCoordinat(t.elevation + t.safety, dia);
    // The bars stack: with elevation 300, safety 200 and 400 to spare, the first covers 300 to 500
    // and the second 500 to 900. The second needs a positive arrival height.
    SolidLine(surface, 5, RasterPoint{tx, y0}, RasterPoint{tx, y1}, ZVColor::Grey(172), profile);
    markTop = y1;
    if (t.arrivalMc > 0) {
      const int y2 = CalcHeightCoordinat(t.elevation + t.safety + t.arrivalMc, dia);
      SolidLine(surface, 4, RasterPoint{tx, y1}, RasterPoint{tx, y2}, ZVColor::Grey(182), profile);
      markTop = y2;
    }
  }
  surface.DrawDashLine(4, RasterPoint{tx, markTop}, RasterPoint{tx, profile.top}, ZVColor::Grey(50), profile);
  // The Mc 0 glide is left out whenever a cone is valid, even if its own glide could not be drawn,
  // and for cars.
  if (AircraftCategory != umCar && !cone.valid)
    DashLine(surface, 3, 0, d.NavAltitude, t.distance, t.elevation + t.arrival0 + t.safety, ZVColor::Grey(18), dia,
             profile);
  // A car has no arrival height, so its line simply ends on the ground at the target.
  const double mcEnd = AircraftCategory == umCar ? t.elevation : t.elevation + t.arrivalMc + t.safety;
  DashLine(surface, 3, 0, d.NavAltitude, t.distance, mcEnd, ZVColor::Grey(18), dia, profile);

  // Labels.
  surface.SelectObject(ZVXPanelUnitFont);
  const int th = surface.GetTextHeight("M");
  char value[40], text[120];
  Units::FormatUserDistance(t.distance, value, sizeof value);
  // Room for 18 characters of up to four bytes each in UTF-8, plus the terminator.
  char name[4 * 18 + 1];
  CopyTruncateStringUTF8(name, sizeof name, t.name, 18);
  const size_t len = std::strlen(name);
  snprintf(text, sizeof text, "%s%s%s", name, len > 0 && name[len - 1] == ' ' ? " " : "  ", value);
  const bool inverse = Appearance.InverseInfoBox;
  BoxedText(surface, profile, text, tx, profile.top + 2 * th, inverse ? ZV_BLACK_BRUSH : ZV_WHITE_BRUSH,
            ZVColor::Grey(inverse ? 255 : 0));
  // With the top view at 70 percent or more the profile is too low for the arrival labels; only
  // the name and distance box remains.
  if (fSplitFact >= 0.7) return;
  auto arrivalText = [&](double a, char* out, size_t size) {
    if (a > -3000 * ALTITUDEMODIFY)
      Units::FormatUserArrival(a, out, size);
    else
      snprintf(out, size, "---");
  };
  // Arrivals less than half a metre apart share one label, centred on the line's end; two would
  // cover each other.
  const bool equal = std::fabs(t.arrival0 - t.arrivalMc) < 0.5;
  if (!coneDrawn && !equal) {
    arrivalText(t.arrival0, value, sizeof value);
    snprintf(text, sizeof text, "Mc %3.1f: %s", 0.0, value);
    BoxedText(surface, profile, text, tx, CalcHeightCoordinat(t.elevation + t.arrival0 + t.safety, dia) - th,
              ZV_WHITE_BRUSH, ZVColor::Grey(0));
  }
  if (SAFETYALTITUDEARRIVAL > 0 && t.arrivalMc + t.safety > 100) {
    Units::FormatUserArrival(t.arrivalMc + t.safety, value, sizeof value);
    snprintf(text, sizeof text, "%s %s", MsgToken(1742), value);
    // Above the distance grid's unit name, which stands over the bottom row
    // of the grid's numbers.
    const int y = std::min(CalcHeightCoordinat(t.elevation + 0.7 * t.safety, dia), profile.bottom - 3 * th - Scaled(2));
    PlainText(surface, profile, text, tx, y, ZVColor::Grey(0));
  }
  arrivalText(t.arrivalMc, value, sizeof value);
  // MACCREADY is converted to the user's lift unit for display only; the comparisons below use the
  // unconverted value.
  snprintf(text, sizeof text, "Mc %3.1f: %s", MACCREADY * LIFTMODIFY, value);
  const int mcY = CalcHeightCoordinat(mcEnd, dia) - (equal ? th / 2 : 0);
  BoxedText(surface, profile, text, tx, mcY, t.reachable ? ZVBrush_LightGreen : ZV_WHITE_BRUSH, ZVColor::Grey(0));
  if (coneDrawn && cone.slope > 0) {
    // The MacCready value that belongs to the cone's glide: speed 20, sink -1 and slope 4 give 16
    // / 4 = 4. It is shown only when it differs from the current setting by more than 0.05.
    const double equivalent = (coneSpeed + cone.slope * coneSink) / cone.slope;
    if (std::fabs(equivalent - MACCREADY) > 0.05) {
      snprintf(text, sizeof text, "Mc %3.1f @%.0f%s", equivalent * LIFTMODIFY, coneSpeed * SPEEDMODIFY,
               Units::GetHorizontalSpeedName());
      BoxedText(surface, profile, text, CalcDistanceCoordinat(meetDist, dia), CalcHeightCoordinat(meetAlt, dia),
                ZV_WHITE_BRUSH, ZVColor::Grey(0));
    }
  } else if (!cone.valid && t.arrival0 > 0) {
    // Height available per unit of distance, with the energy height counted in. The added 1 keeps
    // the quotient finite when the aircraft is right at the target.
    const double slope = (d.NavAltitude + d.EnergyHeight - t.elevation - t.safety) / (t.distance + 1);
    // The analysis takes pointers, so it works on copies and cannot alter the data the rest of
    // this frame is drawn from.
    NMEA_INFO g = MapWindow::DrawInfo;
    DERIVED_INFO c = MapWindow::DerivedDrawInfo;
    const double mc = std::max(0.0, PirkerAnalysis(&g, &c, t.bearing, slope));
    double speed = 0;
    // Called for the speed it writes through the pointer; the altitude it returns is not used, so
    // the short distance of 100 serves as well as a real one.
    GlidePolar::MacCreadyAltitude(mc, 100, t.bearing, c.WindSpeed, c.WindBearing, nullptr, &speed, true, nullptr,
                                  1000000, 1.0);
    snprintf(text, sizeof text, "Mc %3.1f @%.0f%s", mc * LIFTMODIFY, speed * SPEEDMODIFY,
             Units::GetHorizontalSpeedName());
    BoxedText(surface, profile, text, tx, mcY + th + Scaled(2), ZV_WHITE_BRUSH, ZVColor::Grey(0));
  }
}

// Runs after the profile is complete, so the aircraft, the separator and the selection frame lie
// on top of terrain, grids and labels.
void FrameEnd(ZVSurface& surface, DiagrammStruct* dia, const PageRects& r, double angle, bool selected) {
  if (Current_Multimap_SizeY < 100) RenderPlaneSideview(surface, 0, MapWindow::DerivedDrawInfo.NavAltitude, angle, dia);
  MapWindow::DrawMultimap_SideTopSeparator(surface, r.top);
  if (selected) DrawSelectionFrame(surface, r.profile);
}

// fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -90 gives
// 270 and 450 gives 90.
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

}  // namespace


// Takes at most one event per frame, handles what does not depend on the page's layout, and leaves
// the event in frameEvent for the page renderer. An event can act in both places, so a tap may
// queue an event here and also reach the page.
void MapWindow::ZVDrawMultimap_Asp(ZVSurface& surface, const PixelRect& rc) {
  PixelRect area = rc;
  area.bottom -= BottomSize;
  RasterPoint tap{0, 0};
  const short ev = TakeSideviewEvent(&tap);
  const int page = GetSideviewPage();
  switch (ev) {
    case 7:
      if (MapSpaceMode == SV_MODE_AIRSPACE) {
        // The tone is chosen from the state before the switch: down when the warning is about to
        // go off, up when it is about to come on.
        PlayResource(SonarWarning ? "ZV_TONEDOWN.WAV" : "ZV_TONEUP.WAV");
        SonarWarning = !SonarWarning;
      } else if ((MapSpaceMode == SV_MODE_TRACK || MapSpaceMode == SV_MODE_TARGET) &&
                 Current_Multimap_SizeY > 0) {
        PlayResource("ZV_TONEDOWN.WAV");
      }
      break;
    case 6: DrawShowMultimapConfig(); break;
    case 9:
      if (page == 3) GetVisualGlidePoints(0);
      break;
    case 11:
      // This frame has not been split yet, so the tap is compared with the top view's rectangle as
      // last laid out, which is also what the user saw.
      if (tap.y < Current_Multimap_TopRect.bottom && Inside(area, tap)) DrawQueueGlideComputerEvent(20);
      break;
    default: break;
  }
  frameEvent = ev;
  frameTap = tap;
  // The nearest-airspace page shows every airspace whatever the filter: a
  // choice of this frame, not a write of the setting.
  SideviewFrameChoices choices = SideviewChoices;
  if (page == 2) choices.altitudeMode = 0;
  // The changed choices hold until this object goes out of scope, so it must live across the
  // RenderAirspace call.
  ScopedSideviewChoices scope(choices);
  RenderAirspace(surface, area);
  frameEvent = 0;
}

void MapWindow::RenderAirspace(ZVSurface& surface, const PixelRect& rc) {
  // The zoom's map-scale flag is not cleared for the frame: the top view
  // projects at its own scale and never asks the zoom for one.
  const int page = GetSideviewPage();
  if (page == 2) {
    RenderNearAirspace(surface, rc);
    return;
  }
  // The order matters: the size gives the split, the split gives the rectangles that taps are
  // tested against, and the events may change size, zoom and height scale. Only then are the
  // ranges computed.
  AdoptSizeY();
  PageRects r = SplitPage(rc);
  Sideview_TextColor = ZVColor::Grey(0);
  bool sizeChanged = false;
  TrackPageEvents(page, r, &sizeChanged);
  if (sizeChanged) r = SplitPage(rc);

  const NMEA_INFO& g = DrawInfo;
  const DERIVED_INFO& d = DerivedDrawInfo;
  DiagrammStruct dia;
  // Read once and used for the ranges, the view direction and the overlays, so all three agree
  // even if the task changes during drawing.
  const TargetData target = page == 1 ? ReadTarget() : TargetData{};
  SideviewTrackRanges(&dia, page, d.NavAltitude, page == 1 && target.valid, target.distance);
  // The aircraft of the top view clear of the overlay's left values (the
  // profile below follows the same distances).
  if (fSplitFact > 0 && !GetMMNorthUp(page)) SideviewAircraftClear(&dia, r.top);

  const double track = g.TrackBearing;
  // The visual-glide page shares the top view and the ranges but draws its own profile, so it
  // leaves before the terrain, grids and overlays.
  if (page == 3) {
    if (fSplitFact > 0) {
      DiagrammStruct top = dia;
      top.rc = r.top;
      top.rc.bottom -= 1;
      SharedTopView(surface, &top, track, 90);
    }
    if (Current_Multimap_SizeY < 100) {
      DiagrammStruct vg = dia;
      vg.rc = r.profile;
      DrawVisualGlide(surface, vg);
      DrawMultimap_SideTopSeparator(surface, r.top);
    }
    return;
  }

  double viewBearing = track, angle = 90;
  if (page == 1 && target.valid) {
    viewBearing = target.bearing;
    // The aircraft's heading in a view that looks along the bearing to the target, where 90 means
    // flying straight at it. A track of 90 with the target at 60 gives 120.
    angle = Wrap360(track - target.bearing + 90);
  }
  if (fSplitFact > 0) {
    DiagrammStruct top = dia;
    top.rc = r.top;
    top.rc.bottom -= 1;
    SharedTopView(surface, &top, viewBearing, angle);
  }
  dia.rc = r.profile;
  if (Current_Multimap_SizeY >= 100) {
    // No profile on screen, but its airspace records still answer taps.
    if (!GetMMNorthUp(page))
      RenderAirspaceTerrain(surface, g.Latitude, g.Longitude, viewBearing, &dia);
    else
      Sideview_iNoHandeldSpaces = 0;  // no records of an earlier frame answer taps
    return;
  }
  // Leaves a strip at the bottom when the range reaches down near sea level. It is cut before the
  // terrain is drawn, so that terrain, grids and overlays use the same height scale.
  if (dia.fYMin < 100) dia.rc.bottom -= Scaled(10);
  RenderAirspaceTerrain(surface, g.Latitude, g.Longitude, viewBearing, &dia);

  // Unless the top view is north up, both views share the distance axis, so the vertical grid
  // lines may run through the whole page; north up confines them to the profile.
  DrawGrids(surface, GetMMNorthUp(page) ? dia.rc : r.page, dia.rc, &dia, DistanceGridStep(dia.fXMax - dia.fXMin),
            Sideview_TextColor);

  // A target page without a valid target falls back to the present glide path.
  if (page == 0 || !target.valid)
    PresentGlidePath(surface, &dia, dia.rc);
  else
    TargetOverlays(surface, &dia, dia.rc, target);
  if (page == 1 && target.valid) GroundLabels(surface, &dia, dia.rc, true);

  FrameEnd(surface, &dia, r, angle, trackHeight.selected);
}

// Follows the same order as RenderAirspace, but with zoom slot 2, its own height factor and a view
// along the bearing to the nearest airspace.
void MapWindow::RenderNearAirspace(ZVSurface& surface, const PixelRect& rc) {
  const NMEA_INFO& g = DrawInfo;
  const DERIVED_INFO& d = DerivedDrawInfo;
  AdoptSizeY();
  PageRects r = SplitPage(rc);
  Sideview_TextColor = ZVColor::Grey(0);

  // Events: this page's own height factor.
  const short ev = frameEvent;
  frameEvent = 0;
  bool rescan = false;
  switch (ev) {
    case 2:
      if (Current_Multimap_SizeY < 100) StoreSizeY(ShrinkStep(Current_Multimap_SizeY));
      break;
    case 3:
      // Growth stops at 70, so the event never turns this page into a top view alone: 50 becomes
      // 70 and 70 stays.
      if (Current_Multimap_SizeY < 70) StoreSizeY(GrowStep(Current_Multimap_SizeY));
      break;
    case 4:
      if (nearHeight.selected)
        nearHeight.fact /= 1.3;
      else
        fZOOMScale[2] /= 1.3;
      rescan = true;
      break;
    case 5:
      if (nearHeight.selected)
        nearHeight.fact *= 1.3;
      else
        fZOOMScale[2] *= 1.3;
      rescan = true;
      break;
    case 9:
      nearHeight.selected = false;
      nearHeight.fact = 1.0;
      rescan = true;
      break;
    case 11:
      if (!OfferTappedAirspaces(frameTap)) {
        if (Inside(r.profile, frameTap))
          nearHeight.selected = !nearHeight.selected;
        else if (Inside(r.top, frameTap))
          nearHeight.selected = false;
      }
      break;
    default: break;
  }
  if (rescan && IsMultimapTopology()) ForceVisibilityScan = true;
  // Split again whatever the event was, as events 2 and 3 may have changed the size.
  r = SplitPage(rc);

  // The nearest airspace, read and copied in one step under the manager lock.
  bool found = false, inside = false;
  // These values stay in force when no airspace is found or its distance is not available: a view
  // along the track.
  int hDist = 5000, bearing = static_cast<int>(g.TrackBearing), vDist = 0;
  double baseAlt = 0;
  char name[81] = "";
  {
    CAirspaceManager& mgr = CAirspaceManager::Instance();
    CAirspaceBase near;
    bool have = false;
    {
      // The lock covers both the lookup and the copy, because the pointer belongs to the manager's
      // own list. After the block only the copy is used.
      ScopeLock guard(mgr.MutexRef());
      const CAirspace* nearest = mgr.GetNearestAirspaceForSideview();
      if (nearest) {
        near = mgr.GetAirspaceCopy(nearest);
        have = true;
      }
    }
    if (have) {
      found = true;
      // Temporaries, so a failed call leaves the default distance, bearing and height difference
      // unchanged.
      int h = hDist, b = bearing, v = vDist;
      if (near.GetDistanceInfo(inside, h, b, v)) {
        hDist = h;
        bearing = b;
        vDist = v;
      }
      baseAlt = near.Base()->Altitude;
      snprintf(name, sizeof name, "%s", near.Name());
    }
  }
  if (!found) snprintf(name, sizeof name, "%s", MsgToken(1259));

  DiagrammStruct dia;
  const double h = found ? std::fabs(double(hDist)) : 5000;
  SideviewNearRanges(&dia, found, hDist, vDist, baseAlt, d.NavAltitude);

  const double viewBearing = found ? bearing : g.TrackBearing;
  const double angle = Wrap360(g.TrackBearing - viewBearing + 90);
  if (fSplitFact > 0) {
    DiagrammStruct top = dia;
    top.rc = r.top;
    top.rc.bottom -= 1;
    SharedTopView(surface, &top, viewBearing, angle);
  }
  dia.rc = r.profile;
  if (dia.fYMin < 100) dia.rc.bottom -= Scaled(10);
  RenderAirspaceTerrain(surface, g.Latitude, g.Longitude, viewBearing, &dia);

  surface.SelectObject(ZVXPanelUnitFont);
  if (!found)
    PlainText(surface, dia.rc, MsgToken(1259), (dia.rc.left + dia.rc.right) / 2,
              (dia.rc.top + dia.rc.bottom) / 2 - 20, Sideview_TextColor);

  const double span = std::fabs(dia.fXMax - dia.fXMin) / 1000;
  // This page has its own step table. With no airspace and no zoom the view runs from -1000 to
  // 5000 m, a span of 6 km, and the step is 2.
  const double xstep = span > 1000 ? 1000 : span > 500 ? 100 : span > 250 ? 50 : span > 200 ? 25 : span > 100 ? 20
                     : span > 50 ? 10 : span > 15 ? 5 : span > 3 ? 2 : 1;
  DrawGrids(surface, GetMMNorthUp(2) ? dia.rc : r.page, dia.rc, &dia, xstep, ZVColor::Grey(0));
  GroundLabels(surface, &dia, dia.rc, d.AltitudeAGL - dia.fYMin > 500);

  if (found) {
    const ZVColor col = Sideview_TextColor;
    const int x0 = CalcDistanceCoordinat(0, &dia);
    const int xh = CalcDistanceCoordinat(h, &dia);
    const int y0 = CalcHeightCoordinat(d.NavAltitude, &dia);
    // A positive vDist puts the airspace limit below the aircraft: at 1200 m and 300 m the mark is
    // at 900 m.
    const int yv = CalcHeightCoordinat(d.NavAltitude - vDist, &dia);
    surface.DrawDashLine(3, RasterPoint{x0, y0}, RasterPoint{xh, y0}, col, dia.rc);
    // Drawn only from inside an airspace: a second level line at the height of the vertical limit,
    // joined to the aircraft's line by the upright one below.
    if (inside) surface.DrawDashLine(3, RasterPoint{x0, yv}, RasterPoint{xh, yv}, col, dia.rc);
    char value[40], text[48];
    Units::FormatUserDistance(h, value, sizeof value);
    snprintf(text, sizeof text, " %s", value);
    PixelSize size{};
    surface.GetTextSize(text, &size);
    // With less than 300 m between the aircraft and the bottom of the range there is little room
    // under the line, so the text goes over it.
    const bool above = d.NavAltitude - dia.fYMin < 300;
    const int below = y0 + Scaled(3), over = y0 - Scaled(3) - size.cy;
    int ty = above ? over : below;
    int tx = (x0 + xh) / 2 - size.cx / 2;
    // A line shorter than its text cannot carry it centred, so the text is set to the left of the
    // upright line instead.
    if (xh - x0 < size.cx) tx = xh - Scaled(3) - size.cx;
    // On the other side of the line when an airspace's name stands there.
    if (SideviewAirspaceLabelMeets(PixelRect{tx, ty, tx + size.cx, ty + size.cy})) {
      const int other = ty == below ? over : below;
      // The text changes sides only if the other side is free; when names stand on both, it keeps
      // its first place.
      if (!SideviewAirspaceLabelMeets(PixelRect{tx, other, tx + size.cx, other + size.cy})) ty = other;
    }
    // Outlined: the numbers stand on the airspace's and the terrain's fills.
    SideviewOutlinedText(surface, tx, ty, text, col);
    surface.DrawDashLine(3, RasterPoint{xh, y0}, RasterPoint{xh, yv}, col, dia.rc);
    Units::FormatUserAltitude(std::abs(vDist), value, sizeof value);
    snprintf(text, sizeof text, " %s", value);
    surface.GetTextSize(text, &size);
    const int vx = xh >= x0 ? xh + Scaled(5) : xh - Scaled(3) - size.cx;
    const int top = std::min(y0, yv), bottom = std::max(y0, yv);
    // Centred beside the upright line if that is longer than the text is high, otherwise set above
    // its upper end.
    const int vy = bottom - top > size.cy ? (top + bottom) / 2 - size.cy / 2 : top - size.cy;
    SideviewOutlinedText(surface, vx, vy, text, col);
  }
  FrameEnd(surface, &dia, r, angle, nearHeight.selected);
}



bool SideviewHeightScaleSelected(bool nearestAirspacePage) {
  return nearestAirspacePage ? nearHeight.selected : trackHeight.selected;
}

// Fills the distance and altitude ranges, but also writes back the height scale and the zoom when
// they pass their limits, so call it after the frame's events.
void SideviewTrackRanges(DiagrammStruct* dia, int page, double navAltitude, bool haveTarget, double targetDistance) {
  page = std::clamp(page, 0, 3);
  // The lower limit of the height scale, which also lifts the starting value. At 1000 m altitude
  // it gives a range from 0, as 1000 - 2400 is negative, up to 2200.
  if (trackHeight.fact < 1200) trackHeight.fact = 1200;
  dia->fYMin = std::max(0.0, navAltitude - 2 * trackHeight.fact);
  dia->fYMax = navAltitude + trackHeight.fact;
  double range = AircraftCategory == umParaglider ? 20000 : 55000;
  // The extra 31 percent keeps the target off the right edge: 20 km gives 26.2 km. Close to the
  // target the range stops shrinking at 5 km.
  if (page == 1 && haveTarget) range = std::max(1.31 * targetDistance, 5000.0);
  const double zoomStep = Current_Multimap_SizeY < 100 ? 1.3 : 2.0;
  double& z = fZOOMScale[page];
  // The limits apply only to a zoomed view. One step is taken back per call and stored, so a zoom
  // far outside comes back over several frames; an untouched zoom of 1 leaves even a very long
  // target range as it is.
  if (z != 1.0) {
    if (range * z > 750000)
      z /= zoomStep;
    else if (range * z < 500)
      z *= zoomStep;
    range *= z;
  }
  dia->fXMax = range;
  // The part behind the aircraft is a fixed share of the range ahead: 6600 m for 55000 m, or 17050
  // m when overlay text needs room on the left.
  dia->fXMin = -static_cast<double>(IsMultimapOverlaysText() ? 0.31f : 0.12f) * range;
}

void SideviewNearRanges(DiagrammStruct* dia, bool found, int hDist, int vDist, double baseAlt, double navAltitude) {
  double h = std::fabs(double(hDist));
  double base;
  if (found) {
    // The later tests override the earlier ones, so the minimum width drops near the airspace:
    // 1000 m away gives 2500, 800 gives 1200 and 300 gives 450.
    base = std::max(1.5 * h, 2500.0);
    if (h < 900) base = std::max(1.5 * h, 900.0);
    if (h <= 332) base = std::max(1.5 * h, 333.0);
  } else {
    base = 5000;
  }
  double& z = fZOOMScale[2];
  // The same one-step correction as on the track page, with this page's own limits of 500 and
  // 100000 m.
  if (z * base > 100000)
    z /= 1.3;
  else if (z * base < 500)
    z *= 1.3;
  dia->fXMax = z * base;
  dia->fXMin = -dia->fXMax / 5;

  dia->fYMin = std::max(0.0, navAltitude - 2300);
  dia->fYMax = std::max(navAltitude + 1000, 2500.0);
  if (found) {
    // Stretches the range to take in the airspace base with some margin: a base of 3000 m lifts
    // the top to at least 3600 m. A bottom under 300 m is drawn from 0.
    if (0.8 * baseAlt < dia->fYMin) dia->fYMin = 0.8 * baseAlt;
    if (baseAlt <= 0 || dia->fYMin < 300) dia->fYMin = 0;
    if (1.2 * baseAlt > dia->fYMax) dia->fYMax = 1.2 * baseAlt;
    // Close to a vertical limit the range snaps to steps of 400 m, so it does not shift with every
    // small climb. At 3000 m with 100 m to the limit it is 2400 to 3600; at 1000 m the low value
    // of 400 is replaced by 0.
    if (std::abs(vDist) <= 249) {
      dia->fYMax = (std::floor((navAltitude + std::abs(vDist)) / 400) + 2) * 400;
      const double low = (std::floor((navAltitude - std::abs(vDist)) / 400) - 1) * 400;
      dia->fYMin = low - 1200 < 0 ? 0 : low;
    }
  }
  // Keeps the top of the range from being scaled far down: 2500 with a factor of 0.45 gives 1125,
  // so the factor is raised to 0.585 and the top becomes 1462.5. The raised factor is kept for
  // later frames.
  if (dia->fYMax * nearHeight.fact < 1200) nearHeight.fact *= 1.3;
  dia->fYMax *= nearHeight.fact;
}
