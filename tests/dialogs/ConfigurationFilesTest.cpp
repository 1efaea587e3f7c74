// The system configuration's file pickers and the files they pick, loaded
// after leaving, and its waypoint page.
#include "dialogs/ConfigurationDialogSupport.h"

using namespace configdialog;

// ---- files

TEST_F(ConfigDialog, FilePickersFindFilesInSubfoldersAndStoreTheirPath) {
  // The files are written before Open, so they are in place when the pickers look for them. One
  // sits in a subfolder, one directly in its folder, and the language file set below is never
  // created.
  WriteFile("_Airspaces/alps/France.txt");
  WriteFile("_Airspaces/Swiss.txt");
  WriteFile("_Waypoints/Home.CUP");
  CopyTruncateString(szAirspaceFile, "alps/france.txt");  // another letter case
  CopyTruncateString(szWaypointFile, "home.cup");
  CopyTruncateString(szLanguageFile, "MISSING.LNG");
  Open();
  // The step is handed over here and takes effect with Run: the choice made in it is checked in
  // the settings only after Run has returned.
  Then([this] {
    EXPECT_STREQ(Property("prpAirspaceFile")->GetText(), "France.txt");
    EXPECT_STREQ(Property("prpWaypointFile")->GetText(), "Home.CUP");
    EXPECT_STREQ(Property("prpLanguageFile")->GetText(), "") << "a missing file is not offered";
    // GetLabelIndex answers below 0 for a label that is not in the list. Index 0 is the empty
    // entry, so a file on offer has an index above 0.
    EXPECT_LT(dynamic_cast<DataFieldFileReader*>(FieldOf("prpLanguageFile"))->GetLabelIndex("MISSING.LNG"), 0);
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpAdditionalAirspaceFile"));
    ASSERT_NE(f, nullptr);
    f->Set(f->GetLabelIndex("France.txt"));
  });
  Run();
  // The label is the bare file name, while the setting keeps the path below _Airspaces:
  // _Airspaces/alps/France.txt is shown as France.txt and stored as alps/France.txt.
  EXPECT_STREQ(szAdditionalAirspaceFile, "alps/France.txt") << "the chosen file by its path";
  EXPECT_TRUE(AIRSPACEFILECHANGED);
  // The picker showed France.txt for this setting. Had leaving the dialog written back the name as
  // found on the card, the letter case would differ here, and the waypoint file below would count
  // as changed.
  EXPECT_STREQ(szAirspaceFile, "alps/france.txt") << "untouched, as stored";
  EXPECT_STREQ(szWaypointFile, "home.cup");
  EXPECT_FALSE(WAYPOINTFILECHANGED);
  EXPECT_STREQ(szLanguageFile, "MISSING.LNG") << "untouched, as stored";
  EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "no restart";

  // The empty entry chosen in place of a file there empties the setting.
  CopyTruncateString(szLanguageFile, "ENGLISH.LNG");
  Then([this] { FieldOf("prpLanguageFile")->SetAsInteger(0); });
  Run();
  EXPECT_STREQ(szLanguageFile, "");
  // No box was there after the first run, so this one belongs to the second.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "the restart message";
}

// The factory settings name demo files; on a card without them the pickers
// offer only what is there, and a stored file of a form the patterns do not
// list, when it is there, stays on offer.
TEST_F(ConfigDialog, FilePickersOfferOnlyFilesThatAreThere) {
  WriteFile("_Maps/Eifel.DEM");
  WriteFile("_Waypoints/club.xyz");
  ZVProfileResetDefault();  // DEMO.DEM, DEMO.cup, DEMO.txt, DEMO.ZVM, WAYNOTES.txt
  CopyTruncateString(szAdditionalWaypointFile, "club.xyz");
  // Copies of the defaults, taken before the dialog runs, so that the check afterwards compares
  // with what the reset really stored.
  const std::string terrain = szTerrainFile, waypoints = szWaypointFile;
  Open();
  Then([this] {
    struct Case {
      const char* property;
      const char* shown;  // "" for the empty entry
      const char* absent;
    };
    // In the first five cases the default file is missing, so the picker shows the empty entry.
    // The last case is the opposite: club.xyz is there and stays shown, although its ending is not
    // among the patterns.
    for (const Case& c : {Case{"prpTerrainFile", "", "DEMO.DEM"}, Case{"prpWaypointFile", "", "DEMO.cup"},
                          Case{"prpAirspaceFile", "", "DEMO.txt"}, Case{"prpMapFile", "", "DEMO.ZVM"},
                          Case{"prpAirfieldFile", "", "WAYNOTES.txt"},
                          Case{"prpAdditionalWaypointFile", "club.xyz", "DEMO.cup"}}) {
      SCOPED_TRACE(c.property);
      auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf(c.property));
      ASSERT_NE(f, nullptr);
      EXPECT_STREQ(Property(c.property)->GetText(), c.shown);
      EXPECT_LT(f->GetLabelIndex(c.absent), 0) << "a missing file offered";
    }
    // The terrain list is not simply empty: the file on the card is offered, just not selected in
    // place of the missing default.
    EXPECT_GT(dynamic_cast<DataFieldFileReader*>(FieldOf("prpTerrainFile"))->GetLabelIndex("Eifel.DEM"), 0);
  });
  Run();
  // The picker showed an empty entry, yet the stored name survives. An empty display must not be
  // taken for a choice of the empty entry, which would clear the setting.
  EXPECT_EQ(szTerrainFile, terrain) << "untouched, as stored";
  EXPECT_EQ(szWaypointFile, waypoints);
  EXPECT_STREQ(szAdditionalWaypointFile, "club.xyz");
  EXPECT_FALSE(TERRAINFILECHANGED);
  EXPECT_FALSE(WAYPOINTFILECHANGED);
}

