// FAI sectors: the outline runs and grid lines of legs around the rules'
// limits, every point measured with GeodSolve; the cache; the task legs;
// the optimiser's layer on a flown triangle.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/ContestTestSupport.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/FAISector.h"
#include "draw/LayersTestSupport.h"
#include "lib/math/Geodesy.h"

namespace {

using MW = MapWindow;

// GeodSolve's distances (m) and first azimuths for each pair of points.
bool GeodSolve(const std::vector<std::array<double, 4>>& pairs, std::vector<double>& s12,
               std::vector<double>& azi1) {
  zvtest::TempDir dir;
  const std::string in = dir.file("in.txt");
  {
    std::ofstream f(in);
    f.precision(12);
    for (const auto& p : pairs) f << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << "\n";
  }
  FILE* out = popen(("GeodSolve -i -p 3 < " + in + " 2>/dev/null").c_str(), "r");
  if (out == nullptr) return false;
  s12.clear();
  azi1.clear();
  double a1, a2, s;
  while (fscanf(out, "%lf %lf %lf", &a1, &a2, &s) == 3) {
    azi1.push_back(a1);
    s12.push_back(s);
  }
  const int status = pclose(out);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(s12.size(), pairs.size());
  return status == 0 && s12.size() == pairs.size();
}

bool HaveGeodSolve() { return system("GeodSolve -i -p 3 < /dev/null > /dev/null 2>&1") == 0; }

struct FAISectorTest : ::testing::Test {
  unsigned savedThreshold = FAI28_45Threshold;
  bool savedWgs84 = earth_model_wgs84;
  void SetUp() override {
    InitSineTable();
    FAI28_45Threshold = 500000;
    earth_model_wgs84 = true;
    DistanceUnit_Config = 2;  // km
    Units::NotifyUnitChanged();
  }
  void TearDown() override {
    FAI28_45Threshold = savedThreshold;
    earth_model_wgs84 = savedWgs84;
  }
  static constexpr double lat1 = 46, lon1 = 7, bearing = 60;
  double lat2 = 0, lon2 = 0;
  void Leg(double c) { FindLatitudeLongitude(lat1, lon1, bearing, c, &lat2, &lon2); }
};

TEST_F(FAISectorTest, ALegUnderTenKilometresChangesNothing) {
  FAI_Sector s;
  Leg(20000);
  ASSERT_TRUE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, 0));
  const size_t points = s.m_FAIShape.size();
  const double keptLat = s.m_lat2;
  Leg(9900);
  EXPECT_FALSE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, 1));
  EXPECT_EQ(s.m_FAIShape.size(), points);
  EXPECT_EQ(s.m_lat2, keptLat);
  EXPECT_EQ(s.m_Side, 0);
}

