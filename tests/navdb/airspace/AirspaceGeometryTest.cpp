#include <GeographicLib/Geocentric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/GlobalsState.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/Airspace.h"

namespace {

AIRSPACE_ALT Msl(double m) { return {m, 0, 0, abMSL}; }
AIRSPACE_ALT Surface() { return {0, 0, -1, abAGL}; }

// A square of side 0.2 degrees with its south-west corner at (46, 7).
CAirspace_Area* Square(AIRSPACE_ALT base = Msl(1000), AIRSPACE_ALT top = Msl(2000)) {
  CPoint2DArray pts = {{46.0, 7.0}, {46.2, 7.0}, {46.2, 7.2}, {46.0, 7.2}, {46.0, 7.0}};
  CAirspace_Area* a = new CAirspace_Area(std::move(pts));
  a->Init("SQUARE", CLASSC, base, top, false);
  return a;
}

// The whole earth-centred metres of each point are the geodesy library's.
void ExpectLibraryMetres(const std::vector<std::pair<double, double>>& points) {
  for (const auto& [lat, lon] : points) {
    double X, Y, Z;
    GeographicLib::Geocentric::WGS84().Forward(lat, lon, 0, X, Y, Z);
    const CPoint2D p(lat, lon);
    ASSERT_EQ(p._x, static_cast<int>(X)) << lat << " " << lon;
    ASSERT_EQ(p._y, static_cast<int>(Y)) << lat << " " << lon;
    ASSERT_EQ(p._z, static_cast<int>(Z)) << lat << " " << lon;
  }
}

class GeometryTest : public ::testing::Test {
protected:
  void SetUp() override { earth_model_wgs84 = true; }
};

}  // namespace

TEST_F(GeometryTest, PointRoundTripsThroughEarthCentredCoordinates) {
  for (bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (auto [lat, lon] : {std::pair{46.5, 7.25}, {-33.9, -70.6}, {60.1, 179.5}, {0.5, -0.5}}) {
      CPoint2D p(lat, lon);
      CPoint2D back(p._x, p._y, p._z);
      // Whole metres of the coordinates: within a few metres.
      EXPECT_NEAR(back.Latitude(), lat, 1e-4) << wgs84;
      EXPECT_NEAR(back.Longitude(), lon, 1e-4) << wgs84;
    }
  }
}

// The whole metres of a point are those of the geodesy library on random
// points, the poles, the date line and points on whole degrees and on the
// file's minutes and seconds; longitudes past the date line too.
TEST_F(GeometryTest, EarthCentredMetresAreTheLibrarysOnes) {
  std::vector<std::pair<double, double>> points = {{90, 0},    {-90, 180}, {0, 0},     {0, 180},  {0, -180},
                                                   {45, 90},   {-45, -90}, {89.9, 1},  {1e-9, 0}, {-89.99, 3},
                                                   {0, 200},   {30, -181}, {-0.0, 0.0}};
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 20000; ++i) points.push_back({-90 + 180 * u(rng), -180 + 360 * u(rng)});
  for (int d = -90; d <= 90; d += 3)
    for (int m = 0; m < 60; m += 7)
      for (int sec = 0; sec < 60; sec += 13)
        if (d + m / 60.0 + sec / 3600.0 <= 90) points.push_back({d + m / 60.0 + sec / 3600.0, 2 * d + m / 60.0});
  ExpectLibraryMetres(points);
}

// Positions on whole seconds, as files give them (degrees + minutes / 60 +
// seconds / 3600, either hemisphere), take the tables' sines: their whole
// metres stay the library's, and so do positions a hair off a whole second,
// which do not.
TEST_F(GeometryTest, EarthCentredMetresOnWholeSecondsAreTheLibrarysOnes) {
  std::vector<std::pair<double, double>> points;
  auto dms = [](int sign, int sec) {
    return sign * (sec / 3600 + (sec % 3600 / 60) / 60.0 + (sec % 60) / 3600.0);
  };
  std::mt19937 rng(47);
  std::uniform_int_distribution<int> lat(0, 90 * 3600), lon(0, 180 * 3600), sign(0, 1);
  for (int i = 0; i < 200000; ++i) points.push_back({dms(sign(rng) ? 1 : -1, lat(rng)), dms(sign(rng) ? 1 : -1, lon(rng))});
  // The ends of the ranges, each table's last entry and the steps across it.
  for (int sec : {0, 1, 59, 60, 61, 3599, 3600, 3601, 89 * 3600 + 3599, 90 * 3600})
    for (int lonSec : {0, 59, 3599, 179 * 3600 + 3599, 180 * 3600}) points.push_back({dms(1, sec), dms(-1, lonSec)});
  for (double off : {1e-13, -1e-13, 1e-11, -1e-11, 1e-9}) points.push_back({46.5 + off, 7.25 - off});
  ExpectLibraryMetres(points);
}

