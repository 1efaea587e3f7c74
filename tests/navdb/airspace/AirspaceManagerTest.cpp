/*
 * Drives the airspace manager through its whole cycle: OpenAir or XML text is written into the
 * fixture's folder or loaded directly, the manager turns it into airspaces, and the tests query
 * lists, distances, texts, side view records and saved settings before closing it again. Much of
 * the input goes in through globals such as the file names, the altitude mode, QNH and the last
 * known position, so several tests put these back at their end. Order matters: far-visible lists
 * and side view scans need SetFarVisible after loading, and closing is what writes the settings
 * file.
 */
#include <cmath>
#include <cstring>
#include <random>

#include "AirspaceTestSupport.h"
#include "core/FileProblems.h"
#include "core/MsgToken.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "navdb/airspace/NearestAirspaces.h"
#include "lib/math/Geodesy.h"

namespace {

// One OpenAir airspace as a square of 6 minutes, or 0.1 degree, with its south-west corner on a
// whole degree: lat 46, lon 7 spans 46.0 to 46.1 N and 7.0 to 7.1 E. Fractions of lat and lon are
// dropped by the int conversion. The limits go in as they are, so they must end with a newline, or
// the first DP would join the last limit line. Four corners are given without repeating the first.
std::string Square(const std::string& cls, const std::string& name, double lat, double lon,
                   const std::string& limits = "AL 1000M\nAH 3000M\n") {
  char buf[512];
  snprintf(buf, sizeof buf,
           "AC %s\nAN %s\n%sDP %02d:00:00 N %03d:00:00 E\nDP %02d:06:00 N %03d:00:00 E\n"
           "DP %02d:06:00 N %03d:06:00 E\nDP %02d:00:00 N %03d:06:00 E\n",
           cls.c_str(), name.c_str(), limits.c_str(), int(lat), int(lon), int(lat), int(lon), int(lat), int(lon),
           int(lat), int(lon));
  return buf;
}

// The first line of a saved settings file; the round trip test demands it at offset 0, and the
// hand-written settings files below begin with it too.
const std::string kHeader = "# ZEVARO AIRSPACE SETTINGS\n";

}  // namespace

TEST_F(AirspaceTest, ReadAirspacesByExtensionAndSort) {
  // The extension picks the reader, in upper case here, and both files end up in one list.
  zvtest::WriteWholeFile(AirspaceFile("main.TXT"), Square("C", "HIGH", 46, 7, "AL 1000M\nAH 5000M\n") +
                                                       Square("D", "LOW", 47, 8, "AL GND\nAH 500M\n"));
  zvtest::WriteWholeFile(AirspaceFile("more.aip"),
                         "<OPENAIP DATAFORMAT=\"1.1\"><AIRSPACES><ASP CATEGORY=\"CTR\"><NAME>MID</NAME>"
                         "<ALTLIMIT_TOP REFERENCE=\"MSL\"><ALT UNIT=\"F\">6562</ALT></ALTLIMIT_TOP>"
                         "<ALTLIMIT_BOTTOM REFERENCE=\"GND\"><ALT UNIT=\"F\">0</ALT></ALTLIMIT_BOTTOM>"
                         "<GEOMETRY><POLYGON>7 45, 7.1 45, 7.1 45.1, 7 45</POLYGON></GEOMETRY></ASP>"
                         "</AIRSPACES></OPENAIP>");
  strcpy(szAirspaceFile, "main.TXT");
  strcpy(szAdditionalAirspaceFile, "more.aip");
  mgr().ReadAirspaces();
  ASSERT_EQ(Count(), 3u);
  EXPECT_TRUE(mgr().ValidAirspaces());
  // Lowest first. LOW and MID both start at the ground, so the tops must decide: 500 m, then 6562
  // ft or about 2000 m, then 5000 m.
  mgr().SortAirspaces();
  EXPECT_STREQ(At(0)->Name(), "LOW");
  EXPECT_STREQ(At(1)->Name(), "MID");
  EXPECT_STREQ(At(2)->Name(), "HIGH");
  // A setting whose file gave airspaces keeps its name, unlike those in the next test.
  EXPECT_STREQ(szAirspaceFile, "main.TXT");
}

TEST_F(AirspaceTest, BadAirspaceSettingsAreCleared) {
  // A name without extension, an absent file, an extension with no airspace reader, XML with the
  // wrong root element, and a path leading out of the folder. Where content is given the file does
  // exist, so its absence can't be the reason for the refusal.
  struct Case {
    const char* setting;
    const char* content;  // null: no such file
  } cases[] = {{"noextension", "x"},   {"missing.txt", nullptr}, {"areas.zip", "PK"},
               {"bad.aip", "<OTHER/>"}, {"../outside.txt", nullptr}};
  for (const Case& c : cases) {
    if (c.content) zvtest::WriteWholeFile(AirspaceFile(c.setting), c.content);
    strcpy(szAirspaceFile, c.setting);
    szAdditionalAirspaceFile[0] = '\0';
    mgr().ReadAirspaces();
    EXPECT_STREQ(szAirspaceFile, "") << c.setting;
    EXPECT_EQ(Count(), 0u);
  }
}

