#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// A file saved with a byte-order mark whose later lines an editor wrote in
// Latin-1 ("Flugplatzstra\xDFe", "Geb\xFChr"): what is kept is valid UTF-8,
// the Latin-1 lines converted and the UTF-8 ones as they are.
TEST_F(AirfieldDetails, LatinLinesAfterAByteOrderMarkBecomeUTF8) {
  ReadDetails("\xEF\xBB\xBF[Aalen]\r\nFlugplatzstra\xDF" "e 1\r\nGeb\xC3\xBChr 10\r\nGeb\xFChr 12\r\n"
              "[Myfield]\r\n\xE9t\xE9\r\n");
  ASSERT_NE(DetailsOf("Aalen"), nullptr);
  EXPECT_STREQ(DetailsOf("Aalen"), "Flugplatzstra\xC3\x9F" "e 1\r\nGeb\xC3\xBChr 10\r\nGeb\xC3\xBChr 12\r\n");
  ASSERT_NE(DetailsOf("Myfield"), nullptr);
  EXPECT_STREQ(DetailsOf("Myfield"), "\xC3\xA9t\xC3\xA9\r\n");
}

TEST_F(AirfieldDetails, MissingFileAttachesNothing) {
  std::strcpy(szAirfieldFile, "nothere.txt");
  ReadAirfieldFile();
  EXPECT_EQ(DetailsOf("Aalen"), nullptr);
  EXPECT_EQ(AirfieldsHomeWaypoint, -1);
}

// Thousands of waypoints and sections, names repeated in other cases and
// with airfield suffixes, homes and preferred places among them, landable
// or not: the same details, home and preferred marks as a pass over every
// waypoint for each section gives.
TEST_F(AirfieldDetails, ManySectionsAsEachComparedWithEveryWaypoint) {
  const char* suffixes[] = {"", " A/F", " AF", " A/D", " AD", "=HOME"};
  std::string cup = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
  for (int i = 0; i < 3000; ++i) {
    // Names of 700 fields, each under several spellings; styles 1 (not
    // landable), 3 (outlanding) and 5 (airport).
    std::string name = (i % 3 ? "Field " : "FIELD ") + std::to_string(i % 700) + suffixes[(i / 700) % 6];
    char row[200];
    std::snprintf(row, sizeof row, "\"%s\",,,4%03d.500N,00900.000E,500m,%d,,,,\r\n", name.c_str(), i % 1000,
                  1 + 2 * (i % 3));
    cup += row;
  }
  WriteWaypointFile("w.cup", cup);
  Load("w.cup");

  const char* tags[] = {"", "=HOME", "=PREF", "=PREFERRED", " A/F", " AD", "=home"};
  std::vector<std::string> sections;
  std::string content;
  for (int k = 0; k < 1500; ++k) {
    std::string name = (k % 2 ? "field " : "Field ") + std::to_string((k * 7) % 800) + tags[k % 7];
    sections.push_back(name);
    content += "[" + name + "]\r\n" + (k % 11 ? "notes " + std::to_string(k) + "\r\n" : "") + "\r\n";
  }

  // Each section in turn against every waypoint.
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::string> details(WayPointList.size());
  std::vector<bool> preferred(WayPointList.size());
  int home = HomeWaypoint;
  for (size_t k = 0; k < sections.size(); ++k) {
    const std::string N = upper(sections[k]);
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      const std::string U = upper(WayPointList[i].Name);
      const bool landable = (WayPointList[i].Flags & (AIRPORT | LANDPOINT)) != 0;
      const bool isHome = N == U + "=HOME";
      const bool isPreferred = landable && (isHome || N == U + "=PREF" || N == U + "=PREFERRED");
      if (!isHome && !isPreferred && U != N && U != N + " A/F" && U != N + " AF" && U != N + " A/D" &&
          U != N + " AD") {
        continue;
      }
      if (isHome) home = static_cast<int>(i);
      if (isPreferred) preferred[i] = true;
      // Empty lines after the first visible one are part of the text.
      if (k % 11) details[i] = "notes " + std::to_string(k) + "\r\n\r\n";
      break;
    }
  }
  ReadDetails(content);
  int attached = 0;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    SCOPED_TRACE(WayPointList[i].Name);
    ASSERT_EQ(WayPointList[i].Details ? std::string(WayPointList[i].Details) : "", details[i]);
    ASSERT_EQ(WayPointCalc[i].Preferred, preferred[i]);
    attached += details[i].empty() ? 0 : 1;
  }
  EXPECT_EQ(HomeWaypoint, home);
  EXPECT_EQ(AirfieldsHomeWaypoint, home);
  EXPECT_GT(attached, 300);
  EXPECT_NE(std::count(preferred.begin(), preferred.end(), true), 0);
}

}  // namespace
