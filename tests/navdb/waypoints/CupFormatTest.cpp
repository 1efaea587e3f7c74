#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WaypointTestSupport.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// The digits are degrees followed by minutes, so 4807.5N is 48 + 7.5 / 60 = 48.125, and south and
// west come out negative. One to three decimals are accepted, none or four are not. A longitude
// needs three degree digits, which is why 1410.467E is refused although 01410.467E is read.
TEST(CupCoordinates, ReadsAndRejects) {
  struct Case {
    const char* text;
    bool latitude;
    double expected;
  } cases[] = {
      {"4807.5N", true, 48.125},      {"4807.50N", true, 48.125},     {"4807.500N", true, 48.125},
      {"3356.767S", true, -(33 + 56.767 / 60)}, {"01410.467E", false, 14 + 10.467 / 60},
      {"00405.003W", false, -(4 + 5.003 / 60)},
      {"4807.500X", true, -9999},     {"4807500N", true, -9999},      {"4807.5000N", true, -9999},
      {"48O7.500N", true, -9999},     {"4807.N", true, -9999},        {"", true, -9999},
      {"01410.467N", false, -9999},   {"1410.467E", false, -9999},
  };
  // The flag picks the reader, since each one accepts only its own hemisphere letters: 01410.467N
  // goes to CUPToLon and must fail there for its N.
  for (const Case& c : cases) {
    const double got = c.latitude ? CUPToLat(c.text) : CUPToLon(c.text);
    EXPECT_NEAR(got, c.expected, 1e-9) << c.text;
  }
}

// Both readers return metres: 1654ft is 1654 / 3.281, about 504.11, and 1.5nm is 1.5 / 0.00053996,
// about 2778. They differ in the units they take. Nautical and statute miles are lengths only, and
// a capital M is accepted for an altitude but not for a length. A bare number counts as metres in
// both.
TEST(CupUnits, AltitudesAndLengths) {
  struct Case {
    const char* text;
    double altitude;
    double length;
  } cases[] = {
      {"504.0m", 504, 504},       {"504", 504, 504},        {"1654ft", 1654 / 3.281, 1654 / 3.281},
      {"1654FT", 1654 / 3.281, 1654 / 3.281}, {"1200F", 1200 / 3.281, 1200 / 3.281},
      {"800.0M", 800, -9999},     {"1.5nm", -9999, 1.5 / 0.00053996}, {"2ml", -9999, 2 / 0.00062137},
      {"12x", -9999, -9999},      {"m", -9999, -9999},      {"", -9999, -9999},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ReadAltitude(c.text), c.altitude, 1e-6) << c.text;
    EXPECT_NEAR(ReadLength(c.text), c.length, 1e-6) << c.text;
  }
}

// 59.9996 minutes round to 60.000 at three decimals, so the writer has to carry into the degrees:
// 4600.000N, never 4560.000N, which would name 60 minutes. The same carry turns 179.99999999 into
// 18000.000E.
TEST(CupCoordinates, WrittenWithCarry) {
  char buf[16];
  LatitudeToCUPString(45 + 59.9996 / 60, buf);
  EXPECT_STREQ(buf, "4600.000N");
  LatitudeToCUPString(-(33 + 56.767 / 60), buf);
  EXPECT_STREQ(buf, "3356.767S");
  LongitudeToCUPString(-(4 + 5.003 / 60), buf);
  EXPECT_STREQ(buf, "00405.003W");
  LongitudeToCUPString(179.99999999, buf);
  EXPECT_STREQ(buf, "18000.000E");
}

class CupLine : public zvtest::RecordTest {
protected:
  // Clearing first matters because several tests parse more than one line: a value left from the
  // line before could otherwise pass for a result of this one. A false return means the line was
  // refused.
  bool Parse(const std::string& line, const CupColumns& columns = CupColumns{}) {
    Clear();
    return ParseCUPWayPointString(line.c_str(), &wp_, columns);
  }
};

