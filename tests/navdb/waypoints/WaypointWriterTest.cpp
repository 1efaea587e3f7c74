#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "lib/TextFile.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"

namespace {

using zvtest::WaypointTest;

struct Snapshot {
  std::string name, comment, code, freq;
  double lat, lon, alt;
  int flags, style, rwdir, rwlen;
};

std::vector<Snapshot> TakeSnapshot() {
  std::vector<Snapshot> out;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    out.push_back({wp.Name, wp.Comment ? wp.Comment : "", wp.Code, wp.Freq, wp.Latitude, wp.Longitude, wp.Altitude,
                   wp.Flags, wp.Style, wp.RunwayDir, wp.RunwayLen});
  }
  return out;
}

// A comment as a writer that keeps max bytes leaves it for the reader: cut on
// a character boundary, trailing blanks dropped.
std::string Cut(const std::string& comment, size_t max) {
  if (comment.size() <= max) return comment;
  std::vector<char> buf(max + 1);
  CopyTruncateString(buf.data(), buf.size(), comment.c_str());
  std::string out = buf.data();
  while (out.size() > 2 && out.back() == ' ') out.pop_back();
  return out;
}

const char* kCupHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";

class WaypointWriter : public WaypointTest {
protected:
  // Reads, writes back, reads again: the same waypoints within what the
  // format keeps.
  void RoundTrip(const std::string& file, double positionTolerance, double altitudeTolerance, size_t commentBytes) {
    Load(file);
    const std::vector<Snapshot> before = TakeSnapshot();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(WaypointWriteFiles());
    Load(file);
    const std::vector<Snapshot> after = TakeSnapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      SCOPED_TRACE(before[k].name);
      EXPECT_EQ(after[k].name, before[k].name);
      EXPECT_NEAR(after[k].lat, before[k].lat, positionTolerance);
      EXPECT_NEAR(after[k].lon, before[k].lon, positionTolerance);
      EXPECT_NEAR(after[k].alt, before[k].alt, altitudeTolerance);
      EXPECT_EQ(after[k].comment, Cut(before[k].comment, commentBytes));
      EXPECT_EQ(after[k].flags, before[k].flags);
    }
  }
};

TEST_F(WaypointWriter, CupRoundTripKeepsEveryField) {
  WriteWaypointFile("w.cup", std::string(kCupHeader) +
                                 "\"Cross, Hands\",\"CSS\",UK,5147.809N,00405.003W,160m,1,,,,\"Turn Point, A48/A476\"\r\n"
                                 "\"Lesce \"\"Bled\"\"\",\"LJBL\",SI,4621.379N,01410.467E,504.0m,5,144,1130.0m,123.500,Home\r\n"
                                 "\"S\xC3\xBC" "d\",,,3356.767S,15110.633E,6m,3,,,,\r\n");
  RoundTrip("w.cup", 1e-9, 0, MAX_COMMENT);
  const int lesce = Find("Lesce \"Bled\"");  // a doubled quote inside a quoted name is one quote
  ASSERT_GE(lesce, 0);
  EXPECT_EQ(WayPointList[lesce].RunwayDir, 144);
  EXPECT_EQ(WayPointList[lesce].RunwayLen, 1130);
  EXPECT_STREQ(WayPointList[lesce].Freq, "123.500");
  EXPECT_STREQ(WayPointList[lesce].Code, "LJBL");
  EXPECT_STREQ(WayPointList[lesce].Country, "SI");
  EXPECT_GE(Find("Cross, Hands"), 0);
}

TEST_F(WaypointWriter, CupRealFilesRoundTrip) {
  for (const char* file : {"cup/seeyoucuprs__2018_schwarzwald_landefelder.cup", "cup/seeyoucuprs__EC25.cup"}) {
    SCOPED_TRACE(file);
    const std::string path = zvtest::SharedDataPath(file);
    if (path.empty()) GTEST_SKIP() << "shared data absent";
    std::filesystem::copy_file(path, WaypointPath("real.cup"), std::filesystem::copy_options::overwrite_existing);
    // Elevations are written in whole metres.
    RoundTrip("real.cup", 1e-9, 0.5, MAX_COMMENT);
  }
}

