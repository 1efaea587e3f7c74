#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

TEST_F(ProjectionTest, OffsetsRoundHalvesAwayFromZeroAsLroundDoes) {
  // North up, centred on 0,0 at the origin: a place's row is its offset
  // (0 - latitude) * zoom rounded, as lround rounds it, within the far
  // bound, and the bound beyond it (a place that is no number too). Zooms of
  // a power of two make exact halves and their neighbours of every size.
  uint32_t seed = 73;
  const auto unit = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (const double zoom : {1.0, 1024.0, 4194304.0, 3000.0, 1e7}) {
    const ScreenProjection p(0, 0, zoom, 0, RasterPoint{0, 0});
    std::vector<double> offsets;
    for (int i = 0; i < 20000; ++i) {
      const double whole = std::floor(unit() * 90 * std::min(zoom, 4e6));
      for (const double half : {whole + 0.5, -(whole + 0.5)}) {
        offsets.push_back(half);
        offsets.push_back(std::nextafter(half, 0.0));
        offsets.push_back(std::nextafter(half, half * 2));
      }
      offsets.push_back((unit() * 180 - 90) * zoom);
    }
    for (const double v : {0.0, -0.0, 0.49999999999999994, -0.49999999999999994, 5e8, -5e8, 4.9999999e8})
      offsets.push_back(v);
    for (const double v : offsets) {
      const double latitude = -v / zoom;
      const double offset = (0 - latitude) * zoom;  // as the projection forms it
      const long expected = std::fabs(offset) < 5e8 ? std::lround(offset) : offset < 0 ? -500000000L : 500000000L;
      ASSERT_EQ(p.ToRasterPoint(latitude, 0).y, expected) << "zoom " << zoom << " offset " << offset;
    }
  }
  const ScreenProjection p(0, 0, 1000, 0, RasterPoint{0, 0});
  EXPECT_EQ(p.ToRasterPoint(std::nan(""), 0).y, 500000000);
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

// The topology leaves out a line whose bounds land beyond the clip: every
// place within the bounds must project into their box, at any angle and
// scale, about the equator, the poles and the date line. A box that holds
// the places only within a kilometre would also pass, so its size is held
// near the places' own spread.
TEST_F(ProjectionTest, PlacesWithinBoundsProjectIntoTheirBox) {
  uint64_t state = 0x2026122813ULL;
  auto uniform = [&state](double a, double b) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return a + (b - a) * double(state >> 11) / double(1ULL << 53);
  };
  int boxes = 0;
  for (int round = 0; round < 4000; ++round) {
    const double panLat = round % 4 == 0 ? uniform(-2, 2) : uniform(-85, 85);
    const double panLon = round % 5 == 0 ? uniform(178, 180) : uniform(-180, 180);
    const double zoom = std::exp(uniform(std::log(30.0), std::log(3e5)));  // pixels a degree
    const ScreenProjection p(panLat, panLon, zoom, uniform(0, 360), RasterPoint{int(uniform(0, 1000)), 400});
    const double size = uniform(0, 400) / zoom;  // up to 400 pixels across
    const double south = std::clamp(panLat + uniform(-600, 600) / zoom, -90.0, 90.0 - size);
    const double west = panLon + uniform(-600, 600) / zoom * (round % 7 == 0 ? 20 : 1);
    const double north = south + size * uniform(0, 1), east = west + size;
    PixelRect box;
    if (!p.BoundRasterBox(south, west, north, east, box)) {
      // Only where the places reach past the wrap of the longitudes.
      EXPECT_TRUE(panLon - west > 180 || panLon - east < -180) << round;
      continue;
    }
    ++boxes;
    int minx = INT32_MAX, maxx = INT32_MIN, miny = INT32_MAX, maxy = INT32_MIN;
    for (int k = 0; k < 60; ++k) {
      // The corners and edges as well as places inside.
      const double lat = k < 4 ? (k & 1 ? north : south) : uniform(south, north);
      const double lon = k < 4 ? (k & 2 ? east : west) : k < 8 ? (k & 1 ? east : west) : uniform(west, east);
      const RasterPoint r = p.ToRasterPoint(lat, lon);
      ASSERT_TRUE(r.x >= box.left && r.x <= box.right && r.y >= box.top && r.y <= box.bottom)
          << "round " << round << " place " << lat << "," << lon << " at " << r.x << "," << r.y << " box "
          << box.left << "," << box.top << " " << box.right << "," << box.bottom;
      minx = std::min(minx, r.x), maxx = std::max(maxx, r.x), miny = std::min(miny, r.y), maxy = std::max(maxy, r.y);
    }
    // The rounding's pixels and the spread of the cosine over the latitudes
    // (with a margin for the table's steps) times the distance east or west,
    // twice over for the rotation.
    const double cs = std::cos(south * M_PI / 180), cn = std::cos(north * M_PI / 180);
    const double cosines = (south <= 0 && north >= 0 ? 1 : std::max(cs, cn)) - std::min(cs, cn) + 0.03;
    const double slack = 2 * cosines * std::max(std::fabs(panLon - west), std::fabs(panLon - east)) * zoom + 8;
    EXPECT_LE(box.right - box.left, (maxx - minx) * 1.2 + slack) << round;
    EXPECT_LE(box.bottom - box.top, (maxy - miny) * 1.2 + slack) << round;
  }
  EXPECT_GT(boxes, 3000);
}

}  // namespace