TEST_F(AirspaceTest, SelectionAndSwitchesOfAlikeAirspaces) {
  LoadOpenAir(Square("C", "TWIN", 46, 7) + Square("C", "TWIN", 47, 7) + Square("D", "TWIN", 48, 7));
  CAirspace *a = At(0), *b = At(1), *c = At(2);
  // Selection is exclusive and toggles: selecting b drops a, and selecting b a second time leaves
  // nothing selected.
  mgr().AirspaceSetSelect(*a);
  EXPECT_TRUE(a->Selected());
  mgr().AirspaceSetSelect(*b);
  EXPECT_FALSE(a->Selected());
  EXPECT_TRUE(b->Selected());
  mgr().AirspaceSetSelect(*b);
  EXPECT_FALSE(b->Selected());

  // With AirspaceAckAllSame at 0 a switch acts on the given airspace alone, although b has the
  // same name and type.
  mgr().AirspaceDisable(*a);
  EXPECT_FALSE(a->Enabled());
  EXPECT_TRUE(b->Enabled());
  mgr().AirspaceEnable(*a);
  // From here a switch on one airspace reaches those with the same name and type. That covers a
  // and b in both directions, while c shares the name but is class D.
  AirspaceAckAllSame = 1;
  mgr().AirspaceDisable(*a);
  EXPECT_FALSE(a->Enabled());
  EXPECT_FALSE(b->Enabled());
  EXPECT_TRUE(c->Enabled()) << "same name, other type";
  mgr().AirspaceFlyzoneToggle(*b);
  EXPECT_TRUE(a->Flyzone());
  EXPECT_TRUE(b->Flyzone());
  EXPECT_FALSE(c->Flyzone());
  mgr().AirspaceSetAckLevel(*a, awYellow);
  EXPECT_EQ(b->WarningAckLevel(), awYellow);
  EXPECT_EQ(c->WarningAckLevel(), awNone);
  AirspaceAckAllSame = 0;
}

TEST_F(AirspaceTest, ListsAndPointQueries) {
  LoadOpenAir(Square("C", "A", 46, 7) + Square("C", "B", 50, 10));
  mgr().SetFarVisible({6.5, 45.5, 7.5, 46.5});
  {
    // The mutex is held while the list's elements are read, and the braces release it before the
    // list is rebuilt for the next box.
    ScopeLock lock(mgr().MutexRef());
    ASSERT_EQ(mgr().GetNearAirspacesRef().size(), 1u);
    EXPECT_STREQ(mgr().GetNearAirspacesRef()[0]->Name(), "A");
  }
  // Touching the box edge counts.
  mgr().SetFarVisible({7.1, 46.1, 8, 47});
  EXPECT_EQ(mgr().GetNearAirspacesRef().size(), 1u);

  // 20 km round a point inside A; B lies several hundred kilometres away.
  mgr().SelectAirspacesForPage24(46.05, 7.05, 20000);
  EXPECT_EQ(mgr().GetAirspacesForPage24().size(), 1u);
  mgr().CalculateDistancesForPage24();

  // Every airspace gets a drawn style first, so that the two visible queries differ by position
  // alone. These point queries take longitude before latitude, the page's selection above takes
  // latitude first.
  for (CAirspace* a : mgr().GetAllAirspaces()) a->DrawStyle(adsOutline);
  EXPECT_EQ(mgr().GetVisibleAirspacesAtPoint(7.05, 46.05).size(), 1u);
  EXPECT_EQ(mgr().GetVisibleAirspacesAtPoint(8, 46.05).size(), 0u);
  // 7.2 E is 0.1 degree east of A's edge, about 7.7 km at this latitude: within 10 km, not within
  // 1 km.
  EXPECT_EQ(mgr().GetNearAirspacesAtPoint(7.2, 46.05, 10000).size(), 1u);
  EXPECT_EQ(mgr().GetNearAirspacesAtPoint(7.2, 46.05, 1000).size(), 0u);

  double d, b;
  const CAirspace* nearest = mgr().FindNearestAirspace(9.5, 49.5, &d, &b);
  ASSERT_NE(nearest, nullptr);
  EXPECT_STREQ(nearest->Name(), "B");
  EXPECT_GT(d, 0);

  CAirspaceBase copy = mgr().GetAirspaceCopy(At(0));
  EXPECT_STREQ(copy.Name(), "A");
  int h = 0;
  // The distance is measured from the shared last known position and altitude, not from arguments.
  // 2000 m lies between A's limits, so the false result comes from the horizontal side. The
  // position is put back below because it outlives the test.
  CAirspace::_lastknownpos = CPoint2D(46.05, 7.2);
  CAirspace::_lastknownalt = 2000;
  EXPECT_FALSE(mgr().AirspaceCalculateDistance(At(0), &h, nullptr, nullptr));
  EXPECT_GT(h, 0);
  CAirspace::_lastknownpos = CPoint2D(0.0, 0.0);
}

