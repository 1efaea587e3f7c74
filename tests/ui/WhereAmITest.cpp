// The where-am-I report over real data: the Natural Earth cities as the big
// city layer and a CUP file of outlanding fields, distances and directions
// checked against GeodSolve; and its nearest waypoint and airport held to a
// walk over the whole list on random waypoints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "core/DoInit.h"
#include "core/Language.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "draw/TopologyTestSupport.h"
#include "navdb/topology/NearestTopology.h"
#include "navdb/waypoints/RandomPlaces.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/WhereAmI.h"

namespace {

// The aircraft at a position, the map panned there.
void At(double lat, double lon) {
  LockFlightData();
  GPS_INFO.Latitude = lat;
  GPS_INFO.Longitude = lon;
  UnlockFlightData();
  MapWindow::PanLatitude = lat;
  MapWindow::PanLongitude = lon;
}

void ForgetPosition() {
  LockFlightData();
  GPS_INFO = NMEA_INFO{};
  UnlockFlightData();
}

class WhereAmIReport : public zvtest::MapFixture {
protected:
  void SetUp() override {
    MapFixture::SetUp();
    const std::string cup = zvtest::SharedDataPath("cup/seeyoucuprs__2018_schwarzwald_landefelder.cup");
    if (cup.empty() || zvtest::SharedDataPath("shapefiles/naturalearth_cities.shp").empty())
      GTEST_SKIP() << "shared data absent: cup, shapefiles";
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    DistanceUnit_Config = 2;  // km
    Units::NotifyUnitChanged();

    const std::string set = userData.file("_Maps/World");
    std::filesystem::create_directories(set);
    ASSERT_TRUE(zvtest::CopySharedLayer("naturalearth_cities", set));
    zvtest::WriteWholeFile(set + "/topology.tpl", "naturalearth_cities,5070,218,1,0,0,0\n");
    CopyTruncateString(szMapFile, "World");
    OpenTopology();

    std::filesystem::create_directories(userData.file("_Waypoints"));
    std::filesystem::copy_file(cup, userData.file("_Waypoints/fields.cup"));
    CloseWayPoints();
    CopyTruncateString(szWaypointFile, "fields.cup");
    szAdditionalWaypointFile[0] = '\0';
    ReadWayPoints();
    ASSERT_GT(WayPointList.size(), size_t(NUMRESWP));
  }
  void TearDown() override {
    CloseTopology();
    CloseWayPoints();
    szWaypointFile[0] = '\0';
    szMapFile[0] = '\0';
    ForgetPosition();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    MapFixture::TearDown();
  }
};

TEST_F(WhereAmIReport, NamesTheCityAndTheNearestField) {
  earth_model_wgs84 = true;
  // 1 km south-west of LF_Fünfbronn (48.61138 N, 8.49055 E), no city near.
  // GeodSolve -i 48.61138333 8.49055 48.6050 8.4810: 999.924 m, azimuth
  // -135.2 from the field: within 2 km, on its own line.
  At(48.6050, 8.4810);
  const std::string text = ComposeWhereAmI();
  EXPECT_NE(text.find("\n" + UpperCaseUTF8(MsgToken(1719)) + " " + UpperCaseUTF8(MsgToken(1721)) + "<LF_FÜNFBRONN>"),
            std::string::npos)
      << text;

  // Luxembourg, 10 km north-east of the city: the big city's line.
  At(49.675, 6.22);
  const std::string city = ComposeWhereAmI();
  // GeodSolve -i 49.6116604 6.1300028 49.675 6.22: 9585.358 m, azimuth 42.66.
  ASSERT_TRUE(NearestBigCity.Valid);
  EXPECT_NEAR(NearestBigCity.Distance, 9585.358, 0.01);
  EXPECT_NEAR(NearestBigCity.Bearing, 42.663, 0.001);
  EXPECT_NE(city.find("<LUXEMBOURG>"), std::string::npos) << city;
  EXPECT_NE(city.find(UpperCaseUTF8(std::string("10 km ") + MsgToken(1704))), std::string::npos) << city;
}

TEST_F(WhereAmIReport, NothingNearGivesTheNothingTexts) {
  At(10.0, -30.0);  // the open Atlantic
  EXPECT_EQ(ComposeWhereAmI(), UpperCaseUTF8(std::string("\n\n") + MsgToken(1725) + "\n\n" + MsgToken(1726)));
}

// The walk the report's search replaced: the nearest file waypoint within
// 70 km and the nearest airport, hot spots left out, the first in the list
// of equal distances; -1 for none.
void WalkNearest(double lat, double lon, int& nearest, int& airport) {
  nearest = airport = -1;
  double nearestDistance = 0, airportDistance = 0;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (WayPointList[i].Style == STYLE_THERMAL) continue;
    double d;
    DistanceBearing(lat, lon, WayPointList[i].Latitude, WayPointList[i].Longitude, &d, nullptr);
    if (d > 70000) continue;
    if (nearest < 0 || d < nearestDistance) nearest = int(i), nearestDistance = d;
    if (WayPointCalc[i].WpType == WPT_AIRPORT && (airport < 0 || d < airportDistance))
      airport = int(i), airportDistance = d;
  }
}

