// The task outlines: their points at the radius and radials, the manager's
// list, and the projection that drops near points and closes the outline.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "calc/task/TaskSectorOutlines.h"
#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

namespace {

constexpr double kLat = 45.0, kLon = 10.0;

// The outlines must be computed on the WGS84 ellipsoid, because FromCentre measures them with
// GeographicLib's WGS84 geodesic to within 0.01 m. On a sphere the distances would be metres off.
struct TaskSectorRenderers : zvtest::MapFixture {
  bool savedModel = earth_model_wgs84;
  void SetUp() override {
    MapFixture::SetUp();
    earth_model_wgs84 = true;
  }
  void TearDown() override {
    earth_model_wgs84 = savedModel;
    MapFixture::TearDown();
  }
};

// Distance and azimuth in [0, 360) of a point from the centre.
struct Polar {
  double distance, bearing;
};
Polar FromCentre(const GeoPoint& p) {
  double s12 = 0, azi1 = 0, azi2 = 0;
  GeographicLib::Geodesic::WGS84().Inverse(kLat, kLon, p.latitude, p.longitude, s12, azi1, azi2);
  // Inverse gives azimuths from -180 to 180, so 315 degrees arrives as -45. At the centre itself
  // the bearing means nothing.
  return Polar{s12, AngleLimit360(azi1)};
}

// Expected points: (bearing, distance), distance 0 for the centre.
std::vector<Polar> Arc(double from, double to, double distance) {
  // Whole degrees with both ends included, and they may run past 360: 350 to 370 gives 21 points
  // through north.
  std::vector<Polar> v;
  for (int d = int(from); d <= int(to); ++d) v.push_back(Polar{distance, double(d)});
  return v;
}
// Keeps the order of the parts, since the outline is compared point by point.
std::vector<Polar> Join(std::initializer_list<std::vector<Polar>> parts) {
  std::vector<Polar> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST_F(TaskSectorRenderers, OutlinePointsLieAtTheirRadiusAndRadials) {
  TaskRendererMgr mgr;
  mgr.SetCircle(0, kLat, kLon, 1500);
  // The ends lie at right angles to the bearing: 30 - 90 is 300 and 30 + 90 is 120, with the
  // centre between them.
  mgr.SetLine(1, kLat, kLon, 2000, 30);
  // The end is carried past north, 10 to 370. After the 21 points of the arc come the exact end
  // radial, the centre and the exact start radial, 24 in all.
  mgr.SetSector(2, kLat, kLon, 3000, 350, 10);  // through north
  mgr.SetSector(3, kLat, kLon, 3000, 90, 90);   // a radial only
  // Out along 315 from 500 m to 10 km, 91 points of arc to 405, back in along 45, then the 500 m
  // circle round the other side from 406 to 674: 364 points.
  mgr.SetDae(4, kLat, kLon, 315, 45);
  mgr.SetStartSector(5, kLat, kLon, 2500, 135, 225);
  mgr.SetSector(6, kLat, kLon, 3000, 80.5, 100.25);  // fractional radials end exactly
  struct Case {
    int idx;
    // Distance first, then bearing: {2000, 300} is 2 km at 300 degrees.
    std::vector<Polar> points;
    bool polygon;
  } cases[] = {
      {0, Arc(0, 359, 1500), true},
      {1, {{2000, 300}, {0, 0}, {2000, 120}}, true},
      {2, Join({Arc(350, 370, 3000), {{3000, 10}, {0, 0}, {3000, 350}}}), true},
      {3, {{0, 0}, {3000, 90}}, false},
      {4,
       Join({{{500, 315}, {10000, 315}}, Arc(315, 405, 10000), {{10000, 45}, {500, 45}}, Arc(406, 674, 500)}),
       true},
      {5, {{2500, 135}, {0, 0}, {2500, 225}}, true},
      {6, Join({Arc(81, 100, 3000), {{3000, 100.25}, {0, 0}, {3000, 80.5}}}), true},
  };
  for (const Case& c : cases) {
    const TaskRenderer* r = mgr.GetRenderer(c.idx);
    ASSERT_NE(r, nullptr) << c.idx;
    EXPECT_EQ(r->IsPolygon(), c.polygon) << c.idx;
    const auto& geo = r->GeoPoints();
    // Stops here on a different count, as the loop below uses one index for both lists.
    ASSERT_EQ(geo.size(), c.points.size()) << c.idx;
    for (size_t i = 0; i < geo.size(); ++i) {
      const Polar got = FromCentre(geo[i]);
      EXPECT_NEAR(got.distance, c.points[i].distance, 0.01) << c.idx << " point " << i;
      if (c.points[i].distance > 0) {
        // Expected bearings run up to 674 while measured ones stay below 360, so the difference is
        // taken round the circle: 45 - 405 is -360, which counts as 0.
        EXPECT_NEAR(AngleLimit180(got.bearing - c.points[i].bearing), 0, 1e-6) << c.idx << " point " << i;
      }
      // Every point lies in the outline's box.
      EXPECT_GE(geo[i].longitude, r->Bounds().minx);
      EXPECT_LE(geo[i].longitude, r->Bounds().maxx);
      EXPECT_GE(geo[i].latitude, r->Bounds().miny);
      EXPECT_LE(geo[i].latitude, r->Bounds().maxy);
    }
  }
  // The record of what was asked stays for the task's own checks.
  EXPECT_EQ(mgr.GetRenderer(4)->shape, SectorOutline::Shape::Dae);
  EXPECT_EQ(mgr.GetRenderer(4)->StartRadial, 315);
}

// An outline steps through whole degrees, so radials such as -1e300 to 1e300 must be brought
// within one turn before the points are made. The expectation is a bounded list, not particular
// shapes.
TEST_F(TaskSectorRenderers, RadialsFromAFileAreHeldToOneTurn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double start, end;
  } cases[] = {{1e12, 1e12 + 90}, {nan, 90}, {-inf, inf}, {90, nan}, {720, 45}, {-1e300, 1e300}};
  for (const Case& c : cases) {
    TaskRendererMgr mgr;
    mgr.SetSector(0, kLat, kLon, 3000, c.start, c.end);
    mgr.SetDae(1, kLat, kLon, c.start, c.end);
    ASSERT_NE(mgr.GetRenderer(0), nullptr);
    ASSERT_NE(mgr.GetRenderer(1), nullptr);
    // A full turn counted at both ends is 361 points, and the end radial, the centre and the start
    // radial make 364. A Dae has four radial ends instead of three such points, hence 365.
    EXPECT_LE(mgr.GetRenderer(0)->GeoPoints().size(), 364u) << c.start;
    EXPECT_LE(mgr.GetRenderer(1)->GeoPoints().size(), 365u) << c.start;
    for (const GeoPoint& p : mgr.GetRenderer(1)->GeoPoints()) {
      EXPECT_TRUE(std::isfinite(p.latitude) && std::isfinite(p.longitude)) << c.start;
    }
  }
  // -270 and 450 are both east: a radial only.
  TaskRendererMgr mgr;
  mgr.SetSector(0, kLat, kLon, 3000, -270, 450);
  EXPECT_EQ(mgr.GetRenderer(0)->GeoPoints().size(), 2u);
  // Entry 0 is the centre, entry 1 the far end of the radial.
  EXPECT_NEAR(FromCentre(mgr.GetRenderer(0)->GeoPoints()[1]).bearing, 90, 1e-6);
}

// Setting index 5 makes the list six long, with 0 to 4 empty. An empty entry and an index out of
// range both give null, so a caller has to check before using the pointer.
TEST_F(TaskSectorRenderers, TheListGrowsWithEmptyEntriesAndRefusesNegativeIndices) {
  TaskRendererMgr mgr;
  mgr.SetCircle(5, kLat, kLon, 1000);
  EXPECT_EQ(mgr.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mgr.GetRenderer(i), nullptr) << i;
  EXPECT_EQ(mgr.GetRenderer(5)->shape, SectorOutline::Shape::Circle);
  EXPECT_EQ(mgr.GetRenderer(6), nullptr);
  EXPECT_EQ(mgr.GetRenderer(-1), nullptr);
  mgr.SetLine(-1, kLat, kLon, 1000, 0);
  EXPECT_EQ(mgr.size(), 6u);
  mgr.SetLine(5, kLat, kLon, 1000, 0);  // replaces
  EXPECT_EQ(mgr.GetRenderer(5)->shape, SectorOutline::Shape::Line);
  mgr.Clear();
  EXPECT_EQ(mgr.size(), 0u);
  EXPECT_EQ(mgr.GetRenderer(5), nullptr);
}

TEST_F(TaskSectorRenderers, ProjectionDropsNearPointsClosesAndSkipsHiddenOutlines) {
  // 400 pixels per degree: 1.5 km is about 5 pixels.
  const ScreenProjection projection(kLat, kLon, 400, 0, RasterPoint{60, 80});
  const rectObj screen{kLon - 0.2, kLat - 0.2, kLon + 0.2, kLat + 0.2};
  TaskRendererMgr mgr;
  // At this scale the circle is only about 34 pixels round for its 360 points, so most neighbours
  // are too close together to keep.
  mgr.SetCircle(0, kLat, kLon, 1500);
  mgr.SetDae(1, kLat, kLon, 315, 45);
  mgr.SetCircle(2, kLat + 1, kLon, 1500);  // off the screen box
  mgr.CalculateScreenPosition(screen, projection);
  for (int idx : {0, 1}) {
    const TaskRenderer* r = mgr.GetRenderer(idx);
    ASSERT_TRUE(r->Visible());
    const auto& pts = r->ScreenPoints();
    // Three corners and the closing point are the least a closed area can have.
    ASSERT_GE(pts.size(), 4u);
    EXPECT_LT(pts.size(), r->GeoPoints().size());
    EXPECT_EQ(pts.front(), pts.back());
    // The closing point is left out of the check: it repeats the first one and may lie close to
    // the last point kept.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      EXPECT_GT(std::abs(pts[i].x - pts[i - 1].x) + std::abs(pts[i].y - pts[i - 1].y), 2) << idx << " " << i;
    }
  }
  const TaskRenderer* hidden = mgr.GetRenderer(2);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(hidden->ScreenPoints().empty());
  zvtest::Pixels p(120, 160);
  // With a black pen selected, a blank surface shows that Draw itself drew nothing.
  p.surface.SelectObject(ZV_BLACK_PEN);
  hidden->Draw(p.surface, PixelRect{0, 0, 120, 160}, false);
  EXPECT_EQ(p.Count(255), 120 * 160);
}

