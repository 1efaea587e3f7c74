// The map's rotation and the aircraft's place on the screen per frame, the
// visibility tests, and the frame's projection with the visible box.
#include <algorithm>
#include <cmath>

#include "draw/AirspaceRenderer.h"
#include "calc/SnailTrail.h"
#include "calc/task/TaskSectorOutlines.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "core/Locks.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"
#include "platform/screen/ScreenScale.h"

namespace {
// Works out, for one frame, how the map is turned, at which pixel the map centre sits and which
// area of the earth is in view. CalculateOrigin sets the angles and the origin;
// CalculateScreenPositions then picks the geographic centre, builds the projection and stores the
// visible box in screenbounds_latlon. The waypoint, thermal, sector and airspace steps test
// against that box, so they must come after it. Results are kept in MapWindow's static members,
// which makes the order of the calls matter. Waypoints, trail heads, task outlines and iso lines
// are handled under the task data lock.
bool Circling() { return MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING); }
// The last origin came from the pilot's aircraft position (draw thread only).
bool atGliderPosition = false;
}  // namespace

// Tells whether the last CalculateOrigin took its final branch, the one that uses the pilot's
// percentages; it is false for pan, circling, orientation 5 and the wide scales.
bool MapWindow::OriginAtGliderPosition() { return atGliderPosition; }

// Moves the origin towards the middle of the map in growing steps until the aircraft symbol lies
// wholly inside the map and overlaps no rectangle in off. If no tried place is clear, the origin
// stays as it was.
void MapWindow::PlaceAircraftClear(const std::vector<PixelRect>& off, const PixelRect& map, RasterPoint* origin) {
  const auto clear = [&](const RasterPoint& p) {
    const PixelRect box = AircraftSymbolBox(p);
    if (box.left < map.left || box.top < map.top || box.right > map.right || box.bottom > map.bottom) return false;
    return std::none_of(off.begin(), off.end(), [&](const PixelRect& r) {
      // Strict comparisons: a symbol box that merely touches the edge of a rectangle still counts
      // as clear.
      return box.left < r.right && r.left < box.right && box.top < r.bottom && r.top < box.bottom;
    });
  };
  if (clear(*origin)) return;
  const RasterPoint middle{(map.left + map.right) / 2, (map.top + map.bottom) / 2};
  const int sx = middle.x < origin->x ? -1 : 1, sy = middle.y < origin->y ? -1 : 1;
  const int reach = std::max(std::abs(middle.x - origin->x), std::abs(middle.y - origin->y));
  // At least one pixel, since a scale below 512 would divide down to 0 and the loop would never
  // advance.
  const int step = std::max(1, (ScreenScale::screen_scale_int * 2) / 1024);
  // Up or down first: the pilot moved it for the view ahead or behind.
  for (int d = step; d <= reach + step; d += step) {
    // Each axis stops at the middle. The loop runs one step past reach so that the middle itself
    // is tried: with reach 5 and step 2, d is 2, 4, 6, and 6 is cut to 5.
    const int dy = std::min(d, std::abs(middle.y - origin->y)), dx = std::min(d, std::abs(middle.x - origin->x));
    for (const RasterPoint& p : {RasterPoint{origin->x, origin->y + sy * dy}, RasterPoint{origin->x + sx * dx, origin->y},
                                 RasterPoint{origin->x + sx * dx, origin->y + sy * dy}})
      if (clear(p)) {
        *origin = p;
        return;
      }
  }
}

// Starts from track up and lets the orientation override it. In each case the map angle and the
// aircraft angle add up to the track, a full turn aside, so the symbol points along the track on
// the turned map.
void MapWindow::CalculateOrientationNormal() {
  const double track = DrawInfo.TrackBearing;
  const bool circling = Circling();
  double mapAngle = track, aircraftAngle = 0;
  // Cleared first because only some cases set it. CalculateScreenPositions centres on a thermal
  // only while this is true, so orientation 4 and track up never do.
  GliderCenter = false;
  switch (DisplayOrientation) {
    case 1:
    case 5:
      mapAngle = 0;
      aircraftAngle = track;
      GliderCenter = circling;
      break;
    case 2:
      if (circling) {
        mapAngle = 0;
        aircraftAngle = track;
        GliderCenter = true;
      }
      break;
    case 3:
      if (circling) {
        mapAngle = DerivedDrawInfo.WaypointBearing;
        // May fall below zero: track 30 with waypoint bearing 90 gives -60, which the limit at the
        // end turns into 300.
        aircraftAngle = track - mapAngle;
        GliderCenter = true;
      }
      break;
    case 4:
      if (!circling) {
        mapAngle = 0;
        aircraftAngle = track;
      }
      break;
    default: break;  // track up
  }
  DisplayAngle = AngleLimit360(mapAngle);
  DisplayAircraftAngle = AngleLimit360(aircraftAngle);
}

