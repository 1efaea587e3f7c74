/*
 * Runs the waypoint reader over sample files and small files written on the spot, then checks the
 * global state it leaves behind. A test puts a file into its own waypoint directory, calls Load
 * with the bare file name and looks at the list, either by name through Find or by position after
 * the NUMRESWP reserved slots. WpFileType counts the file slots from 1 and holds -1 for a file
 * that was missing or refused, while FileNum and CupTaskSection count from 0. Since the list and
 * the stored indices are globals, a second Load within a test replaces the first list, and several
 * tests rely on that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <string>

#include "WaypointTestSupport.h"
#include "core/Globals.h"
#include "core/MsgToken.h"
#include "navdb/terrain/RasterTerrain.h"
#include "core/FileProblems.h"
#include "core/MsgToken.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "../terrain/TerrainTestSupport.h"

namespace {

using zvtest::WaypointTest;

class WaypointReader : public WaypointTest {
protected:
  // Copies a sample file into the waypoint directory and loads it from there by its bare name.
  // copy_file is called without an overwrite option, so it throws if a file of that name is
  // already there.
  void LoadShared(const std::string& path) {
    std::filesystem::copy_file(path, WaypointPath(std::filesystem::path(path).filename().string()));
    Load(std::filesystem::path(path).filename().string());
  }
};

TEST_F(WaypointReader, RealCupFiles) {
  struct Case {
    const char* file;
    int count;
    const char* name;    // one waypoint to look at
    const char* freq;
    // A null comment means that the comment is not compared for this file; an empty freq, in
    // contrast, is compared and must be empty.
    const char* comment;
  } cases[] = {
      {"cup/aerofiles__simple.cup", 8, "Meiersberg", "130.125", "Flugplatz"},
      {"cup/seeyoucuprs__2018_Hotzenwaldwettbewerb_V3.cup", 252, "005_Aalen Elchingen", "121.405", "Neue Frequenz"},
      {"cup/seeyoucuprs__2018_schwarzwald_landefelder.cup", 64, "LF_Aichelberg", "",
       "Aichelberg - Achtung: Einziges Landefeld, zahlreiche Holzpf\xC3\xA4hle in den umgebenden Feldern !\\nLanderichtung 32"},
      {"cup/seeyoucuprs__709-km-Dreieck-DMSt-Aachen-Stolberg-TV.cup", 4, "Wendepunkt", "", nullptr},
      {"cup/seeyoucuprs__EC25.cup", 221, "009 Aldenhoven", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = zvtest::SharedDataPath(c.file);
    // The skip leaves the whole test, not just this round of the loop: the cases after the first
    // absent file are not run either.
    if (path.empty()) GTEST_SKIP() << "shared data absent";
    // Start each case with an empty directory, so that the copy in LoadShared cannot meet an
    // existing file and nothing of the previous case remains.
    std::filesystem::remove_all(dir_.file("_Waypoints"));
    std::filesystem::create_directories(dir_.file("_Waypoints"));
    LoadShared(path);
    EXPECT_EQ(WpFileType[1], LKW_CUP);
    EXPECT_EQ(FileWaypoints(), c.count);
    const int i = Find(c.name);
    // This has to stop the test: Find answers -1 for an unknown name, which must not be used as an
    // index below. Comparing with NUMRESWP also rules out a hit in the reserved slots.
    ASSERT_GE(i, NUMRESWP);
    EXPECT_STREQ(WayPointList[i].Freq, c.freq);
    if (c.comment) {
      ASSERT_NE(WayPointList[i].Comment, nullptr);
      EXPECT_STREQ(WayPointList[i].Comment, c.comment);
    }
    // Both lists are read with the same index everywhere, so they must have the same length after
    // a load.
    EXPECT_EQ(WayPointList.size(), WayPointCalc.size());
  }
}

TEST_F(WaypointReader, CupColumnsOfTheNewerLayout) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/seeyoucuprs__EC25.cup");
  LoadShared(path);
  const int i = Find("001 Aachen AB Kreuz");
  // The values below come from one record: the runway length is expected as -1 and the comment as
  // a null pointer, not as 0 and an empty text. Code that reads a comment has to allow for the
  // null.
  ASSERT_GE(i, NUMRESWP);
  EXPECT_STREQ(WayPointList[i].Code, "001ACKRE");
  EXPECT_NEAR(WayPointList[i].Altitude, 190.2, 1e-9);
  EXPECT_EQ(WayPointList[i].Style, 1);
  EXPECT_EQ(WayPointList[i].RunwayLen, -1);
  EXPECT_EQ(WayPointList[i].Comment, nullptr);
}

TEST_F(WaypointReader, CupTaskSectionIsKept) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/aerofiles__simple.cup");
  LoadShared(path);
  // rfind with position 0 tries only the start of the text, so this asks whether the kept section
  // begins with its heading line. Index 0 is the first file, the one whose type is in
  // WpFileType[1].
  EXPECT_EQ(CupTaskSection[0].rfind("-----Related Tasks-----", 0), 0u);
  EXPECT_NE(CupTaskSection[0].find("ObsZone=4,Style=3,R1=500m,Line=1"), std::string::npos);
  // Text of the task section must not end up in the list as a waypoint.
  EXPECT_EQ(Find("3 turnpoints"), -1);
}

TEST_F(WaypointReader, OziExplorerRealFile) {
  ZV_REQUIRE_SHARED_DATA(path, "waypoints/gpsbabel__ozi.wpt");
  LoadShared(path);
  EXPECT_EQ(WpFileType[1], LKW_OZI);
  ASSERT_EQ(FileWaypoints(), 9);
  // File waypoints follow the reserved slots in the order of the file, so the first record is at
  // NUMRESWP.
  const WAYPOINT& first = WayPointList[NUMRESWP];
  EXPECT_STREQ(first.Name, "GCEBB");
  EXPECT_DOUBLE_EQ(first.Latitude, 35.972033);
  EXPECT_STREQ(first.Comment, "Mountain Bike Heaven by susy1313");
}

// The same fields, written by GPSBabel as WinPilot and OziExplorer files,
// give the same positions as the SeeYou original.
TEST_F(WaypointReader, GpsbabelConversionsMatchTheOriginal) {
  ZV_REQUIRE_SHARED_DATA(cup, "cup/seeyoucuprs__2018_schwarzwald_landefelder.cup");
  LoadShared(cup);
  ASSERT_EQ(FileWaypoints(), 64);
  std::vector<WAYPOINT> original(WayPointList.begin() + NUMRESWP, WayPointList.end());
  // The codes are taken out as strings before the next Load replaces the list. After that only
  // latitude, longitude and altitude of the saved entries are read.
  std::vector<std::string> codes;
  for (const WAYPOINT& wp : original) codes.push_back(wp.Code);
  for (const char* fixture : {"schwarzwald.dat", "schwarzwald.wpt"}) {
    SCOPED_TRACE(fixture);
    std::filesystem::copy_file(zvtest::FixturePath(std::string("navdb/waypoints/") + fixture), WaypointPath(fixture),
                               std::filesystem::copy_options::overwrite_existing);
    Load(fixture);
    ASSERT_EQ(FileWaypoints(), 64);
    // Records are paired by position, k with k, so this also demands that the reader keeps the
    // order of the file.
    for (int k = 0; k < 64; ++k) {
      const WAYPOINT& wp = WayPointList[NUMRESWP + k];
      EXPECT_EQ(codes[k], wp.Name);  // GPSBabel writes the code as the name
      // 1e-5 degree is about 1.1 m of latitude, room for the rounding of coordinates in the
      // converted formats. The altitude may differ by half a metre for the same reason.
      EXPECT_NEAR(wp.Latitude, original[k].Latitude, 1e-5);
      EXPECT_NEAR(wp.Longitude, original[k].Longitude, 1e-5);
      EXPECT_NEAR(wp.Altitude, original[k].Altitude, 0.5);
    }
  }
  // The loop ends with the .wpt fixture, so the type left in slot 1 is that of the OziExplorer
  // file.
  EXPECT_EQ(WpFileType[1], LKW_OZI);
}

TEST_F(WaypointReader, FormatDetection) {
  // The literal is split before the E because a hex escape takes every hex digit that follows:
  // written in one piece, \xBA and E would be read as a single escape.
  const std::string compeLine =
      "W  Aalen A 48.7777777777\xC2\xBAN 10.2647222222\xC2\xBA" "E 27-MAR-62 00:00:00 585.000000 Glider site\r\n";
  // SeeYou coordinates are degrees and minutes run together: 4807.500N is 48 degrees and 7.5
  // minutes, 48.125, and 00900.000E is 9.
  const std::string cupLine = "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n";
  // Content and file name decide together. The record numbered 5 is accepted in five.dat but
  // refused in five.txt, whereas a .txt file that begins with record 1, or with 20 after a blank
  // line, is taken as LKW_DAT. After the G line, of the U lines tried here only the one with 1
  // passes; 0, 7, a blank line or the end of the file give -1. An empty .cup file still gets its
  // type from the name, with no waypoints.
  struct Case {
    const char* name;
    std::string content;
    int format;
    int count;
  } cases[] = {
      {"first.txt", "1,52:30.000N,008:31.150E,100M,T,One\r\n2,52:31.000N,008:31.150E,100M,T,Two\r\n", LKW_DAT, 2},
      {"twenty.txt", "\r\n20,52:30.000N,008:31.150E,100M,T,Twenty\r\n", LKW_DAT, 1},
      {"five.dat", "5,52:30.000N,008:31.150E,100M,T,Five\r\n6,52:30.000N,008:31.150E,100M,T,Six\r\n", LKW_DAT, 2},
      {"five.txt", "5,52:30.000N,008:31.150E,100M,T,Five\r\n", -1, 0},
      {"utm.wpt", "G  WGS 84\r\nU  0\r\n" + compeLine, -1, 0},
      {"truncated.wpt", "G  WGS 84\r\n", -1, 0},
      {"nou.wpt", "G  WGS 84\r\n\r\n" + compeLine, -1, 0},
      {"badu.wpt", "G  WGS 84\r\nU  7\r\n" + compeLine, -1, 0},
      {"compe.txt", "G  WGS 84\r\nU  1\r\n" + compeLine, LKW_COMPE, 1},
      {"bom.cup", "\xEF\xBB\xBFname,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n" + cupLine, LKW_CUP, 1},
      {"comments.cup", "* made by hand\r\n* for the tests\r\nname,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n" +
                           cupLine + "* a comment among the waypoints\r\n",
       LKW_CUP, 1},
      {"noheader.cup", cupLine + cupLine, LKW_CUP, 1},  // the first line is taken as the header
      {"ozi.txt", "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
                  "1,X,35.9,-87.1,,0,1,3,0,65535,Desc,0,0,0,100,6,0,17\r\n",
       LKW_OZI, 1},
      {"empty.cup", "", LKW_CUP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWaypointFile(c.name, c.content);
    Load(c.name);
    EXPECT_EQ(WpFileType[1], c.format);
    EXPECT_EQ(FileWaypoints(), c.count);
  }
}

TEST_F(WaypointReader, Latin1FileIsReadAsUTF8) {
  // The single bytes FC and DF are the Latin-1 letters; in UTF-8 they become the pairs C3 BC and
  // C3 9F expected below. The literal is split after \xDF so that the following e is not read as
  // part of the escape.
  WriteWaypointFile("latin1.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                                  "\"M\xFCnchen\",\"MUC\",DE,4807.500N,01134.000E,520m,1,,,,\"Stra\xDF" "e\"\r\n");
  Load("latin1.cup");
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "M\xC3\xBCnchen");
  EXPECT_STREQ(WayPointList[NUMRESWP].Comment, "Stra\xC3\x9F" "e");
}

// A file with a byte-order mark whose records were edited in Latin-1 (a
// fuzzed OziExplorer file found it): names and comments come as UTF-8.
TEST_F(WaypointReader, LatinRecordsAfterAByteOrderMarkAreReadAsUTF8) {
  // The mark announces UTF-8, but D8 before an L and FC before an h are not valid UTF-8 sequences.
  // The mark alone therefore cannot settle how a record is decoded: D8 must still come out as C3
  // 98 and FC as C3 BC.
  WriteWaypointFile("ozi.txt", "\xEF\xBB\xBFOziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n"
                               "Reserved 3\r\n1,AA\xD8LEN,48.125,9.0,,0,1,3,0,65535,M\xFChle,0,0,0,1640,6,0,17\r\n");
  Load("ozi.txt");
  ASSERT_EQ(WpFileType[1], LKW_OZI);
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "AA\xC3\x98LEN");
  EXPECT_STREQ(WayPointList[NUMRESWP].Comment, "M\xC3\xBChle");
}

TEST_F(WaypointReader, MissingFileKeepsTheSettingAndIsNotWritable) {
  WriteWaypointFile("second.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                                  "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n");
  // The missing first file keeps its slot: the setting stays, its type is -1, and the second file
  // is not moved up. Its type is in WpFileType[2], and its waypoint carries FileNum 1, which
  // counts from 0.
  Load("gone.cup", "second.cup");
  EXPECT_STREQ(szWaypointFile, "gone.cup");
  EXPECT_EQ(WpFileType[1], -1);
  EXPECT_EQ(WpFileType[2], LKW_CUP);
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_EQ(WayPointList[NUMRESWP].FileNum, 1);
}

TEST_F(WaypointReader, UnsafeFileNameIsNotOpened) {
  // The file is valid and lies one directory above the waypoint directory. Opening it would give
  // one waypoint, so the count of 0 shows that the name was refused and not that the content
  // failed.
  zvtest::WriteWholeFile(dir_.file("outside.cup"), "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                                                   "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,1,,,,\r\n");
  Load("../outside.cup");
  EXPECT_EQ(FileWaypoints(), 0);
  EXPECT_EQ(WpFileType[1], -1);
}

TEST_F(WaypointReader, FileInsideAZipArchive) {
  // The archive stands beside the waypoint directory and bears its name plus .zip. No inzip.cup is
  // written to the directory itself, so the waypoint can only come from the archive.
  std::filesystem::copy_file(zvtest::FixturePath("navdb/waypoints/_Waypoints.zip"), dir_.file("_Waypoints.zip"));
  Load("inzip.cup");
  ASSERT_EQ(FileWaypoints(), 1);
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "Zipped");
  EXPECT_STREQ(WayPointList[NUMRESWP].Comment, "from the archive");
}

TEST_F(WaypointReader, TakeoffRecordReplacesTheTakeoffSlot) {
  WriteWaypointFile("t.dat", std::string("1,52:30.000N,008:31.150E,100M,T,One\r\n9999,52:31.000N,008:32.000E,200M,T,") +
                                 MsgToken(1316) + ",Our field\r\n");
  Load("t.dat");
  // Two records, but one file waypoint: the record with number 9999 and the name from
  // MsgToken(1316) is written over the reserved takeoff slot and not appended.
  ASSERT_EQ(FileWaypoints(), 1);
  const WAYPOINT& takeoff = WayPointList[RESWP_TAKEOFF];
  EXPECT_NEAR(takeoff.Latitude, 52 + 31.0 / 60, 1e-9);
  EXPECT_DOUBLE_EQ(takeoff.Altitude, 200);
  // The comment must be there before its block is measured. A block cut to fit "Our field" would
  // need only 10 bytes, so the size check below tells whether the full buffer was allocated.
  ASSERT_NE(takeoff.Comment, nullptr);
  EXPECT_STREQ(takeoff.Comment, "Our field");
  // The flight computer writes its own texts of up to 250 bytes there later.
  EXPECT_GE(malloc_usable_size(takeoff.Comment), static_cast<size_t>(COMMENT_SIZE));
}

TEST_F(WaypointReader, ReloadFindsEveryStoredIndexAgain) {
  const std::string header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
  const std::string a = "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,5,,,,\r\n";
  const std::string b = "\"Bravo\",\"B\",DE,4808.500N,00900.000E,500m,5,,,,\r\n";
  const std::string c = "\"Charlie\",\"C\",DE,4809.500N,00900.000E,500m,5,,,,\r\n";
  WriteWaypointFile("w.cup", header + a + b + c);
  Load("w.cup");
  // The first list holds Alpha, Bravo and Charlie at NUMRESWP, +1 and +2; the second holds Charlie
  // and Alpha at NUMRESWP and +1. An index left unchanged would be wrong without notice:
  // Alternate1 would point from Bravo to Alpha, and the home would lie past the end. Waypoints
  // still present must be found at their new place, and indices of the vanished Bravo must become
  // -1.
  HomeWaypoint = Find("Charlie");
  AirfieldsHomeWaypoint = Find("Charlie");
  Alternate1 = Find("Bravo");
  Alternate2 = Find("Alpha");
  TeamCodeRefWaypoint = Find("Bravo");
  // Bravo goes, Charlie moves up.
  WriteWaypointFile("w.cup", header + c + a);
  Load("w.cup");
  EXPECT_EQ(HomeWaypoint, Find("Charlie"));
  EXPECT_EQ(AirfieldsHomeWaypoint, Find("Charlie"));
  EXPECT_EQ(Alternate1, -1);
  EXPECT_EQ(Alternate2, Find("Alpha"));
  EXPECT_EQ(TeamCodeRefWaypoint, -1);
}

// At start-up the indices come from the profile, before any list: they stand
// where the first list has such a waypoint, and only there.
TEST_F(WaypointReader, FirstReadKeepsTheProfileIndices) {
  WriteWaypointFile("w.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                             "\"Alpha\",\"A\",DE,4807.500N,00900.000E,500m,5,,,,\r\n"
                             "\"Bravo\",\"B\",DE,4808.500N,00900.000E,500m,5,,,,\r\n");
  // With no earlier list there is no waypoint to search for again, so the numbers themselves must
  // be kept: NUMRESWP + 1 is the second record, Bravo. The list has NUMRESWP + 2 entries, which
  // makes NUMRESWP + 2 the first index out of range.
  HomeWaypoint = NUMRESWP + 1;
  Alternate1 = NUMRESWP;
  Alternate2 = NUMRESWP + 2;  // past the list's end
  Load("w.cup");
  EXPECT_EQ(HomeWaypoint, Find("Bravo"));
  EXPECT_EQ(Alternate1, Find("Alpha"));
  EXPECT_EQ(Alternate2, -1);
}

TEST_F(WaypointReader, WaypointsOutsideTheTerrain) {
  std::filesystem::create_directories(dir_.file("_Maps"));
  const std::string dem = dir_.file("_Maps/t.dem");
  // 200 by 200 cells of 0.01 degree cover 2 degrees each way from 49 north, 8 east: 47 to 49 north
  // and 8 to 10 east. Inside, at 48.125, lies on it; Outside, at 52.125, lies north of it. Every
  // one of the 40000 cells is 444 m high.
  zvtest::WriteTerrainFile(dem, zvtest::MakeTerrainInfo(8, 49, 0.01, 200, 200), std::vector<int16_t>(40000, 444));
  ASSERT_TRUE(RasterTerrain::CreateTerrainMap(dem.c_str()));
  WriteWaypointFile("w.cup", "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
                             "\"Inside\",,,4807.500N,00900.000E,,1,,,,\r\n"
                             "\"Outside\",,,5207.500N,00900.000E,500m,1,,,,\r\n");
  struct Case {
    int setting;
    // Only setting 1 lets the waypoint beyond the terrain into the list; with 0 and 2 it is left
    // out.
    int count;
  } cases[] = {{0, 1}, {1, 2}, {2, 1}};
  for (const Case& c : cases) {
    WaypointsOutOfRange = c.setting;
    Load("w.cup");
    EXPECT_EQ(FileWaypoints(), c.count) << c.setting;
    const int inside = Find("Inside");
    ASSERT_GE(inside, 0);
    // A missing elevation is taken from the terrain.
    EXPECT_DOUBLE_EQ(WayPointList[inside].Altitude, 444);
  }
}

// The lists take room for a file's lines at once; lines that give no
// waypoint leave no more of it than growing one by one would, whatever the
// line ends, and the waypoints stay those of the file in its order.
TEST_F(WaypointReader, RoomForTheLinesKeepsTheWaypointsAndLittleMore) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string cup = std::string("name,code,country,lat,lon,elev,style") + end;
    const int kWaypoints = 40;
    for (int i = 0; i < kWaypoints; ++i) {
      cup += "\"W" + std::to_string(i) + "\",,,4600.000N,00700.000E,500m,1" + end;
      // A hundred notes to a waypoint make 4041 lines for 40 waypoints. Room kept for every line
      // would exceed the capacity limit below many times over.
      for (int k = 0; k < 100; ++k) cup += std::string("* a note") + end;
    }
    WriteWaypointFile("w.cup", cup);
    WriteWaypointFile("v.cup", std::string("name,code,country,lat,lon,elev,style") + end +
                                   "\"V\",,,4600.000N,00700.000E,500m,1" + end);
    // The second file is read into a list that already has entries: its own reservation must
    // neither disturb them nor leave excess room. Its one waypoint has to come last.
    Load("w.cup", "v.cup");
    ASSERT_EQ(FileWaypoints(), kWaypoints + 1);
    for (int i = 0; i < kWaypoints; ++i) {
      EXPECT_STREQ(WayPointList[NUMRESWP + i].Name, ("W" + std::to_string(i)).c_str());
    }
    EXPECT_STREQ(WayPointList.back().Name, "V");
    EXPECT_EQ(WayPointCalc.size(), WayPointList.size());
    // Twice the size is what growth by doubling may leave, so that is the most allowed here.
    EXPECT_LE(WayPointList.capacity(), 2 * WayPointList.size());
    EXPECT_LE(WayPointCalc.capacity(), 2 * WayPointCalc.size());
  }
}

}  // namespace

namespace {

// A file that gives no waypoint is told to the pilot by its name. A missing
// one is only logged: the factory settings name the demo files, which a
// card may lack.
TEST_F(WaypointReader, AFileWithoutWaypointsIsToldByName) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty.cup", ""},
      {"zeros.cup", std::string(4096, '\0')},
      {"oneline.cup", std::string(200000, 'x')},
      {"zeros.dat", std::string(100, '\0')},
  };
  // Taking the problems also empties them. This call drops what was reported earlier, and the loop
  // relies on the same effect, as it expects exactly one message for each file.
  TakeFileProblems();
  for (const Case& c : cases) {
    WriteWaypointFile(c.name, c.content);
    Load(c.name);
    EXPECT_EQ(FileWaypoints(), 0) << c.name;
    EXPECT_EQ(TakeFileProblems(), std::string(c.name) + ": " + MsgToken(2388));
  }
  Load("missing.cup");
  EXPECT_EQ(TakeFileProblems(), "");
  // The counterpart: a file with a single good record, here with plain \n line ends, must report
  // nothing.
  WriteWaypointFile("one.cup", "name,code,country,lat,lon,elev,style\n\"A\",\"A\",,4600.000N,00700.000E,500m,1\n");
  Load("one.cup");
  EXPECT_EQ(FileWaypoints(), 1);
  EXPECT_EQ(TakeFileProblems(), "");
}

}  // namespace
