#include <gtest/gtest.h>

#include <cmath>

#include "draw/ScreenProjection.h"
#include "lib/math/SineTable.h"

namespace {

constexpr double kLat = 46.5, kLon = 7.25;
constexpr double kZoom = 3000;  // pixels per degree of latitude
const RasterPoint kOrigin{300, 400};

struct ProjectionTest : ::testing::Test {
  void SetUp() override { InitSineTable(); }
};

TEST_F(ProjectionTest, PanCentreIsTheOriginAndOneStepNorthIsOnePixelUp) {
  const ScreenProjection p(kLat, kLon, kZoom, 0, kOrigin);
  EXPECT_EQ(p.ToRasterPoint(kLat, kLon), kOrigin);
  EXPECT_EQ(p.ToRasterPoint(kLat + 1 / kZoom, kLon), (RasterPoint{300, 399}));
  EXPECT_EQ(p.ToRasterPoint(kLat - 1 / kZoom, kLon), (RasterPoint{300, 401}));
  // East is to the right with north up.
  EXPECT_GT(p.ToRasterPoint(kLat, kLon + 0.01).x, kOrigin.x);
}

TEST_F(ProjectionTest, RotatedMapTurnsTheTrackUp) {
  // Track 90: a point east of the centre is drawn above it.
  const ScreenProjection p(kLat, kLon, kZoom, 90, kOrigin);
  const RasterPoint east = p.ToRasterPoint(kLat, kLon + 0.01);
  EXPECT_NEAR(east.x, kOrigin.x, 1);
  EXPECT_LT(east.y, kOrigin.y - 10);
  // Track 180: north is down.
  const ScreenProjection s(kLat, kLon, kZoom, 180, kOrigin);
  EXPECT_EQ(s.ToRasterPoint(kLat + 1 / kZoom, kLon), (RasterPoint{300, 401}));
}

TEST_F(ProjectionTest, RoundTripsStayWithinAPixelAtEveryAngle) {
  for (double angle = 0; angle < 360; angle += 7.5) {
    const ScreenProjection p(kLat, kLon, kZoom, angle, kOrigin);
    for (int dx = -290; dx <= 290; dx += 29)
      for (int dy = -390; dy <= 390; dy += 39) {
        const RasterPoint s{kOrigin.x + dx, kOrigin.y + dy};
        double lon, lat;
        p.Screen2LonLat(s, lon, lat);
        const RasterPoint back = p.ToRasterPoint(lat, lon);
        EXPECT_LE(std::abs(back.x - s.x), 1) << "angle " << angle << " at " << dx << "," << dy;
        EXPECT_LE(std::abs(back.y - s.y), 1) << "angle " << angle << " at " << dx << "," << dy;
        // And geographic to screen and back: the forward mapping rounds before
        // and after the rotation, so on a turned map a point may come back up
        // to a pixel and a fifth away; on a square map half a pixel.
        const double glat = kLat + dy * 0.0001, glon = kLon + dx * 0.0001;
        double lon2, lat2;
        p.Screen2LonLat(p.ToRasterPoint(glat, glon), lon2, lat2);
        const double bound = std::fmod(angle, 90) == 0 ? 0.51 : 1.2;
        EXPECT_LE(std::fabs(lat2 - glat) * kZoom, bound) << "angle " << angle;
        EXPECT_LE(std::fabs(lon2 - glon) * std::cos(glat * M_PI / 180) * kZoom, bound) << "angle " << angle;
      }
  }
}

TEST_F(ProjectionTest, PixelSizeIsNeverZero) {
  const double expected = 111194.0 / kZoom * std::cos(kLat * M_PI / 180);
  for (double angle = 0; angle < 360; angle += 15) {
    const ScreenProjection p(kLat, kLon, kZoom, angle, kOrigin);
    EXPECT_GT(p.GetPixelSize(), 0.5 * expected) << "angle " << angle;
  }
}

TEST_F(ProjectionTest, SnapshotsDifferOnlyByVisibleChanges) {
  const ScreenProjection a(kLat, kLon, kZoom, 10, kOrigin);
  const double pixelDeg = a.GetPixelSize() / 111194.0;
  EXPECT_FALSE(a != ScreenProjection(kLat + 0.9 * pixelDeg, kLon, kZoom, 10, kOrigin));
  EXPECT_TRUE(a != ScreenProjection(kLat + 1.01 * pixelDeg, kLon, kZoom, 10, kOrigin));
  EXPECT_FALSE(a != ScreenProjection(kLat, kLon, kZoom, 10.4, kOrigin));
  EXPECT_TRUE(a != ScreenProjection(kLat, kLon, kZoom, 10.5, kOrigin));
  EXPECT_TRUE(a != ScreenProjection(kLat, kLon, kZoom * 1.001, 10, kOrigin));
  EXPECT_TRUE(a != ScreenProjection(kLat, kLon, kZoom, 10, RasterPoint{301, 400}));
  // Across north the angles are close too.
  EXPECT_FALSE(ScreenProjection(kLat, kLon, kZoom, 359.9, kOrigin) !=
               ScreenProjection(kLat, kLon, kZoom, 0.1, kOrigin));
}

}  // namespace
