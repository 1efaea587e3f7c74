/*
 * Builds small OpenAIP documents in memory, writes them to a waypoint file and loads that file,
 * then compares the resulting waypoint records with what each element should become. Free
 * functions put together single elements as text, and the fixture's LoadAip wraps them in the XML
 * header and root and checks the detected file type. Each load replaces the file waypoints of the
 * one before, so a test may load several times but must look its indices up again.
 * AircraftCategory is global and steers what the reader keeps, so it has to be set before loading
 * and is put back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "core/MsgToken.h"

namespace {

// The texts go in unescaped, so a name must not hold XML markup. Position, elevation and code are
// the same for each airport, which lets one set of expectations serve all of them, and inner takes
// ready-made radio or runway elements.
std::string Airport(const char* type, const char* name, const std::string& inner = "") {
  return std::string("<AIRPORT TYPE=\"") + type + "\"><COUNTRY>DE</COUNTRY><NAME>" + name +
         "</NAME><ICAO>EDXX</ICAO><GEOLOCATION><LAT>48.5</LAT><LON>9.5</LON><ELEV UNIT=\"M\">480</ELEV></GEOLOCATION>" +
         inner + "</AIRPORT>";
}

std::string Radio(const char* category, const char* type, const char* freq) {
  return std::string("<RADIO CATEGORY=\"") + category + "\"><FREQUENCY>" + freq + "</FREQUENCY><TYPE>" + type +
         "</TYPE></RADIO>";
}

// All arguments are text rather than numbers, so that a test can pass figures no number type could
// hold.
std::string Runway(const char* name, const char* sfc, const char* length, const char* tc, const char* ops = "ACTIVE") {
  return std::string("<RWY OPERATIONS=\"") + ops + "\"><NAME>" + name + "</NAME><SFC>" + sfc +
         "</SFC><LENGTH UNIT=\"M\">" + length + "</LENGTH><DIRECTION TC=\"" + tc + "\"></DIRECTION></RWY>";
}

// Three aids of which two are expected to be stored: the ILS is passed over. The NDB has an empty
// PARAMS element and no ID, so it also covers missing details.
const char* kNavaids =
    "<NAVAIDS><NAVAID TYPE=\"VOR-DME\"><COUNTRY>DE</COUNTRY><NAME>Tango</NAME><ID>TGO</ID>"
    "<GEOLOCATION><LAT>48.6</LAT><LON>9.2</LON><ELEV UNIT=\"M\">800</ELEV></GEOLOCATION>"
    "<RADIO><FREQUENCY>112.500</FREQUENCY><CHANNEL>72X</CHANNEL></RADIO>"
    "<PARAMS><RANGE UNIT=\"NM\">100</RANGE><DECLINATION>1.5</DECLINATION><ALIGNEDTOTRUENORTH>FALSE</ALIGNEDTOTRUENORTH>"
    "</PARAMS></NAVAID>"
    "<NAVAID TYPE=\"NDB\"><NAME>Kilo</NAME><GEOLOCATION><LAT>48.7</LAT><LON>9.3</LON><ELEV UNIT=\"M\">500</ELEV>"
    "</GEOLOCATION><RADIO><FREQUENCY>350</FREQUENCY></RADIO><PARAMS></PARAMS></NAVAID>"
    "<NAVAID TYPE=\"ILS\"><NAME>NotOurs</NAME><GEOLOCATION><LAT>48.7</LAT><LON>9.3</LON><ELEV UNIT=\"M\">500</ELEV>"
    "</GEOLOCATION><RADIO><FREQUENCY>110</FREQUENCY></RADIO><PARAMS></PARAMS></NAVAID></NAVAIDS>";

class OpenAIPWaypoints : public zvtest::WaypointTest {
protected:
  // The type check holds for refused content too: a document with format 1.0 or an empty list is
  // still recognised as OpenAIP, and just yields no waypoints.
  void LoadAip(const std::string& body, const char* format = "1.1") {
    WriteWaypointFile("w.aip", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"") +
                                   format + "\">" + body + "</OPENAIP>");
    Load("w.aip");
    EXPECT_EQ(WpFileType[1], LKW_OPENAIP);
  }
  void TearDown() override {
    // Without this a category set by one test would change which heliports and hot spots the next
    // one gets.
    AircraftCategory = 0;
    WaypointTest::TearDown();
  }
};

TEST_F(OpenAIPWaypoints, AirportTypes) {
  AircraftCategory = 0;  // glider
  // Eight airports go in and six come out: a glider gets neither the heliport nor XX_OTHER. The
  // unknown AF_NEWKIND is kept as an airfield of style 5, but without a comment.
  LoadAip("<WAYPOINTS>" + Airport("AF_CIVIL", "Civil") + Airport("GLIDING", "Gliders") + Airport("AD_CLOSED", "Closed") +
          Airport("AF_WATER", "Lake") + Airport("HELI_CIVIL", "Heli") + Airport("XX_OTHER", "Other") +
          Airport("AF_NEWKIND", "NewKind") + Airport("LIGHT_AIRCRAFT", "Ultra") + "</WAYPOINTS>");
  struct Case {
    const char* name;
    short style;
    int flags;
    const char* comment;
  } cases[] = {
      {"Civil", 5, AIRPORT | LANDPOINT, "Civil Airfield\r\n"},
      {"Gliders", 4, AIRPORT | LANDPOINT, "Glider site\r\n"},
      {"Closed", 1, TURNPOINT, "CLOSED Airport\r\n"},
      {"Lake", 1, TURNPOINT, "Waterfield\r\n"},
      {"NewKind", 5, AIRPORT | LANDPOINT, nullptr},
      {"Ultra", 2, AIRPORT | LANDPOINT, "Ultralight site\r\n"},
  };
  EXPECT_EQ(FileWaypoints(), 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int i = Find(c.name);
    // Find answers -1 for a missing name, so the test has to stop here before that is used as an
    // index.
    ASSERT_GE(i, 0);
    const WAYPOINT& wp = WayPointList[i];
    EXPECT_EQ(wp.Style, c.style);
    EXPECT_EQ(wp.Flags, c.flags);
    EXPECT_EQ(wp.Format, LKW_OPENAIP);
    EXPECT_STREQ(wp.Code, "EDXX");
    EXPECT_STREQ(wp.Country, "DE");
    EXPECT_DOUBLE_EQ(wp.Latitude, 48.5);
    EXPECT_DOUBLE_EQ(wp.Altitude, 480);
    // A null expectation means that the record has no comment at all, which is not the same as an
    // empty one.
    if (c.comment) {
      EXPECT_STREQ(wp.Comment, c.comment);
    } else {
      EXPECT_EQ(wp.Comment, nullptr);
    }
  }
  EXPECT_EQ(Find("Heli"), -1);
  EXPECT_EQ(Find("Other"), -1);
  // WayPointCalc runs parallel to WayPointList, so an index found in one is good for the other.
  // The closed field carries TURNPOINT alone and is therefore not landable.
  EXPECT_EQ(WayPointCalc[Find("Closed")].IsLandable, false);
  EXPECT_EQ(WayPointCalc[Find("Civil")].IsLandable, true);

  // The category is consulted while the file is read, so the change shows only after the second
  // load.
  AircraftCategory = 3;  // powered aircraft see heliports
  LoadAip("<WAYPOINTS>" + Airport("HELI_CIVIL", "Heli") + "</WAYPOINTS>");
  EXPECT_GE(Find("Heli"), 0);
}

TEST_F(OpenAIPWaypoints, RadiosAndRunways) {
  // A single radio gives the frequency even when its category is INFO. With several, the
  // COMMUNICATION one is taken, 118.100 for Two, and if there is none, as in NoComm, the frequency
  // stays empty.
  LoadAip("<WAYPOINTS>" +
          Airport("AF_CIVIL", "OneInfo", Radio("INFO", "INFO", "123.450")) +
          Airport("AF_CIVIL", "Two", Radio("INFO", "INFO", "123.450") + Radio("COMMUNICATION", "TOWER", "118.100")) +
          Airport("AF_CIVIL", "NoComm", Radio("INFO", "INFO", "123.450") + Radio("NAVIGATION", "ILS", "110.1")) +
          Airport("AF_CIVIL", "Runways",
                  Runway("09/27", "GRAS", "800", "92") + Runway("04/22", "ASPH", "1200", "41") +
                      Runway("05/23", "CONC", "1200", "51") + Runway("18/36", "ASPH", "2000", "180", "CLOSED")) +
          Airport("GLIDING", "GliderGrass", Runway("09/27", "ASPH", "700", "90")) +
          Airport("AF_CIVIL", "Zero", Runway("09/27", "GRAS", "0", "90")) + "</WAYPOINTS>");
  EXPECT_STREQ(WayPointList[Find("OneInfo")].Freq, "123.450");
  EXPECT_STREQ(WayPointList[Find("OneInfo")].Comment, "Civil Airfield\r\nInfo INFO: 123.450 MHz \r\n");
  EXPECT_STREQ(WayPointList[Find("Two")].Freq, "118.100");
  EXPECT_STREQ(WayPointList[Find("NoComm")].Freq, "");

  const WAYPOINT& rw = WayPointList[Find("Runways")];
  // The lengths are 800, 1200, 1200 and a closed 2000. The closed runway counts neither here nor
  // in the comment below, so the longest is 1200.
  EXPECT_EQ(rw.RunwayLen, 1200);
  EXPECT_EQ(rw.RunwayDir, 41);  // of two equal runways the first
  EXPECT_EQ(rw.Style, 5);
  EXPECT_EQ(std::string(rw.Comment), std::string("Civil Airfield\r\n09/27 GRAS 800m 92") + MsgToken(2179) +
                                         "\r\n04/22 ASPH 1200m 41" + MsgToken(2179) + "\r\n05/23 CONC 1200m 51" +
                                         MsgToken(2179) + "\r\n");
  // An asphalt runway does not turn a glider site into style 5; the airport's type decides.
  EXPECT_EQ(WayPointList[Find("GliderGrass")].Style, 4);
  EXPECT_EQ(WayPointList[Find("Zero")].RunwayLen, 0);
}

TEST_F(OpenAIPWaypoints, FiguresTooLongForANumber) {
  // 320 digits read as infinite; a runway or an elevation of them is none.
  const std::string huge(320, '9');
  // The brackets are part of the search so that only the whole elevation text matches. If
  // Airport's 480 is changed, find fails and replace throws.
  std::string infiniteElevation = Airport("AF_CIVIL", "HighField");
  infiniteElevation.replace(infiniteElevation.find(">480<"), 5, ">" + huge + "<");
  // The second runway's length of 99999999999 is finite but beyond a 32-bit int, and the third has
  // a plausible length with an infinite direction. Both are dropped, which leaves 800 m at 92 as
  // the only runway and the only runway line in the comment.
  LoadAip("<WAYPOINTS>" +
          Airport("AF_CIVIL", "LongRunway",
                  Runway("09/27", "GRAS", "800", "92") + Runway("04/22", "ASPH", "99999999999", "41") +
                      Runway("05/23", "ASPH", "1000", huge.c_str())) +
          infiniteElevation + "</WAYPOINTS>");
  ASSERT_GE(Find("LongRunway"), 0);
  const WAYPOINT& wp = WayPointList[Find("LongRunway")];
  EXPECT_EQ(wp.RunwayLen, 800);
  EXPECT_EQ(wp.RunwayDir, 92);
  EXPECT_EQ(std::string(wp.Comment), std::string("Civil Airfield\r\n09/27 GRAS 800m 92") + MsgToken(2179) + "\r\n");
  // A bad runway costs just that runway, but a bad elevation costs the whole airport.
  EXPECT_EQ(Find("HighField"), -1);
}

// A file declared UTF-8 but saved in Latin-1 (a fuzzed file found it in a
// frequency): its texts come as UTF-8, never as bytes a font cannot draw.
TEST_F(OpenAIPWaypoints, LatinTextsBecomeUTF8) {
  LoadAip("<WAYPOINTS>" + Airport("AF_CIVIL", "M\xFCnchen", Radio("INFO", "Inf\xF6", "123.\xFF")) + "</WAYPOINTS>");
  // The name must be looked up in its converted form: the Latin-1 byte FC is code point U+00FC,
  // which UTF-8 writes as C3 BC.
  const int i = Find("M\xC3\xBCnchen");
  ASSERT_GE(i, 0);
  const WAYPOINT& wp = WayPointList[i];
  EXPECT_STREQ(wp.Freq, "123.\xC3\xBF");
  EXPECT_STREQ(wp.Comment, "Civil Airfield\r\nInfo Inf\xC3\xB6: 123.\xC3\xBF MHz \r\n");
}

TEST_F(OpenAIPWaypoints, ListsAndTheirOrder) {
  // Airports win over navigation aids in the same file.
  LoadAip("<WAYPOINTS>" + Airport("AF_CIVIL", "Civil") + "</WAYPOINTS>" + kNavaids);
  EXPECT_EQ(FileWaypoints(), 1);

  // With no airport list in the file the navigation aids are read.
  LoadAip(kNavaids);
  ASSERT_EQ(FileWaypoints(), 2);
  const WAYPOINT& vor = WayPointList[Find("Tango")];
  EXPECT_EQ(vor.Style, 9);
  // A navigation aid is neither a turnpoint nor landable, so no flag is set.
  EXPECT_EQ(vor.Flags, 0);
  EXPECT_STREQ(vor.Freq, "112.500");
  EXPECT_STREQ(vor.Code, "TGO");
  EXPECT_EQ(std::string(vor.Comment), std::string("VOR-DME\r\nFrequency: 112.500 MHz Channel: 72X\r\nRange: 100 NM "
                                                  "Declination: 1.5") + MsgToken(2179));
  EXPECT_EQ(WayPointList[Find("Kilo")].Style, 10);

  // One element that is not an airport spoils the whole list.
  LoadAip("<WAYPOINTS>" + Airport("AF_CIVIL", "Civil") + "<NAVAID TYPE=\"VOR\"></NAVAID></WAYPOINTS>");
  EXPECT_EQ(FileWaypoints(), 0);

  // The same airport that loads under format 1.1 is refused under 1.0.
  LoadAip("<WAYPOINTS>" + Airport("AF_CIVIL", "Civil") + "</WAYPOINTS>", "1.0");
  EXPECT_EQ(FileWaypoints(), 0);
  LoadAip("<WAYPOINTS></WAYPOINTS>");
  EXPECT_EQ(FileWaypoints(), 0);
}

TEST_F(OpenAIPWaypoints, HotSpotsByAircraftCategory) {
  // The three spots differ in type and in the categories they name; the last has an unknown type
  // and no category list.
  const std::string spots =
      "<HOTSPOTS>"
      "<HOTSPOT TYPE=\"NATURAL\"><NAME>Ridge</NAME><GEOLOCATION><LAT>47.1</LAT><LON>8.1</LON><ELEV UNIT=\"M\">900</ELEV>"
      "</GEOLOCATION><RELIABILITY>0.75</RELIABILITY><OCCURRENCE>WEEKDAYS</OCCURRENCE><COMMENT>Good</COMMENT>"
      "<AIRCRAFTCATEGORIES><AIRCRAFTCATEGORY>GLIDER</AIRCRAFTCATEGORY></AIRCRAFTCATEGORIES></HOTSPOT>"
      "<HOTSPOT TYPE=\"ARTIFICIAL\"><NAME>Plant</NAME><GEOLOCATION><LAT>47.2</LAT><LON>8.2</LON><ELEV UNIT=\"M\">400</ELEV>"
      "</GEOLOCATION><RELIABILITY>0.5</RELIABILITY><OCCURRENCE>ALWAYS</OCCURRENCE>"
      "<AIRCRAFTCATEGORIES><AIRCRAFTCATEGORY>PARAGLIDER</AIRCRAFTCATEGORY></AIRCRAFTCATEGORIES></HOTSPOT>"
      "<HOTSPOT TYPE=\"OTHER\"><NAME>Odd</NAME><GEOLOCATION><LAT>47.2</LAT><LON>8.2</LON><ELEV UNIT=\"M\">400</ELEV>"
      "</GEOLOCATION><RELIABILITY>0.5</RELIABILITY><OCCURRENCE>ALWAYS</OCCURRENCE></HOTSPOT>"
      "</HOTSPOTS>";
  AircraftCategory = 0;
  LoadAip(spots);
  ASSERT_EQ(FileWaypoints(), 1);
  // This reference points into the list and must not be used after the next LoadAip, which fills
  // the list anew.
  const WAYPOINT& ridge = WayPointList[Find("Ridge")];
  EXPECT_EQ(ridge.Style, STYLE_THERMAL);
  // The reliability of 0.75 is shown as 75%, and the spot's own comment follows on a second line.
  EXPECT_STREQ(ridge.Comment, "NATURAL 75% WEEKDAYS\r\nGood");
  AircraftCategory = 1;  // paraglider
  LoadAip(spots);
  // Only the number is checked here: one spot for a glider, two for a paraglider.
  EXPECT_EQ(FileWaypoints(), 2);
}

}  // namespace