TEST_F(CupLine, ClassicLine) {
  ASSERT_TRUE(Parse("\"Lesce\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,123.500,\"Home Airfield\""));
  EXPECT_STREQ(wp_.Name, "Lesce");
  EXPECT_STREQ(wp_.Code, "LJBL");
  EXPECT_STREQ(wp_.Country, "SI");
  EXPECT_NEAR(wp_.Latitude, 46 + 21.379 / 60, 1e-9);
  EXPECT_NEAR(wp_.Longitude, 14 + 10.467 / 60, 1e-9);
  EXPECT_DOUBLE_EQ(wp_.Altitude, 504);
  EXPECT_EQ(wp_.Style, 5);
  EXPECT_EQ(wp_.Flags, AIRPORT | LANDPOINT);
  EXPECT_EQ(wp_.RunwayDir, 144);
  EXPECT_EQ(wp_.RunwayLen, 1130);
  EXPECT_STREQ(wp_.Freq, "123.500");
  EXPECT_STREQ(wp_.Comment, "Home Airfield");
  EXPECT_EQ(wp_.Format, LKW_CUP);
  EXPECT_TRUE(wp_.Visible);
  // The number equals the current list size, which is the index the record would have if it were
  // appended next.
  EXPECT_EQ(wp_.Number, static_cast<int>(WayPointList.size()));
}

// Style 1 gives a plain turnpoint with no landing flag. The empty runway direction and length come
// out as -1 and the empty frequency as an empty string, so an unknown runway stays distinct from a
// direction of 0.
TEST_F(CupLine, QuotedFieldsKeepTheirCommas) {
  ASSERT_TRUE(Parse("\"Cross Hands, A48\",\"CSS\",UK,5147.809N,00405.003W,525ft,1,,,,"
                    "\"Turn Point, A48/A476, Between Cross Hands and Gorslas\""));
  EXPECT_STREQ(wp_.Name, "Cross Hands, A48");
  EXPECT_NEAR(wp_.Altitude, 525 / 3.281, 1e-9);
  EXPECT_EQ(wp_.Flags, TURNPOINT);
  EXPECT_EQ(wp_.RunwayDir, -1);
  EXPECT_EQ(wp_.RunwayLen, -1);
  EXPECT_STREQ(wp_.Freq, "");
  EXPECT_STREQ(wp_.Comment, "Turn Point, A48/A476, Between Cross Hands and Gorslas");
}

// An unquoted name or code with quotes inside and a blank before them (a
// fuzzed file found it): no trailing blank is left once the quotes are gone,
// so the name is the same when the writer has quoted it and it is read again.
TEST_F(CupLine, NoTrailingBlankOnceStrayQuotesAreGone) {
  // The blank must be trimmed after the quotes are removed. Trimmed earlier, the field still ends
  // in a quote, and "Ende " would keep its blank.
  ASSERT_TRUE(Parse("Ende \"\"\",AB \",DE,4800.000N,00800.000E,500m,3,90,300m,,"));
  EXPECT_STREQ(wp_.Name, "Ende");
  EXPECT_STREQ(wp_.Code, "AB");
  ASSERT_TRUE(Parse("\"Ende\",\"AB\",DE,4800.000N,00800.000E,500m,3,90,300m,,"));
  EXPECT_STREQ(wp_.Name, "Ende");
}

// Commas would normally end a field, but in an unquoted description they belong to the text, two
// in a row included. Style 3 sets LANDPOINT without AIRPORT, unlike style 5.
TEST_F(CupLine, UnquotedDescriptionTakesTheRestOfTheLine) {
  ASSERT_TRUE(Parse("LF_Eng,AL A01,de,4849.700N,00838.050E,576.0m,3,60,450.0m,,Engel - Achtung: Am Ende,, Leitung !"));
  EXPECT_STREQ(wp_.Comment, "Engel - Achtung: Am Ende,, Leitung !");
  EXPECT_EQ(wp_.Flags, LANDPOINT);
  EXPECT_STREQ(wp_.Code, "AL A01");
}

