// The glide through terrain on small made grids: a clear path, a ridge met
// between two test points, a glider already below the safety height over
// rising and over falling ground, the safety height of the two walks, a ray
// across the 180th meridian, the first and the far obstacle, and the two
// footprints.
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../navdb/terrain/TerrainTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/GlidePolar.h"
#include "calc/GlideThroughTerrain.h"
#include "draw/MapWindow.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/RasterTerrain.h"

namespace {

constexpr double LAT = 0.01, LON = 30.0;

class GlideTerrain : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(SAFETYALTITUDETERRAIN);
    saved_.Save(MapWindow::PanLatitude);
    saved_.Save(MapWindow::PanLongitude);
    SAFETYALTITUDETERRAIN = 500;  // 50 m
    Place(LAT, LON, 1000);
  }
  void TearDown() override {
    RasterTerrain::CloseTerrain();
    FlightComputerTest::TearDown();
  }

  // Heights of a grid from its samples' positions (the one-sample look-up's:
  // sample i at left + i step).
  void Grid(double left, double top, double step, uint32_t rows, uint32_t cols,
            const std::function<double(double lat, double lon)>& height) {
    std::vector<int16_t> h(static_cast<size_t>(rows) * cols);
    for (uint32_t j = 0; j < rows; ++j)
      for (uint32_t i = 0; i < cols; ++i)
        h[j * cols + i] = static_cast<int16_t>(std::lround(height(top - j * step, left + i * step)));
    const std::string path = dir_.file("grid.dem");
    zvtest::WriteTerrainFile(path, zvtest::MakeTerrainInfo(left, top, step, rows, cols), h);
    ASSERT_TRUE(RasterTerrain::CreateTerrainMap(path.c_str()));
  }
  // Heights by the distance east of the glider (m), on a grid of 22 m
  // samples reaching 0.2 degrees east.
  void EastGrid(const std::function<double(double x)>& height, uint32_t cols = 1000) {
    Grid(LON - 0.01, LAT + 0.02, 0.0002, 200, cols, [&](double, double lon) { return height(East(lon)); });
  }
  static double East(double lon) { return (lon - LON) * 111319.49079327357; }
  static double LonAt(double x) {
    double lat, lon;
    FindLatitudeLongitude(LAT, LON, 90, x, &lat, &lon);
    return lon;
  }

  // Height lost per metre of glide on a bearing in still air.
  static double IRange(double bearing = 90) {
    return GlidePolar::MacCreadyAltitude(MACCREADY, 1.0, bearing, 0, 0, nullptr, nullptr, true, nullptr, 1e6, 1.0);
  }

  double Ray(double alt, double max_range, bool* out_of_range, double* lat = nullptr, double* lon = nullptr,
             double bearing = 90, double start_lon = LON) {
    double la, lo;
    const double d = FinalGlideThroughTerrain(bearing, LAT, start_lon, alt, calc_.get(), &la, &lo, max_range,
                                              out_of_range, nullptr);
    if (lat) *lat = la;
    if (lon) *lon = lo;
    return d;
  }
};

TEST_F(GlideTerrain, PolarGivesTheGlideRatio) {
  // The simple polar glides 10 to 1 at MacCready 0: every case below counts
  // on it.
  EXPECT_NEAR(IRange(), 0.1, 1e-9);
}

TEST_F(GlideTerrain, ClearPathEndsAtTheGlideRange) {
  Grid(LON - 0.01, LAT + 0.02, 0.001, 40, 320, [](double, double) { return 0; });
  const double A = 3000, R = A / IRange();
  // The walk tests 29 points when the limit is the glide range or beyond,
  // 30 of max_range / 30 below it: a clear path answers R either way.
  for (double max : {0.5 * R, R, 2 * R, 5 * R}) {
    bool oor = false;
    EXPECT_DOUBLE_EQ(Ray(A, max, &oor), R) << max;
    EXPECT_TRUE(oor) << max;
  }
  // Without a limit (and just below R) the 30th point, at altitude 0, is
  // tested too: the glide ends half-way between points 29 and 30, where the
  // clearance of 50 m is used up.
  for (double max : {0.0, R * (1 - 1e-9)}) {
    bool oor = true;
    EXPECT_NEAR(Ray(A, max, &oor), 29.5 / 30 * R, 2) << max;
    EXPECT_FALSE(oor) << max;
  }
}

