#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/SnailTrail.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using MW = MapWindow;
using Mode = MapWindow::Mode;

struct OriginTest : zvtest::MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    MW::zoom.Reset();
    MW::zoom.ModifyMapScale();
    MW::DrawInfo.TrackBearing = 60;
    MW::DerivedDrawInfo.WaypointBearing = 200;
  }
};

TEST_F(OriginTest, OrientationFollowsTheSettingAndTheFlightMode) {
  struct Case {
    int orientation;
    bool circling;
    double mapAngle, aircraftAngle;
    bool centred;
  };
  for (const Case c : {Case{0, false, 60, 0, false}, Case{0, true, 60, 0, false}, Case{1, false, 0, 60, false},
                       Case{1, true, 0, 60, true}, Case{2, false, 60, 0, false}, Case{2, true, 0, 60, true},
                       Case{3, false, 60, 0, false}, Case{3, true, 200, 220, true}, Case{4, false, 0, 60, false},
                       Case{4, true, 60, 0, false}, Case{5, true, 0, 60, true}, Case{9, true, 60, 0, false}}) {
    DisplayOrientation = c.orientation;
    MW::mode._mode = c.circling ? Mode::MODE_FLY_CIRCLING : Mode::MODE_FLY_CRUISE;
    MW::CalculateOrientationNormal();
    EXPECT_DOUBLE_EQ(MW::DisplayAngle, c.mapAngle) << c.orientation << (c.circling ? " circling" : "");
    EXPECT_DOUBLE_EQ(MW::DisplayAircraftAngle, c.aircraftAngle) << c.orientation;
    EXPECT_EQ(MW::GliderCenter, c.centred) << c.orientation;
  }
}

TEST_F(OriginTest, TheAircraftSitsWhereTheModeWantsIt) {
  const PixelRect rc{0, 0, 320, 480};
  RasterPoint o;
  DisplayOrientation = 0;
  MW::CalculateOrigin(rc, &o);
  EXPECT_EQ(o, (RasterPoint{160, 288}));  // 40 % from the bottom

  MW::mode._mode = Mode::MODE_FLY_CIRCLING;
  MW::CalculateOrigin(rc, &o);
  EXPECT_EQ(o, (RasterPoint{160, 240}));

  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_PAN;
  MW::CalculateOrigin(rc, &o);
  EXPECT_EQ(o, (RasterPoint{160, 240}));
  EXPECT_DOUBLE_EQ(MW::DisplayAngle, 0);

  // At the auto-orientation scale the map is centred above the bottom bar.
  MW::mode._mode = Mode::MODE_FLY_CRUISE;
  BottomSize = 40;
  MW::zoom._scale = 100 / 1.4;
  MW::CalculateOrigin(rc, &o);
  EXPECT_EQ(o, (RasterPoint{160, 220}));
}

// Only the pilot's own aircraft position is moved clear of what is drawn
// over the symbol; the centred places of circling and pan are the map's.
TEST_F(OriginTest, OnlyTheGliderPositionIsThePilots) {
  const PixelRect rc{0, 0, 320, 480};
  RasterPoint o;
  DisplayOrientation = 0;
  MW::CalculateOrigin(rc, &o);
  EXPECT_TRUE(MW::OriginAtGliderPosition());
  MW::mode._mode = Mode::MODE_FLY_CIRCLING;
  MW::CalculateOrigin(rc, &o);
  EXPECT_FALSE(MW::OriginAtGliderPosition());
}

// An aircraft moved under the overlay's values, the scale's lines or into
// the bottom bar (all drawn over it) moves the least towards the middle of
// the map that leaves its symbol whole and free; a free one stays, and so
// does one with no free place.
TEST_F(OriginTest, AMovedAircraftStaysClearOfWhatIsDrawnOverIt) {
  const PixelRect map{0, 0, 320, 400};  // the bottom bar below 400
  const int r = MW::AircraftSymbolBox({0, 0}).right;
  const PixelRect column{0, 100, 80, 300}, bracket{200, 330, 320, 380}, all{0, 0, 320, 400};
  struct Case {
    const char* what;
    RasterPoint at;
    std::vector<PixelRect> off;
    RasterPoint want;
  } cases[] = {
      {"free", {160, 240}, {column, bracket}, {160, 240}},
      {"in the bottom bar", {160, 416}, {}, {160, 400 - r}},
      {"under the left values", {40, 200}, {column}, {80 + r, 200}},
      {"under the scale's lines", {250, 360}, {bracket}, {250, 330 - r}},
      {"nowhere free", {160, 240}, {all}, {160, 240}},
  };
  for (const Case& c : cases) {
    RasterPoint o = c.at;
    MW::PlaceAircraftClear(c.off, map, &o);
    // Within the scale's step of two pixels of the nearest free place.
    EXPECT_NEAR(o.x, c.want.x, 2) << c.what;
    EXPECT_NEAR(o.y, c.want.y, 2) << c.what;
    if (std::string(c.what) == "nowhere free") continue;
    const PixelRect box = MW::AircraftSymbolBox(o);
    for (const PixelRect& off : c.off)
      EXPECT_FALSE(box.left < off.right && off.left < box.right && box.top < off.bottom && off.top < box.bottom)
          << c.what;
    EXPECT_LE(box.bottom, map.bottom) << c.what;
  }
}

