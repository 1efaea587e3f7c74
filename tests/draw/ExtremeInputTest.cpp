// The map under extreme but possible input: fixes at the poles and the date
// line, tracks and headings of any size or none, the nearest and the farthest
// zoom. A frame must be drawn, and what lies next to the glider across the
// date line must be drawn next to it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/DerivedInfo.h"
#include "core/Units.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"

namespace {

using MW = MapWindow;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each test starts from a fresh map state with the scale list filled and the zoom reset, so a zoom
// set by one test does not carry into the next.
struct ExtremeMapTest : zvtest::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    MW::Initialize();
    MW::FillScaleListForEngineeringUnits();
    MW::zoom.Reset();
  }
  void Render(double lat, double lon, double track, double heading) {
    // Both records are replaced whole under the lock, so nothing from the previous frame mixes
    // with this fix. UpdateInfo then hands them to the map before drawing; in the other order the
    // frame would still show the previous fix.
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    GPS_INFO.TrackBearing = track;
    GPS_INFO.Speed = 1e6;
    GPS_INFO.Altitude = 1e6;
    CALCULATED_INFO = DERIVED_INFO{};
    CALCULATED_INFO.Heading = heading;
    CALCULATED_INFO.WindSpeed = 1e6;
    CALCULATED_INFO.WindBearing = heading;
    UnlockFlightData();
    MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MW::RenderMapWindow(MW::DrawSurface, MW::MapRect);
  }
};

TEST_F(ExtremeMapTest, FramesAtThePolesAndTheDateLineAtAnyZoom) {
  struct Place {
    double lat, lon;
  };
  const Place places[] = {{kNaN, kNaN}, {89.9999, 0},        {-89.9999, 179.9999}, {90, -180},         {-90, 180},
                          {0, 179.9999},       {0, -179.9999},       {45, 180},          {-45, -180}};
  const double angles[] = {0, 359.9999, -0.0001, 1e6, -1e6, kNaN};
  // Two zooms, four orientations, nine places and six angles make 432 frames.
  for (const double scale : {0.001, 1e6}) {
    for (const int orientation : {0, 1, 2, 5}) {
      DisplayOrientation = orientation;
      MW::SetAutoOrientation(true);
      MW::zoom.EventSetZoom(scale);
      for (const Place& p : places)
        for (const double a : angles) {
          // Heading is the track with its sign turned, so the two disagree: a track of 1e6 comes
          // with a heading of -1e6. NaN stays NaN for both.
          Render(p.lat, p.lon, a, -a);
          EXPECT_TRUE(std::isfinite(MW::DisplayAngle)) << p.lat << " " << p.lon << " " << a;
        }
    }
  }
}

TEST_F(ExtremeMapTest, WhatLiesAcrossTheDateLineIsDrawnBesideThePanCentre) {
  struct Case {
    double panLon, pointLon, eastPixels;  // the point lies that far east
  };
  // All points lie on the equator, where a degree of longitude is as long as one of latitude, so
  // this scale holds for eastPixels too.
  const double zoom = 3000;  // pixels per degree of latitude
  for (const Case c : {Case{179.9999, -179.9999, 0.0002 * zoom}, Case{-179.9999, 179.9999, -0.0002 * zoom},
                       Case{180, -180, 0}, Case{-179.5, 179.5, -1 * zoom}}) {
    const ScreenProjection p(0, c.panLon, zoom, 0, RasterPoint{60, 80});
    const RasterPoint r = p.ToRasterPoint(0, c.pointLon);
    // From 179.9999 to -179.9999 is 0.0002 degrees east, 0.6 pixels, so x is near 60.6. The plain
    // difference of -359.9998 degrees would put it over a million pixels west. The tolerance
    // leaves room for whole pixels.
    EXPECT_NEAR(r.x, 60 + c.eastPixels, 1.5) << c.panLon << " to " << c.pointLon;
    EXPECT_EQ(r.y, 80);
  }
}