TEST_F(GlideTerrain, RidgeBetweenTwoPointsInProportion) {
  const double A = 1000, R = A / IRange(), step = R / 30;
  struct Case {
    double height;
    double steps;  // where the glide ends, in test points
  } cases[] = {
      // Point 16 clears by 416.7 m, point 17 misses by 16.7 m.
      {400, 16 + 416.6667 / 433.3333},
      // Point 17 misses by 46.7 m.
      {430, 16 + 416.6667 / 463.3333},
      // Lower: points 19 (+16.7 m) and 20 (-16.7 m).
      {300, 19.5},
  };
  for (const Case& c : cases) {
    RasterTerrain::CloseTerrain();
    EastGrid([&](double x) { return x > 16.5 * step && x < 25 * step ? c.height : 0; });
    bool oor = true;
    double lat, lon;
    const double d = Ray(A, 2 * R, &oor, &lat, &lon);
    EXPECT_FALSE(oor) << c.height;
    EXPECT_NEAR(d, c.steps * step, 2) << c.height;
    EXPECT_NEAR(East(lon), c.steps * step, 2) << c.height;
    EXPECT_NEAR(lat, LAT, 1e-5) << c.height;
  }
}

TEST_F(GlideTerrain, AlreadyBelowOverRisingGround) {
  // 100 m over ground at 80 m with 50 m to keep: below from the start, and
  // the ground rises faster than the path pulls away.
  EastGrid([](double x) { return 80 + 0.05 * x; });
  bool oor = true;
  double lat, lon;
  EXPECT_EQ(Ray(100, 0, &oor, &lat, &lon), 0);
  EXPECT_FALSE(oor);
  EXPECT_EQ(lat, LAT);
  EXPECT_EQ(lon, LON);
}

TEST_F(GlideTerrain, BelowOverFallingValleyGoesOnAtDoubleSink) {
  // 300 m over ground at 280 m that falls 30 m per test point (100 m) to the
  // valley floor at 0: the path sinks 20 m a point while below the safety
  // height, clears it at point 4 and then sinks 10 m a point, so it reaches
  // 50 m over the floor at point 21 (at point 25 without the double sink).
  EastGrid([](double x) { return std::max(0.0, 280 - 30 * std::round(x / 100)); });
  const double R = 300 / IRange();
  ASSERT_NEAR(R / 30, 100, 1e-6);
  bool oor = true;
  EXPECT_NEAR(Ray(300, 0, &oor), 2100, 2);
  EXPECT_FALSE(oor);
}

TEST_F(GlideTerrain, SafetyHeightOfTheTwoWalks) {
  // A ridge under point 17 only, which the path passes 0.5 m above.
  SAFETYALTITUDETERRAIN = 0;
  const double A = 390.5 * 30 / 13, R = A / IRange(), step = R / 30;
  EastGrid([&](double x) { return x > 16.5 * step && x < 17.5 * step ? 390 : 0; });
  // The core keeps 1 m of clearance: the ridge stops it.
  bool oor = true;
  const double d = Ray(A, 2 * R, &oor);
  EXPECT_FALSE(oor);
  EXPECT_GT(d, 16 * step);
  EXPECT_LT(d, 17 * step);
  // The far twin keeps none, but walks every cell of the grid: past point 17
  // the path runs below the ridge, and it is met there.
  oor = true;
  basic_->Latitude = LAT;
  basic_->Longitude = LON;
  double lat, lon;
  const double far = FarFinalGlideThroughTerrain(90, basic_.get(), calc_.get(), &lat, &lon, 2 * R, &oor, A, nullptr);
  EXPECT_FALSE(oor);
  EXPECT_GT(far, 17 * step);
  EXPECT_LT(far, 17.5 * step);
  // Over flat ground it answers its limit for a clear path.
  RasterTerrain::CloseTerrain();
  EastGrid([](double) { return 0; });
  oor = false;
  EXPECT_DOUBLE_EQ(FarFinalGlideThroughTerrain(90, basic_.get(), calc_.get(), &lat, &lon, 2 * R, &oor, A, nullptr),
                   2 * R);
  EXPECT_TRUE(oor);
}