TEST_F(GeometryTest, AreaBoundsInsideAndBorderDistance) {
  std::unique_ptr<CAirspace_Area> a(Square());
  EXPECT_DOUBLE_EQ(a->Bounds().minx, 7.0);
  EXPECT_DOUBLE_EQ(a->Bounds().maxy, 46.2);
  EXPECT_TRUE(a->IsHorizontalInside(7.1, 46.1));
  EXPECT_FALSE(a->IsHorizontalInside(7.3, 46.1));
  // On the box edge: outside by the strict test.
  EXPECT_FALSE(a->IsHorizontalInside(7.0, 46.1));
  EXPECT_FALSE(a->IsHorizontalInside(7.1, 46.2));

  // 0.05 degrees east of the east edge, at mid latitude.
  double bearing = 0;
  double expected = 0;
  DistanceBearing(46.1, 7.25, 46.1, 7.2, &expected, nullptr);
  double d = a->Range(7.25, 46.1, bearing);
  EXPECT_NEAR(d, expected, 30);
  EXPECT_NEAR(bearing, 270, 1);
  // Inside, nearer the north edge: negative, toward north.
  DistanceBearing(46.19, 7.1, 46.2, 7.1, &expected, nullptr);
  d = a->Range(7.1, 46.19, bearing);
  EXPECT_NEAR(d, -expected, 30);
  EXPECT_LT(d, 0);
  EXPECT_TRUE(bearing < 1 || bearing > 359) << bearing;
}

TEST_F(GeometryTest, CircleHasNinetyBorderPointsAndSignedRange) {
  CAirspace_Circle c(46.0, 7.0, 5000);
  EXPECT_EQ(c.GeoPoints().size(), 90u);
  double lat, lon, bearing;
  FindLatitudeLongitude(46.0, 7.0, 90, 5000, &lat, &lon);
  EXPECT_NEAR(c.Bounds().maxx, lon, 1e-4);  // the easternmost of the 90 points
  EXPECT_NEAR(c.Range(7.0, 46.0, bearing), -5000, 1e-6);

  FindLatitudeLongitude(46.0, 7.0, 30, 4990, &lat, &lon);
  EXPECT_NEAR(c.Range(lon, lat, bearing), -10, 0.01);
  EXPECT_NEAR(bearing, 30, 0.1);  // away from the centre
  EXPECT_TRUE(c.IsHorizontalInside(lon, lat));
  FindLatitudeLongitude(46.0, 7.0, 200, 5010, &lat, &lon);
  EXPECT_NEAR(c.Range(lon, lat, bearing), 10, 0.01);
  EXPECT_NEAR(bearing, 20, 0.1);  // toward the centre
  EXPECT_FALSE(c.IsHorizontalInside(lon, lat));
}

// A circle's border points, half of them mirrored across the centre's
// meridian, lie within 0.1 mm of the direct geodesic at every fourth
// degree, on the ellipsoid and on the sphere: random centres (the poles and
// the date line among them) and radii from metres to a thousand kilometres.
TEST_F(GeometryTest, CirclePointsAreTheDirectGeodesics) {
  std::vector<std::pair<double, double>> centres = {{0, 0}, {46, 7}, {-33.9, 179.99}, {60, -179.999}, {89.99, 0},
                                                    {-90, 10}, {90, 180}, {0, -180}};
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 300; ++i) centres.push_back({-90 + 180 * u(rng), -180 + 360 * u(rng)});
  for (bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (const auto& [lat, lon] : centres)
      for (double radius : {10.0, 1851.96, 5e4 * u(rng), 1e6 * u(rng)}) {
        const CAirspace_Circle c(lat, lon, radius);
        ASSERT_EQ(c.GeoPoints().size(), 90u);
        for (int i = 0; i < 90; ++i) {
          double elat, elon, apart;
          FindLatitudeLongitude(lat, lon, 4 * i, radius, &elat, &elon);
          const CPoint2D& p = c.GeoPoints()[i];
          DistanceBearing(elat, elon, p.Latitude(), p.Longitude(), &apart, nullptr);
          ASSERT_LT(apart, 1e-4) << wgs84 << " " << lat << " " << lon << " " << radius << " " << 4 * i;
          ASSERT_LE(std::fabs(p.Longitude()), 180) << wgs84 << " " << lat << " " << lon << " " << radius;
        }
      }
  }
  earth_model_wgs84 = true;
}