TEST_F(WaypointWriter, CupTaskSectionSurvivesARewrite) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/aerofiles__simple.cup");
  const std::string original = zvtest::ReadWholeFile(path);
  std::filesystem::copy_file(path, WaypointPath("simple.cup"));
  RoundTrip("simple.cup", 1e-9, 0.5, MAX_COMMENT);
  const std::string written = zvtest::ReadWholeFile(WaypointPath("simple.cup"));
  const size_t task = original.find("-----Related Tasks");
  ASSERT_NE(task, std::string::npos);
  ASSERT_NE(written.find("-----Related Tasks"), std::string::npos);
  EXPECT_EQ(written.substr(written.find("-----Related Tasks")), original.substr(task));
}

TEST_F(WaypointWriter, WinPilotRoundTripAndTheHomeBit) {
  WriteWaypointFile("w.dat", "1,52:30:00N,008:31:09E,100M,TH,Alpha,first, with comma\r\n"
                             "2,52:31:00N,008:32:00E,200M,ALH,Bravo,\r\n"
                             "3,52:32:00S,008:33:00W,300M,,Charlie\r\n");
  Load("w.dat");
  HomeWaypoint = Find("Bravo");
  ASSERT_TRUE(WaypointWriteFiles());
  Load("w.dat");
  EXPECT_EQ(WayPointList[Find("Alpha")].Flags, TURNPOINT);
  EXPECT_EQ(WayPointList[Find("Bravo")].Flags, AIRPORT | LANDPOINT | HOME);
  // No flag letter is written as T.
  EXPECT_EQ(WayPointList[Find("Charlie")].Flags, TURNPOINT);
  EXPECT_STREQ(WayPointList[Find("Alpha")].Comment, "first, with comma");
  EXPECT_EQ(WayPointList[Find("Bravo")].Number, 2);
  RoundTrip("w.dat", 1.0 / 3600, 0.5, MAX_COMMENT);
}

TEST_F(WaypointWriter, WinPilotFixtureRoundTrip) {
  std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/schwarzwald.dat"), WaypointPath("s.dat"));
  RoundTrip("s.dat", 1.0 / 3600, 0.5, MAX_COMMENT);
}

TEST_F(WaypointWriter, OziExplorerRoundTrip) {
  std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/schwarzwald.wpt"), WaypointPath("s.wpt"));
  // Altitudes go through whole feet, comments are cut to 40 bytes.
  RoundTrip("s.wpt", 1e-6, 0.2, 40);
  const std::string written = zvtest::ReadWholeFile(WaypointPath("s.wpt"));
  EXPECT_EQ(written.rfind("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n1,", 0), 0u);
}