TEST_F(GlideTerrain, RayAcrossTheDateLine) {
  // The terrain lies east of the 180th meridian; the glider flies east from
  // 179.99 degrees towards a ridge at -179.97.
  Grid(-180, LAT + 0.02, 0.0002, 200, 500, [](double, double lon) { return lon >= -179.97 && lon < -179.95 ? 2000 : 0; });
  bool oor = true;
  double lat, lon;
  const double d = Ray(1000, 0, &oor, &lat, &lon, 90, 179.99);
  EXPECT_FALSE(oor);
  // 0.04 degrees away, between test points 13 and 14.
  EXPECT_GT(d, 13 * 10000.0 / 30);
  EXPECT_LT(d, 14 * 10000.0 / 30);
  EXPECT_GT(lon, -180);
  EXPECT_LT(lon, -179.97);
  EXPECT_NEAR(lat, LAT, 1e-4);
}

TEST_F(GlideTerrain, ObstaclesOnTheRealTileAgainstGdal) {
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  const std::string dem = dir_.file("N00E010.DEM");
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, dem));
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  std::ifstream ref(zvtest::FixturePath("calc/glide_terrain_reference.txt"));
  ASSERT_TRUE(ref.good());
  const double step = 1.0 / 1200;
  std::string line;
  int rays = 0;
  while (std::getline(ref, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double lat, lon, bearing, altitude, olat, olon;
    int nearest, nw, ne, sw, se;
    ASSERT_TRUE(in >> lat >> lon >> bearing >> altitude >> olat >> olon >> nearest >> nw >> ne >> sw >> se) << line;
    // A goal 15 km on, within reach.
    ClearWaypointsAndTask();
    double glat, glon;
    FindLatitudeLongitude(lat, lon, bearing, 15000, &glat, &glon);
    const int goal = AddPoint("GOAL", glat, glon, 0);
    SetTask({goal});
    Calc(goal).AltArriv[0] = 10;
    Place(lat, lon, altitude);
    calc_->WaypointDistance = 15000;
    calc_->WaypointBearing = bearing;
    CheckGlideThroughTerrain(basic_.get(), calc_.get());
    // The walk ends where it did when the table was made...
    EXPECT_NEAR(calc_->TerrainWarningLatitude, olat, 1e-6) << line;
    EXPECT_NEAR(calc_->TerrainWarningLongitude, olon, 1e-6) << line;
    // ...the height there is GDAL's, within the triangle of the four samples
    // around it...
    const double x = (olon - 10) / step, y = (1 - olat) / step;
    const double fx = std::max(0.0, x - std::floor(x + 1e-4)), fy = std::max(0.0, y - std::floor(y + 1e-4));
    const double expected = fx > fy ? nw + fx * (ne - nw) - fy * (ne - se) : nw + fy * (sw - nw) - fx * (sw - se);
    EXPECT_NEAR(calc_->ObstacleHeight, std::max(0.0, expected), 1.5) << line;
    // ...and the glide comes there within the sampling of the walk to the
    // safety height over it.
    EXPECT_LT(std::fabs(calc_->ObstacleAltArriv), 60) << line;
    EXPECT_LE(calc_->FarObstacle_AltArriv, 0) << line;
    EXPECT_EQ(std::fmod(calc_->FarObstacle_AltArriv, 50), 0) << line;
    ++rays;
  }
  EXPECT_EQ(rays, 12);
}