TEST_F(FAISectorTest, RunsAndPointsOfLegsAroundTheRulesLimits) {
  if (!HaveGeodSolve()) GTEST_SKIP() << "GeodSolve is not installed";
  struct Case {
    double leg;  // m
    unsigned threshold;
    size_t outline, second;  // points: 21 per run, 10 per run at the threshold
    double firstGrid, lastGrid;  // km: totals of the first and the last grid line
  };
  const Case cases[] = {
      // Small rule only: rising edge, far arc, falling edge.
      // (A hair over 10 km: the distance back may round below it.)
      {10000.001, 500000, 63, 0, 23, 36},
      // Large triangles possible, but c/0.3 is below the threshold: no 45 % edges.
      {145000, 500000, 83, 0, 330, 580},
      // Every run but the near arc.
      {180000, 500000, 125, 0, 409, 720},
      // Large from the start: the near arc at c/0.45, no line at it.
      {230000, 500000, 84, 0, 550, 920},
      // Small region below a lowered threshold, the large band apart.
      {120000, 450000, 63, 42, 273, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leg / 1000 << " km, threshold " << c.threshold / 1000);
    FAI28_45Threshold = c.threshold;
    Leg(c.leg);
    for (int side = 0; side < 2; ++side) {
      FAI_Sector s;
      ASSERT_TRUE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, side));
      EXPECT_EQ(s.m_FAIShape.size(), c.outline);
      EXPECT_EQ(s.m_FAIShape2.size(), c.second);
      ASSERT_FALSE(s.m_FAIGridLines.empty());
      EXPECT_EQ(s.m_FAIGridLines.front().fValue, c.firstGrid);
      EXPECT_EQ(s.m_FAIGridLines.back().fValue, c.lastGrid);
      EXPECT_NE(std::string(s.m_FAIGridLines.front().szLable).find("km"), std::string::npos);

      // Every point: its distances to both leg ends by GeodSolve.
      struct Probe {
        double total;  // 0: an outline point, any total
        GeoPoint p;
      };
      std::vector<Probe> probes;
      for (const GeoPoint& p : s.m_FAIShape) probes.push_back({0, p});
      for (const GeoPoint& p : s.m_FAIShape2) probes.push_back({0, p});
      for (const GPS_Gridline_t& g : s.m_FAIGridLines)
        for (const GeoPoint& p : g.GridLine) probes.push_back({g.fValue * 1000, p});
      std::vector<std::array<double, 4>> pairs;
      for (const Probe& q : probes) {
        pairs.push_back({lat1, lon1, q.p.latitude, q.p.longitude});
        pairs.push_back({q.p.latitude, q.p.longitude, lat2, lon2});
      }
      std::vector<double> s12, azi1;
      ASSERT_TRUE(GeodSolve(pairs, s12, azi1));
      int bad = 0;
      for (size_t i = 0; i < probes.size(); ++i) {
        const double a = s12[2 * i], b = s12[2 * i + 1], T = a + b + c.leg;
        // The corners are placed on a plane: over legs of some 100 km the
        // ellipsoid's sides differ by well under 0.2 % of the total.
        const double eps = 0.002;
        const double lo = std::min({a, b, c.leg}) / T, hi = std::max({a, b, c.leg}) / T;
        const bool small = lo >= 0.28 - eps;
        const bool large = lo >= 0.25 - eps && hi <= 0.45 + eps;
        const double margin = eps * T;
        bool ok = (T < c.threshold + margin && small) || (T > c.threshold - margin && large);
        if (probes[i].total > 0) {
          // A grid line's points all make its total (a line's total is
          // rounded to a whole kilometre; the last one lies 0.5 m short).
          ok = ok && std::fabs(T - probes[i].total) < 500 + margin;
        }
        // The side: right of the leg for side 1.
        double turn = azi1[2 * i] - bearing;
        while (turn <= -180) turn += 360;
        while (turn > 180) turn -= 360;
        if (a > 1 && (side > 0 ? turn < -1e-6 : turn > 1e-6)) ok = false;
        if (!ok && ++bad < 5)
          ADD_FAILURE() << "point " << i << " a " << a << " b " << b << " T " << T << " turn " << turn;
      }
      EXPECT_EQ(bad, 0);
    }
  }
}

TEST_F(FAISectorTest, TheFirstGridLineIsTheRegionsTip) {
  Leg(100000);
  FAI_Sector s;
  ASSERT_TRUE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, 1));
  const GPS_Gridline_t& tip = s.m_FAIGridLines.front();
  for (const GeoPoint& p : tip.GridLine) {
    EXPECT_NEAR(p.latitude, tip.GridLine[0].latitude, 1e-9);
    EXPECT_NEAR(p.longitude, tip.GridLine[0].longitude, 1e-9);
  }
  EXPECT_STREQ(tip.szLable, "227km");
  EXPECT_EQ(s.m_FAIGridLines[1].fValue, 250);
  EXPECT_STREQ(s.m_FAIGridLines[1].szLable, "250");
  // A tip at 241 km is within 0.65 steps of 250: the next line is at 275.
  Leg(106000);
  ASSERT_TRUE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, 1));
  EXPECT_STREQ(s.m_FAIGridLines.front().szLable, "241km");
  EXPECT_EQ(s.m_FAIGridLines[1].fValue, 275);
}