TEST_F(AirspaceTest, CloseInvalidatesEverything) {
  LoadOpenAir(Square("C", "A", 46, 7));
  mgr().SetFarVisible({-180, -90, 180, 90});
  mgr().AirspaceSetSelect(*At(0));
  // Plants a pointer to a loaded airspace in the nearest table, with the count covering slot 3.
  // Closing must clear the entry and the count, or the page would follow a pointer to an airspace
  // that is gone.
  ZVAirspaces[3].Valid = true;
  ZVAirspaces[3].Pointer = At(0);
  ZVNumAirspaces = 4;
  // Leaves a detail request pending across the close, for the queue check at the end.
  mgr().PopupAirspaceDetail(At(0));
  mgr().CloseAirspaces();
  EXPECT_EQ(Count(), 0u);
  EXPECT_FALSE(mgr().ValidAirspaces());
  EXPECT_EQ(ZVNumAirspaces, 0);
  EXPECT_FALSE(ZVAirspaces[3].Valid);
  EXPECT_EQ(ZVAirspaces[3].Pointer, nullptr);
  EXPECT_TRUE(mgr().GetNearAirspacesRef().empty());
  EXPECT_EQ(mgr().GetNearestAirspaceForSideview(), nullptr);
  mgr().ProcessAirspaceDetailQueue();  // nothing left to show
  EXPECT_EQ(mgr().GetAirspacesForDetails(), nullptr);
}

TEST_F(AirspaceTest, TypeAndLimitTexts) {
  EXPECT_STREQ(CAirspaceManager::GetAirspaceTypeShortText(NOGLIDER), "NoGld");
  EXPECT_STREQ(CAirspaceManager::GetAirspaceTypeShortText(GLIDERSECT), "GldSec");
  // An unknown type gives "?" as short text but an empty long text.
  EXPECT_STREQ(CAirspaceManager::GetAirspaceTypeShortText(99), "?");
  EXPECT_STREQ(CAirspaceManager::GetAirspaceTypeText(CLASSE), "Class E");
  EXPECT_STREQ(CAirspaceManager::GetAirspaceTypeText(-1), "");
  // Every short text fits the nearest page's field.
  for (int t = 0; t < AIRSPACECLASSCOUNT; t++)
    EXPECT_LT(strlen(CAirspaceManager::GetAirspaceTypeShortText(t)), sizeof(ZVAirspace_Nearest_Item::Type));

  char buf[64];
  // An AGL height of -1 marks the surface. 3048 m is 10000 ft, which is flight level 100, and 1000
  // m rounds to 3281 ft.
  const AIRSPACE_ALT sfc{0, 0, -1, abAGL}, fl{3048, 100, 0, abFL}, msl{1000, 0, 0, abMSL};
  for (Units_t unit : {unMeter, unFeet}) {
    Units::SetUserAltitudeUnit(unit);
    CAirspaceManager::GetAirspaceAltText(buf, sizeof buf, &sfc);
    EXPECT_STREQ(buf, "SFC");
    CAirspaceManager::GetSimpleAirspaceAltText(buf, sizeof buf, &sfc);
    EXPECT_STREQ(buf, "SFC");
  }
  // With metres as the user's unit the text gives metres and feet; with feet it gives feet alone.
  Units::SetUserAltitudeUnit(unMeter);
  CAirspaceManager::GetAirspaceAltText(buf, sizeof buf, &fl);
  EXPECT_STREQ(buf, "FL100 3048m 10000ft");
  CAirspaceManager::GetAirspaceAltText(buf, sizeof buf, &msl);
  EXPECT_STREQ(buf, "1000m 3281ft MSL");
  Units::SetUserAltitudeUnit(unFeet);
  CAirspaceManager::GetAirspaceAltText(buf, sizeof buf, &fl);
  EXPECT_STREQ(buf, "FL100 10000ft");
  // A size of 6 leaves room for five characters and the terminator, so "3281ft MSL" is cut to
  // "3281f".
  CAirspaceManager::GetAirspaceAltText(buf, 6, &msl);
  EXPECT_STREQ(buf, "3281f");
  CAirspaceManager::GetAirspaceAltText(buf, sizeof buf, nullptr);
  EXPECT_STREQ(buf, "");
  Units::SetUserAltitudeUnit(unMeter);
}