TEST_F(ExtremeMapTest, APositionThatIsNoNumberOrFarOffIsDrawnFarOffScreen) {
  for (const double angle : {0.0, 45.0, 180.0, 271.0}) {
    const ScreenProjection p(46, 8, 4.7e5, angle, RasterPoint{60, 80});  // the nearest zoom
    // Latitude 46 is the centre's own, so there the longitude alone must carry the point away.
    for (const double lat : {kNaN, 1e6, -1e6, 46.0})
      for (const double lon : {kNaN, 1e6, -1e6}) {
        const RasterPoint r = p.ToRasterPoint(lat, lon);
        // The larger of the two offsets counts, because the rotation decides which axis the
        // distance falls on.
        EXPECT_GT(std::max(std::abs(r.x - 60), std::abs(r.y - 80)), 100000) << lat << " " << lon << " " << angle;
      }
  }
}

TEST_F(ExtremeMapTest, APointAcrossTheDateLineIsInTheVisibleBox) {
  MW::zoom.EventSetZoom(1);
  Render(0, 179.9999, 0, 0);
  // PointVisible takes longitude first, while Render takes latitude first. The box belongs to the
  // last frame, hence a new Render before looking from the other side.
  EXPECT_TRUE(MW::PointVisible(-179.9999, 0));
  EXPECT_TRUE(MW::PointVisible(179.9999, 0));
  EXPECT_FALSE(MW::PointVisible(0, 0));
  Render(0, -179.9999, 0, 0);
  EXPECT_TRUE(MW::PointVisible(179.9999, 0));
}

}  // namespace

namespace {

TEST_F(ExtremeMapTest, TheParagliderPanoramaEndsWhenTheClockWentBack) {
  // Only the time changes between frames; the rest of both records stays as it was.
  const auto frameAt = [&](double time) {
    LockFlightData();
    GPS_INFO.Time = time;
    UnlockFlightData();
    MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MW::RenderMapWindow(MW::DrawSurface, MW::MapRect);
  };
  PGZoomTrigger = true;
  frameAt(80000);
  ASSERT_TRUE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  // A new replay or a receiver's reset: twenty seconds from there.
  frameAt(100);
  EXPECT_TRUE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  frameAt(120);
  EXPECT_TRUE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  // Counted from the restart at 100, a frame at 120 is exactly twenty seconds on and still
  // panorama, and 121 is past it. Counted from 80000, the elapsed time would be negative and the
  // panorama would go on.
  frameAt(121);
  EXPECT_FALSE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  EXPECT_FALSE(PGZoomTrigger);
}

}  // namespace

namespace {

TEST_F(ExtremeMapTest, PanningPastThePoleAndRoundTheDateLineStaysOnTheEarth) {
  struct Case {
    double lat, lon;
    int dx, dy;
  };
  for (const Case c : {Case{89.99, 8, 0, 1}, Case{89.99, 8, 0, -1}, Case{-89.99, 8, 0, 1}, Case{-89.99, 8, 0, -1},
                       Case{46, 179.99, 1, 0}, Case{46, 179.99, -1, 0}, Case{46, -179.99, 1, 0},
                       Case{89.9999, 179.9999, 1, 1}}) {
    for (const double scale : {0.01, 160.0}) {
      MW::zoom.EventSetZoom(scale);
      Render(c.lat, c.lon, 0, 0);
      MW::Event_Pan(1);
      for (int i = 0; i < 400; ++i) {
        MW::Event_PanCursor(c.dx, c.dy);
        // The limits themselves are allowed. A centre that became NaN fails as well, since it
        // compares false with any bound.
        ASSERT_LE(std::fabs(MW::PanLatitude), 90) << c.lat << " " << c.lon << " step " << i;
        ASSERT_LE(std::fabs(MW::PanLongitude), 180) << c.lat << " " << c.lon << " step " << i;
        // A frame at every fiftieth step, the first included, also runs the drawing with the
        // centre moved, not just the pan arithmetic.
        if (i % 50 == 0) Render(c.lat, c.lon, 0, 0);
      }
      MW::Event_Pan(0);
    }
  }
}

}  // namespace