TEST_F(FAISectorTest, TheCacheKeepsAnUnchangedLeg) {
  Leg(100000);
  FAI_Sector s;
  ASSERT_TRUE(s.CalcSectorCache(lat1, lon1, lat2, lon2, 25000, 0));
  s.m_FAIShape[0].latitude = 99;  // a mark that a recomputation would wipe
  EXPECT_TRUE(s.CalcSectorCache(lat1 + 0.9e-5, lon1 - 0.9e-5, lat2, lon2 + 0.9e-5, 25000, 0));
  EXPECT_EQ(s.m_FAIShape[0].latitude, 99);
  EXPECT_TRUE(s.CalcSectorCache(lat1 + 1.1e-5, lon1, lat2, lon2, 25000, 0));
  EXPECT_NE(s.m_FAIShape[0].latitude, 99);
  s.m_FAIShape[0].latitude = 99;
  EXPECT_TRUE(s.CalcSectorCache(lat1 + 1.1e-5, lon1, lat2, lon2, 25000, 1));
  EXPECT_NE(s.m_FAIShape[0].latitude, 99);
  s.m_FAIShape[0].latitude = 99;
  EXPECT_TRUE(s.CalcSectorCache(lat1 + 1.1e-5, lon1, lat2, lon2, 50000, 1));
  EXPECT_NE(s.m_FAIShape[0].latitude, 99);
}

TEST(FAITaskSectors, TheLegByTaskSizeAndActivePoint) {
  struct Case {
    int n, A, first, second;
  };
  const Case cases[] = {{2, 0, 0, 1}, {2, 1, 0, 1}, {3, 2, 1, 2}, {3, 1, 0, 1}, {4, 1, 2, 0}, {4, 0, 1, 2},
                        {4, 3, 1, 2}, {4, 2, 0, 1}, {5, 0, 3, 1}, {5, 2, 3, 1}, {5, 4, 3, 1}, {5, 1, 2, 3},
                        {5, 3, 1, 2}, {5, 7, 0, 1}};
  for (const Case& c : cases) {
    int first = -1, second = -1;
    ASSERT_TRUE(FAITaskSectorLeg(c.n, c.A, first, second)) << c.n << "/" << c.A;
    EXPECT_EQ(first, c.first) << c.n << "/" << c.A;
    EXPECT_EQ(second, c.second) << c.n << "/" << c.A;
  }
  int first, second;
  EXPECT_FALSE(FAITaskSectorLeg(1, 0, first, second));
  EXPECT_FALSE(FAITaskSectorLeg(6, 0, first, second));
}

TEST(FAITaskSectors, GridStepByRealScale) {
  DistanceUnit_Config = 2;
  Units::NotifyUnitChanged();
  EXPECT_DOUBLE_EQ(FAISectorGridStep(60), 100000);
  EXPECT_DOUBLE_EQ(FAISectorGridStep(50), 50000);
  EXPECT_DOUBLE_EQ(FAISectorGridStep(21), 50000);
  EXPECT_DOUBLE_EQ(FAISectorGridStep(20), 25000);
}

// The analysis charts' step is chosen in the pilot's unit and given to the
// sectors in metres: a 60 km leg gets a line every 25 km, a handful in all,
// not one every 25 m.
TEST(FAITaskSectors, ChartGridStepInMetres) {
  const struct {
    int unit;  // DistanceUnit_Config: 2 km, 0 statute miles, 1 nautical miles
    double leg;
    bool optimizer;
    double userStep;
  } cases[] = {{2, 60000, false, 25}, {2, 132000, false, 50}, {2, 600000, true, 250}, {2, 4000, true, 10},
               {2, 30000, true, 20},  {0, 60000, false, 10},  {1, 200000, false, 50}};
  for (const auto& c : cases) {
    DistanceUnit_Config = c.unit;
    Units::NotifyUnitChanged();
    EXPECT_NEAR(FAIChartGridStep(c.leg, c.optimizer) * DISTANCEMODIFY, c.userStep, 1e-9) << c.unit << " " << c.leg;
  }
  DistanceUnit_Config = 2;
  Units::NotifyUnitChanged();
  InitSineTable();
  FAI_Sector sector;
  double lat2 = 0, lon2 = 0;
  FindLatitudeLongitude(46, 7, 60, 60000, &lat2, &lon2);
  ASSERT_TRUE(sector.CalcSectorCache(46, 7, lat2, lon2, FAIChartGridStep(60000, false), 1));
  EXPECT_GE(sector.m_FAIGridLines.size(), 2u);
  EXPECT_LE(sector.m_FAIGridLines.size(), 12u);
}