TEST_F(AirspaceTest, AltitudeFilterModes) {
  const AIRSPACE_ALT base{1000, 0, 0, abMSL}, top{2000, 0, 0, abMSL}, sfc{0, 0, -1, abAGL};
  GPS_INFO.Altitude = 1500;
  // Without a barometric altitude the filter works from GPS_INFO.Altitude, which the loop sets for
  // each case.
  GPS_INFO.BaroAltitudeAvailable = false;
  ClipAltitude = 8000;       // 800 m
  AltWarningMargin = 1000;   // 100 m
  // Each row gives the mode, the altitude, and whether the 1000 to 2000 m airspace and the surface
  // to 2000 m one pass. Mode 1 compares the base with the 800 m clip, so 1000 m fails and the
  // surface passes. In mode 2, 2150 m is over the top plus margin, 2100 m. In mode 3, 950 m is
  // within 100 m of the base and 850 m is not. Mode 4 takes the base as inside and the top as
  // outside. Modes 0 and 9 pass everything, 5 nothing.
  struct Case {
    int mode;
    double alt;
    bool base, surface;
  } cases[] = {{0, 1500, true, true},   {5, 1500, false, false}, {1, 1500, false, true}, {2, 1500, true, true},
               {2, 2150, false, false}, {3, 950, true, true},    {3, 850, false, true},  {4, 1000, true, true},
               {4, 2000, false, false}, {9, 0, true, true}};
  for (const Case& c : cases) {
    AltitudeMode = c.mode;
    GPS_INFO.Altitude = c.alt;
    EXPECT_EQ(CAirspaceManager::CheckAirspaceAltitude(base, top), c.base) << c.mode << " " << c.alt;
    EXPECT_EQ(CAirspaceManager::CheckAirspaceAltitude(sfc, top), c.surface) << c.mode << " " << c.alt;
  }
  // Mode 0 filters nothing, so later tests see all their airspaces.
  AltitudeMode = 0;
}

TEST_F(AirspaceTest, SideViewScanStaysInsideItsRecords) {
  // 70 narrow boxes along one parallel, each crossed by the line; every
  // second one has its base above ground.
  auto coord = [](double lon) {
    // Degrees and decimal minutes: 5.05 becomes "005:03.000 E".
    char buf[32];
    snprintf(buf, sizeof buf, "%03d:%06.3f E", int(lon), (lon - int(lon)) * 60);
    return std::string(buf);
  };
  std::string fixed;
  for (int i = 0; i < 70; i++) {
    const double lon = 5 + i * 0.1;
    fixed += "AC C\nAN S" + std::to_string(i) + "\nAL " + (i % 2 ? "500M AGL" : "1000M") + "\nAH 3000M\n" +
             "DP 45:00:00 N " + coord(lon) + "\nDP 46:00:00 N " + coord(lon) + "\nDP 46:00:00 N " +
             coord(lon + 0.05) + "\nDP 45:00:00 N " + coord(lon + 0.05) + "\n";
  }
  LoadOpenAir(fixed);
  ASSERT_EQ(Count(), 70u);
  mgr().SetFarVisible({-180, -90, 180, 90});

  double lats[AIRSPACE_SCANSIZE_X], lons[AIRSPACE_SCANSIZE_X], terrain[AIRSPACE_SCANSIZE_X];
  for (int i = 0; i < AIRSPACE_SCANSIZE_X; i++) {
    lats[i] = 45.5;
    // The samples are 0.045 degrees apart and the boxes 0.05 wide, so no box the line passes can
    // fall between two samples.
    lons[i] = 4.99 + i * 0.045;
    terrain[i] = 200;
  }
  // One record more than the scan may use, as a guard.
  std::vector<AirSpaceSideViewSTRUCT> recs(MAX_NO_SIDE_AS + 1);
  // The marker sits just past the count handed to the scan; any write beyond that count would
  // change it.
  recs[MAX_NO_SIDE_AS].iIdx = -12345;
  const int n = mgr().ScanAirspaceLineList(lats, lons, terrain, recs.data(), MAX_NO_SIDE_AS);
  // More boxes are crossed than there are records, and the result stops one short of the count
  // given: 60 records yield 59.
  EXPECT_EQ(n, MAX_NO_SIDE_AS - 1);
  EXPECT_EQ(recs[MAX_NO_SIDE_AS].iIdx, -12345) << "written past the 60 records";
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(recs[i].iIdx, i);
    EXPECT_LT(recs[i].rc.left, recs[i].rc.right);
    EXPECT_LE(recs[i].iNoPolyPts, GC_MAX_POLYGON_PTS);
    // Boxes with a base above ground come as a polygon, since their lower edge follows the
    // terrain; the others may be drawn as plain rectangles.
    if (!recs[i].bRectAllowed) {
      EXPECT_GT(recs[i].iNoPolyPts, 3);
      EXPECT_EQ(recs[i].apPolygon[0].y, 700);  // 500 m above ground of 200 m
      EXPECT_EQ(recs[i].rc.top, 3000);
    }
  }

  // One airspace crossed twice gives two records.
  mgr().CloseAirspaces();
  // An upside-down U: a square degree with a notch from 5.25 to 5.75 E that reaches up to 45.75 N.
  // The line at 45.5 N therefore enters the left leg, leaves it, and enters the right leg.
  LoadOpenAir(
      "AC C\nAN U\nAL 1000M\nAH 3000M\nDP 45:00:00 N 005:00:00 E\nDP 46:00:00 N 005:00:00 E\n"
      "DP 46:00:00 N 006:00:00 E\nDP 45:00:00 N 006:00:00 E\nDP 45:00:00 N 005:45:00 E\n"
      "DP 45:45:00 N 005:45:00 E\nDP 45:45:00 N 005:15:00 E\nDP 45:00:00 N 005:15:00 E\n");
  mgr().SetFarVisible({-180, -90, 180, 90});
  for (int i = 0; i < AIRSPACE_SCANSIZE_X; i++) {
    lats[i] = 45.5;
    lons[i] = 4.9 + i * 0.0075;
  }
  EXPECT_EQ(mgr().ScanAirspaceLineList(lats, lons, terrain, recs.data(), MAX_NO_SIDE_AS), 2);
  EXPECT_EQ(recs[0].psAS, recs[1].psAS);
  // The vector still holds the first scan's records, so this null was written by the second scan,
  // right after its last used record.
  EXPECT_EQ(recs[2].psAS, nullptr);
}