// An OziExplorer file is written in the Windows code page. Texts whose code
// page bytes are valid UTF-8 (a fuzzed file found it: "\xC3\x83\xC2\xA9"
// is C3 A9 there, which reads back as one letter) would change with every
// save where they come first, the reader taking such lines as UTF-8.
TEST_F(WaypointWriter, OziExplorerTextsThatLookLikeUTF8) {
  const std::string head = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";
  const std::string line = ",48.125000,9.125000,,0,1,3,0,65635,,0,0,0,1640,6,0,17\r\n";
  struct Case {
    const char* first;
    const char* second;
    bool utf8;  // written in UTF-8 after a byte-order mark
  } cases[] = {
      {"\xC3\x83\xC2\xA9" "cole", "Z\xC3\xBCrich", true},  // the first non-ASCII name is C3 A9 in the code page
      {"Z\xC3\xBCrich", "\xC3\x83\xC2\xA9" "cole", false},  // FC first: the reader knows the code page from it
      {"Plain", "Z\xC3\xBCrich", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    WriteWaypointFile("w.wpt", head + "1,A" + line + "2,B" + line);
    Load("w.wpt");
    ASSERT_EQ(FileWaypoints(), 2);
    CopyTruncateString(WayPointList[NUMRESWP].Name, c.first);
    CopyTruncateString(WayPointList[NUMRESWP + 1].Name, c.second);
    ASSERT_TRUE(WaypointWriteFiles());
    const std::string written = zvtest::ReadWholeFile(WaypointPath("w.wpt"));
    EXPECT_EQ(written.rfind("\xEF\xBB\xBFOziExplorer", 0) == 0, c.utf8);
    Load("w.wpt");
    ASSERT_EQ(FileWaypoints(), 2);
    EXPECT_STREQ(WayPointList[NUMRESWP].Name, c.first);
    EXPECT_STREQ(WayPointList[NUMRESWP + 1].Name, c.second);
  }
}

// The lines of a CUP text without line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Field column of a CUP line as it stands, quotes included.
std::string RawField(const std::string& line, int column, bool toEnd = false) {
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  SplitCupLine(line.c_str(), &fields, &starts);
  return CupRawField(line, starts, column, toEnd);
}

std::string Words(size_t bytes, const char* word) {
  std::string out;
  while (out.size() < bytes) out += word;
  return out.substr(0, bytes);
}

// Columns the program has no field for, and descriptions longer than a
// comment holds, come back from a rewrite as they were.
TEST_F(WaypointWriter, CupColumnsWithoutAFieldSurviveARewrite) {
  const std::string header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics";
  const std::string longDesc = "\"" + Words(300, "Long field, watch the wires. ") + "\"";
  const std::string longUser = "\"" + Words(700, "{\"\"k\"\":\"\"v, w\"\"} ") + "\"";
  const std::string header2 = "Title,Code,Country,Lat,Lon,Elev,Style,Rwdir,Rwlen,Freq,Desc,Notes";
  const std::vector<std::string> original = {
      header,
      "\"Alpha Field\",\"ALPHA\",DE,4807.500N,00900.000E,500.0m,2,90,800.0m,30.0m,\"123.500\",\"Grass, dry\","
      "\"{\"\"tower\"\":\"\"yes\"\"}\",\"a1.jpg;a2.jpg\"",
      "\"Bravo\",\"BRV\",DE,4808.000N,00901.000E,510.0m,1,,,,,\"Short\",plain data,",
      "\"Charlie\",\"CHA\",DE,4809.000N,00902.000E,520.0m,3,180,400.0m,15m,," + longDesc + "," + longUser + ",c.jpg",
      header2,
      "\"Delta\",\"DLT\",DE,4810.000N,00903.000E,530.0m,1,,,,Delta desc,\"note, with comma\"",
  };
  std::string file;
  for (const std::string& line : original) file += line + "\r\n";
  WriteWaypointFile("x.cup", file);
  Load("x.cup");
  ASSERT_EQ(FileWaypoints(), 4);
  const int charlie = Find("Charlie");
  ASSERT_GE(charlie, 0);
  EXPECT_EQ(std::strlen(WayPointList[charlie].Comment), static_cast<size_t>(MAX_COMMENT - 1));
  EXPECT_EQ(WayPointList[charlie].RunwayLen, 400);  // the line is read whole, past its first 500 bytes

  // The pilot changes one comment and adds a waypoint to the file.
  SetWaypointText(WayPointList[Find("Bravo")].Comment, "New, better text");
  WAYPOINT added = zvtest::MakeWaypoint("Echo", 48.2, 9.1);
  added.FileNum = 0;
  ASSERT_TRUE(AddWaypoint(added));
  ASSERT_TRUE(WaypointWriteFiles());

  const std::vector<std::string> written = Lines(zvtest::ReadWholeFile(WaypointPath("x.cup")));
  ASSERT_EQ(written.size(), original.size() + 1);
  EXPECT_EQ(written[0], header);
  EXPECT_EQ(written[4], header2);
  // Unchanged descriptions and the columns without a field, byte for byte.
  for (int row : {1, 2, 3}) {
    SCOPED_TRACE(row);
    for (int column : {9, 12, 13}) {
      EXPECT_EQ(RawField(written[row], column, column == 13), RawField(original[row], column, column == 13));
    }
  }
  EXPECT_EQ(RawField(written[1], 11), "\"Grass, dry\"");
  EXPECT_EQ(RawField(written[3], 11), longDesc);
  EXPECT_EQ(RawField(written[2], 11), "\"New, better text\"");
  EXPECT_EQ(RawField(written[5], 10, true), "Delta desc,\"note, with comma\"");
  // The added waypoint follows the layout of the lines before it.
  EXPECT_EQ(written[6].rfind("\"Echo\",", 0), 0u);
  EXPECT_EQ(RawField(written[6], 11, true), "");

  // And it all reads back the same.
  Load("x.cup");
  ASSERT_EQ(FileWaypoints(), 5);
  EXPECT_STREQ(WayPointList[Find("Bravo")].Comment, "New, better text");
  EXPECT_STREQ(WayPointList[Find("Delta")].Comment, "Delta desc");
  EXPECT_EQ(WayPointList[Find("Alpha Field")].RunwayDir, 90);
  EXPECT_STREQ(WayPointList[Find("Alpha Field")].Freq, "123.500");
  ASSERT_TRUE(WaypointWriteFiles());
  const std::vector<std::string> again = Lines(zvtest::ReadWholeFile(WaypointPath("x.cup")));
  EXPECT_EQ(again, written);
}

// A Latin-1 file with such columns is written back as UTF-8 throughout, so
// that it is not taken for Latin-1 again and converted twice.
TEST_F(WaypointWriter, CupLatin1ColumnsComeBackAsUTF8) {
  WriteWaypointFile("l.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc,userdata\r\n"
                             "\"M\xFCnchen\",,DE,4808.000N,01134.000E,520m,1,,,,Stadt,\"H\xF6he\"\r\n");
  Load("l.cup");
  ASSERT_TRUE(WaypointWriteFiles());
  const std::string written = zvtest::ReadWholeFile(WaypointPath("l.cup"));
  EXPECT_TRUE(ValidateUTF8(written.c_str()));
  EXPECT_NE(written.find(",\"H\xC3\xB6he\""), std::string::npos);
  Load("l.cup");
  EXPECT_GE(Find("M\xC3\xBCnchen"), 0);
}

TEST_F(WaypointWriter, CupRealFilesKeepTheirColumns) {
  for (const char* file : {"cup/seeyoucuprs__EC25.cup", "cup/seeyoucuprs__2018_Hotzenwaldwettbewerb_V3.cup"}) {
    SCOPED_TRACE(file);
    const std::string path = zvtest::SharedDataPath(file);
    if (path.empty()) GTEST_SKIP() << "shared data absent";
    std::filesystem::copy_file(path, WaypointPath("real.cup"), std::filesystem::copy_options::overwrite_existing);
    // The original lines as the program reads them: Latin-1 files in UTF-8.
    std::vector<std::string> original;
    {
      ZZIP_FILE* fp = openzip(path.c_str(), "rt");
      ASSERT_NE(fp, nullptr);
      charset cs = charset::unknown;
      std::string line;
      while (ReadLongLine(fp, line, cs)) {
        if (!line.empty()) original.push_back(line);
      }
      ZipClose(fp);
    }
    Load("real.cup");
    ASSERT_TRUE(WaypointWriteFiles());
    const std::vector<std::string> written = Lines(zvtest::ReadWholeFile(WaypointPath("real.cup")));
    ASSERT_EQ(written.size(), original.size());
    EXPECT_EQ(written[0], original[0]);
    CupColumns columns;
    ASSERT_TRUE(ParseCupHeader(original[0].c_str(), &columns));
    for (size_t row = 1; row < original.size() && original[row].rfind("-----Related Tasks", 0) != 0; ++row) {
      SCOPED_TRACE(original[row]);
      std::vector<std::string> a, b;
      std::vector<size_t> sa, sb;
      SplitCupLine(original[row].c_str(), &a, &sa);
      SplitCupLine(written[row].c_str(), &b, &sb);
      // Every column of the header; a short line's missing ones empty.
      ASSERT_EQ(b.size(), std::max(a.size(), static_cast<size_t>(columns.count)));
      for (int column = columns.desc; column < columns.count; ++column) {
        EXPECT_EQ(b[column], column < static_cast<int>(a.size()) ? a[column] : "") << column;
      }
    }
  }
}

TEST_F(WaypointWriter, CupRealLongDescriptionSurvives) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/seeyoucuprs__2018_schwarzwald_landefelder.cup");
  std::filesystem::copy_file(path, WaypointPath("real.cup"));
  std::vector<std::string> longOnes;
  for (const std::string& line : Lines(zvtest::ReadWholeFile(path))) {
    const std::string desc = RawField(line, 10, true);
    if (desc.size() >= static_cast<size_t>(MAX_COMMENT)) longOnes.push_back(desc);
  }
  ASSERT_FALSE(longOnes.empty());
  Load("real.cup");
  ASSERT_TRUE(WaypointWriteFiles());
  const std::string written = zvtest::ReadWholeFile(WaypointPath("real.cup"));
  for (const std::string& desc : longOnes) EXPECT_NE(written.find("," + desc + "\r\n"), std::string::npos) << desc;
}

