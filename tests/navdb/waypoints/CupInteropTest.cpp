// CUP and OziExplorer files as other programs read them back: each CUP file
// is read, written and read again by the program, and the written file is
// read by Python's csv module (tests/tools/cup_fields_check.py) field by
// field; OziExplorer files are written in the Windows code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"

namespace {

using zvtest::WaypointTest;

// Holds its own copy of the texts, since the waypoint list is loaded anew between the two
// snapshots that are compared. The defaulted comparison is exact for the doubles too, so a
// coordinate that comes back slightly different counts as a change.
struct Record {
  std::string name, code, country, freq, desc;
  double lat, lon, elev;
  int style, rwdir, rwlen;
  bool operator==(const Record&) const = default;
};

// Starts at NUMRESWP to leave out the reserved slots, which do not come from the file. A null
// comment becomes an empty text, because a std::string must not be built from a null pointer.
std::vector<Record> Records() {
  std::vector<Record> out;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    out.push_back({wp.Name, wp.Code, wp.Country, wp.Freq, wp.Comment ? wp.Comment : "", wp.Latitude, wp.Longitude,
                   wp.Altitude, wp.Style, wp.RunwayDir, wp.RunwayLen});
  }
  return out;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Json(const std::vector<Record>& records) {
  std::string out = "[";
  for (const Record& r : records) {
    char numbers[200];
    std::snprintf(numbers, sizeof numbers, "\"lat\":%.12f,\"lon\":%.12f,\"elev\":%.9f,\"style\":%d,\"rwdir\":%d,\"rwlen\":%d",
                  r.lat, r.lon, r.elev, r.style, r.rwdir, r.rwlen);
    // The text starts as a single bracket, so a length above 1 means a record is already there and
    // needs a comma after it.
    if (out.size() > 1) out += ",\n";
    out += "{\"name\":" + Json(r.name) + ",\"code\":" + Json(r.code) + ",\"country\":" + Json(r.country) +
           ",\"freq\":" + Json(r.freq) + ",\"desc\":" + Json(r.desc) + "," + numbers + "}";
  }
  return out + "]\n";
}

class CupInterop : public WaypointTest {
protected:
  // Read, written, read again: the program's records stay, and Python's csv
  // reads the written file to the same fields.
  void RoundTrip(const std::string& source) {
    // Work is done on a copy because the write replaces the file that was loaded. Overwriting is
    // allowed since one test sends many sources through the same w.cup.
    std::filesystem::copy_file(source, WaypointPath("w.cup"), std::filesystem::copy_options::overwrite_existing);
    Load("w.cup");
    const std::vector<Record> first = Records();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(WaypointWriteFiles());
    Load("w.cup");
    const std::vector<Record> again = Records();
    // A different count ends the helper here, as the loop below indexes both lists by the same k.
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
      SCOPED_TRACE(first[k].name);
      EXPECT_EQ(again[k].name, first[k].name);
      EXPECT_EQ(again[k].desc, first[k].desc);
      EXPECT_EQ(again[k].country, first[k].country);
      // Elevations are written in whole metres.
      Record rounded = first[k];
      // Taking over the elevation that was read back removes it from the exact comparison, which
      // then covers the other fields. The elevation is checked separately, within the half metre
      // that rounding to whole metres can shift it.
      rounded.elev = again[k].elev;
      EXPECT_TRUE(again[k] == rounded) << again[k].code << "/" << first[k].code << " " << again[k].freq << "/"
                                       << first[k].freq << " " << again[k].style << "/" << first[k].style << " "
                                       << again[k].rwdir << "/" << first[k].rwdir << " " << again[k].rwlen << "/"
                                       << first[k].rwlen << " " << again[k].lat - first[k].lat << " "
                                       << again[k].lon - first[k].lon;
      EXPECT_NEAR(again[k].elev, first[k].elev, 0.5);
    }
    // The skip leaves only this helper, not the test that called it. The caller goes on with its
    // next file or its own checks, and the comparison inside the program has already been done by
    // then.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 absent";
    const std::string dump = dir_.file("records.json");
    // The dump holds the second reading, so both sides describe the written file and rounded
    // elevations cause no difference.
    zvtest::WriteWholeFile(dump, Json(again));
    const std::string script = zvtest::FixturePath("../tools/cup_fields_check.py");
    // The single quotes keep a path with blanks together as one argument for the shell.
    const std::string command = "python3 '" + script + "' '" + WaypointPath("w.cup") + "' '" + dump + "' " + std::to_string(MAX_COMMENT);
    EXPECT_EQ(std::system(command.c_str()), 0) << "Python's csv reads other fields: " << source;
  }
};