// A goal 3000 m east behind a plateau of 790 m from 1000 m to 2750 m: the
// walks test a point every 100 m.
class Obstacle : public GlideTerrain {
protected:
  void SetUp() override {
    GlideTerrain::SetUp();
    EastGrid([](double x) { return x > 1000 && x < 2750 ? 790 : 0; }, 300);
    goal_ = AddPoint("GOAL", LAT, LonAt(3000), 0);
    SetTask({goal_});
    Calc(goal_).AltArriv[0] = 100;
    Place(LAT, LON, 1005);
    calc_->WaypointDistance = 3000;
    calc_->WaypointBearing = 90;
  }
  int goal_ = -1;
};

TEST_F(Obstacle, FirstAndFarObstacle) {
  CheckGlideThroughTerrain(basic_.get(), calc_.get());
  // Points 16 (+5 m) and 17 (-5 m).
  EXPECT_NEAR(calc_->ObstacleDistance, 1650, 2);
  EXPECT_NEAR(East(calc_->TerrainWarningLongitude), 1650, 2);
  EXPECT_NEAR(calc_->TerrainWarningLatitude, LAT, 1e-5);
  EXPECT_EQ(calc_->ObstacleHeight, 790);
  EXPECT_NEAR(calc_->ObstacleAltReqd, 165, 0.5);
  EXPECT_NEAR(calc_->ObstacleAltArriv, 0, 0.5);
  // 50, 100 and 150 m more: the plateau's end (reached with 120 m more) is
  // met at 2150 and 2650 m, and cleared with 150 m.
  EXPECT_NEAR(calc_->FarObstacle_AltArriv, -150, 1e-9);
  EXPECT_NEAR(calc_->FarObstacle_Dist, 2650, 2);
  EXPECT_NEAR(East(calc_->FarObstacle_Lon), 2650, 2);
}

// A crest 3 km wide at its base, 1000 m high, 15 km on a 17 km way to the
// goal, on a grid of 100 m: the height the far obstacle asks for is the one
// a glide needs to clear the crest itself, not a point on its flanks.
TEST_F(GlideTerrain, TheFarObstacleIsTheCrestBetweenSamples) {
  const double crestLon = LON + 0.135, halfBase = 1500;
  const double crest = East(crestLon);
  Grid(LON - 0.0045, LAT + 0.018, 0.0009, 40, 230, [&](double, double lon) {
    return std::max(0.0, 1000 * (1 - std::fabs(East(lon) - crest) / halfBase));
  });
  const int goal = AddPoint("GOAL", LAT, LonAt(17000), 0);
  SetTask({goal});
  Calc(goal).AltArriv[0] = 100;
  Place(LAT, LON, 1500);
  calc_->WaypointDistance = 17000;
  calc_->WaypointBearing = 90;
  CheckGlideThroughTerrain(basic_.get(), calc_.get());
  ASSERT_GT(calc_->ObstacleDistance, 0);
  // The glide from the reported height clears the crest by the 50 m kept
  // (less what the crest rises between two cells), in the far walk's steps
  // of 50 m of height.
  const double needed = 1500 - calc_->FarObstacle_AltArriv;
  const double clears = 1000 + 50 + IRange() * crest;
  EXPECT_GE(needed, clears - 10);
  EXPECT_LT(needed, clears + 50);
  EXPECT_NEAR(East(calc_->FarObstacle_Lon), crest, 300);
}

TEST_F(Obstacle, ClearWayAndNoTask) {
  struct Case {
    const char* what;
    double altitude;
    bool task;
    double arrival;
    bool warning;  // the warning coordinates keep their old value
  } cases[] = {
      {"high enough", 1200, true, 100, false},
      {"no task", 1005, false, 100, false},
      {"goal out of reach", 1005, true, -1, true},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    goal_ = AddPoint("GOAL", LAT, LonAt(3000), 0);
    if (c.task) SetTask({goal_});
    Calc(goal_).AltArriv[0] = c.arrival;
    Place(LAT, LON, c.altitude);
    calc_->TerrainWarningLatitude = 7;
    calc_->TerrainWarningLongitude = 8;
    CheckGlideThroughTerrain(basic_.get(), calc_.get());
    EXPECT_EQ(calc_->TerrainWarningLatitude, c.warning ? 7 : 0) << c.what;
    EXPECT_EQ(calc_->TerrainWarningLongitude, c.warning ? 8 : 0) << c.what;
  }
}

