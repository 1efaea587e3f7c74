/*
 * Checks the waypoint formats that hold one waypoint per line, along with the conversion of
 * coordinates and flags to and from text. Most tests hand a single line straight to a parser
 * through the fixture's Parse and then examine the shared record wp_, so the checks must follow
 * the parse they belong to. One test goes through a whole file instead, because the change from
 * Latin-1 to UTF-8 happens before the line parser sees the text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WaypointTestSupport.h"
#include "navdb/waypoints/OtherFormats.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

TEST(WinPilotCoordinates, ReadAndWritten) {
  // Minutes may have decimals or be followed by seconds: 52:30:30N is 52 + 30/60 + 30/3600 =
  // 52.508333. South and west are negative, and -9999, which no coordinate can be, marks a text
  // that cannot be read.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"52:30.000N", 52.5}, {"52:30:30N", 52.508333333}, {"008:31.150E", 8 + 31.15 / 60},
      {"35:58.322S", -(35 + 58.322 / 60)}, {"087:08.082W", -(87 + 8.082 / 60)},
      {"52:30.000", -9999}, {"5230.000N", -9999}, {"52:30.000X", -9999},
      // Fields without digits (a fuzzed file's ",:N,:E," read as a waypoint at
      // 0 N 0 E that its own written file then lost).
      {":N", -9999}, {":30.0E", -9999}, {"52:N", -9999}, {" 52:30.000N", 52.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CalculateAngle(c.text), c.expected, 1e-6) << c.text;
  }
  char buf[16];
  WaypointLatitudeToString(52.508333333, buf);
  EXPECT_STREQ(buf, "52:30:30N");
  // 59.9999 minutes are 59 minutes and 59.994 seconds, which round to 60 seconds. The carry has to
  // run through minutes and degrees, giving 11:00:00 and not 10:59:60.
  WaypointLatitudeToString(-(10 + 59.9999 / 60), buf);
  EXPECT_STREQ(buf, "11:00:00S");
  WaypointLongitudeToString(-8.5, buf);
  EXPECT_STREQ(buf, "008:30:00W");
  char flags[16] = "";
  WaypointFlagsToString(0, flags);
  EXPECT_STREQ(flags, "T");
  // Emptied again so that the expected text holds whether the function overwrites the buffer or
  // adds to it.
  flags[0] = '\0';
  WaypointFlagsToString(AIRPORT | LANDPOINT | HOME, flags);
  EXPECT_STREQ(flags, "ALH");
}

class LineTest : public zvtest::RecordTest {
protected:
  template <typename F>
  bool Parse(F parser, std::string line) {
    Clear();
    return parser(line.data(), &wp_);
  }
};

TEST_F(LineTest, WinPilot) {
  ASSERT_TRUE(Parse(ParseDAT, "17,52:30.000N,008:31.150E,1200F,AL,Aalen,Field, with a comma"));
  EXPECT_EQ(wp_.Number, 17);
  EXPECT_DOUBLE_EQ(wp_.Latitude, 52.5);
  // 1200 feet at 3.281 feet to the metre are 365.742 m. The tolerance is tight enough to tell this
  // from the exact factor 0.3048, which would give 365.76.
  EXPECT_NEAR(wp_.Altitude, 365.74, 0.01);
  EXPECT_EQ(wp_.Flags, AIRPORT | LANDPOINT);
  EXPECT_STREQ(wp_.Name, "Aalen");
  EXPECT_STREQ(wp_.Comment, "Field, with a comma");
  EXPECT_EQ(wp_.Format, LKW_DAT);

  // A letter that is no known flag is ignored rather than failing the line, and a missing comment
  // field leaves a null pointer.
  ASSERT_TRUE(Parse(ParseDAT, "3,52:30.000N,008:31.150E,100M,X,Nowhere"));
  EXPECT_EQ(wp_.Flags, 0);
  EXPECT_EQ(wp_.Comment, nullptr);

  // An empty flags field keeps the name and the comment in their places.
  ASSERT_TRUE(Parse(ParseDAT, "4,52:30.000N,008:31.150E,100M,,Name,Comment"));
  EXPECT_EQ(wp_.Flags, 0);
  EXPECT_STREQ(wp_.Name, "Name");
  EXPECT_STREQ(wp_.Comment, "Comment");

  // Each line lacks one thing the parser insists on: digits in the altitude, the altitude itself,
  // the hemisphere letter, and last the name.
  EXPECT_FALSE(Parse(ParseDAT, "5,52:30.000N,008:31.150E,M,T,NoAltitude"));
  EXPECT_FALSE(Parse(ParseDAT, "5,52:30.000N,008:31.150E,,T,EmptyAltitude"));
  EXPECT_FALSE(Parse(ParseDAT, "6,52:30.000,008:31.150E,100M,T,NoLetter"));
  EXPECT_FALSE(Parse(ParseDAT, "7,52:30.000N,008:31.150E,100M,T"));
}

TEST_F(LineTest, CompeGPS) {
  // The literal is split before the E because E is a hex digit and would otherwise be read as part
  // of the escape \xBA.
  const std::string good =
      "W  Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 Glider site";
  ASSERT_TRUE(Parse(ParseCOMPEWayPointString, good));
  EXPECT_STREQ(wp_.Name, "Aalen");
  EXPECT_NEAR(wp_.Latitude, 48.7777777777, 1e-9);
  EXPECT_NEAR(wp_.Longitude, 10.2647222222, 1e-9);
  EXPECT_DOUBLE_EQ(wp_.Altitude, 585);
  EXPECT_EQ(wp_.Flags, TURNPOINT);
  EXPECT_STREQ(wp_.Comment, "Glider site");

  // The degree sign as a lone Latin-1 byte, south and west.
  ASSERT_TRUE(Parse(ParseCOMPEWayPointString,
                    "W Sydney A 33.9461111111\xBAS 151.1772222222\xBAW 27-MAR-62 00:00:00 6.000000 Airport"));
  EXPECT_LT(wp_.Latitude, 0);
  EXPECT_LT(wp_.Longitude, 0);

  // The first line has 49 bytes. The others are longer than 64, so they are refused for the fault
  // they carry and not for their length; the third has a name of 17 letters.
  const std::string rejected[] = {
      "W  Short A 1.0\xC2\xBAN 2.0\xC2\xBA" "E 27-MAR-62 00:00:00 5.0 x",  // 64 bytes or less
      "W   Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 three blanks",
      "W  ABCDEFGHIJKLMNOPQ A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.0 x",
      "W  Aalen B 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 not A",
      "W  Aalen A 48.7777777777\xC2\xBAX 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 bad hemisphere",
      "W  Aalen A 98.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 latitude 98",
      "W  Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 high Glider site xx",
  };
  for (const std::string& line : rejected) {
    EXPECT_FALSE(Parse(ParseCOMPEWayPointString, line)) << line;
  }
}

TEST_F(LineTest, OziExplorer) {
  ASSERT_TRUE(Parse(ParseOZIWayPointString,
                    "1,GCEBB,35.972033,-87.134700,,0,1,3,0,65535,Mountain Bike Heaven  ,0,0,0,3281,6,0,17"));
  EXPECT_STREQ(wp_.Name, "GCEBB");
  EXPECT_DOUBLE_EQ(wp_.Latitude, 35.972033);
  EXPECT_DOUBLE_EQ(wp_.Longitude, -87.1347);
  // The field is in feet: 3281 / 3.281 = 1000 m. The blanks at the end of the description are
  // trimmed.
  EXPECT_NEAR(wp_.Altitude, 1000, 1e-9);
  EXPECT_STREQ(wp_.Comment, "Mountain Bike Heaven");
  EXPECT_EQ(wp_.Flags, TURNPOINT);
  EXPECT_EQ(wp_.Format, LKW_OZI);

  // -777 stands for no altitude; without terrain nothing replaces it.
  ASSERT_TRUE(Parse(ParseOZIWayPointString, "2,X,35.9,-87.1,,0,1,3,0,65535,,0,0,0,-777,6,0,17"));
  EXPECT_LT(wp_.Altitude, 0);
  EXPECT_EQ(wp_.Comment, nullptr);

  // The first line ends before the altitude field, the second has a latitude above 90.
  EXPECT_FALSE(Parse(ParseOZIWayPointString, "3,X,35.9,-87.1,,0,1,3,0,65535,,0,0,0"));
  EXPECT_FALSE(Parse(ParseOZIWayPointString, "4,X,95.9,-87.1,,0,1,3,0,65535,,0,0,0,100,6,0,17"));
}

// The 16 characters of a CompeGPS name count as characters: a Latin-1 file
// arrives in UTF-8, where each accented letter takes two bytes.
TEST_F(LineTest, CompeGPSNamesOfALatin1File) {
  // The first name has exactly 16 characters but takes 18 bytes in UTF-8, so a limit counted in
  // bytes would refuse it. The second has 17 characters and must be refused, which leaves one
  // waypoint in the first slot after the reserved ones.
  WriteWaypointFile("latin1.wpt", "G  WGS 84\r\nU  1\r\n"
                                  "W  M\xFCllerbr\xE4u_Osten A 48.1\xBAN 11.5\xBA" "E 27-MAR-62 00:00:00 520.000000 Brewery\r\n"
                                  "W  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 A 48.1\xBAN 11.5\xBA"
                                  "E 27-MAR-62 00:00:00 520.000000 seventeen letters\r\n");
  Load("latin1.wpt");
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "M\xC3\xBCllerbr\xC3\xA4u_Osten");
  EXPECT_STREQ(WayPointList[NUMRESWP].Comment, "Brewery");
}

TEST_F(LineTest, AltitudesTooLongForANumber) {
  // 320 digits read as an infinite altitude, which no calculation survives.
  const std::string huge(320, '9');
  // The two formats differ here: the WinPilot line is refused, while the OziExplorer line is kept
  // with an altitude of 0.
  EXPECT_FALSE(Parse(ParseDAT, "5,52:30.000N,008:31.150E," + huge + "M,T,Huge"));
  ASSERT_TRUE(Parse(ParseOZIWayPointString, "2,X,35.9,-87.1,,0,1,3,0,65535,,0,0,0," + huge + ",6,0,17"));
  EXPECT_EQ(wp_.Altitude, 0);
}

}  // namespace