// The waypoint bearing goes up only if the target shown is the active task point and the
// orientation is not 1, 4 or 5; otherwise north is up.
void MapWindow::CalculateOrientationTargetPan() {
  GliderCenter = true;
  const double track = DrawInfo.TrackBearing;
  if (ActiveTaskPoint == TargetPanIndex && DisplayOrientation != 1 && DisplayOrientation != 4 &&
      DisplayOrientation != 5) {
    DisplayAngle = DerivedDrawInfo.WaypointBearing;
    DisplayAircraftAngle = track - DisplayAngle;
  } else {
    DisplayAngle = 0;
    DisplayAircraftAngle = track;
  }
}

// Sets the angles first, then the origin pixel. The branches run from the most specific mode to
// the pilot's own position, so their order decides which wins.
void MapWindow::CalculateOrigin(const PixelRect& rc, RasterPoint* origin) {
  const bool targetPan = mode.Is(Mode::MODE_TARGET_PAN);
  const bool pan = mode.Is(Mode::MODE_PAN);
  if (pan && !targetPan) {
    DisplayAngle = 0;
    DisplayAircraftAngle = DrawInfo.TrackBearing;
    GliderCenter = true;
  } else if (targetPan) {
    CalculateOrientationTargetPan();
  } else {
    CalculateOrientationNormal();
  }

  // Made signed so that the sums below cannot turn into unsigned arithmetic.
  const int size = int(targetPanSize);
  atGliderPosition = false;
  if (targetPan) {
    if (ScreenLandscape) {
      // The middle of what is left beside a strip of that size: for a width of 800 and a size of
      // 200, x is 300. In portrait the strip is at the top, so y moves down instead.
      origin->x = (rc.left + rc.right - size) / 2;
      origin->y = (rc.top + rc.bottom) / 2;
    } else {
      origin->x = (rc.left + rc.right) / 2;
      origin->y = (rc.top + rc.bottom + size) / 2;
    }
  } else if (pan || Circling()) {
    origin->x = (rc.left + rc.right) / 2;
    origin->y = (rc.top + rc.bottom) / 2;
  } else if (DisplayOrientation == 5) {
    const int off = (ScreenScale::screen_scale_int * 50) / 1024;
    const double track = DrawInfo.TrackBearing;
    if (ScreenLandscape) {
      origin->x = (rc.left + rc.right) / 2;
      // Screen y grows downwards, so flying north puts the aircraft lower and shows more map
      // ahead; flying south puts it higher.
      origin->y = (rc.top + rc.bottom - BottomSize) / 2 + int(off * fastcosine(track));
    } else {
      origin->x = (rc.left + rc.right) / 2 - int(off * fastsine(track));
      origin->y = (rc.top + rc.bottom - BottomSize) / 2;
    }
  } else if (zoom.Scale() * 1.4 >= AutoOrientScale) {
    origin->x = (rc.left + rc.right) / 2;
    origin->y = (rc.top + rc.bottom - BottomSize) / 2;
  } else {
    origin->x = rc.left + GliderScreenPositionX * (rc.right - rc.left) / 100;
    // Percent counted up from the bottom edge: with top 0, bottom 480 and a setting of 40, y is
    // 480 - 192 = 288.
    origin->y = rc.bottom + GliderScreenPositionY * (rc.top - rc.bottom) / 100;
    atGliderPosition = true;
  }
}

// Forces orientation 1 at wide scales and restores the saved one below them. With reset the
// current DisplayOrientation is saved, so it must then hold the pilot's choice and not the forced
// 1.
void MapWindow::SetAutoOrientation(bool reset) {
  static bool saved = false;
  static int savedOrientation = 0;
  if (!saved || reset) {
    savedOrientation = DisplayOrientation;
    saved = true;
  }
  DisplayOrientation = zoom.Scale() * 1.4 >= AutoOrientScale ? 1 : savedOrientation;
}

// The edges do not count as inside. With a box from 179 to 181, longitude -179.5 is found as
// 180.5.
bool MapWindow::PointInRect(const double& lon, const double& lat, const rectObj& box) {
  if (!(lat > box.miny && lat < box.maxy)) return false;
  // A box across the date line runs past 180 (or -180): the point may lie
  // in it one turn further on.
  for (const double l : {lon, lon + 360, lon - 360})
    if (l > box.minx && l < box.maxx) return true;
  return false;
}

