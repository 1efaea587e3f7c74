// Far visibility of the long trail, the waypoints and the airspaces, and the waypoint and
// target queries of the task dialogs.
#include <algorithm>

#include "calc/SnailTrail.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"

void MapWindow::ScanVisibility(const rectObj& box) {
  static rectObj last{};
  static unsigned lastBeats = 0;
  static float lastScale = 0;
  const float scale = float(zoom.Scale());
  const bool outside = box.minx < last.minx || box.maxx > last.maxx || box.miny < last.miny || box.maxy > last.maxy;
  if (!(last.minx == 0 || ForceVisibilityScan || ZVHearthBeats - lastBeats > 30 || lastScale - scale > 3 ||
        outside))
    return;
  last = box;
  lastBeats = ZVHearthBeats;
  lastScale = scale;
  // Only the points in use: the calculation thread writes the provisional end
  // after them.
  const int trail = std::clamp(LongSnailNext.load(std::memory_order_acquire), 0, LONGTRAILSIZE);
  for (int i = 0; i < trail; ++i)
    LongSnailTrail[i].FarVisible = PointInRect(LongSnailTrail[i].Longitude, LongSnailTrail[i].Latitude, box);
  // The caller holds LockTaskData.
  FarVisibleWaypoints.Update(box, [&box](double lon, double lat) { return PointInRect(lon, lat, box); });
  SetAirspaceFarVisible(box);
}

void MapWindow::SetAirspaceFarVisible(const rectObj& box) { CAirspaceManager::Instance().SetFarVisible(box); }

bool MapWindow::WaypointInTask(int index) {
  LockTaskData();
  const bool in = index >= 0 && index < int(WayPointList.size()) && WayPointList[size_t(index)].InTask;
  UnlockTaskData();
  return in;
}

bool MapWindow::TargetMoved(double& longitude, double& latitude) {
  LockTaskData();
  const bool moved = targetMoved;
  if (moved) {
    longitude = targetMovedLon;
    latitude = targetMovedLat;
    targetMoved = false;
  }
  UnlockTaskData();
  return moved;
}
