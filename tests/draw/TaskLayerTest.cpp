// The task layer: a task with line, keyhole and sector zones, an assigned-
// area task in target pan with its target markers and bearing lines, and the
// task-point pictograms of each zone kind.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/task/Task.h"
#include "calc/task/TaskSectorOutlines.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/TopologyTestSupport.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

using MW = MapWindow;

// Centre of the map in these tests; Point places the task points by bearing and distance from
// here.
constexpr double kLat = 45, kLon = 10;

// A test places its points with Point, sets the outlines at Wp(k), then calls View, which projects
// the outlines that exist at that moment; one set later would have no screen points to draw. SetUp
// and TearDown both empty the global waypoints, Task and outlines, so no task carries over.
struct TaskLayer : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  // These initialisers run when the fixture is built, before SetUp, so they hold the values from
  // before OvertargetMode becomes 0.
  int savedActive = ActiveTaskPoint, savedSector = SectorType, savedStart = StartLine, savedFinish = FinishLine,
      savedPanIndex = MW::TargetPanIndex, savedOvertarget = OvertargetMode;
  bool savedAAT = AATEnabled, savedMultiStart = EnableMultipleStartPoints;
  void SetUp() override {
    MapFixture::SetUp();
    ZVLoadFixedBitmaps();
    ZVLoadProfileBitmaps();
    OvertargetMode = 0;
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    gTaskSectorRenderer.Clear();
    gStartSectorRenderer.Clear();
  }
  void TearDown() override {
    {
      // The inner block ends the lock before the bitmaps are unloaded.
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
      for (TASK_POINT& p : Task) p = TASK_POINT{};
      gTaskSectorRenderer.Clear();
      gStartSectorRenderer.Clear();
    }
    ZVUnloadFixedBitmaps();
    ZVUnloadProfileBitmaps();
    ActiveTaskPoint = savedActive;
    SectorType = savedSector;
    StartLine = savedStart;
    FinishLine = savedFinish;
    MW::TargetPanIndex = savedPanIndex;
    OvertargetMode = savedOvertarget;
    AATEnabled = savedAAT;
    EnableMultipleStartPoints = savedMultiStart;
    MapFixture::TearDown();
  }
  // Task point k at bearing and distance (m) from (kLat, kLon).
  void Point(int k, double bearing, double distance) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, "TP");
    FindLatitudeLongitude(kLat, kLon, bearing, distance, &wp.Latitude, &wp.Longitude);
    wp.Flags = TURNPOINT;
    // The size before AddWaypoint is the index the new entry gets. It need not equal k, as SetUp
    // has already added the reserved waypoints.
    Task[k].Index = int(WayPointList.size());
    ASSERT_TRUE(AddWaypoint(wp));
    InitWayPointCalc();
    Task[k].AATTargetLat = wp.Latitude;
    Task[k].AATTargetLon = wp.Longitude;
  }
  const WAYPOINT& Wp(int k) { return WayPointList[size_t(Task[k].Index)]; }
  ScreenProjection View() {
    const ScreenProjection projection = zvtest::SetMapView(kLat, kLon, 0, 4, rc);
    CScopeLock lock(LockTaskData, UnlockTaskData);
    gTaskSectorRenderer.CalculateScreenPosition(MW::screenbounds_latlon, projection);
    gStartSectorRenderer.CalculateScreenPosition(MW::screenbounds_latlon, projection);
    return projection;
  }
};

TEST_F(TaskLayer, LineKeyholeAndSectorWhileFlyingToPointOne) {
  // A triangle: the start north-west, turns east and south, the finish back
  // at the start.
  Point(0, 300, 2500);
  Point(1, 45, 3000);
  Point(2, 160, 2500);
  Point(3, 230, 2000);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The line lies across the bearing given: with 100 its ends are 800 m away at 10 and 190
    // degrees.
    gTaskSectorRenderer.SetLine(0, Wp(0).Latitude, Wp(0).Longitude, 800, 100);
    gTaskSectorRenderer.SetDae(1, Wp(1).Latitude, Wp(1).Longitude, 20, 110);
    gTaskSectorRenderer.SetSector(2, Wp(2).Latitude, Wp(2).Longitude, 1200, 135, 225);
    gTaskSectorRenderer.SetCircle(3, Wp(3).Latitude, Wp(3).Longitude, 600);
  }
  ActiveTaskPoint = 1;
  AATEnabled = false;
  const ScreenProjection projection = View();
  zvtest::Pixels p(120, 160);
  MW::DrawTask(p.surface, rc, projection, projection.ToRasterPoint(kLat, kLon));
  zvtest::ExpectMatchesReference(p, "task-line-keyhole-sector.png");
  // The finish is hidden until point 2: its ring is blank now and drawn
  // from point 2 on.
  double lat, lon;
  // 600 m is the finish circle's radius, so this place lies on its ring. Seen from point 3, point
  // 2 is at about 114 degrees, which keeps bearing 200 well clear of that leg.
  FindLatitudeLongitude(Wp(3).Latitude, Wp(3).Longitude, 200, 600, &lat, &lon);
  const RasterPoint ring = projection.ToRasterPoint(lat, lon);
  auto inkNear = [&](const zvtest::Pixels& q) {
    int ink = 0;
    // Five by five pixels leave room for rounding in the projection.
    for (int y = ring.y - 2; y <= ring.y + 2; ++y)
      for (int x = ring.x - 2; x <= ring.x + 2; ++x) ink += q.at(x, y) != 255;
    return ink;
  };
  EXPECT_EQ(inkNear(p), 0);
  // Only the active point changes; projection and outlines stay as they were.
  ActiveTaskPoint = 2;
  zvtest::Pixels later(120, 160);
  MW::DrawTask(later.surface, rc, projection, projection.ToRasterPoint(kLat, kLon));
  EXPECT_GT(inkNear(later), 0);
}

