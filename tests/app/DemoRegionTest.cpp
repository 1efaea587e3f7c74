// The demo region of data/demo, which the run command copies into its user
// data: its profile, waypoints, airspace and map set load without a refused
// line; the home the simulator starts at is a landable airfield; gliding
// from home, the landables around are listed with their arrival heights and
// the best alternate is found; the profile names no terrain, as none ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "calc/BestAlternate.h"
#include "calc/Calculations.h"
#include "calc/GlidePolar.h"
#include "calc/ValidWayPoint.h"
#include "calc/WaypointLists.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/GlobalsState.h"
#include "core/ProfileDefaults.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"
#include "core/NMEAInfo.h"
#include "core/Profile.h"
#include "core/ProfileTestSupport.h"
#include "core/Settings.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

const std::filesystem::path kDemo = std::filesystem::path(ZV_TEST_DATA_DIR) / ".." / ".." / "data" / "demo";

unsigned PlentyOfRam() { return 0xFFFFFFFEu; }

// Lines of a file that begin with the prefix.
int CountLines(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.compare(0, prefix.size(), prefix) == 0;
  return n;
}

class DemoRegionTest : public CoreDataTest {
protected:
  void SetUp() override {
    CoreDataTest::SetUp();
    std::filesystem::copy(kDemo, dir.path(), std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    CloseTopology();
    CAirspaceManager::Instance().CloseAirspaces();
    CloseWayPoints();
    HomeWaypoint = -1;
    TopologyFreeRam = freeRam_;
    CoreDataTest::TearDown();
  }
  unsigned (*freeRam_)() = TopologyFreeRam;
};

TEST_F(DemoRegionTest, EveryFileLoadsAndTheHomeIsFound) {
  ASSERT_TRUE(ZVProfileLoad(dir.file("_Configuration/DEFAULT_PROFILE.prf").c_str()));
  EXPECT_STREQ(szWaypointFile, "DEMO.cup");
  EXPECT_STREQ(szAirspaceFile, "DEMO.txt");
  EXPECT_STREQ(szMapFile, "DEMO");

  ReadWayPoints();
  SetHome(false);
  const int points = int(WayPointList.size()) - NUMRESWP;
  EXPECT_GT(points, 100);
  // Every line but the header became a waypoint.
  EXPECT_EQ(points, CountLines(dir.file("_Waypoints/DEMO.cup"), "\""));
  ASSERT_TRUE(IsRealWaypoint(HomeWaypoint));
  const WAYPOINT& home = WayPointList[size_t(HomeWaypoint)];
  EXPECT_STREQ(home.Code, "004ACMER");
  EXPECT_NEAR(home.Latitude, 50.823, 0.01);
  EXPECT_NEAR(home.Longitude, 6.186, 0.01);
  // An airfield with its runway: 08/26, 520 m, at 190 m.
  EXPECT_EQ(home.Flags & (AIRPORT | LANDPOINT), AIRPORT | LANDPOINT);
  EXPECT_EQ(home.RunwayDir, 80);
  EXPECT_EQ(home.RunwayLen, 520);
  EXPECT_DOUBLE_EQ(home.Altitude, 190);
  EXPECT_STREQ(home.Freq, "122.875");
  // Landables all over the region, each with its runway.
  int landables = 0, runways = 0;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if ((WayPointList[i].Flags & LANDPOINT) == 0) continue;
    ++landables;
    runways += WayPointList[i].RunwayDir >= 0 && WayPointList[i].RunwayLen > 0;
  }
  EXPECT_GT(landables, 300);
  EXPECT_GT(runways, landables * 9 / 10);
  // The simulator starts there.
  EXPECT_DOUBLE_EQ(GPS_INFO.Latitude, home.Latitude);
  EXPECT_DOUBLE_EQ(GPS_INFO.Longitude, home.Longitude);

  CAirspaceManager& airspaces = CAirspaceManager::Instance();
  airspaces.ReadAirspaces();
  EXPECT_GT(airspaces.NumberofAirspaces(), 10u);
  // Every record, the one without a name too (a class G area of the file).
  EXPECT_EQ(airspaces.NumberofAirspaces(), size_t(CountLines(dir.file("_Airspaces/DEMO.txt"), "AC ")));

  TopologyFreeRam = PlentyOfRam;
  OpenTopology();
  int layers = 0;
  for (const Topology* layer : TopoStore) {
    if (layer == nullptr) continue;
    ++layers;
    EXPECT_TRUE(layer->IsOpen());
    EXPECT_GT(layer->NumShapes(), 0);
  }
  EXPECT_EQ(layers, 2);
  EXPECT_EQ(ZVTopo, 2);  // the category form

  const std::string log = Log();
  for (const char* refused : {"refused", "skipped", "ERROR", "FAILED", "No topology", "No waypoint file"})
    EXPECT_EQ(log.find(refused), std::string::npos) << refused << "\n" << log;
}