TEST_F(AirspaceTest, SettingsFileRoundTrip) {
  const std::string text = Square("C", "ONE", 46, 7) + Square("C", "TWO", 47, 7) + Square("D", "THREE", 48, 7);
  LoadOpenAir(text);
  // One change for each flag, so that the three saved lines differ. Closing then writes them.
  mgr().AirspaceFlyzoneToggle(*At(0));
  mgr().AirspaceDisable(*At(1));
  mgr().AirspaceSetSelect(*At(2));
  mgr().CloseAirspaces();
  const std::string saved = zvtest::ReadWholeFile(AirspaceFile("AspConfig.ZV"));
  EXPECT_EQ(saved.rfind(kHeader, 0), 0u);
  // After the hash come three flag places: F for fly zone, E for enabled, S for selected, with a
  // dash where the flag is off. The name after # is a comment.
  EXPECT_NE(saved.find(" FE- #ONE\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" --- #TWO\n"), std::string::npos);
  EXPECT_NE(saved.find(" -ES #THREE\n"), std::string::npos);
  // The temporary file must not stay behind once the settings are saved.
  EXPECT_FALSE(std::filesystem::exists(AirspaceFile("AspConfig.ZV.tmp")));

  LoadOpenAir(text);
  mgr().LoadSettings();
  EXPECT_TRUE(At(0)->Flyzone());
  EXPECT_FALSE(At(1)->Enabled());
  EXPECT_TRUE(At(2)->Selected());
  EXPECT_FALSE(At(0)->Selected());
}

TEST_F(AirspaceTest, SettingsLinesAreMatchedByHash) {
  // The first two airspaces agree in name, class, limits and shape, so they have the same hash.
  LoadOpenAir(Square("C", "SAME", 46, 7) + Square("C", "SAME", 46, 7) + Square("C", "OTHER", 47, 7));
  char hash[33], other[33];
  At(0)->Hash(hash, sizeof hash);
  At(2)->Hash(other, sizeof other);
  std::string edited = other;
  // Changes one digit to a different hex digit, so the line still looks valid but belongs to no
  // loaded airspace.
  edited[5] = edited[5] == 'a' ? 'b' : 'a';
  // The first line has F alone: the missing E and S count as off, and its odd name is ignored. The
  // second line repeats the hash with opposite flags and must lose. The last hash is OTHER's plus
  // one digit, which would match if a prefix were enough.
  zvtest::WriteWholeFile(AirspaceFile("AspConfig.ZV"), kHeader + "# comment line\n" + hash +
                                                           " F #renamed in the comment\n" + hash + " -ES\n" +
                                                           edited + " --- #OTHER\n" + other +
                                                           "0 FE- #one digit more\n" + "garbage\n");
  mgr().LoadSettings();
  // Both identical airspaces take the first line: fly zone, disabled, not selected.
  for (int i : {0, 1}) {
    EXPECT_TRUE(At(i)->Flyzone()) << i;
    EXPECT_FALSE(At(i)->Enabled()) << i;
    EXPECT_FALSE(At(i)->Selected()) << i;
  }
  // The edited and the longer hash match nothing.
  EXPECT_TRUE(At(2)->Enabled());
  EXPECT_FALSE(At(2)->Flyzone());
}

TEST_F(AirspaceTest, SettingsOfAFileThatFailedToLoadAreKept) {
  zvtest::WriteWholeFile(AirspaceFile("a.txt"), Square("C", "FROM_A", 46, 7));
  zvtest::WriteWholeFile(AirspaceFile("b.txt"), Square("C", "FROM_B", 47, 7));
  strcpy(szAirspaceFile, "a.txt");
  strcpy(szAdditionalAirspaceFile, "b.txt");
  // With this setting on, ReadAirspaces also applies the saved settings, so no LoadSettings call
  // is needed below.
  AspPermanentChanged = 1;
  mgr().ReadAirspaces();
  ASSERT_EQ(Count(), 2u);
  mgr().AirspaceDisable(*At(0));
  mgr().AirspaceDisable(*At(1));
  mgr().CloseAirspaces();

  // b.txt is gone this time: its airspace's line stays in the file.
  std::filesystem::remove(AirspaceFile("b.txt"));
  // Closing after this read rewrites the settings file with FROM_A alone loaded. Lines that
  // matched no airspace must be carried over, or a file absent for one session would lose its
  // settings.
  mgr().ReadAirspaces();
  ASSERT_EQ(Count(), 1u);
  EXPECT_FALSE(At(0)->Enabled());
  mgr().CloseAirspaces();
  EXPECT_NE(zvtest::ReadWholeFile(AirspaceFile("AspConfig.ZV")).find("#FROM_B"), std::string::npos);

  // Back again: its setting comes back.
  zvtest::WriteWholeFile(AirspaceFile("b.txt"), Square("C", "FROM_B", 47, 7));
  // The name has to be given again, because a setting whose file can't be read is cleared.
  strcpy(szAdditionalAirspaceFile, "b.txt");
  mgr().ReadAirspaces();
  ASSERT_EQ(Count(), 2u);
  // The main file's airspaces come first, so index 1 is FROM_B.
  EXPECT_FALSE(At(1)->Enabled());

  // With the keep setting off the file is written but not read.
  mgr().CloseAirspaces();
  AspPermanentChanged = 0;
  mgr().ReadAirspaces();
  EXPECT_TRUE(At(0)->Enabled());
  AspPermanentChanged = 1;
}

TEST_F(AirspaceTest, CallsFromUnderTheFlightDataLockKeepTheLockOrder) {
  // Drivers change QNH and the map scans the side view while they may hold
  // the flight data; the checking build aborts on any lock taken out of order.
  LoadOpenAir(Square("C", "A", 46, 7, "AL FL50\nAH FL100\n"));
  mgr().SetFarVisible({-180, -90, 180, 90});
  // Mode 2 makes the scan depend on the glider's altitude, and so on the flight data. 2000 m lies
  // between FL50 and FL100, about 1524 and 3048 m, so the airspace passes the filter.
  AltitudeMode = 2;
  double lats[AIRSPACE_SCANSIZE_X], lons[AIRSPACE_SCANSIZE_X], terrain[AIRSPACE_SCANSIZE_X] = {};
  for (int i = 0; i < AIRSPACE_SCANSIZE_X; i++) {
    lats[i] = 46.05;
    lons[i] = 6.9 + i * 0.002;
  }
  std::vector<AirSpaceSideViewSTRUCT> recs(MAX_NO_SIDE_AS);
  GPS_INFO.Altitude = 2000;
  {
    // Both calls run with the flight data already held by this thread, which is the situation the
    // lock order has to allow.
    ScopeLock flight(CritSec_FlightData);
    QNH = 1030;
    mgr().QnhChangeNotify(QNH);
    EXPECT_EQ(mgr().ScanAirspaceLineList(lats, lons, terrain, recs.data(), MAX_NO_SIDE_AS), 1);
  }
  // And with nothing held.
  EXPECT_EQ(mgr().ScanAirspaceLineList(lats, lons, terrain, recs.data(), MAX_NO_SIDE_AS), 1);
  // FL100 is 3048 m at standard pressure; a QNH of 1030 lifts it by more than 100 m, which shows
  // the change arrived.
  EXPECT_GT(At(0)->Top()->Altitude, 10000 / 3.281 + 100);
  QNH = 1013.25;
  AltitudeMode = 0;
}

TEST_F(AirspaceTest, BoxesAndAirspacesAtTheAntimeridian) {
  const rectObj across{179.5, -18, 180.5, -17};  // kept east of 180 (an area across it)
  const rectObj west{-179.9, -18, -179.1, -17};  // wholly west of it
  const rectObj east{179.1, -18, 179.9, -17};    // wholly east of it
  // A box around a glider just east of the meridian reaches across it.
  const rectObj box = AirspaceBoxAround(-17.5, 179.95, 20000);
  // At 17.5 S, 20 km is about 0.19 degrees of longitude, so the box runs from about 179.76 to
  // 180.14. It is kept as one range past 180 rather than wrapped, so minx stays below maxx. Seen a
  // turn further, the western area begins at 180.1 and still overlaps.
  EXPECT_LT(box.minx, box.maxx);
  EXPECT_GT(box.maxx, 180);
  for (const rectObj& r : {across, west, east}) EXPECT_TRUE(AirspaceBoundsOverlap(r, box)) << r.minx;
  const rectObj farWest{-170, -18, -169, -17};
  EXPECT_FALSE(AirspaceBoundsOverlap(farWest, box));
  // A plain box west of the meridian still finds the area across it.
  EXPECT_TRUE(AirspaceBoundsOverlap(across, {-179.8, -17.6, -179.7, -17.4}));
  // The map's box across the meridian may run past -180 instead.
  const rectObj mapBox{-180.5, -17.6, -179.5, -17.4};
  // A turn further this box is 179.5 to 180.5, which meets all three areas.
  for (const rectObj& r : {across, west, east}) EXPECT_TRUE(AirspaceBoundsOverlap(r, mapBox)) << r.minx;
  // The second box is 179.98 to 180.02 a turn further, so the two share a strip of 0.01 degrees.
  EXPECT_TRUE(AirspaceBoundsOverlap({179.9, 0, 179.99, 1}, {-180.02, 0.4, -179.98, 0.6}));
  EXPECT_FALSE(AirspaceBoundsOverlap(farWest, mapBox));
}

TEST_F(AirspaceTest, AirspaceFileFromTheFoldersArchive) {
  // _Airspaces.zip beside the folder (tools/make_airspace_zip_fixture.py).
  std::filesystem::copy_file(zvtest::FixturePath("navdb/airspace/_Airspaces.zip"), data.file("_Airspaces.zip"));
  // The test writes no such file into the folder; the plain name is found inside the archive, and
  // the setting keeps it as it was.
  strcpy(szAirspaceFile, "zipped.txt");
  szAdditionalAirspaceFile[0] = '\0';
  mgr().ReadAirspaces();
  ASSERT_EQ(Count(), 1u);
  EXPECT_STREQ(At(0)->Name(), "ZIPPED");
  EXPECT_STREQ(szAirspaceFile, "zipped.txt");
}

// A file that gives no airspace is told to the pilot by its name.
TEST_F(AirspaceTest, AFileWithoutAirspacesIsToldByName) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Nothing at all, zero bytes, and one very long line without a line end: each reader must come
  // through them and report no airspace.
  const Case cases[] = {
      {"empty.txt", ""},
      {"zeros.txt", std::string(4096, '\0')},
      {"oneline.txt", std::string(200000, 'x')},
      {"zeros.aip", std::string(100, '\0')},
  };
  // Taking the problems also empties the list, so this drops what earlier tests left and the
  // comparisons below see their own file's message alone.
  TakeFileProblems();
  for (const Case& c : cases) {
    zvtest::WriteWholeFile(AirspaceFile(c.name), c.content);
    strcpy(szAirspaceFile, c.name);
    szAdditionalAirspaceFile[0] = '\0';
    mgr().ReadAirspaces();
    EXPECT_EQ(Count(), 0u) << c.name;
    EXPECT_EQ(TakeFileProblems(), std::string(c.name) + ": " + MsgToken(2389));
    mgr().CloseAirspaces();
  }
  // The counterpart: a file that does give an airspace leaves no message.
  zvtest::WriteWholeFile(AirspaceFile("one.txt"), Square("C", "ONE", 46, 7));
  strcpy(szAirspaceFile, "one.txt");
  mgr().ReadAirspaces();
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(TakeFileProblems(), "");
}

namespace {

// An OpenAir coordinate, "DD:MM:SS N DDD:MM:SS E".
std::string OpenAirPoint(double lat, double lon) {
  auto dms = [](double v, int width) {
    // Rounds to whole seconds before splitting, so a carry reaches the minutes and degrees:
    // 45.99999 becomes 46:00:00 and not 45:59:60. The sign is dropped here and given by the
    // hemisphere letter.
    const long s = std::lround(std::fabs(v) * 3600);
    char buf[32];
    snprintf(buf, sizeof buf, "%0*ld:%02ld:%02ld", width, s / 3600, s / 60 % 60, s % 60);
    return std::string(buf);
  };
  return dms(lat, 2) + (lat < 0 ? " S " : " N ") + dms(lon, 3) + (lon < 0 ? " W" : " E");
}

}  // namespace

// The far-visible and the page's lists found through the grid of the
// airspaces' bounds are those of a walk over every airspace, in its order:
// small and large airspaces, circles, areas across the 180th meridian, boxes
// across it either way, boxes ending on airspaces' bounds, the whole earth;
// over the earth and crowded in one country (where the grid's cells are
// smaller than the airspaces).
TEST_F(AirspaceTest, NearListsHoldWhatAWalkFinds) {
  // A fixed seed gives the same airspaces and boxes on each run, so a failure can be repeated.
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> unit(0, 1);
  auto next = [&] { return unit(rng); };
  for (const bool crowded : {false, true}) {
    mgr().CloseAirspaces();
    // South-west corner and size of the region.
    const double y0 = crowded ? 44 : -60, x0 = crowded ? 6 : -180, h = crowded ? 10 : 120, w = crowded ? 10 : 360;
    std::string text;
    for (int i = 0; i < 600; ++i) {
      const double lat = y0 + h * next();
      // Over the earth, every fourth airspace starts between 179 and 181 E, which puts many on or
      // beside the meridian. Longitudes past 180 are then wrapped, as a file would give them.
      double lon = !crowded && i % 4 == 0 ? 179 + 2 * next() : x0 + w * next();
      if (lon > 180) lon -= 360;
      // Every tenth is 2 to 7 degrees wide, the rest at most 0.55, so large and small ones share
      // the grid.
      const double size = i % 10 == 0 ? 2 + 5 * next() : 0.05 + 0.5 * next();
      text += "AC C\nAN S" + std::to_string(i) + "\nAL 0M\nAH 3000M\n";
      if (i % 3 == 0) {
        // DC is a radius in nautical miles. With 60 of them to a degree of latitude, size * 30
        // makes the circle size degrees across.
        text += "V X=" + OpenAirPoint(lat, lon) + "\nDC " + std::to_string(size * 30) + "\n";
        continue;
      }
      for (const auto& [dy, dx] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}}) {
        double x = lon + dx;
        if (x > 180) x -= 360;
        text += "DP " + OpenAirPoint(lat + dy, x) + "\n";
      }
    }
    LoadOpenAir(text);
    const CAirspaceList all = mgr().GetAllAirspaces();
    // Guards the comparisons: if the text had failed to load, empty lists would agree with each
    // other.
    ASSERT_GT(all.size(), 500u);
    // Boxes across the meridian from either side, the whole earth, a range of three full turns,
    // and a single point.
    std::vector<rectObj> boxes = {{6.5, 45.5, 7.5, 46.5},  {179.5, -30, 180.5, 30}, {-180.5, -30, -179.5, 30},
                                  {-180, -90, 180, 90},    {-540, -90, 540, 90},    {170, -10, 190, 10},
                                  {-190, -10, -170, 10},   {0, 0, 0, 0}};
    // Boxes that end on an airspace's bounds.
    for (size_t i = 0; i < all.size(); i += 25) {
      const rectObj& b = all[i]->Bounds();
      // These two meet an airspace at one corner, where touching edges count as overlap; a grid
      // that rounded a bound into the next cell could miss them.
      boxes.push_back({b.maxx, b.maxy, b.maxx + 0.1, b.maxy + 0.1});
      boxes.push_back({b.minx - 0.1, b.miny - 0.1, b.minx, b.miny});
    }
    for (int i = 0; i < 60; ++i) {
      const double x = x0 - 2 + (w + 4) * next(), y = y0 - 2 + (h + 4) * next();
      boxes.push_back({x, y, x + 0.3 * next(), y + 0.2 * next()});
    }
    for (const rectObj& box : boxes) {
      std::vector<const CAirspace*> walked;
      for (const CAirspace* a : all)
        if (AirspaceBoundsOverlap(a->Bounds(), box)) walked.push_back(a);
      // The list is rebuilt before the mutex is taken, and the lock ends with each pass of the
      // loop.
      mgr().SetFarVisible(box);
      ScopeLock lock(mgr().MutexRef());
      const CAirspaceList& near = mgr().GetNearAirspacesRef();
      // Compares pointers in sequence, so a duplicate or a changed order fails as well as a
      // missing airspace.
      EXPECT_EQ(std::vector<const CAirspace*>(near.begin(), near.end()), walked) << box.minx << " " << box.miny;
    }
    // The page's list round a position, by the meridian too.
    for (const auto& [lat, lon] : {std::pair{10.0, 179.99}, {-20.0, -179.9}, {49.0, 11.0}, {45.0, 100.0}}) {
      const rectObj box = AirspaceBoxAround(lat, lon, 200000);
      std::vector<const CAirspace*> walked;
      for (const CAirspace* a : all)
        if (AirspaceBoundsOverlap(a->Bounds(), box)) walked.push_back(a);
      mgr().SelectAirspacesForPage24(lat, lon, 200000);
      const CAirspaceList& page = mgr().GetAirspacesForPage24();
      EXPECT_EQ(std::vector<const CAirspace*>(page.begin(), page.end()), walked) << lat << " " << lon;
    }
  }
}
