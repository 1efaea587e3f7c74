// The thermal locator: circles round a core that drifts with the wind, and
// the ground source of a thermal over terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "calc/ThermalLocator.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterMap.h"
#include "navdb/terrain/RasterTerrain.h"
#include "support/TestSupport.h"

namespace {

constexpr double kLat = 46.2, kLon = 7.3;

double Distance(double lat1, double lon1, double lat2, double lon2) {
  double d = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

struct Core {
  double windSpeed = 5, windFrom = 270;
  double offset = 25;  // m north of the core, the centre of the circles
  double radius = 80, circleTime = 25;
};

// Circles at 1 Hz round a point near a core that the wind carries along;
// the climb falls off with the distance from the core. Returns the largest
// distance between estimate and core over the last minute of three.
double FlyRound(const Core& c, double assumedWindSpeed, int* estimates) {
  ThermalLocator locator;
  double worst = 0;
  *estimates = 0;
  for (int t = 0; t < 180; ++t) {
    double coreLat, coreLon, centreLat, centreLon, lat, lon;
    FindLatitudeLongitude(kLat, kLon, c.windFrom + 180, c.windSpeed * t, &coreLat, &coreLon);
    FindLatitudeLongitude(coreLat, coreLon, 0, c.offset, &centreLat, &centreLon);
    const double angle = 360.0 * t / c.circleTime;
    FindLatitudeLongitude(centreLat, centreLon, angle, c.radius, &lat, &lon);
    const double d = Distance(lat, lon, coreLat, coreLon);
    const double w = 3 * std::exp(-(d / 150) * (d / 150)) - 0.5;
    locator.AddPoint(36000 + t, lon, lat, w);
    double elon = 0, elat = 0, ew = 0, er = -1;
    locator.Update(36000 + t, lon, lat, assumedWindSpeed, c.windFrom, AngleLimit360(angle + 90), &elon, &elat, &ew,
                   &er);
    if (t < 4) {
      EXPECT_LT(er, 0) << "only " << t + 1 << " points";
      continue;
    }
    if (t < 120) continue;
    EXPECT_GT(er, 0);
    ++*estimates;
    worst = std::max(worst, Distance(elat, elon, coreLat, coreLon));
  }
  return worst;
}

// The estimate stays within 50 m of the drifting core; ignoring the drift it
// would lag far behind.
TEST(ThermalLocatorTest, FindsDriftingCore) {
  InitSineTable();
  for (const double wind : {0.0, 3.0, 6.0}) {
    SCOPED_TRACE(testing::Message() << "wind " << wind);
    Core c;
    c.windSpeed = wind;
    int estimates = 0;
    const double err = FlyRound(c, wind, &estimates);
    EXPECT_LT(err, 50);
    EXPECT_EQ(estimates, 60);
    if (wind > 0) {
      const double lag = FlyRound(c, 0, &estimates);
      EXPECT_GT(lag, 50);
    }
  }
}

// Far points, a gale and wild climbs: the sums stay within their integers and
// the estimate within reach.
TEST(ThermalLocatorTest, WildInputsStayFinite) {
  InitSineTable();
  struct Case {
    const char* name;
    double wind, climb, spread;  // m/s, m/s, degrees of the points round the glider
  } cases[] = {
      {"gale", 300, 3, 0.001},
      {"wild climbs", 5, 5e4, 0.001},
      {"points 20 degrees away", 5, 3, 20},
      {"no number", 5, NAN, 0.001},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ThermalLocator locator;
    double elon = 0, elat = 0, ew = 0, er = 0;
    for (int t = 0; t < 120; ++t) {
      const double a = t * 0.7;
      locator.AddPoint(t, kLon + k.spread * std::sin(a), kLat + k.spread * std::cos(a), t % 3 ? k.climb : 1);
      locator.Update(t, kLon, kLat, k.wind, 250, 0, &elon, &elat, &ew, &er);
    }
    EXPECT_TRUE(std::isfinite(elat) && std::isfinite(elon));
    if (er > 0) {
      EXPECT_LT(std::fabs(elat - kLat), 90);
    }
  }
}

// Points in sink count against the centre: it moves away from them.
TEST(ThermalLocatorTest, SinkPushesTheCentreAway) {
  InitSineTable();
  ThermalLocator locator;
  double elon = 0, elat = 0, ew = 0, er = 0;
  for (int t = 0; t < 40; ++t) {
    double lat, lon;
    FindLatitudeLongitude(kLat, kLon, t * 18.0, 100, &lat, &lon);
    // Lift on the eastern half, sink on the western.
    const double w = std::sin(t * 18.0 * DEG_TO_RAD) > 0 ? 2 : -1;
    locator.AddPoint(t, lon, lat, w);
    locator.Update(t, kLon, kLat, 0, 0, 0, &elon, &elat, &ew, &er);
  }
  ASSERT_GT(er, 0);
  EXPECT_GT(elon, kLon);
}

// Terrain of one height over a square round the test place.
void WriteFlatTerrain(const std::string& path, int16_t height) {
  const double step = 0.005;
  const uint32_t n = 400;
  TERRAIN_INFO info{};
  info.Left = kLon - 1;
  info.Top = kLat + 1;
  info.Right = info.Left + n * step;
  info.Bottom = info.Top - n * step;
  info.StepSize = step;
  info.Rows = n;
  info.Columns = n;
  const std::vector<int16_t> heights(size_t(n) * n, height);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(reinterpret_cast<const char*>(heights.data()), std::streamsize(heights.size() * 2));
}

class ThermalBaseTest : public ::testing::Test {
protected:
  void TearDown() override { RasterTerrain::CloseTerrain(); }
  zvtest::TempDir dir_;
};

// The air rose from where the climb, drifting with the wind, meets the
// ground: (altitude - ground) / climb seconds upwind. Without terrain the
// ground is at 0.
TEST_F(ThermalBaseTest, GroundSourceOverFlatTerrain) {
  struct Case {
    const char* name;
    int16_t ground;  // -1: no terrain loaded
    double altitude, climb, wind;
  } cases[] = {
      {"300 m plain", 300, 1500, 2, 5},
      {"no terrain", -1, 1500, 2, 5},
      {"calm", 300, 1500, 2, 0},
      {"strong climb in a strong wind", 800, 2500, 4.5, 12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RasterTerrain::CloseTerrain();
    const double ground = k.ground < 0 ? 0 : k.ground;
    if (k.ground >= 0) {
      const std::string dem = dir_.file("flat.dem");
      WriteFlatTerrain(dem, k.ground);
      ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
    }
    ThermalLocator locator;
    double lon = 0, lat = 0, alt = 0;
    locator.EstimateThermalBase(kLon, kLat, k.altitude, k.climb, k.wind, 270, &lon, &lat, &alt);
    double elat, elon;
    FindLatitudeLongitude(kLat, kLon, 270, (k.altitude - ground) / k.climb * k.wind, &elat, &elon);
    EXPECT_LT(Distance(lat, lon, elat, elon), 1);
    EXPECT_EQ(alt, ground);
  }
}

TEST_F(ThermalBaseTest, NoSourceAndOwnPoint) {
  ThermalLocator locator;
  struct Case {
    const char* name;
    double lon, lat, altitude, climb;
    double expectLon, expectLat, expectAlt;
  } cases[] = {
      {"weak climb", kLon, kLat, 1500, 0.9, 0, 0, -1},
      {"no position", 0, kLat, 1500, 2, 0, 0, -1},
      {"at sea level", kLon, kLat, 0, 2, kLon, kLat, 0},
      {"below sea level", kLon, kLat, -30, 2, kLon, kLat, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double lon = 1, lat = 1, alt = 1;
    locator.EstimateThermalBase(k.lon, k.lat, k.altitude, k.climb, 5, 270, &lon, &lat, &alt);
    EXPECT_EQ(lon, k.expectLon);
    EXPECT_EQ(lat, k.expectLat);
    EXPECT_EQ(alt, k.expectAlt);
  }
}

}  // namespace