TEST_F(CupInterop, ShippedFilesReadBackByThisProgramAndByPythonCsv) {
  // Stays false when neither folder supplies a CUP file, and the test then reports a skip instead
  // of passing without having checked anything.
  bool any = false;
  for (const char* folder : {"cup", "waypoints"}) {
    const std::string dir = zvtest::SharedDataPath(folder);
    if (dir.empty() || !std::filesystem::is_directory(dir)) continue;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::string ext = entry.path().extension().string();
      // Lower-casing the extension also picks up files named .CUP. The cast to unsigned char is
      // needed because tolower is undefined for negative values other than EOF.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".cup") files.push_back(entry.path().string());
    }
    // A directory iterator gives its entries in no specified order. Sorting makes each run take
    // the files in the same sequence.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      any = true;
      RoundTrip(file);
    }
  }
  if (!any) GTEST_SKIP() << "shared data absent";
}

// Commas, doubled quotes and blanks in every text column, and comment lines
// before the header, which come back before it.
TEST_F(CupInterop, QuotedFieldsAndCommentLines) {
  const std::string fixture = zvtest::FixturePath("navdb/waypoints/cup_quoting.cup");
  // The checks below rely on what this leaves behind: the list from the second reading and the
  // written w.cup.
  RoundTrip(fixture);
  struct Case {
    const char* name;
    const char* desc;
    const char* country;
  };
  const Case cases[] = {
      {"Lesce \"Bled\"", "Home, the \"big\" field", "SI"},
      {"Cross, Hands", " leading blank, and a comma", "UK"},
      {"Ende \"", "\"quoted\" at the start", "D,E"},
      {"Plain", "Plain text without commas", "DE"},
  };
  for (const Case& c : cases) {
    const int k = Find(c.name);
    // Must stop the test when the name is not found, since k is used as an index right after.
    ASSERT_GE(k, 0) << c.name;
    EXPECT_STREQ(WayPointList[k].Comment, c.desc) << c.name;
    EXPECT_STREQ(WayPointList[k].Country, c.country) << c.name;
  }
  const std::string written = zvtest::ReadWholeFile(WaypointPath("w.cup"));
  // With a start position of 0, rfind can match only at the very beginning, so this tests for a
  // prefix: both comment lines first, then the header.
  EXPECT_EQ(written.rfind("* Landefelder, Stand 2018\r\n* made by hand: quotes, commas and blanks in every text column\r\n"
                          "name,code,country,",
                          0),
            0u)
      << written;
}

// OziExplorer reads its files in the Windows code page: "LF_Fünfbronn" is
// written with the single byte 0xFC, and gpsbabel reads it back as UTF-8
// text.
TEST_F(CupInterop, OziExplorerFilesInTheWindowsCodePage) {
  // The input is in UTF-8 although the program writes the code page, so the first load and the
  // second one below read the same texts from two encodings.
  WriteWaypointFile("o.wpt",
                    "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
                    "1,LF_F\xC3\xBCnfbronn,48.100000,8.500000,,0,1,3,0,65635,Wiese \xE2\x82\xAC 5,0,0,0,1640,6,0,17\r\n");
  Load("o.wpt");
  ASSERT_EQ(FileWaypoints(), 1);
  ASSERT_TRUE(WaypointWriteFiles());
  const std::string written = zvtest::ReadWholeFile(WaypointPath("o.wpt"));
  EXPECT_NE(written.find("1,LF_F\xFCnfbronn,"), std::string::npos) << written;
  // In the Windows code page the euro sign is the single byte 0x80, where UTF-8 needs three bytes.
  EXPECT_NE(written.find(",Wiese \x80 5,"), std::string::npos) << "the euro sign of the code page";
  EXPECT_EQ(written.find("\xC3\xBC"), std::string::npos) << "no UTF-8 left";
  Load("o.wpt");
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "LF_F\xC3\xBCnfbronn");
  // The list has to hold UTF-8 again after reading code page bytes, or a second write would start
  // from different text.
  EXPECT_STREQ(WayPointList[NUMRESWP].Comment, "Wiese \xE2\x82\xAC 5") << "the euro sign read back";

  if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsbabel absent";
  const std::string csv = dir_.file("o.csv");
  const std::string command = "gpsbabel -i ozi -f '" + WaypointPath("o.wpt") + "' -o unicsv -F '" + csv + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(zvtest::ReadWholeFile(csv).find("LF_F\xC3\xBCnfbronn"), std::string::npos) << zvtest::ReadWholeFile(csv);
}

}  // namespace