// Ground of 200 m under the glider, 120 m within its reach and 60 m only
// within reach of the task point 15 km east.
class Footprint : public GlideTerrain {
protected:
  void SetUp() override {
    GlideTerrain::SetUp();
    saved_.Save(SafetyAltitudeMode);
    Grid(LON - 0.3, LAT + 0.2, 0.001, 400, 900, [](double, double lon) {
      const double x = East(lon);
      return x > 30000 ? 60 : std::fabs(x) < 500 ? 200 : 120;
    });
    Place(LAT, LON, 3000);
    calc_->TerrainAlt = 200;
    tp_ = AddPoint("TP", LAT, LonAt(15000), 120);
    MapWindow::PanLatitude = LAT;
    MapWindow::PanLongitude = LonAt(15000);
  }
  int tp_ = -1;
};

TEST_F(Footprint, WhichFootprints) {
  struct Case {
    int mode;
    bool task;
    double arrival;
    bool first, second;
  } cases[] = {
      {0, true, 3000, false, false}, {1, true, 3000, true, false}, {2, true, 3000, true, false},
      {3, true, 3000, true, true},   {4, true, 3000, true, true},  {4, false, 3000, true, false},
      // Arrival not above the terrain safety height.
      {3, true, 50, true, false},
  };
  for (const Case& c : cases) {
    ClearWaypointsAndTask();
    tp_ = AddPoint("TP", LAT, LonAt(15000), 120);
    if (c.task) SetTask({tp_});
    Calc(tp_).AltArriv[0] = c.arrival;
    FinalGlideTerrain = c.mode;
    calc_->GlideFootPrint_valid = calc_->GlideFootPrint2_valid = true;
    TerrainFootprint(basic_.get(), calc_.get());
    EXPECT_EQ(calc_->GlideFootPrint_valid, c.first) << c.mode << " " << c.task;
    EXPECT_EQ(calc_->GlideFootPrint2_valid, c.second) << c.mode << " " << c.task;
  }
}

TEST_F(Footprint, RaysAndTerrainBase) {
  SetTask({tp_});
  Calc(tp_).AltArriv[0] = 3000;
  FinalGlideTerrain = 3;
  TerrainFootprint(basic_.get(), calc_.get());
  ASSERT_TRUE(calc_->GlideFootPrint_valid);
  ASSERT_TRUE(calc_->GlideFootPrint2_valid);
  // Around the glider every ray is clear within the 20 km examined, so each
  // point lies at the glide range of 30 km; the polygon closes on point 0.
  const double R = 3000 / IRange();
  for (int k = 0; k < NUMTERRAINSWEEPS; ++k) {
    double d, b;
    DistanceBearing(LAT, LON, calc_->GlideFootPrint[k].y, calc_->GlideFootPrint[k].x, &d, &b);
    EXPECT_NEAR(d, R, 1) << k;
    EXPECT_NEAR(zvtest::BearingDiff(b, k * 9.0), 0, 0.01) << k;
    EXPECT_EQ(calc_->GlideFootPrint[k].m, 0);
  }
  EXPECT_EQ(calc_->GlideFootPrint[NUMTERRAINSWEEPS].x, calc_->GlideFootPrint[0].x);
  EXPECT_EQ(calc_->GlideFootPrint[NUMTERRAINSWEEPS].y, calc_->GlideFootPrint[0].y);
  EXPECT_EQ(calc_->GlideFootPrint2[NUMTERRAINSWEEPS].x, calc_->GlideFootPrint2[0].x);
  // The task point's footprint starts at its arrival, 3120 m.
  double d;
  DistanceBearing(LAT, LonAt(15000), calc_->GlideFootPrint2[0].y, calc_->GlideFootPrint2[0].x, &d, nullptr);
  EXPECT_NEAR(d, 3120 / IRange(), 1);
  // The lowest ground the glider reaches; the task point's reach does not
  // count.
  EXPECT_EQ(calc_->TerrainBase, 120);
}

}  // namespace