TEST_F(WaypointWriter, CompeGPSRoundTripStaysUTF8) {
  WriteWaypointFile("c.wpt", "G  WGS 84\r\nU  1\r\n"
                             "W  Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 Glider site\r\n"
                             "W  M\xC3\xBCnchen A 48.1\xC2\xBAN 11.5\xC2\xBA" "E 27-MAR-62 00:00:00 520.000000 Gro\xC3\x9F" "e Stadt\r\n"
                             "W  Sydney A 33.9461111111\xC2\xBAS 151.1772222222\xC2\xBAW 27-MAR-62 00:00:00 6.000000 \r\n");
  RoundTrip("c.wpt", 1e-9, 1e-6, MAX_COMMENT);
  const std::string written = zvtest::ReadWholeFile(WaypointPath("c.wpt"));
  EXPECT_TRUE(ValidateUTF8(written.c_str()));
  EXPECT_STREQ(WayPointList[NUMRESWP + 1].Name, "M\xC3\xBCnchen");

  // Sixteen accented characters are written whole: the limit counts
  // characters, as the reader does.
  const char* sixteen = "M\xC3\xBCllerbr\xC3\xA4u_Osten";
  CopyTruncateString(WayPointList[NUMRESWP].Name, sixteen);
  ASSERT_TRUE(WaypointWriteFiles());
  Load("c.wpt");
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, sixteen);
}

