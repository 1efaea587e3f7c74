// The where-am-I report over real data: the Natural Earth cities as the big
// city layer and a CUP file of outlanding fields, distances and directions
// checked against GeodSolve.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/DoInit.h"
#include "core/Language.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "draw/TopologyTestSupport.h"
#include "navdb/topology/NearestTopology.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/WhereAmI.h"

namespace {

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
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    UnlockFlightData();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    MapFixture::TearDown();
  }
  static void At(double lat, double lon) {
    LockFlightData();
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    UnlockFlightData();
    MapWindow::PanLatitude = lat;
    MapWindow::PanLongitude = lon;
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

}  // namespace