// Great-circle metres on the mean Earth sphere: within a few metres of the
// ellipsoid over the tens of kilometres asked here.
double SphereMetres(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180, a = std::sin((lat2 - lat1) * r / 2), b = std::sin((lon2 - lon1) * r / 2);
  return 2 * 6371008.8 * std::asin(std::sqrt(a * a + std::cos(lat1 * r) * std::cos(lat2 * r) * b * b));
}

// Gliding east from home at 1000 m above it, one fix a second through the
// calculation passes as the calculation thread runs them: the nearest
// landables page lists the landables around, each with the height it is reached at (the height above
// it, less the glide there at the polar's best ratio of 40 in still air with
// MacCready 0, less the 300 m arrival margin), and home is the best alternate.
TEST_F(DemoRegionTest, GlidingFromHomeListsTheLandablesWithTheirArrivalHeights) {
  ASSERT_TRUE(ZVProfileLoad(dir.file("_Configuration/DEFAULT_PROFILE.prf").c_str()));
  ZVProfileInitRuntime();
  InitSineTable();
  ReadWayPoints();
  SetHome(false);
  ASSERT_TRUE(IsRealWaypoint(HomeWaypoint));
  const WAYPOINT home = WayPointList[size_t(HomeWaypoint)];

  // sink(V) = -(0.0005 V^2 + 0.3125) m/s: best ratio 40 at 25 m/s.
  POLAR[0] = -0.01;
  POLAR[1] = 0;
  POLAR[2] = -0.015625;
  GlidePolar::SetBallast();
  ASSERT_NEAR(GlidePolar::bestld, 40, 0.01);  // the speed steps of the polar search
  MACCREADY = 0;
  GlidePolar::SafetyMacCready = 0;
  AutoWindMode = 0;
  ASSERT_DOUBLE_EQ(SAFETYALTITUDEARRIVAL, 3000);  // the factory 300 m

  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ResetFlightStats(basic.get(), calc.get());
  // A new program's timers: the lists are due at the first fix.
  ResetBestAlternateState();
  ResetWaypointListsState();
  const double altitude = home.Altitude + 1000;
  for (int t = 0; t < 60; ++t) {
    basic->Time = 36000 + t;
    basic->Latitude = home.Latitude;
    basic->Longitude = home.Longitude + t * 25 / (111195 * std::cos(home.Latitude * M_PI / 180));
    basic->Altitude = altitude;
    basic->Speed = 25;
    basic->TrackBearing = 90;
    basic->NAVWarning = false;
    DoCalculationsVario(basic.get(), calc.get());
    if (DoCalculations(basic.get(), calc.get()) == 1) DoCalculationsSlow(basic.get(), calc.get());
  }
  EXPECT_TRUE(calc->Flying);
  // The nearest landables as their page asks for them.
  ZVForceDoNearest = true;
  DoNearest(basic.get(), calc.get());

  // The nearest landable, found here over the whole list.
  int nearest = -1;
  double nearestMetres = 1e30;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if ((WayPointList[i].Flags & LANDPOINT) == 0) continue;
    const double d = SphereMetres(basic->Latitude, basic->Longitude, WayPointList[i].Latitude, WayPointList[i].Longitude);
    if (d < nearestMetres) nearestMetres = d, nearest = int(i);
  }
  ASSERT_GE(nearest, 0);

  int listed = 0;
  bool nearestListed = false;
  for (int k = 0; k < MAXNEAREST && ValidWayPoint(SortedLandableIndex[k]); ++k) {
    const int wp = SortedLandableIndex[k];
    const WAYPOINT& w = WayPointList[size_t(wp)];
    SCOPED_TRACE(w.Name);
    EXPECT_NE(w.Flags & LANDPOINT, 0) << "a turn point among the landables";
    const double d = SphereMetres(basic->Latitude, basic->Longitude, w.Latitude, w.Longitude);
    const double expected = altitude - w.Altitude - d / 40 - 300;
    EXPECT_NEAR(WayPointCalc[size_t(wp)].AltArriv[AltArrivMode], expected, 2 + d / 40 * 0.01);
    nearestListed |= wp == nearest;
    ++listed;
  }
  EXPECT_GE(listed, 10);
  EXPECT_TRUE(nearestListed) << WayPointList[size_t(nearest)].Name;
  EXPECT_EQ(BestAlternate, HomeWaypoint);
}

// No terrain of the region is at hand to ship: the profile names none (the
// factory name would be looked for and refused at every start) and the map
// folder holds none, so the pickers offer none.
TEST_F(DemoRegionTest, NamesNoTerrainAsNoneShips) {
  ASSERT_TRUE(ZVProfileLoad(dir.file("_Configuration/DEFAULT_PROFILE.prf").c_str()));
  EXPECT_STREQ(szTerrainFile, "");
  for (const auto& e : std::filesystem::recursive_directory_iterator(kDemo)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(ext, ".dem") << e.path();
  }
  RasterTerrain::OpenTerrain();
  EXPECT_EQ(RasterTerrain::TerrainMap, nullptr);
  EXPECT_EQ(Log().find("INVALID TERRAIN"), std::string::npos) << Log();
}

}  // namespace