TEST_F(WaypointWriter, AWaypointAddedToASlotIsWritten) {
  WriteWaypointFile("w.cup", std::string(kCupHeader) + "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n");
  Load("w.cup");
  WAYPOINT wp = zvtest::MakeWaypoint("Added, by hand", 48.5, 9.5);
  wp.FileNum = 0;
  wp.Altitude = 321;
  wp.RunwayDir = -1;
  SetWaypointText(wp.Comment, "line one\r\nline two");
  ASSERT_TRUE(AddWaypoint(wp));
  ASSERT_TRUE(WaypointWriteFiles());
  Load("w.cup");
  ASSERT_EQ(FileWaypoints(), 2);
  const int added = Find("Added, by hand");
  ASSERT_GE(added, 0);
  EXPECT_DOUBLE_EQ(WayPointList[added].Altitude, 321);
  EXPECT_STREQ(WayPointList[added].Comment, "line one  line two");
}

TEST_F(WaypointWriter, FailedWriteIsReportedAndLeavesNothingBehind) {
  const std::string content = std::string(kCupHeader) + "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n";
  WriteWaypointFile("w.cup", content);
  Load("w.cup");
  WayPointList[NUMRESWP].Altitude = 900;
  // Something else took the file's place: it cannot be replaced.
  std::filesystem::remove(WaypointPath("w.cup"));
  std::filesystem::create_directory(WaypointPath("w.cup"));
  zvtest::WriteWholeFile(WaypointPath("w.cup/keep"), content);
  EXPECT_FALSE(WaypointWriteFiles());
  EXPECT_EQ(zvtest::ReadWholeFile(WaypointPath("w.cup/keep")), content);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("_Waypoints")),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left
}

