// Helpers of the map layer tests: small fonts, the fixed bitmaps, a map
// projection round a known place and a one-point task.
#pragma once

#include <initializer_list>
#include <vector>

#include "calc/task/Task.h"
#include "core/Locks.h"
#include "draw/Bitmaps.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"

namespace zvtest {

// The given fonts at 9 pixels or the height given (bold ones bold), for the
// life of the object.
class FontsLoaded {
public:
  FontsLoaded(std::initializer_list<ZVFont*> fonts, std::initializer_list<ZVFont*> bold = {}, int height = 9) {
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
    tagLOGFONT request;
    request.lfHeight = height;
    request.lfWeight = 400;
    request.lfPitchAndFamily = 2;
    for (ZVFont* f : fonts) {
      f->Create(&request);
      made.push_back(f);
    }
    request.lfWeight = 700;
    for (ZVFont* f : bold) {
      f->Create(&request);
      made.push_back(f);
    }
  }
  ~FontsLoaded() {
    TextCache::Flush();
    for (ZVFont* f : made) f->Release();
  }

private:
  std::vector<ZVFont*> made;
};

struct BitmapsLoaded {
  BitmapsLoaded() { ZVLoadFixedBitmaps(); }
  ~BitmapsLoaded() { ZVUnloadFixedBitmaps(); }
};

// Pixels per degree of latitude of the test maps: 10 pixels a kilometre.
constexpr double kMapZoom = 1111.95;
constexpr double kMapLat = 46.0, kMapLon = 7.0;

// The map of the current draw rectangle centred on (kMapLat, kMapLon),
// north up, with its visible box.
inline ScreenProjection TestProjection(double zoom = kMapZoom) {
  const PixelRect& rc = MapWindow::DrawRect;
  const RasterPoint origin{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ScreenProjection projection(kMapLat, kMapLon, zoom, 0, origin);
  double lon0, lat0, lon1, lat1;
  projection.Screen2LonLat({rc.left, rc.bottom}, lon0, lat0);
  projection.Screen2LonLat({rc.right, rc.top}, lon1, lat1);
  MapWindow::screenbounds_latlon = rectObj{lon0, lat0, lon1, lat1};
  return projection;
}

// The waypoint list and the task kept and put back.
struct TaskKept {
  std::vector<WAYPOINT> waypoints = WayPointList;
  std::vector<WAYPOINT_CALCULATED> calc = WayPointCalc;
  int active = ActiveTaskPoint;
  std::vector<TASK_POINT> task{std::begin(Task), std::end(Task)};
  ~TaskKept() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList = waypoints;
    WayPointCalc = calc;
    ActiveTaskPoint = active;
    std::copy(task.begin(), task.end(), std::begin(Task));
  }
};

// A task through the given positions (latitude, longitude), flying to the first.
inline void SetTask(std::initializer_list<std::pair<double, double>> points) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  WayPointList.assign(points.size(), WAYPOINT{});
  WayPointCalc.assign(points.size(), WAYPOINT_CALCULATED{});
  for (TASK_POINT& t : Task) t.Index = -1;
  int i = 0;
  for (const auto& [lat, lon] : points) {
    WayPointList[size_t(i)].Latitude = lat;
    WayPointList[size_t(i)].Longitude = lon;
    Task[i].Index = i;
    ++i;
  }
  ActiveTaskPoint = 0;
}

}  // namespace zvtest