TEST_F(ConfigDialog, TheMapPickerListsMapSetFoldersBesideMapFiles) {
  // A folder holding topology.tpl is offered under the folder's own name, and that name is also
  // what the setting stores.
  WriteFile("_Maps/DEMO/topology.tpl");
  WriteFile("_Maps/ALPS/topology.tpl");
  WriteFile("_Maps/shapes/rivers.shp");  // no topology file: no map set
  WriteFile("_Maps/Europe.zvm");
  CopyTruncateString(szMapFile, "DEMO");
  Open();
  Then([this] {
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpMapFile"));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetAsString(), "DEMO");
    EXPECT_GT(f->GetLabelIndex("Europe.zvm"), 0);
    EXPECT_LT(f->GetLabelIndex("shapes"), 0);
    // An assertion, because the index is passed to Set on the next line and must be that of a real
    // entry.
    ASSERT_GT(f->GetLabelIndex("ALPS"), 0);
    f->Set(f->GetLabelIndex("ALPS"));
  });
  Run();
  EXPECT_STREQ(szMapFile, "ALPS");
  EXPECT_TRUE(MAPFILECHANGED);
}

namespace {

using zvtest::RunCommand;

// gpsbabel's count of the waypoints of a CUP file; -1 without gpsbabel.
int GpsbabelWaypoints(const std::string& cup) {
  std::string out;
  // The quotes keep a path with spaces together as one argument. The output is one header line and
  // one line for each waypoint, so two waypoints give three line ends and the result 2.
  if (RunCommand("gpsbabel -i cup -f '" + cup + "' -o unicsv -F -", out) != 0) return -1;
  int lines = 0;
  for (char c : out) lines += c == '\n';
  return lines - 1;  // the header
}

}  // namespace