TEST_F(WaypointWriter, RejectedAndOpenAIPFilesAreNeverWritten) {
  const std::string rejected = "G  WGS 84\r\nU  0\r\nW  utm line\r\n";
  WriteWaypointFile("utm.wpt", rejected);
  const std::string aip = "<OPENAIP DATAFORMAT=\"1.1\"></OPENAIP>";
  WriteWaypointFile("a.aip", aip);
  Load("utm.wpt", "a.aip");
  EXPECT_EQ(WpFileType[1], -1);
  EXPECT_EQ(WpFileType[2], LKW_OPENAIP);
  EXPECT_TRUE(WaypointWriteFiles());
  EXPECT_EQ(zvtest::ReadWholeFile(WaypointPath("utm.wpt")), rejected);
  EXPECT_EQ(zvtest::ReadWholeFile(WaypointPath("a.aip")), aip);
}

}  // namespace

namespace {

// Random CUP lines of the newer layout: quotes, commas, empty and long
// fields wherever they may stand.
std::string RandomCupFile(unsigned seed) {
  std::mt19937 rng(seed);
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto text = [&](size_t maxLen) {
    static const char* const kPieces[] = {"a", "b", " ", ",", "\"", "x", ";", "{", "}", ":", "\xC3\xA4", ".", "-", "1"};
    std::string s;
    const size_t len = static_cast<size_t>(pick(static_cast<int>(maxLen) + 1));
    while (s.size() < len) s += kPieces[pick(static_cast<int>(std::size(kPieces)))];
    return s;
  };
  const auto field = [&](size_t maxLen) {
    std::string s = text(maxLen);
    if (s.find_first_of(",\"") == std::string::npos && pick(2)) return s;
    std::string q = "\"";
    for (char c : s) {
      if (c == '"') q += '"';
      q += c;
    }
    return q + "\"";
  };
  std::string file = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";
  for (int i = 0; i < 200; ++i) {
    char lat[16], lon[16];
    LatitudeToCUPString(-80 + pick(16000) / 100.0, lat);
    LongitudeToCUPString(-170 + pick(34000) / 100.0, lon);
    // Names, codes, countries and frequencies stay plain: their quotes and
    // trailing blanks are not kept by the reader.
    file += "\"wp" + std::to_string(i) + "\",\"c" + std::to_string(pick(1000)) + "\"," + (pick(2) ? "DE" : "") + "," +
            lat + "," + lon + "," + std::to_string(pick(3000)) + "m," + std::to_string(pick(6)) + "," +
            (pick(2) ? std::to_string(pick(360)) : "") + "," + (pick(2) ? std::to_string(pick(2000)) + "m" : "") + "," +
            (pick(2) ? "15m" : "") + "," + (pick(2) ? "123.500" : "") + "," + field(pick(4) ? 40 : 400) + "," +
            field(pick(4) ? 30 : 900) + "," + field(20) + "\r\n";
  }
  return file;
}

}  // namespace