TEST_F(OriginTest, AutoOrientationTurnsNorthUpAtLargeScales) {
  DisplayOrientation = 0;
  MW::SetAutoOrientation(true);
  MW::zoom._scale = 100 / 1.4;
  MW::SetAutoOrientation(false);
  EXPECT_EQ(DisplayOrientation, 1);
  MW::zoom._scale = 1;
  MW::SetAutoOrientation(false);
  EXPECT_EQ(DisplayOrientation, 0);
}

TEST_F(OriginTest, ScreenBoundsHoldTheVisibleMap) {
  MW::DrawInfo.Latitude = 46;
  MW::DrawInfo.Longitude = 8;
  RasterPoint aircraft;
  MW::Orig_Screen = {60, 80};
  const ScreenProjection p = MW::CalculateScreenPositions({60, 80}, MW::MapRect, &aircraft);
  EXPECT_EQ(aircraft, (RasterPoint{60, 80}));
  EXPECT_TRUE(MW::PointVisible(8.0, 46.0));
  double lon, lat;
  p.Screen2LonLat({1, 1}, lon, lat);
  EXPECT_TRUE(MW::PointVisible(lon, lat));
  p.Screen2LonLat({-30, 80}, lon, lat);
  EXPECT_FALSE(MW::PointVisible(lon, lat));
  // Screen points count with their edges.
  EXPECT_TRUE(MW::PointVisible(RasterPoint{120, 160}));
  EXPECT_FALSE(MW::PointVisible(RasterPoint{121, 0}));
}

}  // namespace

namespace {

TEST_F(OriginTest, FarVisibilityRescansOnlyWhenTheViewGrows) {
  LockTaskData();
  WayPointList.assign(3, WAYPOINT{});
  WayPointList[0].Latitude = 46.0, WayPointList[0].Longitude = 8.0;
  WayPointList[1].Latitude = 47.5, WayPointList[1].Longitude = 8.0;
  WayPointList[2].Latitude = 46.0, WayPointList[2].Longitude = 8.0;
  WayPointList[2].InTask = true;
  UnlockTaskData();
  MW::ForceVisibilityScan = true;
  MW::ScanVisibility(rectObj{7.5, 45.5, 8.5, 46.5});
  EXPECT_TRUE(WayPointList[0].FarVisible);
  EXPECT_FALSE(WayPointList[1].FarVisible);
  MW::ForceVisibilityScan = false;

  // A smaller box inside the last one changes nothing.
  WayPointList[1].Latitude = 46.1;
  MW::ScanVisibility(rectObj{7.6, 45.6, 8.4, 46.4});
  EXPECT_FALSE(WayPointList[1].FarVisible);
  // A box reaching outside it rescans.
  MW::ScanVisibility(rectObj{7.6, 45.6, 8.6, 46.4});
  EXPECT_TRUE(WayPointList[1].FarVisible);

  EXPECT_TRUE(MW::WaypointInTask(2));
  EXPECT_FALSE(MW::WaypointInTask(0));
  EXPECT_FALSE(MW::WaypointInTask(3));
  EXPECT_FALSE(MW::WaypointInTask(-1));
  LockTaskData();
  WayPointList.clear();
  UnlockTaskData();
}

// The long trail's points in use get their far flags; the provisional end
// after them is the calculation thread's.
TEST_F(OriginTest, FarVisibilityMarksTheLongTrailPointsInUse) {
  ResetLoggingState();
  const LONG_SNAIL_POINT points[4] = {{46.0f, 8.0f, false}, {47.5f, 8.0f, true}, {46.2f, 8.2f, false},
                                      {46.0f, 8.0f, false}};
  std::copy(std::begin(points), std::end(points), LongSnailTrail);
  LongSnailNext = 3;
  MW::ForceVisibilityScan = true;
  MW::ScanVisibility(rectObj{7.5, 45.5, 8.5, 46.5});
  MW::ForceVisibilityScan = false;
  EXPECT_TRUE(LongSnailTrail[0].FarVisible);
  EXPECT_FALSE(LongSnailTrail[1].FarVisible);
  EXPECT_TRUE(LongSnailTrail[2].FarVisible);
  EXPECT_FALSE(LongSnailTrail[3].FarVisible);
  ResetLoggingState();
}

TEST_F(OriginTest, PanCursorMovesThePanCentreByQuarterScreens) {
  MW::Orig_Screen = {60, 80};
  MW::PanLatitude = 46;
  MW::PanLongitude = 8;
  MW::Event_PanCursor(1, 0);  // not panning: nothing moves
  EXPECT_DOUBLE_EQ(MW::PanLongitude, 8);
  MW::mode._mode = Mode::MODE_FLY_CRUISE | Mode::MODE_SPECIAL_PAN;
  MW::Event_PanCursor(1, 0);
  EXPECT_LT(MW::PanLongitude, 8);
  EXPECT_NEAR(MW::PanLatitude, 46, 1e-9);
  const double lon = MW::PanLongitude;
  MW::Event_PanCursor(0, 1);
  EXPECT_GT(MW::PanLatitude, 46);
  EXPECT_NEAR(MW::PanLongitude, lon, 1e-9);
  // A quarter of the 120-pixel width: 30 pixels of the map.
  const ScreenProjection p(46, 8, MW::zoom.DrawScale(), 0, {60, 80});
  EXPECT_NEAR(p.ToRasterPoint(46, lon).x, 60 - 30, 1);
}

}  // namespace
