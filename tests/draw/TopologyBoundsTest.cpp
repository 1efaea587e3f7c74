// The topology cache area per frame, the deferral of layer updates, the
// visibility scan after it and the zoom ranges by category.
#include <gtest/gtest.h>

#include "draw/TopologyTestSupport.h"
#include "lib/shapelib/ShapeFileWriter.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using MW = MapWindow;

unsigned PlentyOfRam() { return 0xFFFFFFFEu; }

// One square of 2 x 2 degrees around (46, 8).
void WriteSquareLayer(const std::string& base) {
  const shptest::ShapeFiles f =
      shptest::WriteShapes(5, {{5, {{{7, 45}, {7, 47}, {9, 47}, {9, 45}, {7, 45}}}, {}}});
  zvtest::WriteWholeFile(base + ".shp", f.shp);
  zvtest::WriteWholeFile(base + ".shx", f.shx);
  zvtest::WriteWholeFile(base + ".dbf", shptest::WriteDbf({{"NAME", 'C', 8, 0}}, {{"sq"}}));
}

bool SameBox(const rectObj& a, const rectObj& b) {
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

struct TopologyBoundsTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  void SetUp() override {
    MapFixture::SetUp();
    TopologyFreeRam = PlentyOfRam;
    WriteSquareLayer(userData.file("sq"));
    ResetTopologyBounds();
    ZVTopo = 0;
  }
  void TearDown() override {
    CloseTopology();
    ResetTopologyBounds();
    ZVTopo = 0;
    MW::MapDirty = false;
    MapFixture::TearDown();
  }
  void Layers(int n, double range = 100) {
    for (int i = 0; i < n; i++) {
      TopoStore[i] = new Topology(userData.file("sq.shp").c_str());
      TopoStore[i]->scaleThreshold = TopoStore[i]->scaleDefaultThreshold = range;
    }
  }
  bool Frame(double lat, double lon, double km, bool force, rectObj* area, bool renderTime = true) {
    MW::MapDirty = !renderTime;
    MW::timestamp_newdata.Update();
    return SetTopologyBounds(rc, zvtest::SetMapView(lat, lon, 0, km, rc), force, area);
  }
  // Frames at one view until the area stays (a new area of the plain
  // screen box is followed by one around the screen's circle).
  void Settle(double lat, double lon, double km) {
    rectObj area;
    for (int i = 0; i < 5; i++)
      if (!Frame(lat, lon, km, false, &area)) return;
    ADD_FAILURE() << "the area does not settle";
  }
  static int Marked() {
    int n = 0;
    for (Topology* t : TopoStore) n += t != nullptr && t->triggerUpdateCache;
    return n;
  }
};

TEST_F(TopologyBoundsTest, TheFirstFrameMarksEveryLayerAndScans) {
  Layers(3);
  rectObj area{};
  // Drawing is short of time: only the first layer loads, the others wait.
  EXPECT_TRUE(Frame(46, 8, 30, false, &area, false));
  EXPECT_EQ(TopoStore[0]->CachedCount(), 1);
  EXPECT_EQ(Marked(), 2);
  EXPECT_TRUE(msRectContained(&MW::screenbounds_latlon, &area));
}

TEST_F(TopologyBoundsTest, ZoomingInByThreeTakesTheScreenByOnePointFiveKeepsTheArea) {
  Layers(1);
  rectObj area{};
  Settle(46, 8, 30);
  // Three times closer: the plain box of the screen's corners.
  ASSERT_TRUE(Frame(46, 8, 10, false, &area));
  EXPECT_TRUE(SameBox(area, MW::CalculateScreenBounds(0, rc, ScreenProjection())));
  Settle(46, 8, 10);
  // A little closer: inside the area and within a factor 2 of its range.
  EXPECT_FALSE(Frame(46, 8, 10 / 1.1, false, &area));
  // Panned out of it: computed again.
  EXPECT_TRUE(Frame(47, 8, 10 / 1.1, false, &area));
  // A forced frame recomputes even when nothing moved.
  Settle(47, 8, 10 / 1.1);
  EXPECT_TRUE(Frame(47, 8, 10 / 1.1, true, &area));
}