TEST_F(GeometryTest, AltitudeInsideLimitsAndExtension) {
  std::unique_ptr<CAirspace_Area> a(Square(Msl(1000), Msl(2000)));
  struct Case {
    int alt, agl, ext;
    bool inside;
  } cases[] = {{1000, 0, 0, true}, {2000, 0, 0, false}, {999, 0, 0, false}, {1999, 0, 0, true},
               {950, 0, 50, true}, {2049, 0, 50, true}, {2050, 0, 50, false}};
  for (const Case& c : cases) EXPECT_EQ(a->IsAltitudeInside(c.alt, c.agl, c.ext), c.inside) << c.alt;

  std::unique_ptr<CAirspace_Area> agl(Square(AIRSPACE_ALT{0, 0, 300, abAGL}, AIRSPACE_ALT{0, 0, 600, abAGL}));
  EXPECT_TRUE(agl->IsAltitudeInside(5000, 300, 0));
  EXPECT_FALSE(agl->IsAltitudeInside(5000, 600, 0));
  EXPECT_FALSE(agl->IsAltitudeInside(0, 299, 0));
  std::unique_ptr<CAirspace_Area> sfc(Square(Surface(), Msl(1500)));
  EXPECT_TRUE(sfc->IsAltitudeInside(100, 0, 0));
}

TEST_F(GeometryTest, CalculateDistanceVerticalAndCombined) {
  std::unique_ptr<CAirspace_Area> a(Square(Msl(1000), Msl(2000)));
  int h = 0, b = 0, v = 0;
  // Inside horizontally, between the limits nearer the top.
  EXPECT_TRUE(a->CalculateDistance(&h, &b, &v, 7.1, 46.19, 1800));
  EXPECT_EQ(v, -200);
  EXPECT_LT(h, 0);
  EXPECT_EQ(a->_3ddistance, -std::min(200, std::abs(h)));
  // At the top and at the base: inside for the distance record.
  EXPECT_TRUE(a->CalculateDistance(nullptr, nullptr, &v, 7.1, 46.1, 2000));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(a->CalculateDistance(nullptr, nullptr, &v, 7.1, 46.1, 1000));
  // Above: positive vertical distance, combined equals it.
  EXPECT_FALSE(a->CalculateDistance(&h, nullptr, &v, 7.1, 46.1, 2500));
  EXPECT_EQ(v, 500);
  EXPECT_EQ(a->_3ddistance, 500);
  // Below: nearer the base, negative.
  EXPECT_FALSE(a->CalculateDistance(&h, nullptr, &v, 7.1, 46.1, 700));
  EXPECT_EQ(v, -300);
  // Outside horizontally and vertically.
  EXPECT_FALSE(a->CalculateDistance(&h, nullptr, &v, 7.25, 46.1, 2500));
  EXPECT_GT(h, 0);
  EXPECT_EQ(a->_3ddistance, static_cast<int>(std::sqrt(500.0 * 500 + double(h) * h)));
  // Outside horizontally, inside vertically.
  a->CalculateDistance(&h, nullptr, &v, 7.25, 46.1, 1500);
  EXPECT_EQ(a->_3ddistance, h);

  // A surface base always measures against the top.
  std::unique_ptr<CAirspace_Area> sfc(Square(Surface(), Msl(2000)));
  sfc->CalculateDistance(nullptr, nullptr, &v, 7.1, 46.1, 200);
  EXPECT_EQ(v, -1800);
}

