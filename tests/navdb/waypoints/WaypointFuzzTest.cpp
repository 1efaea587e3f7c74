// Random and damaged input for the line parsers, the OpenAIP reader and the
// airfield details reader: none may crash, read past its input or hang, and
// whatever they accept must be a sound record. ZV_FUZZ_ROUNDS raises the
// number of rounds for a longer search by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "lib/ZipFile.h"
#include "navdb/waypoints/AirfieldDetails.h"
#include "navdb/waypoints/OpenAIPWaypoints.h"
#include "navdb/waypoints/OtherFormats.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// A value that is not a positive number reads as 0 or less and leaves the normal count in force.
int Rounds(int normal) {
  const char* env = std::getenv("ZV_FUZZ_ROUNDS");
  return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : normal;
}

// Damages a text the way bad files are damaged: bytes changed (often into
// separators), pieces cut out, repeated or cut off.
class Mutator {
public:
  // The seed is fixed by each test, so a failing input comes up again when the same build is run
  // again.
  explicit Mutator(unsigned seed) : rng_(seed) {}

  std::string Mutate(std::string s) {
    const int edits = 1 + Below(4);
    for (int e = 0; e < edits; ++e) {
      // On an empty text the position is 0, where inserting, erasing and cutting are all still
      // allowed. An earlier edit may have emptied the text, so this is worked out afresh for each
      // edit.
      const size_t at = s.empty() ? 0 : Below(static_cast<int>(s.size()));
      switch (Below(6)) {
        case 0:
          // An empty string has no byte to change, and writing over its terminator is not allowed.
          if (!s.empty()) s[at] = Special();
          break;
        case 1:
          s.insert(at, 1, Special());
          break;
        case 2:
          s.erase(at, 1 + Below(8));
          break;
        case 3:
          s.resize(at);
          break;
        case 4:
          // A piece of up to 40 bytes is repeated in front of itself; substr stops at the end of
          // the text by itself.
          s.insert(at, s.substr(at, 1 + Below(40)));
          break;
        default:
          // A run of up to 300 equal bytes, to overfill fixed-size fields such as the name.
          s.insert(at, std::string(1 + Below(300), Special()));
          break;
      }
    }
    return s;
  }

  std::string Random(int maxLength) {
    std::string s(Below(maxLength + 1), '\0');
    for (char& c : s) c = Special();
    return s;
  }

  // Gives 0 to n - 1, and 0 for an n of 0 or less, which also avoids a division by zero.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

private:
  // One byte in three is drawn from all 256 values, zero included, which ends a line early for a
  // parser reading a C string. The rest come from the characters the formats themselves use, so
  // that the damage gets past the first check more often. The -1 leaves out the array's own
  // terminator.
  char Special() {
    static const char kBytes[] = ",: \"'<>/=[]-.0123456789NSEWAF\r\n\t\xBA\xC2\xFF";
    if (Below(3) == 0) return static_cast<char>(Below(256));
    return kBytes[Below(sizeof(kBytes) - 1)];
  }
  std::mt19937 rng_;
};

class WaypointFuzz : public zvtest::RecordTest {
protected:
  // A parser's answer for one line given in a buffer of its own size, so that
  // the sanitizer sees any read past it.
  template <typename F>
  void Check(F parser, const std::string& line) {
    Clear();
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    // Refusing a line is a valid answer to any input; only an accepted record has to meet the
    // checks below.
    if (!parser(buf.data(), &wp_)) return;
    SCOPED_TRACE(line);
    // A length below the array's size proves that the terminator lies inside the array.
    EXPECT_LT(strnlen(wp_.Name, sizeof(wp_.Name)), sizeof(wp_.Name));
    // Written as comparisons that must hold, so a NaN fails as well.
    EXPECT_TRUE(wp_.Latitude >= -90 && wp_.Latitude <= 90) << wp_.Latitude;
    EXPECT_TRUE(wp_.Longitude >= -180 && wp_.Longitude <= 180) << wp_.Longitude;
    EXPECT_TRUE(std::isfinite(wp_.Altitude)) << wp_.Altitude;
    if (wp_.Comment != nullptr) {
      EXPECT_LE(std::strlen(wp_.Comment), static_cast<size_t>(MAX_COMMENT));
    }
  }
};

TEST_F(WaypointFuzz, LineParsersTakeAnyLine) {
  const std::string dat = "17,52:30.000N,008:31.150E,1200F,AL,Aalen,Field, with a comma";
  const std::string compe =
      "W  Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 Glider site";
  const std::string ozi = "1,GCEBB,35.972033,-87.134700,,0,1,3,0,65535,Mountain Bike Heaven  ,0,0,0,3281,6,0,17";
  Mutator m(8);
  const int rounds = Rounds(3000);
  // Each round gives every parser a damaged line of its own format and then the same noise to all
  // three, as noise belongs to no format.
  for (int i = 0; i < rounds; ++i) {
    Check(ParseDAT, m.Mutate(dat));
    Check(ParseCOMPEWayPointString, m.Mutate(compe));
    Check(ParseOZIWayPointString, m.Mutate(ozi));
    const std::string noise = m.Random(600);
    Check(ParseDAT, noise);
    Check(ParseCOMPEWayPointString, noise);
    Check(ParseOZIWayPointString, noise);
    // The remainder gives 0 to 23 bytes and is never more than the noise holds: 599 bytes give 23,
    // 600 give none.
    std::vector<char> angle(noise.begin(), noise.begin() + static_cast<long>(noise.size() % 24));
    angle.push_back('\0');
    const double a = CalculateAngle(angle.data());
    // -9999 is a proper answer for a text that cannot be read; only NaN is ruled out.
    EXPECT_FALSE(std::isnan(a));
  }
}