bool MapWindow::PointVisible(const double& lon, const double& lat) {
  return PointInRect(lon, lat, screenbounds_latlon);
}

// Tests pixels against DrawRect, edges included, unlike the geographic test.
bool MapWindow::PointVisible(const RasterPoint& p) {
  return p.x >= DrawRect.left && p.x <= DrawRect.right && p.y >= DrawRect.top && p.y <= DrawRect.bottom;
}

double MapWindow::GetApproxScreenRange() {
  const int longer = std::max(DrawRect.right - DrawRect.left, DrawRect.bottom - DrawRect.top);
  return longer * zoom.Scale() * 1000 / GetMapResolutionFactor();
}

// A scale below 1 gives the box of the four corners; from 1 on it gives a box that holds at any
// rotation, enlarged by that factor. The latter needs PanLatitude and PanLongitude to match the
// projection.
rectObj MapWindow::CalculateScreenBounds(double scale, const PixelRect& rc, const ScreenProjection& projection) {
  rectObj box{};
  bool first = true;
  auto add = [&](double lon, double lat) {
    // The first point seeds the box; otherwise the zeros it starts with would stretch it to
    // latitude and longitude 0.
    if (first) {
      box.minx = box.maxx = lon;
      box.miny = box.maxy = lat;
      first = false;
      return;
    }
    box.minx = std::min(box.minx, lon);
    box.maxx = std::max(box.maxx, lon);
    box.miny = std::min(box.miny, lat);
    box.maxy = std::max(box.maxy, lat);
  };
  double lon, lat;
  if (scale < 1) {
    const RasterPoint corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom},
                                    {rc.left, rc.bottom}};
    for (const RasterPoint& c : corners) {
      projection.Screen2LonLat(c, lon, lat);
      add(lon, lat);
    }
    return box;
  }
  // Whatever the rotation: a circle through the farthest corner.
  const RasterPoint c = projection.ToRasterPoint(PanLatitude, PanLongitude);
  double r = 0;
  for (const RasterPoint& k : {RasterPoint{rc.left, rc.top}, RasterPoint{rc.right, rc.top},
                               RasterPoint{rc.right, rc.bottom}, RasterPoint{rc.left, rc.bottom}})
    r = std::max(r, std::hypot(double(k.x - c.x), double(k.y - c.y)));
  // The ten points' box must hold the circle: a decagon through r only would
  // cut up to 5 % off towards the corners, so it goes through r / cos 18; r
  // is rounded up and a pixel added for the rounding of the points.
  r = (std::ceil(r) + 1) / std::cos(18.0 * M_PI / 180.0);
  // The points reach highest at 72 and 108 degrees, where the sine is 0.951. A radius of 500
  // became 501 / 0.951, about 526.8, so that height is 501 again.
  for (int i = 0; i < 10; ++i) {
    const double a = i * 36.0 * M_PI / 180.0;
    const RasterPoint p{c.x + int(std::lround(r * scale * std::cos(a))),
                        c.y + int(std::lround(r * scale * std::sin(a)))};
    projection.Screen2LonLat(p, lon, lat);
    add(lon, lat);
  }
  add(PanLongitude, PanLatitude);
  return box;
}

void MapWindow::CalculateScreenPositionsThermalSources(const ScreenProjection& projection) {
  const DERIVED_INFO& d = DerivedDrawInfo;
  for (THERMAL_SOURCE_INFO& source : DerivedDrawInfo.ThermalSources) {
    // Also keeps a zero lift rate out of the division below.
    if (!(source.LiftRate > 0) || d.NavAltitude < source.GroundHeight) {
      source.Visible = false;
      continue;
    }
    // Downwind by what the wind carries the thermal while it rises to us.
    const double drift = d.WindSpeed * (d.NavAltitude - source.GroundHeight) / source.LiftRate;
    double lat = source.Latitude, lon = source.Longitude;
    // The negative distance goes against the wind bearing: wind 5, lift 2 and 1000 of height give
    // 2500 downwind.
    FindLatitudeLongitude(source.Latitude, source.Longitude, d.WindBearing, -drift, &lat, &lon);
    if (!PointVisible(lon, lat)) {
      source.Visible = false;
      continue;
    }
    source.Screen = projection.ToRasterPoint(lat, lon);
    // Tested again in pixels, because the box around a turned screen covers more than the screen.
    source.Visible = PointVisible(source.Screen);
  }
}

