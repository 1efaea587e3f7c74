#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "navdb/waypoints/AirfieldDetails.h"

namespace {

class AirfieldDetails : public zvtest::WaypointTest {
protected:
  void SetUp() override {
    WaypointTest::SetUp();
    WriteWaypointFile("w.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                               "\"Aalen\",,,4807.500N,00900.000E,500m,1,,,,\r\n"
                               "\"AALEN A/F\",,,4808.500N,00900.000E,500m,5,,,,\r\n"
                               "\"Myfield\",,,4809.500N,00900.000E,500m,1,,,,\r\n"
                               "\"Strip\",,,4810.500N,00900.000E,500m,3,,,,\r\n"
                               "\"Tower\",,,4811.500N,00900.000E,500m,1,,,,\r\n");
    Load("w.cup");
  }
  void TearDown() override {
    szAirfieldFile[0] = '\0';
    WaypointTest::TearDown();
  }
  void ReadDetails(const std::string& content) {
    WriteWaypointFile("details.txt", content);
    std::strcpy(szAirfieldFile, "details.txt");
    ReadAirfieldFile();
  }
  const char* DetailsOf(const char* name) { return WayPointList[Find(name)].Details; }
};

TEST_F(AirfieldDetails, SectionsMatchByName) {
  ReadDetails("before any section\r\n[Aalen A/F]\r\nnot for Aalen\r\n[aalen]\r\n\r\n  \r\nCircuit left\r\n\r\nFee 10\r\n"
              "[MYFIELD=HOME]\r\nHome notes\r\n[Tower=PREF]\r\nnot landable\r\n[Strip=PREF]\r\nShort strip\r\n"
              "[Strip]\r\nSecond text wins\r\n");
  EXPECT_STREQ(DetailsOf("Aalen"), "Circuit left\r\n\r\nFee 10\r\n");
  // [Aalen A/F] is not Aalen's; [aalen] goes to the first match, Aalen.
  EXPECT_STREQ(DetailsOf("AALEN A/F"), "not for Aalen\r\n");
  EXPECT_STREQ(DetailsOf("Myfield"), "Home notes\r\n");
  EXPECT_EQ(HomeWaypoint, Find("Myfield"));
  EXPECT_EQ(AirfieldsHomeWaypoint, Find("Myfield"));
  EXPECT_EQ(DetailsOf("Tower"), nullptr);
  EXPECT_FALSE(WayPointCalc[Find("Tower")].Preferred);
  EXPECT_TRUE(WayPointCalc[Find("Strip")].Preferred);
  EXPECT_STREQ(DetailsOf("Strip"), "Second text wins\r\n");
}

TEST_F(AirfieldDetails, SuffixesOfTheWaypointName) {
  ReadDetails("[Aalen]\r\nfirst\r\n");
  EXPECT_STREQ(DetailsOf("Aalen"), "first\r\n");
  // A waypoint named with a suffix takes a section without it.
  WriteWaypointFile("w.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                             "\"AALEN A/F\",,,4808.500N,00900.000E,500m,5,,,,\r\n");
  Load("w.cup");
  ReadDetails("[Aalen]\r\nsuffixed\r\n");
  EXPECT_STREQ(DetailsOf("AALEN A/F"), "suffixed\r\n");
}

TEST_F(AirfieldDetails, TextIsLimitedLineByLine) {
  std::string content = "[Aalen]\r\n";
  const std::string line400(400, 'x');
  for (int i = 0; i < 12; ++i) content += line400 + "\r\n";  // 12 x 402 bytes fill 4,824
  content += std::string(300, 'y') + "\r\n";                 // would pass 4,998
  content += "short tail\r\n";                                // still fits
  ReadDetails(content);
  const std::string details = DetailsOf("Aalen");
  EXPECT_LE(details.size(), 4998u);
  EXPECT_EQ(details.find('y'), std::string::npos);
  EXPECT_NE(details.find("short tail\r\n"), std::string::npos);
}

TEST_F(AirfieldDetails, MissingFileAttachesNothing) {
  std::strcpy(szAirfieldFile, "nothere.txt");
  ReadAirfieldFile();
  EXPECT_EQ(DetailsOf("Aalen"), nullptr);
  EXPECT_EQ(AirfieldsHomeWaypoint, -1);
}

}  // namespace