// After a first rewrite a file is stable: reading and writing it again gives
// the same bytes and the same waypoints.
TEST_F(WaypointWriter, CupRewriteOfRandomLinesIsStable) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    WriteWaypointFile("r.cup", RandomCupFile(seed));
    Load("r.cup");
    ASSERT_EQ(FileWaypoints(), 200);
    const std::vector<Snapshot> first = TakeSnapshot();
    ASSERT_TRUE(WaypointWriteFiles());
    const std::string once = zvtest::ReadWholeFile(WaypointPath("r.cup"));
    Load("r.cup");
    const std::vector<Snapshot> second = TakeSnapshot();
    ASSERT_EQ(second.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
      SCOPED_TRACE(first[k].name);
      EXPECT_EQ(second[k].name, first[k].name);
      EXPECT_EQ(second[k].comment, first[k].comment);
      EXPECT_EQ(second[k].code, first[k].code);
      EXPECT_EQ(second[k].freq, first[k].freq);
      EXPECT_EQ(second[k].rwlen, first[k].rwlen);
      EXPECT_EQ(second[k].rwdir, first[k].rwdir);
      EXPECT_NEAR(second[k].alt, first[k].alt, 0.5);
    }
    ASSERT_TRUE(WaypointWriteFiles());
    const std::vector<std::string> twice = Lines(zvtest::ReadWholeFile(WaypointPath("r.cup")));
    const std::vector<std::string> expected = Lines(once);
    ASSERT_EQ(twice.size(), expected.size());
    for (size_t k = 0; k < twice.size(); ++k) EXPECT_EQ(twice[k], expected[k]);
  }
}

// A file with a header before every line, each naming another column: read
// without stalling; lines beyond the layouts a record can index are written
// back from their records.
TEST_F(WaypointWriter, CupFileWithEveryLineItsOwnHeader) {
  constexpr int kLines = 33000;
  std::string file;
  for (int i = 0; i < kLines; ++i) {
    file += "name,lat,lon,desc,x" + std::to_string(i) + "\r\n\"w" + std::to_string(i) + "\",4807.500N,00900.000E,d," +
            std::to_string(i) + "\r\n";
  }
  WriteWaypointFile("h.cup", file);
  Load("h.cup");
  ASSERT_EQ(FileWaypoints(), kLines);
  EXPECT_EQ(CupFileLayouts[0].size(), 32767u);
  ASSERT_TRUE(WaypointWriteFiles());
  const std::string written = zvtest::ReadWholeFile(WaypointPath("h.cup"));
  EXPECT_NE(written.find("name,lat,lon,desc,x32766\r\n\"w32766\",4807.500N,00900.000E,d,32766\r\n"), std::string::npos);
  Load("h.cup");
  EXPECT_EQ(FileWaypoints(), kLines);
}

// The same file named in both slots, or through a link, is read once: no
// waypoint twice, and the second slot's write cannot undo the first's.
TEST_F(WaypointWriter, OneFileInBothSlotsIsReadOnce) {
  WriteWaypointFile("w.cup", std::string(kCupHeader) + "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n");
  std::filesystem::create_symlink("w.cup", WaypointPath("link.cup"));
  int expected = 1;
  for (const char* second : {"w.cup", "link.cup"}) {
    SCOPED_TRACE(second);
    Load("w.cup", second);
    ASSERT_EQ(FileWaypoints(), expected++);
    EXPECT_EQ(WpFileType[2], -1);
    WAYPOINT added = zvtest::MakeWaypoint(second, 48.2, 9.1);
    added.FileNum = 0;
    ASSERT_TRUE(AddWaypoint(added));
    ASSERT_TRUE(WaypointWriteFiles());
    Load("w.cup", second);
    EXPECT_GE(Find(second), 0);
  }
  EXPECT_EQ(FileWaypoints(), 3);
}