// The map layers on a 120 x 160 map of some 200 km.
struct FAILayerTest : zvtest::RenderFixture {
  zvtest::TaskKept kept;
  unsigned savedThreshold = FAI28_45Threshold, savedMode = FAI_OptimizerMode;
  int savedPanTaskEdit = PanTaskEdit;
  void SetUp() override {
    RenderFixture::SetUp();
    FAI28_45Threshold = 500000;
    earth_model_wgs84 = true;
    MW::zoom._realscale = 60;
  }
  void TearDown() override {
    FAI28_45Threshold = savedThreshold;
    FAI_OptimizerMode = savedMode;
    PanTaskEdit = savedPanTaskEdit;
    CContestMgr::Instance().Reset(100);
    RenderFixture::TearDown();
  }
  ScreenProjection Map(double lat, double lon) {
    const PixelRect& rc = MW::DrawRect;
    ScreenProjection projection(lat, lon, 30, 0, {60, 80});
    double lon0, lat0, lon1, lat1;
    projection.Screen2LonLat({rc.left, rc.bottom}, lon0, lat0);
    projection.Screen2LonLat({rc.right, rc.top}, lon1, lat1);
    MW::screenbounds_latlon = rectObj{lon0, lat0, lon1, lat1};
    return projection;
  }
};

TEST_F(FAILayerTest, TaskSectorsOverTheLegOfATriangle) {
  // A triangle of four points flying to point 1: the leg from point 2 to 0.
  zvtest::SetTask({{46.0, 8.0}, {46.44, 9.13}, {45.55, 9.26}, {46.0, 8.0}});
  PanTaskEdit = -1;
  ActiveTaskPoint = 1;
  const ScreenProjection projection = Map(46.0, 8.6);
  zvtest::Pixels p(120, 160, 255);
  MW::DrawTaskSectors(p.surface, MW::DrawRect, projection);
  zvtest::ExpectMatchesReference(p, "fai_task_sectors.png");
  // Six points: none.
  zvtest::SetTask({{46.0, 8.0}, {46.44, 9.13}, {45.55, 9.26}, {45.4, 8.4}, {45.7, 8.1}, {46.0, 8.0}});
  zvtest::Pixels none(120, 160, 255);
  MW::DrawTaskSectors(none.surface, MW::DrawRect, projection);
  EXPECT_EQ(none.Count(255), 120 * 160);
}

// The sectors of the flown triangle with their distance lines; every
// distance label is whole on the map (the one by the right edge sits
// further along its line, inside).
TEST_F(FAILayerTest, OptimizerOnAFlownTriangle) {
  using namespace contesttest;
  zvtest::FontsLoaded fonts({&ZVXInfoSmallFont});
  setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  {
    ScopeLock lock(CritSec_TaskData);
    WayPointList.clear();
    AddReservedWaypoints();
  }
  FAI_OptimizerMode = 5;
  CContestMgr& mgr = CContestMgr::Instance();
  for (double t = 1; mgr.Step() % 7 != 0; ++t) mgr.Add(t, 0, 0, 0);
  mgr.Reset(100);
  const Triangle t = TriangleNamed("classic");
  Vertex start;
  FindLatitudeLongitude(t.v[0].lat, t.v[0].lon, 88, 20000, &start.lat, &start.lon);
  std::vector<Fix> fixes = FlyThrough({start, t.v[0], t.v[1], t.v[2], t.v[0]});
  StayAtFinish(fixes);
  for (const Fix& x : fixes) mgr.Add(x.time, x.lat, x.lon, x.alt);
  ASSERT_TRUE(mgr.FAI());
  ASSERT_EQ(mgr.Result(CContestMgr::TYPE_FAI_TRIANGLE)._pointArray.size(), 5u);

  AircraftCategory = 1;  // with the closing circles
  MW::zoom._resScaleOverDistanceModify = 30 / 111195.0;
  const ScreenProjection projection = Map(46.0, 8.6);
  zvtest::Pixels p(120, 160, 255);
  MW::DrawFAIOptimizer(p.surface, MW::DrawRect, projection, {60, 80});
  zvtest::ExpectMatchesReference(p, "fai_optimizer.png");

  // No triangle: nothing.
  mgr.Reset(100);
  zvtest::Pixels none(120, 160, 255);
  MW::DrawFAIOptimizer(none.surface, MW::DrawRect, projection, {60, 80});
  EXPECT_EQ(none.Count(255), 120 * 160);
  ZVUnloadMessage();
  ScopeLock lock(CritSec_TaskData);
  CloseWayPoints();
}

}  // namespace