TEST_F(TopologyBoundsTest, DeferredLayersAreUpdatedOnLaterFramesUntilNoneIsLeft) {
  Layers(7);
  Settle(46, 8, 30);
  EXPECT_EQ(Marked(), 0);
  // Panned away while drawing is short of time: one layer per frame, also
  // after the four rounds an unchanged frame normally gets.
  rectObj area{};
  ASSERT_TRUE(Frame(50, 8, 30, false, &area, false));
  EXPECT_EQ(Marked(), 6);
  int frames = 0;
  while (Marked() > 0 && frames < 12) {
    Frame(50, 8, 30, false, &area, false);
    frames++;
  }
  EXPECT_EQ(Marked(), 0) << "after " << frames << " frames";
  EXPECT_GT(frames, 4);
  // The square is far behind.
  for (Topology* t : TopoStore) {
    if (t != nullptr) {
      EXPECT_EQ(t->CachedCount(), 0);
    }
  }
  // Nothing left: the frames return at once.
  for (int frame = 0; frame < 6; frame++) EXPECT_FALSE(Frame(50, 8, 30, false, &area, false));
}

TEST_F(TopologyBoundsTest, TheAreaStopsAtThePole) {
  Layers(1);
  rectObj area{};
  ASSERT_TRUE(Frame(89.7, 8, 60, true, &area));
  EXPECT_LE(area.maxy, 90);
  EXPECT_GE(area.miny, -90);
  // The view of the pole spans every longitude: so does the area, once.
  EXPECT_GE(area.minx, -180);
  EXPECT_LE(area.maxx, 180);
  Settle(89.7, 8, 60);
  // Still: no new area on every frame.
  EXPECT_FALSE(Frame(89.7, 8, 60, false, &area));
  EXPECT_FALSE(Frame(89.7, 8, 60, false, &area));
}

TEST_F(TopologyBoundsTest, TheCacheUpdateScansTheWaypointsUnderTheTaskLock) {
  LockTaskData();
  WayPointList.assign(2, WAYPOINT{});
  WayPointList[0].Latitude = 46.0, WayPointList[0].Longitude = 8.0;
  WayPointList[1].Latitude = 60.0, WayPointList[1].Longitude = 8.0;
  UnlockTaskData();
  Layers(1);
  // The draw thread's order: the surface lock, then the update.
  ScopeLock surface(MW::Surface_Mutex);
  const ScreenProjection projection = zvtest::SetMapView(46, 8, 0, 30, rc);
  MW::DrawRect = rc;
  MW::ForceVisibilityScan = true;
  MW::UpdateCaches(projection, false);
  EXPECT_TRUE(WayPointList[0].FarVisible);
  EXPECT_FALSE(WayPointList[1].FarVisible);
  EXPECT_FALSE(MW::ForceVisibilityScan);
  EXPECT_EQ(TopoStore[0]->CachedCount(), 1);
  LockTaskData();
  WayPointList.clear();
  UnlockTaskData();
}

TEST_F(TopologyBoundsTest, ZoomRangesByCategory) {
  Layers(4);
  TopoStore[0]->scaleCategory = 10;
  TopoStore[1]->scaleCategory = 5;
  TopoStore[2]->scaleCategory = 90;
  TopoStore[3]->scaleCategory = 90;
  TopoStore[2]->scaleThreshold = TopoStore[2]->scaleDefaultThreshold = 6;
  TopoStore[3]->scaleThreshold = TopoStore[3]->scaleDefaultThreshold = 7;

  EXPECT_TRUE(HaveZoomTopology(90));
  EXPECT_FALSE(HaveZoomTopology(70));
  EXPECT_DOUBLE_EQ(ReadZoomTopology(90), 6);
  EXPECT_DOUBLE_EQ(ReadZoomTopology(70), 0);

  // A map set without categories changes nothing.
  ChangeZoomTopology(90, 3, 0);
  EXPECT_DOUBLE_EQ(ReadZoomTopology(90), 6);

  ZVTopo = 4;
  struct Step {
    int category;
    double scale;
    short mode;
    double t0, t1, t2, t3;
  };
  const Step steps[] = {
      {90, 3, 0, 100, 100, 3, 3},    {90, 1, 1, 100, 100, 4, 4},  {0, 2, 2, 102, 102, 6, 6},
      {90, 0, 3, 102, 102, 6, 7},    {1, 1, 4, 10, 10, 6, 7},     {90, 9, 5, 10, 10, 6, 7},
  };
  for (const Step& s : steps) {
    ChangeZoomTopology(s.category, s.scale, s.mode);
    EXPECT_DOUBLE_EQ(TopoStore[0]->scaleThreshold, s.t0) << s.mode;
    EXPECT_DOUBLE_EQ(TopoStore[1]->scaleThreshold, s.t1) << s.mode;
    EXPECT_DOUBLE_EQ(TopoStore[2]->scaleThreshold, s.t2) << s.mode;
    EXPECT_DOUBLE_EQ(TopoStore[3]->scaleThreshold, s.t3) << s.mode;
  }
}

}  // namespace