TEST_F(CupLine, ColumnsFollowTheHeader) {
  CupColumns columns;
  // The rwwidth column moves the frequency and description one place to the right. Read with the
  // default layout, 30m would land in the frequency.
  ASSERT_TRUE(ParseCupHeader("name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics",
                             &columns));
  ASSERT_TRUE(Parse("\"Lesce\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,30m,123.500,\"Home, sweet\","
                    "\"user\",\"pic.jpg\"",
                    columns));
  EXPECT_STREQ(wp_.Freq, "123.500");
  EXPECT_STREQ(wp_.Comment, "Home, sweet");
  EXPECT_EQ(wp_.RunwayLen, 1130);

  // The same struct is filled again from a header in another order, so nothing of the first layout
  // may remain: the name is now the fourth field and the width is empty.
  ASSERT_TRUE(ParseCupHeader("lat,lon,elev,name,code,country,style,rwdir,rwlen,rwwidth,freq,desc", &columns));
  ASSERT_TRUE(Parse("4621.379N,01410.467E,504.0m,\"Lesce\",\"LJBL\",SI,4,144,1130.0m,,123.500,Gliders", columns));
  EXPECT_STREQ(wp_.Name, "Lesce");
  EXPECT_EQ(wp_.Style, 4);
  EXPECT_STREQ(wp_.Comment, "Gliders");

  // A waypoint line must be refused as a header, or the first waypoint of a file without a header
  // would be lost as column names.
  EXPECT_FALSE(ParseCupHeader("\"Lesce\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,,", &columns));
}

// The split writes over the fields of the line before (a reader keeps its
// vectors from line to line): each line gives what fresh vectors give,
// whether the one before had more fields, fewer or longer ones.
TEST(CupSplit, ReusedVectorsGiveWhatFreshOnesGive) {
  const char* lines[] = {
      "\"Lesce - Bled airfield with a long name\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,,123.500,\"x\"",
      "a,b",
      "\"say \"\"hi\"\"\" then,,\"\",\"open",
      "",
      ",lead,\"q,uoted\"tail,last",
      "\"Lesce\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,,123.500,\"Home, sweet\",u,p",
  };
  std::vector<std::string> kept;
  std::vector<size_t> keptStarts;
  // In the first round the kept vectors are still empty when the first line is split. The second
  // round brings that line right after the last one, so twelve fields are written over fourteen.
  for (int round = 0; round < 2; ++round) {
    for (const char* line : lines) {
      std::vector<std::string> fresh;
      std::vector<size_t> freshStarts;
      SplitCupLine(line, &fresh, &freshStarts);
      SplitCupLine(line, &kept, &keptStarts);
      EXPECT_EQ(kept, fresh) << line;
      EXPECT_EQ(keptStarts, freshStarts) << line;
    }
  }
  std::vector<std::string> f;
  std::vector<size_t> st;
  SplitCupLine("\"say \"\"hi\"\"\" then,,\"\",\"open", &f, &st);
  EXPECT_EQ(f, (std::vector<std::string>{"say \"hi\" then", "", "", "open"}));
  // Starts are byte offsets into the raw line and point at the opening quote where there is one.
  // The first field takes bytes 0 to 16, its comma is byte 17, the empty second field starts at
  // 18, the quoted empty one at 19 and the unclosed one at 22.
  EXPECT_EQ(st, (std::vector<size_t>{0, 18, 19, 22}));
}

