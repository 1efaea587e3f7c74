// The demo region of data/demo, which the run command copies into its user
// data: its profile, waypoints, airspace and map set load without a refused
// line, and the home the simulator starts at is found.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Globals.h"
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

}  // namespace