// A radial-only sector draws as its line, never filled; the others filled
// and outlined.
TEST_F(TaskSectorRenderers, OutlinesReference) {
  const ScreenProjection projection(kLat, kLon, 800, 0, RasterPoint{60, 80});
  const rectObj screen{kLon - 0.2, kLat - 0.2, kLon + 0.2, kLat + 0.2};
  TaskRendererMgr mgr;
  double lat = 0, lon = 0;
  FindLatitudeLongitude(kLat, kLon, 315, 3500, &lat, &lon);
  mgr.SetCircle(0, lat, lon, 1200);
  FindLatitudeLongitude(kLat, kLon, 45, 3500, &lat, &lon);
  mgr.SetSector(1, lat, lon, 2000, 150, 240);
  // 10 km is about 0.09 degrees, or 72 pixels, so the arc reaches down to about row 152 of 160.
  mgr.SetDae(2, kLat, kLon, 135, 225);
  FindLatitudeLongitude(kLat, kLon, 200, 5500, &lat, &lon);
  mgr.SetLine(3, lat, lon, 1500, 90);
  FindLatitudeLongitude(kLat, kLon, 160, 6000, &lat, &lon);
  mgr.SetStartSector(4, lat, lon, 1500, 45, 135);
  FindLatitudeLongitude(kLat, kLon, 270, 4500, &lat, &lon);
  mgr.SetSector(5, lat, lon, 2000, 0, 0);
  mgr.CalculateScreenPosition(screen, projection);

  zvtest::Pixels p(120, 160);
  const PixelRect rc{0, 0, 120, 160};
  const ZVBrush grey(ZVColor::Grey(200));
  p.surface.SelectObject(ZV_NULL_PEN);
  p.surface.SelectObject(grey);
  // Every fill comes before the first outline, so that no later fill covers a line already drawn.
  for (int i = 0; i < 6; ++i) mgr.GetRenderer(i)->Draw(p.surface, rc, true);
  p.surface.SelectObject(ZV_BLACK_PEN);
  for (int i = 0; i < 6; ++i) mgr.GetRenderer(i)->Draw(p.surface, rc, false);
  zvtest::ExpectMatchesReference(p, "task_sector_outlines.png");
}

}  // namespace