// Headers are told by their first key in either case; waypoint lines and
// keys without their comma or blank are not headers.
TEST(CupSplit, HeaderLinesByTheirFirstKey) {
  const struct {
    const char* line;
    bool header;
  } cases[] = {
      {"name,code,country,lat,lon,elev,style", true}, {"Title,Code,Lat,Lon", true},
      {"CODE,name,lat,lon", true},                     {"country ,name", true},
      {"lat,lon,name", true},                          {"Latitude,Longitude,Name", true},
      {"lon,lat,name", true},                          {"ELEVATION,name", true},
      {"style,name", true},                            {"rwdir,name", true},
      {"rwlen,name", true},                            {"freq,name", true},
      {"desc,name", true},                             {"Description,name", true},
      {"\"Lesce\",\"LJBL\",SI,4621.379N", false},      {"names,code", false},
      {"Lesce,LJBL,SI,4621.379N,01410.467E", false},   {"", false},
      {"-----Related Tasks-----", false},              {"nam", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayBeCupHeader(c.line), c.header) << c.line;
}

TEST_F(CupLine, RejectedLines) {
  // Apart from the first, the lines look like ordinary waypoints with one thing wrong. 9107.500N
  // is 91.125 degrees, past the pole, and in the last line the extra comma pushes DE into the
  // latitude column.
  const char* lines[] = {
      "short,line",
      "\"A\",\"B\",DE,4807.500N,00900.000E,100m,1,,",                // fewer than 10 fields
      "\"A\",\"B\",DE,9107.500N,00900.000E,100m,1,,,,",               // latitude out of range
      "\"A\",\"B\",DE,4807.500N,18100.000E,100m,1,,,,",               // longitude out of range
      "\"A\",\"B\",DE,4807.500,00900.000E,100m,1,,,,",                // no hemisphere
      ",\"B\",DE,4807.500N,00900.000E,100m,1,,,,\"x\"",                // leading comma: fields shift
      "A, B,\"C\",DE,4807.500N,00900.000E,100m,1,,,,",                // unquoted comma in the name
  };
  for (const char* line : lines) {
    EXPECT_FALSE(Parse(line)) << line;
  }
}

TEST_F(CupLine, FieldLimitsAndMarks) {
  const std::string longName(40, 'N');
  const std::string longDesc(600, 'd');
  // Each text is cut to the room of its field: 29 bytes of the 40 in the name, three letters of
  // the country. A direction of 370 wraps to 10, and the code ZVHOME adds the HOME flag to a style
  // that alone gives a turnpoint.
  ASSERT_TRUE(Parse("\"" + longName + "\",\"ZVHOME\",Germany,4807.500N,00900.000E,,7,370,800.0M,"
                    "\"123.45678901234567\",\"" + longDesc + "\""));
  EXPECT_EQ(std::strlen(wp_.Name), 29u);
  EXPECT_EQ(wp_.Flags, TURNPOINT | HOME);
  EXPECT_STREQ(wp_.Country, "Ger");
  EXPECT_DOUBLE_EQ(wp_.Altitude, 0);
  EXPECT_EQ(wp_.RunwayDir, 10);
  EXPECT_EQ(wp_.RunwayLen, -1);  // a length that cannot be read is unknown
  EXPECT_STREQ(wp_.Freq, "123.4567890123");
  ASSERT_NE(wp_.Comment, nullptr);
  EXPECT_LE(std::strlen(wp_.Comment), 249u);

  ASSERT_TRUE(Parse("\"\",,,4807.500N,00900.000E,100m,1,,,,"));
  EXPECT_STREQ(wp_.Name, "");
  // Without a description the comment pointer is null, not an empty string, so code that reads it
  // has to check first. An empty name does not make the line fail.
  EXPECT_EQ(wp_.Comment, nullptr);
}

// Numbers no field can hold read as unknown, never as wrapped values.
TEST_F(CupLine, NumbersTooLargeForTheirFields) {
  // 320 nines exceed the range of a double, about 1.8e308, so the overflow happens in the
  // conversion itself and not just when the value is stored in a smaller field.
  const std::string nines(320, '9');
  struct Case {
    std::string elev, style, rwdir, rwlen;
    double altitude;
    short styleValue;
    int runwayDir, runwayLen;
  } cases[] = {
      {nines + "m", "99999", "99999999999", "99999999999m", 0, 0, -1, -1},
      {"-" + nines, "-99999", "-99999999999", nines + "m", 0, 0, -1, -1},
      {"100m", "5", "-1", "-5m", 100, 5, 359, -5},
      {"100m", "32767", "2147483647", "2147483646", 100, 32767, 2147483647 % 360, 2147483646},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elev + " " + c.style + " " + c.rwdir + " " + c.rwlen);
    ASSERT_TRUE(Parse("\"D\",\"E\",DE,4851.500N,01008.000E," + c.elev + "," + c.style + "," + c.rwdir + "," + c.rwlen +
                      ",\"123.500\",\"d\""));
    EXPECT_DOUBLE_EQ(wp_.Altitude, c.altitude);
    EXPECT_EQ(wp_.Style, c.styleValue);
    EXPECT_EQ(wp_.RunwayDir, c.runwayDir);
    EXPECT_EQ(wp_.RunwayLen, c.runwayLen);
  }
}

TEST_F(CupLine, LongMultiByteNameIsCutOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 20; ++i) name += "\xC3\xA4";  // 40 bytes of a-umlaut
  ASSERT_TRUE(Parse("\"" + name + "\",,,4807.500N,00900.000E,100m,1,,,,"));
  // The 29-byte limit falls inside the fifteenth two-byte letter, so that letter is dropped whole
  // and 14 x 2 = 28 bytes remain.
  EXPECT_EQ(std::strlen(wp_.Name), 28u);
}

}  // namespace