TEST_F(WaypointFuzz, OpenAIPReaderTakesAnyFile) {
  // Airports, navigation aids and hot spots are all present, so the damage can strike any of the
  // three lists.
  const std::string good =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\"><WAYPOINTS>"
      "<AIRPORT TYPE=\"GLIDING\"><COUNTRY>DE</COUNTRY><NAME>Aalen</NAME><ICAO>EDPA</ICAO>"
      "<GEOLOCATION><LAT>48.5</LAT><LON>9.5</LON><ELEV UNIT=\"M\">480</ELEV></GEOLOCATION>"
      "<RADIO CATEGORY=\"COMMUNICATION\"><FREQUENCY>123.500</FREQUENCY><TYPE>INFO</TYPE></RADIO>"
      "<RWY OPERATIONS=\"ACTIVE\"><NAME>09</NAME><SFC>GRAS</SFC><LENGTH UNIT=\"M\">800</LENGTH>"
      "<DIRECTION TC=\"92\"></DIRECTION></RWY></AIRPORT></WAYPOINTS>"
      "<NAVAIDS><NAVAID TYPE=\"VOR\"><NAME>Tango</NAME><ID>TGO</ID><GEOLOCATION><LAT>48.6</LAT><LON>9.2</LON>"
      "<ELEV UNIT=\"M\">800</ELEV></GEOLOCATION><RADIO><FREQUENCY>112.5</FREQUENCY></RADIO>"
      "<PARAMS><RANGE>100</RANGE></PARAMS></NAVAID></NAVAIDS>"
      "<HOTSPOTS><HOTSPOT TYPE=\"NATURAL\"><NAME>Hill</NAME><GEOLOCATION><LAT>48.6</LAT><LON>9.2</LON>"
      "<ELEV UNIT=\"M\">800</ELEV></GEOLOCATION><RELIABILITY>0.5</RELIABILITY><OCCURRENCE>AFTERNOON</OCCURRENCE>"
      "<AIRCRAFTCATEGORIES><AIRCRAFTCATEGORY>GLIDER</AIRCRAFTCATEGORY></AIRCRAFTCATEGORIES></HOTSPOT></HOTSPOTS>"
      "</OPENAIP>";
  Mutator m(103);
  const std::string path = WaypointPath("fuzz.aip");
  const int rounds = Rounds(300);
  for (int i = 0; i < rounds; ++i) {
    // Rounds 9, 19, 29 and so on use pure noise, 30 of the normal 300; the others start from the
    // good file.
    const std::string content = i % 10 == 9 ? m.Random(2000) : m.Mutate(good);
    zvtest::WriteWholeFile(path, content);
    // The list is set up anew in each round, in this order and before parsing, so that the checks
    // below see only what this round's file brought in.
    CloseWayPoints();
    InitVirtualWaypoints();
    InitWayPointCalc();
    ZZIP_FILE* fp = openzip(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    ParseOpenAIP(fp);
    ZipClose(fp);
    // The reserved slots come first and are not the reader's work, so the walk starts behind them.
    for (size_t w = NUMRESWP; w < WayPointList.size(); ++w) {
      const WAYPOINT& wp = WayPointList[w];
      SCOPED_TRACE(content);
      EXPECT_LT(strnlen(wp.Name, sizeof(wp.Name)), sizeof(wp.Name));
      EXPECT_TRUE(wp.Latitude >= -90 && wp.Latitude <= 90);
      EXPECT_TRUE(wp.Longitude >= -180 && wp.Longitude <= 180);
      EXPECT_TRUE(std::isfinite(wp.Altitude));
      // A length too great for an int must not come out negative.
      EXPECT_GE(wp.RunwayLen, 0);
    }
  }
}

TEST_F(WaypointFuzz, AirfieldDetailsReaderTakesAnyFile) {
  const std::string good = "[AALEN]\r\nCircuit left\r\n\r\nFee 10\r\n[HOMEFIELD=HOME]\r\nTower 123.5\r\n[X=PREF]\r\n";
  Mutator m(107);
  const std::string path = WaypointPath("details.txt");
  const int rounds = Rounds(300);
  for (int i = 0; i < rounds; ++i) {
    CloseWayPoints();
    InitVirtualWaypoints();
    // These are the names in the good text's headings, so the reader has waypoints to attach its
    // details to. They are added before InitWayPointCalc, which thus finds the list complete.
    for (const char* name : {"Aalen", "Homefield", "X"}) {
      WAYPOINT wp = zvtest::MakeWaypoint(name, 48, 10, AIRPORT | LANDPOINT);
      ASSERT_TRUE(AddWaypoint(wp));
    }
    InitWayPointCalc();
    std::string content = m.Mutate(good);
    // The good text has 74 bytes and four edits add at most 1200, far below the limit of 4998
    // checked below. Only the extra noise of up to 6000 bytes makes the file long enough to test
    // it.
    if (i % 5 == 4) content += m.Random(6000);
    zvtest::WriteWholeFile(path, content);
    ZZIP_FILE* fp = openzip(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    ParseAirfieldDetails(fp);
    ZipClose(fp);
    for (size_t w = NUMRESWP; w < WayPointList.size(); ++w) {
      // A waypoint whose section was damaged or missing may have no details, which is fine.
      if (WayPointList[w].Details != nullptr) {
        EXPECT_LE(std::strlen(WayPointList[w].Details), 4998u);
      }
    }
  }
}

}  // namespace
