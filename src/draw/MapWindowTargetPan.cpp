// The map's side of the target dialog and of moving a task point: target
// pan centred on an area, and the movable copy of a task point.
#include <algorithm>
#include <cmath>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// Hold the map centre from before target pan was entered. They are written only on entry, so
// stepping from point to point inside target pan still returns to the first centre on exit.
double savedPanLatitude = 0, savedPanLongitude = 0;

// Under LockTaskData: the pan centre and the zoom distance that show the
// area of task point i whole.
void CentreOnTaskPoint(int i) {
  // An invalid point leaves the pan centre and the zoom distance as they were.
  if (!ValidTaskPoint(i)) return;
  const WAYPOINT& wp = WayPointList[Task[i].Index];
  const TASK_POINT& p = Task[i];
  double lat = wp.Latitude, lon = wp.Longitude, span;
  if (i == 0) {
    span = 2 * StartRadius;
  } else if (!ValidTaskPoint(i + 1)) {
    span = 2 * FinishRadius;
  } else if (AATEnabled && p.AATType == 1) {
    // The sector's extents in units of its radius, from its two edges and
    // the compass points it spans.
    const double sRad = p.AATStartRadial * M_PI / 180, fRad = p.AATFinishRadial * M_PI / 180;
    // Bearings run clockwise from north, so sine gives the eastward part and cosine the northward
    // one. The 0.0 in the extents below keeps the waypoint itself in the box: a sector from 0 to
    // 90 degrees gives north 1, east 1, south 0 and west 0.
    const double sx = std::sin(sRad), sy = std::cos(sRad), fx = std::sin(fRad), fy = std::cos(fRad);
    const auto spans = [&](double bearing) { return AngleInRange(p.AATStartRadial, p.AATFinishRadial, bearing); };
    const double north = spans(0) ? 1 : std::max({sy, fy, 0.0});
    const double east = spans(90) ? 1 : std::max({sx, fx, 0.0});
    const double south = spans(180) ? -1 : std::min({sy, fy, 0.0});
    const double west = spans(270) ? -1 : std::min({sx, fx, 0.0});
    double bearing = 0, range = 0;
    // The middle of that box, still in radius units. For the 0 to 90 sector it is (0.5, 0.5), 45
    // degrees at 0.707, so a radius of 10000 moves the centre by about 7071 and makes the span
    // 10000.
    xXY_Brg_Rng(0, 0, (east + west) / 2, (north + south) / 2, &bearing, &range);
    FindLatitudeLongitude(wp.Latitude, wp.Longitude, bearing, p.AATSectorRadius * range, &lat, &lon);
    span = p.AATSectorRadius * std::max(east - west, north - south);
  } else if (AATEnabled) {
    span = 2 * p.AATCircleRadius;
  } else {
    span = 2 * SectorRadius;
  }
  MapWindow::PanLatitude = lat;
  MapWindow::PanLongitude = lon;
  MapWindow::TargetZoomDistance = std::max(2000.0, span);
}

}  // namespace

void MapWindow::SetTargetPan(bool do_pan, int point, unsigned dlgsize) {
  if (dlgsize > 0) targetPanSize = dlgsize;
  if (!mode.Is(Mode::MODE_TARGET_PAN)) {
    targetMoved = false;
    TargetPanIndex = point;
    if (!do_pan) {
      mode.Special(Mode::MODE_SPECIAL_TARGET_PAN, false);
      return;
    }
    savedPanLatitude = PanLatitude;
    savedPanLongitude = PanLongitude;
    mode.Special(Mode::MODE_SPECIAL_TARGET_PAN, true);
  } else {
    // A pending target move belongs to the old point; clearing the flag stops TargetMoved from
    // reporting it for the new one.
    if (point != TargetPanIndex) {
      TargetPanIndex = point;
      targetMoved = false;
    }
    if (!do_pan) {
      PanLatitude = savedPanLatitude;
      PanLongitude = savedPanLongitude;
      mode.Special(Mode::MODE_SPECIAL_TARGET_PAN, false);
      zoom.SwitchMode();
      return;
    }
  }
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CentreOnTaskPoint(point);
  }
  mode.Special(Mode::MODE_SPECIAL_TARGET_PAN, do_pan);
  // Entering the mode already computed a scale, but from the previous TargetZoomDistance. A change
  // of point inside the mode computes none, so both paths need this call after CentreOnTaskPoint.
  zoom.CalculateTargetPanZoom();
  RefreshMap();
}

void MapWindow::SetPanTaskEdit(unsigned task_point) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (task_point >= static_cast<unsigned>(MAXTASKPOINTS)) return;
  const int index = Task[task_point].Index;
  if (index < 0 || index >= static_cast<int>(WayPointList.size())) return;
  // Must come before the pan centre is set, because entering pan puts the centre on the aircraft's
  // position.
  Event_Pan(1);
  PanTaskEdit = static_cast<int>(task_point);
  PanLatitude = WayPointList[index].Latitude;
  PanLongitude = WayPointList[index].Longitude;
  // A point already on the movable copy is not swapped again: RealActiveWaypoint would then record
  // the copy, and Event_Pan could no longer put the original back.
  if (mode.AnyPan() && index != RESWP_PANPOS && WayPointList.size() > RESWP_PANPOS) {
    WAYPOINT& copy = WayPointList[RESWP_PANPOS];
    copy.Latitude = WayPointList[index].Latitude;
    copy.Longitude = WayPointList[index].Longitude;
    copy.Altitude = WayPointList[index].Altitude;
    RealActiveWaypoint = index;
    Task[task_point].Index = RESWP_PANPOS;
    RefreshMap();
  }
}