TEST_F(GeometryTest, DistanceInfoOnlyAfterComputing) {
  std::unique_ptr<CAirspace_Area> a(Square());
  bool inside = true;
  int h = 7, b = 8, v = 9;
  EXPECT_FALSE(a->GetDistanceInfo(inside, h, b, v));
  EXPECT_EQ(h, 7);
  EXPECT_EQ(v, 9);
  a->CalculateDistance(nullptr, nullptr, nullptr, 7.1, 46.1, 1500);
  a->_pos_inside_now = true;
  EXPECT_TRUE(a->GetDistanceInfo(inside, h, b, v));
  EXPECT_EQ(v, a->_vdistance);
  a->ResetWarnings();
  EXPECT_FALSE(a->GetDistanceInfo(inside, h, b, v));
}

TEST_F(GeometryTest, NameIsCutToWholeCharacters) {
  CAirspace_Circle c(46, 7, 1000);
  c.Init("0123456789012345678901234567890123456789", OTHER, Msl(0), Msl(1), false);
  EXPECT_EQ(std::strlen(c.Name()), 29u);
  // 28 ASCII bytes and a two-byte character across the 29-byte limit.
  c.Init("0123456789012345678901234567\xc3\xa9xyz", OTHER, Msl(0), Msl(1), false);
  EXPECT_STREQ(c.Name(), "0123456789012345678901234567");
}

TEST_F(GeometryTest, HashIsTheIdentity) {
  std::unique_ptr<CAirspace_Area> a(Square(AIRSPACE_ALT{0, 0, 300, abAGL}, AIRSPACE_ALT{0, 65, 0, abFL}));
  char h1[33], h2[33], small[9];
  a->Hash(h1, sizeof h1);
  EXPECT_EQ(std::strlen(h1), 32u);
  for (const char* c = h1; *c; c++) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(*c)) && !std::isupper(*c));
  // Resolved altitudes are not part of it.
  a->CalculateDistance(nullptr, nullptr, nullptr, 7.1, 46.1, 1500);
  QNH = 990;
  a->QnhChangeNotify();
  QNH = 1013.25;
  a->Hash(h2, sizeof h2);
  EXPECT_STREQ(h1, h2);
  a->Hash(small, sizeof small);
  EXPECT_EQ(std::string(small), std::string(h1).substr(0, 8));

  std::unique_ptr<CAirspace_Area> b(Square(AIRSPACE_ALT{0, 0, 300, abAGL}, AIRSPACE_ALT{0, 65, 0, abFL}));
  b->Hash(h2, sizeof h2);
  EXPECT_STREQ(h1, h2);
  b->Init("OTHER", CLASSC, *b->Base(), *b->Top(), false);
  b->Hash(h2, sizeof h2);
  EXPECT_STRNE(h1, h2);

  CAirspace_Circle c1(46, 7, 1000), c2(46, 7, 1001);
  c1.Hash(h1, sizeof h1);
  c2.Hash(h2, sizeof h2);
  EXPECT_STRNE(h1, h2);
}

TEST_F(GeometryTest, FlightLevelFollowsQnh) {
  std::unique_ptr<CAirspace_Area> a(Square(Msl(0), AIRSPACE_ALT{0, 100, 0, abFL}));
  QNH = 1013.25;
  a->QnhChangeNotify();
  EXPECT_NEAR(a->Top()->Altitude, 10000 / 3.281, 0.5);
  QNH = 1030;
  a->QnhChangeNotify();
  EXPECT_GT(a->Top()->Altitude, 10000 / 3.281 + 100);
  QNH = 1013.25;
}

TEST_F(GeometryTest, PolygonAcrossTheAntimeridian) {
  CPoint2DArray pts = {{-17.0, 179.5}, {-17.0, -179.5}, {-18.0, -179.5}, {-18.0, 179.5}, {-17.0, 179.5}};
  CAirspace_Area a(std::move(pts));
  EXPECT_TRUE(a.IsHorizontalInside(179.8, -17.5));
  EXPECT_TRUE(a.IsHorizontalInside(-179.8, -17.5));
  EXPECT_FALSE(a.IsHorizontalInside(179.0, -17.5));
  EXPECT_FALSE(a.IsHorizontalInside(-179.0, -17.5));
  double bearing;
  EXPECT_LT(a.Range(-179.9, -17.5, bearing), 0);
  EXPECT_GT(a.Range(-179.0, -17.5, bearing), 0);
  EXPECT_NEAR(bearing, 270, 1);
}