// The names the report gives, in order.
std::vector<std::string> NamesIn(const std::string& text) {
  std::vector<std::string> names;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1))
    names.push_back(text.substr(open + 1, text.find('>', open) - open - 1));
  return names;
}

class WhereAmIWaypoints : public ::testing::Test {
protected:
  bool savedModel = earth_model_wgs84;
  void SetUp() override {
    CloseWayPoints();
    AddReservedWaypoints();
  }
  void TearDown() override {
    earth_model_wgs84 = savedModel;
    CloseWayPoints();
    ForgetPosition();
  }
  // Turn points, outlandings, airports and hot spots at RandomPlace's
  // places, named by their place in the list.
  static void AddRandom(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < n; ++i) {
      double lat, lon;
      zvtest::RandomPlace(i, rng, lat, lon);
      const double kind = u(rng);
      const int flags = kind < 0.2 ? AIRPORT | LANDPOINT : kind < 0.5 ? LANDPOINT : TURNPOINT;
      char name[16];
      std::snprintf(name, sizeof name, "W%05zu", WayPointList.size());
      WAYPOINT wp{};
      CopyTruncateString(wp.Name, name);
      wp.Latitude = lat;
      wp.Longitude = lon;
      wp.Flags = flags;
      wp.Style = kind < 0.2 ? 5 : kind < 0.5 ? 3 : kind < 0.9 ? 1 : STYLE_THERMAL;
      ASSERT_TRUE(AddWaypoint(wp));
    }
    InitWayPointCalc();
  }
};

TEST_F(WhereAmIWaypoints, NearestAndAirportAsTheWalk) {
  AddRandom(1500, 31);
  std::mt19937 rng(32);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<std::pair<double, double>> at = {{zvtest::kSpotLat, zvtest::kSpotLon}, {-16.5, 180}, {-16.5, -180},
                                               {-16.4, -179.8}, {90, 0}, {-90, 45}, {89.9, 170}, {10, -30}};
  for (int i = 0; i < 20; ++i) at.push_back({46 + u(rng), 8 + u(rng)});
  for (int i = 0; i < 10; ++i) at.push_back({-17 + u(rng), 179.5 + u(rng) - (u(rng) < 0.5 ? 360 : 0)});
  for (int i = 0; i < 10; ++i) at.push_back({88.5 + 1.5 * u(rng), 360 * u(rng) - 180});
  // Just inside and just beyond the 70 km of a waypoint, most of them
  // alone (the ones round the world).
  for (size_t i = NUMRESWP; i < WayPointList.size(); i += 5 * 7) {
    for (const double range : {69990.0, 70010.0}) {
      for (const double bearing : {0.0, 180.0, 360 * u(rng)}) {
        double lat, lon;
        FindLatitudeLongitude(WayPointList[i].Latitude, WayPointList[i].Longitude, bearing, range, &lat, &lon);
        at.push_back({lat, lon});
      }
    }
  }
  for (const bool wgs84 : {true, false}) {
    earth_model_wgs84 = wgs84;
    for (const auto& [lat, lon] : at) {
      SCOPED_TRACE(testing::Message() << lat << " " << lon << " " << wgs84);
      At(lat, lon);
      int nearest, airport;
      WalkNearest(lat, lon, nearest, airport);
      const std::vector<std::string> names = NamesIn(ComposeWhereAmI());
      if (nearest < 0) {
        EXPECT_TRUE(names.empty());
        continue;
      }
      ASSERT_FALSE(names.empty());
      EXPECT_EQ(names[0], WayPointList[size_t(nearest)].Name);
      // An airport's line follows a nearest one that is none.
      const bool airportLine = airport >= 0 && airport != nearest && WayPointList[size_t(nearest)].Style != 5;
      ASSERT_EQ(names.size(), airportLine ? 2u : 1u);
      if (airportLine) {
        EXPECT_EQ(names[1], WayPointList[size_t(airport)].Name);
      }
    }
  }
  // A position that is no number names no waypoint.
  At(NAN, 8.5);
  EXPECT_TRUE(NamesIn(ComposeWhereAmI()).empty());
}

}  // namespace