TEST_F(TaskLayer, AssignedAreasInTargetPanWithMarkers) {
  Point(0, 270, 5000);
  Point(1, 0, 5000);
  Point(2, 90, 5000);
  Point(3, 180, 5000);
  Point(4, 270, 5000);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Entry 0 stays empty and 4 lies past the end of the list, so GetRenderer gives null for the
    // start and the finish.
    for (int k = 1; k <= 3; ++k) {
      gTaskSectorRenderer.SetCircle(k, Wp(k).Latitude, Wp(k).Longitude, 2000);
      // Targets 1.5 km towards the centre of the task.
      double d, b;
      DistanceBearing(Wp(k).Latitude, Wp(k).Longitude, kLat, kLon, &d, &b);
      // Replaces the target that Point put on the waypoint. For point 1, 5000 m north, it comes to
      // 3500 m north of the centre, still inside the 2000 m circle.
      FindLatitudeLongitude(Wp(k).Latitude, Wp(k).Longitude, b, 1500, &Task[k].AATTargetLat, &Task[k].AATTargetLon);
    }
  }
  AATEnabled = true;
  ActiveTaskPoint = 1;
  // The pan is on point 2 while point 1 is active, so the picture tells the two indices apart.
  MW::TargetPanIndex = 2;
  MW::mode.Special(MapWindow::Mode::MODE_SPECIAL_TARGET_PAN, true);
  const ScreenProjection projection = View();
  MW::DrawInfo.Latitude = kLat;
  MW::DrawInfo.Longitude = kLon;
  MW::DerivedDrawInfo.WaypointDistance = 5000;
  zvtest::Pixels p(120, 160);
  // The reference image depends on this order, as each pass draws over the one before.
  MW::DrawTaskAAT(p.surface, rc);
  MW::DrawTask(p.surface, rc, projection, projection.ToRasterPoint(kLat, kLon));
  MW::DrawBearing(p.surface, rc, projection);
  MW::mode.Special(MapWindow::Mode::MODE_SPECIAL_TARGET_PAN, false);
  zvtest::ExpectMatchesReference(p, "task-aat-target-pan.png");
}

TEST_F(TaskLayer, PictogramsOfEachZoneKind) {
  Point(0, 0, 0);
  Point(1, 90, 5000);
  Point(2, 180, 5000);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Set by hand, not worked out from the points: the leg from point 1 to point 2 runs at 225
    // degrees, yet InBound is 270.
    Task[0].OutBound = 90;
    Task[1].AATStartRadial = 135;
    Task[1].AATFinishRadial = 225;
    Task[1].Bisector = 30;
    Task[2].InBound = 270;
  }
  AATEnabled = false;
  StartLine = 1;
  FinishLine = 1;
  zvtest::Pixels p(120, 60);
  struct Cell {
    int task, sectorType;
    PixelRect rc;
  } cells[] = {
      {0, 0, {0, 0, 30, 30}},      {1, TSK_CIRCLE, {30, 0, 60, 30}}, {1, TSK_SECTOR, {60, 0, 90, 30}},
      {1, TSK_DAE, {90, 0, 120, 30}}, {1, TSK_LINE, {0, 30, 30, 60}}, {2, 0, {30, 30, 60, 60}},
      {1, TSK_CIRCLE, {60, 30, 66, 36}},  // too small: nothing
  };
  for (const Cell& c : cells) {
    // DrawTaskPicto is not passed the zone kind, so the global must be set before each call.
    SectorType = c.sectorType;
    MW::DrawTaskPicto(p.surface, c.task, c.rc, 1.0);
  }
  zvtest::ExpectMatchesReference(p, "task-pictograms.png");
  // Checked apart from the image, so it still holds if the reference is made anew.
  for (int y = 30; y < 36; ++y)
    for (int x = 60; x < 66; ++x) EXPECT_EQ(p.at(x, y), 255);
}

}  // namespace