// Points of a footprint that is not valid keep their old pixels, so the valid flag must be checked
// before drawing them. In the footprint, y is the latitude and x the longitude.
void MapWindow::CalculateScreenPositionsGroundline(const ScreenProjection& projection) {
  const DERIVED_INFO& d = DerivedDrawInfo;
  if (d.GlideFootPrint_valid) {
    for (int i = 0; i <= NUMTERRAINSWEEPS; ++i)
      Groundline[i] = projection.ToRasterPoint(d.GlideFootPrint[i].y, d.GlideFootPrint[i].x);
  }
  if (d.GlideFootPrint2_valid) {
    for (int i = 0; i <= NUMTERRAINSWEEPS; ++i)
      Groundline2[i] = projection.ToRasterPoint(d.GlideFootPrint2[i].y, d.GlideFootPrint2[i].x);
  }
}

// Reads screenbounds_latlon, so CalculateScreenPositions has to run first in the frame.
void MapWindow::CalculateScreenPositionsAirspace(const PixelRect& rcDraw, const ScreenProjection& projection) {
  // Every type filled: the profile keeps no brush numbers.
  static const int brushes[AIRSPACECLASSCOUNT] = {};
  AirspaceRenderer::ScreenPositions(screenbounds_latlon, iAirspaceMode, brushes,
                                                                rcDraw, projection);
}

ScreenProjection MapWindow::CalculateScreenPositions(const RasterPoint& origin, const PixelRect& rc,
                                                     RasterPoint* aircraft) {
  // The projections below take no arguments, so the origin and the pan position must be stored
  // before one is constructed.
  Orig_Screen = origin;
  // While panning, the centre already chosen is kept.
  if (!mode.AnyPan()) {
    const DERIVED_INFO& d = DerivedDrawInfo;
    bool onThermal = false;
    if (GliderCenter && d.Circling && EnableThermalLocator == 2 && d.ThermalEstimate_R > 0) {
      PanLatitude = d.ThermalEstimate_Latitude;
      PanLongitude = d.ThermalEstimate_Longitude;
      const ScreenProjection trial;
      const RasterPoint glider = trial.ToRasterPoint(DrawInfo.Latitude, DrawInfo.Longitude);
      const RasterPoint thermal = trial.ToRasterPoint(d.ThermalEstimate_Latitude, d.ThermalEstimate_Longitude);
      // Too far from the thermal to keep the aircraft well on the screen.
      onThermal = std::abs(glider.x - thermal.x) < (rc.right - rc.left) / 3 &&
                  std::abs(glider.y - thermal.y) < (rc.bottom - rc.top) / 3;
    }
    // Also undoes the trial centre when the aircraft is a third of the screen or more away: on a
    // width of 800 the limit is 266 pixels.
    if (!onThermal) {
      PanLatitude = DrawInfo.Latitude;
      PanLongitude = DrawInfo.Longitude;
    }
  }
  const ScreenProjection projection;
  *aircraft = projection.ToRasterPoint(DrawInfo.Latitude, DrawInfo.Longitude);
  // Must precede the steps below, whose visibility tests read this box.
  screenbounds_latlon = CalculateScreenBounds(0, rc, projection);

  CalculateScreenPositionsThermalSources(projection);
  CalculateScreenPositionsGroundline(projection);

  {
    // The settings reload replaces the waypoints, the task refresh the
    // outlines, both under this lock.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    VisibleWaypoints.Update(screenbounds_latlon, [](double lon, double lat) { return PointVisible(lon, lat); });
    if (TrailActive) {
      // The ring heads of this frame: the trail layers stop there while
      // the calculation goes on adding points.
      iSnailNext = SnailNext.load(std::memory_order_acquire);
      iLongSnailNext = LongSnailNext.load(std::memory_order_acquire);
    }
    gStartSectorRenderer.CalculateScreenPosition(screenbounds_latlon, projection);
    gTaskSectorRenderer.CalculateScreenPosition(screenbounds_latlon, projection);
    if (AATEnabled && !DoOptimizeRoute()) {
      auto isoLines = [&](int index) {
        TASKSTATS_POINT& stats = TaskStats[index];
        for (int k = 0; k < MAXISOLINES; ++k) {
          if (stats.IsoLine_valid[k])
            stats.IsoLine_Screen[k] = projection.ToRasterPoint(stats.IsoLine_Latitude[k], stats.IsoLine_Longitude[k]);
        }
      };
      // The index is checked before TaskStats is accessed. In target pan the target may differ
      // from the active point, so both get their lines.
      if (ValidTaskPoint(ActiveTaskPoint)) isoLines(ActiveTaskPoint);
      if (mode.Is(Mode::MODE_TARGET_PAN) && ValidTaskPoint(TargetPanIndex)) isoLines(TargetPanIndex);
    }
  }
  return projection;
}