TEST_F(ConfigDialog, RealFilesPickedInTheDialogAreLoadedAfterLeaving) {
  ZV_REQUIRE_SHARED_DATA(openair, "openair/openairrs__Switzerland.txt");
  ZV_REQUIRE_SHARED_DATA(cup, "cup/seeyoucuprs__2018_schwarzwald_landefelder.cup");
  ZV_REQUIRE_SHARED_DATA(hgt, "terrain/N00E010.hgt");
  namespace fs = std::filesystem;
  fs::create_directories(user.path() + "/_Airspaces/ch");
  fs::create_directories(user.path() + "/_Waypoints");
  fs::create_directories(user.path() + "/_Maps");
  fs::copy_file(openair, user.path() + "/_Airspaces/ch/Switzerland.txt");
  fs::copy_file(cup, user.path() + "/_Waypoints/landefelder.cup");
  // 0 and 10 are the latitude and longitude of the tile's south-west corner, as in its name
  // N00E010.
  ASSERT_TRUE(zvtest::ConvertHgtTile(hgt, 0, 10, user.path() + "/_Maps/N00E010.DEM"));

  GlobalRunning = true;
  Open();
  Then([this] {
    for (auto [name, file] : {std::pair<const char*, const char*>{"prpAirspaceFile", "Switzerland.txt"},
                              {"prpWaypointFile", "landefelder.cup"},
                              {"prpTerrainFile", "N00E010.DEM"}}) {
      auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf(name));
      ASSERT_NE(f, nullptr) << name;
      ASSERT_GT(f->GetLabelIndex(file), 0) << file;
      f->Set(f->GetLabelIndex(file));
    }
  });
  Run();
  EXPECT_STREQ(szAirspaceFile, "ch/Switzerland.txt");
  EXPECT_STREQ(szWaypointFile, "landefelder.cup");
  EXPECT_STREQ(szTerrainFile, "N00E010.DEM");

  EXPECT_GT(CAirspaceManager::Instance().NumberofAirspaces(), 100u);
  LockTaskData();
  // The list begins with NUMRESWP reserved entries that come from no file, so they are taken off
  // before comparing with the file's own count.
  const int count = int(WayPointList.size()) - NUMRESWP;
  UnlockTaskData();
  const int reference = GpsbabelWaypoints(cup);
  if (reference >= 0) EXPECT_EQ(count, reference) << "gpsbabel's count";
  else EXPECT_GT(count, 0);

  // A height of the tile taken with gdallocationinfo: the four samples
  // around the point bound what the terrain answers.
  std::ifstream ref(zvtest::FixturePath("navdb/terrain/N00E010_reference.txt"));
  std::string line;
  // Skips blank lines and # comments and stops with the first data line in hand. If there is none,
  // the extraction below fails and ends the test.
  while (std::getline(ref, line) && (line.empty() || line[0] == '#')) {
  }
  std::istringstream in(line);
  double lat, lon;
  int nearest, nw, ne, sw, se;
  ASSERT_TRUE(in >> lat >> lon >> nearest >> nw >> ne >> sw >> se) << line;
  const int height = RasterTerrain::GetTerrainHeight(lat, lon);
  // A height interpolated between four samples cannot leave their range; one unit of slack is
  // allowed at either end. Samples of 100, 104, 110 and 120 would accept 99 to 121.
  EXPECT_GE(height, std::min({nw, ne, sw, se}) - 1);
  EXPECT_LE(height, std::max({nw, ne, sw, se}) + 1);
  RasterTerrain::CloseTerrain();
  CAirspaceManager::Instance().CloseAirspaces();
}

// ---- waypoints

namespace {

// Addresses noted by RenameWaypoint and compared once the dialog has closed. Use them for
// comparison only: the waypoint behind the first is the editor's copy and need not exist any more.
WAYPOINT* edited = nullptr;
const char* edited_comment = nullptr;

// Plays the user in the waypoint editor: it receives the waypoint being edited and fills it in. It
// sets only the flag for landable, and leaves the matching Style to the code under test.
void NameNewWaypoint(WAYPOINT* wpt) {
  CopyTruncateString(wpt->Name, sizeof wpt->Name, "NEWPOINT");
  CopyTruncateString(wpt->Code, sizeof wpt->Code, "NEWPT");
  wpt->Flags = LANDPOINT;
}
void LeaveNameEmpty(WAYPOINT*) {}
void RenameWaypoint(WAYPOINT* wpt) {
  edited = wpt;
  edited_comment = wpt->Comment;
  CopyTruncateString(wpt->Name, sizeof wpt->Name, "RENAMED");
  // Writes into the buffer the copy already has, so the address noted above remains that of the
  // new text. The size is given as MAX_COMMENT + 1, the text and its terminator.
  CopyTruncateString(wpt->Comment, MAX_COMMENT + 1, "new comment");
}
// The index of the first entry behind the reserved ones, which is Alpha in the fixture's file.
int PickFirstFileWaypoint(double, double, int, int) { return NUMRESWP; }

}  // namespace

class ConfigWaypoints : public ConfigDialog {
protected:
  void SetUp() override {
    ConfigDialog::SetUp();
    WriteFile("_Waypoints/Test.cup",
              "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
              "\"Alpha\",ALPHA,DE,4800.000N,01100.000E,500.0m,1,,,,\"first\"\r\n"
              "\"Bravo\",BRAVO,DE,4810.000N,01110.000E,600.0m,1,,,,\"second\"\r\n");
    CopyTruncateString(szWaypointFile, "Test.cup");
    GlobalRunning = true;
    SettingsEnter();
    // Raised between entering and leaving, so that SettingsLeave finds the file changed and loads
    // it.
    WAYPOINTFILECHANGED = true;
    SettingsLeave();
    GlobalRunning = false;
    LockTaskData();
    ASSERT_EQ(WayPointList.size(), size_t(NUMRESWP + 2));
    UnlockTaskData();
    // Boxes shown while loading are dropped, so that the tests count only those of their own run.
    zvtest::ShownBoxes().clear();
    Open();
  }
  std::string Saved() { return zvtest::ReadWholeFile(user.path() + "/_Waypoints/Test.cup"); }
};