namespace {

// The border distance as a plain walk over every segment, with the
// winding number of every segment.
double PlainRange(const CAirspace_Area& a, double lon, double lat, double& bearing) {
  const CPoint2DArray& g = a.GeoPoints();
  bearing = 0;
  if (g.size() < 2) return 1e9;
  if (a.Bounds().maxx > 180 && lon < a.Bounds().minx) lon += 360;
  const CPoint2D p(lat, lon);
  unsigned best = 0;
  CPoint2D bestPoint = g[0];
  int wn = 0;
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    CPoint2D nearest(0, 0, 0);
    const unsigned d = static_cast<unsigned>(p.DistanceXYZ(g[i], g[i + 1], &nearest));
    if (i == 0 || d < best) {
      best = d;
      bestPoint = nearest;
    }
    const float left =
        static_cast<float>((g[i + 1]._lon - g[i]._lon) * (lat - g[i]._lat) - (lon - g[i]._lon) * (g[i + 1]._lat - g[i]._lat));
    if (g[i]._lat <= lat) {
      if (g[i + 1]._lat > lat && left > 0) ++wn;
    } else if (g[i + 1]._lat <= lat && left < 0) {
      --wn;
    }
  }
  const CPoint2D border(bestPoint._x, bestPoint._y, bestPoint._z);
  double distance = 0;
  DistanceBearing(lat, lon, border._lat, border._lon, &distance, &bearing);
  return wn != 0 ? -distance : distance;
}

}  // namespace

// The border distance and the inside sign of random polygons (one across the
// 180th meridian, one open) at random points, on the vertices, and on the
// lines of the bounding box, where no segment's crossing is counted: those
// of the walk over every segment.
TEST_F(GeometryTest, RangeAnswersAsThePlainWalkOverEverySegment) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(0, 1);
  auto next = [&] { return unit(rng); };
  for (const bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (int shape = 0; shape < 12; ++shape) {
      const double clat = shape == 1 ? -20 : 46 + shape, clon = shape == 1 ? 179.8 : 7 + shape;
      CPoint2DArray pts;
      const int n = 5 + shape * 3;
      for (int k = 0; k < n; ++k) {
        const double angle = 2 * M_PI * k / n, r = 0.1 + 0.2 * next();
        double lon = clon + r * 1.5 * std::sin(angle);
        if (lon > 180) lon -= 360;
        pts.emplace_back(clat + r * std::cos(angle), lon);
      }
      if (shape == 3) {
        // Flat south and north sides: points on them count crossings.
        pts = {{46.0, 7.0}, {46.2, 7.0}, {46.2, 7.2}, {46.1, 7.3}, {46.2, 7.4}, {46.0, 7.4}};
      }
      if (shape != 2) pts.push_back(pts.front());  // shape 2 stays open
      const CAirspace_Area a{CPoint2DArray(pts)};
      const rectObj b = a.Bounds();
      std::vector<std::pair<double, double>> probes;  // lat, lon
      for (int k = 0; k < 80; ++k)
        probes.push_back({b.miny - 0.1 + (b.maxy - b.miny + 0.2) * next(), b.minx - 0.1 + (b.maxx - b.minx + 0.2) * next()});
      for (const CPoint2D& p : a.GeoPoints()) probes.push_back({p._lat, p._lon});
      for (int k = 0; k <= 10; ++k) {
        const double lon = b.minx + (b.maxx - b.minx) * k / 10;
        probes.push_back({b.miny, lon});
        probes.push_back({b.maxy, lon});
        probes.push_back({std::nextafter(b.miny, -90.0), lon});
        probes.push_back({std::nextafter(b.maxy, 90.0), lon});
      }
      for (auto [lat, lon] : probes) {
        if (lon > 180) lon -= 360;
        double bearing = 0, plainBearing = 0;
        const double d = a.Range(lon, lat, bearing);
        ASSERT_EQ(d, PlainRange(a, lon, lat, plainBearing)) << shape << " " << lat << " " << lon;
        ASSERT_EQ(bearing, plainBearing) << shape << " " << lat << " " << lon;
      }
    }
  }
}