TEST_F(ConfigWaypoints, NewDeleteAndSaveWriteTheFile) {
  SetWaypointEditAnswerer(NameNewWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  yes_no_answer = IdYes;
  GoTo("frmWaypointEdit");
  Click("cmdWaypointNew");
  Click("cmdWaypointDelete");
  Click("cmdWaypointSave");
  Run();
  LockTaskData();
  // Deleting does not shorten the list: two from the file and the new one make three. The deleted
  // entry keeps its place with FileNum -1, so the indexes of the others hold, and saving leaves it
  // out.
  ASSERT_EQ(WayPointList.size(), size_t(NUMRESWP + 3));
  EXPECT_STREQ(WayPointList.back().Name, "NEWPOINT");
  EXPECT_EQ(WayPointList.back().Style, 3) << "landable";
  EXPECT_EQ(WayPointList[NUMRESWP].FileNum, -1);
  UnlockTaskData();
  const std::string saved = Saved();
  EXPECT_EQ(saved.find("Alpha"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Bravo"), std::string::npos) << saved;
  EXPECT_NE(saved.find("NEWPOINT"), std::string::npos) << saved;
  EXPECT_TRUE(WAYPOINTFILECHANGED);
  // gpsbabel reads the file back: the two waypoints it holds now.
  const std::string path = user.path() + "/_Waypoints/Test.cup";
  std::string names;
  if (RunCommand("gpsbabel -i cup -f '" + path + "' -o unicsv -F -", names) == 0) {
    EXPECT_EQ(GpsbabelWaypoints(path), 2) << names;
    EXPECT_NE(names.find("NEWPT"), std::string::npos) << names;  // its short name is the code
    // Bravo's position after the round trip: 4810.000N is 48 degrees 10 minutes, and 10 / 60 gives
    // 48.166667; 01110.000E gives 11.166667 likewise.
    EXPECT_NE(names.find("48.166667,11.166667"), std::string::npos) << names;
  }
}

TEST_F(ConfigWaypoints, ANewWaypointWithoutANameIsDropped) {
  SetWaypointEditAnswerer(LeaveNameEmpty);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointNew");
  Run();
  LockTaskData();
  EXPECT_EQ(WayPointList.size(), size_t(NUMRESWP + 2));
  UnlockTaskData();
  EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "nothing to save";
}

TEST_F(ConfigWaypoints, EditWorksOnACopyThatReplacesTheEntry) {
  SetWaypointEditAnswerer(RenameWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointEdit");
  Run();
  LockTaskData();
  const WAYPOINT& entry = WayPointList[NUMRESWP];
  EXPECT_NE(edited, &entry) << "the editor had a copy";
  EXPECT_STREQ(entry.Name, "RENAMED");
  EXPECT_STREQ(entry.Comment, "new comment");
  // Compares addresses, not text: the entry took over the copy's comment buffer, so that buffer
  // must not be freed along with the copy.
  EXPECT_EQ(entry.Comment, edited_comment) << "the copy's comment replaced the entry's";
  UnlockTaskData();
  // The edit was not saved with the button, so leaving the page asks about it.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "the save question";
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(581));
}

TEST_F(ConfigWaypoints, AClubDeviceRefusesEditAndDeleteButNotNew) {
  // The presence of this file is what makes the device a club device.
  WriteFile("CLUB");
  SetWaypointEditAnswerer(NameNewWaypoint);
  SetWayPointSelectAnswerer(PickFirstFileWaypoint);
  GoTo("frmWaypointEdit");
  Click("cmdWaypointEdit");
  Click("cmdWaypointDelete");
  Click("cmdWaypointNew");
  Run();
  // Edit and delete are refused with one box each, in the order of the clicks. More may follow,
  // since the new waypoint is accepted and left unsaved.
  ASSERT_GE(zvtest::ShownBoxes().size(), 2u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "CLUB DEVICE");
  EXPECT_EQ(zvtest::ShownBoxes()[1].caption, "CLUB DEVICE");
  LockTaskData();
  EXPECT_EQ(WayPointList.size(), size_t(NUMRESWP + 3));
  EXPECT_STREQ(WayPointList[NUMRESWP].Name, "Alpha");
  // Still 0, the number of its file; a deletion would have made it -1.
  EXPECT_EQ(WayPointList[NUMRESWP].FileNum, 0);
  UnlockTaskData();
}

