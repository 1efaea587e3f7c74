// The waypoint dialogs on the emulated screen: the editor over the real CUP
// files in every coordinate format, the details, the quick actions, the
// out-of-terrain question and the map object list.
#include <gtest/gtest.h>

#include <GeographicLib/UTMUPS.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/DialogScript.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "dialogs/dlgMultiSelectList.h"
#include "dialogs/dlgWayPointDetails.h"
#include "dialogs/dlgWayQuick.h"
#include "dialogs/dlgWaypointOutOfTerrain.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"

#include <thread>

namespace {

// Each test queues its clicks, keys and checks first and then calls the dialog's blocking
// function, which runs them. Code placed after that call therefore sees the dialog closed. The
// fixture replaces global settings, position and waypoints for the test and puts them back in
// TearDown.
class WaypointDialogs : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    Globals_Init();
    ZVSetFactorySettings();
    // Saved after the factory settings are applied, so TearDown returns to the unit in force at
    // this point. Metres let a test compare an edited altitude directly with the stored one.
    savedAltitudeUnit = AltitudeUnit_Config;
    AltitudeUnit_Config = 1;  // metres
    Units::NotifyUnitChanged();
    savedFormat = Units::CoordinateFormat;
    savedRunMode = RUN_MODE;
    RUN_MODE = RUN_FLY;
    // Held until SetUp returns, so both records are saved and replaced under one lock. Starting
    // from empty records keeps values of an earlier test out of the dialogs.
    ScopeLock lock(CritSec_FlightData);
    savedBasic = GPS_INFO;
    savedCalc = CALCULATED_INFO;
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    GPS_INFO.Latitude = 47.9;
    GPS_INFO.Longitude = 7.9;
    CALCULATED_INFO.NavAltitude = 1500;
  }
  void TearDown() override {
    Units::CoordinateFormat = savedFormat;
    {
      // The task goes before the waypoints because its points are indexes into WayPointList. Both
      // change under the task lock, in a block of its own that releases it before the flight data
      // lock is taken.
      CScopeLock lock(LockTaskData, UnlockTaskData);
      ClearTask();
      CloseWayPoints();
    }
    SetRadioEnabled(false);
    RUN_MODE = savedRunMode;
    AltitudeUnit_Config = savedAltitudeUnit;
    Units::NotifyUnitChanged();
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = savedBasic;
      CALCULATED_INFO = savedCalc;
    }
    // These are indexes into the list closed above. Left as they were, they would point into the
    // waypoints of the next test.
    SelectedWaypoint = TeamCodeRefWaypoint = HomeWaypoint = Alternate1 = Alternate2 = -1;
    ScriptedDialogTest::TearDown();
  }
  // A main window over a screen that writes no pictures (many openings).
  void OpenQuietScreen(unsigned w, unsigned h) {
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(w, h, false));
    SetFormsMainWindow(main.get());
    ScreenLandscape = w > h;
  }
  // Opens the editor on wpt and runs the steps queued before.
  void Edit(WAYPOINT& wpt) { dlgWaypointEditShowModal(&wpt); }
  // Queues the change instead of making it, since the form does not exist yet. The name is
  // captured as a pointer, so it must outlive the dialog call; string literals do. A failed
  // assertion leaves only this step, not the test.
  void SetNumber(const char* name, double value) {
    Then([this, name, value] {
      WndProperty* p = Property(name);
      ASSERT_NE(p, nullptr) << name;
      p->GetDataField()->Set(value);
    });
  }
  // As SetNumber, but the int argument selects the data field's integer overload, which is how
  // choice fields take their entry number.
  void SetEntry(const char* name, int value) {
    Then([this, name, value] {
      WndProperty* p = Property(name);
      ASSERT_NE(p, nullptr) << name;
      p->GetDataField()->Set(value);
    });
  }

  // Appends the waypoint of one CUP line (default columns); its index.
  int AddCup(const char* line) {
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof wp);
    // The parser gets a writable copy with its terminating zero, because the line itself is a
    // constant.
    std::vector<char> text(line, line + std::strlen(line) + 1);
    EXPECT_TRUE(ParseCUPWayPointString(text.data(), &wp)) << line;
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The reserved entries must come first in the list. Adding them only to an empty list keeps
    // the indexes returned by earlier calls valid.
    if (WayPointList.empty()) AddReservedWaypoints();
    AddWaypoint(wp);
    InitWayPointCalc();
    return int(WayPointList.size()) - 1;
  }
  std::string Log() { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  CoordinateFormats_t savedFormat = cfDDMMmmm;
  unsigned char savedRunMode = RUN_FLY;
  unsigned savedAltitudeUnit = 1;
  NMEA_INFO savedBasic;
  DERIVED_INFO savedCalc;
};

// A zeroed record has null text pointers, so a test can put it on the stack and let it go without
// freeing anything, as long as the dialog gives it no texts.
WAYPOINT Blank(double lat, double lon) {
  WAYPOINT wp;
  std::memset(&wp, 0, sizeof wp);
  wp.Latitude = lat;
  wp.Longitude = lon;
  wp.Altitude = 500;
  wp.Flags = TURNPOINT;
  std::strcpy(wp.Name, "TEST");
  return wp;
}

// Every waypoint of the shared CUP files.
std::vector<WAYPOINT> ReadCupFiles() {
  std::vector<WAYPOINT> all;
  const std::string dir = zvtest::SharedDataPath("cup");
  // An absent folder gives an empty result, which the caller turns into a skipped test rather than
  // a failure.
  if (dir.empty() || !std::filesystem::is_directory(dir)) return all;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".cup") continue;
    std::ifstream in(entry.path());
    std::string line;
    CupColumns columns;
    bool header = false;
    while (std::getline(in, line)) {
      // On files with CR LF line ends getline leaves the CR, which would otherwise end up in the
      // last field.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Task lines follow this marker and would be misread as waypoints.
      if (line.find("-----Related Tasks-----") != std::string::npos) break;
      if (line.empty() || line[0] == '*') continue;
      // One header at most is accepted per file. Its column order then applies to the remaining
      // lines; a file without a header is read with the default columns.
      if (!header && MayBeCupHeader(line.c_str()) && ParseCupHeader(line.c_str(), &columns)) {
        header = true;
        continue;
      }
      WAYPOINT wp;
      std::memset(&wp, 0, sizeof wp);
      const bool ok = header ? ParseCUPWayPointString(line.c_str(), &wp, columns)
                             : ParseCUPWayPointString(std::vector<char>(line.begin(), line.end() + 0).data(), &wp);
      if (!ok) continue;
      // The editor edits the record; the list's own heap texts stay out of it.
      free(wp.Details);
      free(wp.FileLine);
      // Cleared so that the copy put into the result holds no freed pointers. Comment is kept, and
      // whoever takes the result has to free it.
      wp.Details = wp.FileLine = nullptr;
      all.push_back(wp);
    }
  }
  return all;
}

// Closing with OK without an edit must not write the rounded field values back. A whole second of
// latitude is about 31 m, while the tolerance of 1e-9 degrees is about 0.1 mm, so a position
// rebuilt from the fields would be noticed.
TEST_F(WaypointDialogs, EditClosedWithOkKeepsEveryCupWaypointInEveryFormat) {
  std::vector<WAYPOINT> all = ReadCupFiles();
  if (all.empty()) GTEST_SKIP() << "shared data absent";
  // Guards against a nearly empty data folder, with which the loops below would pass without
  // proving much.
  ASSERT_GT(all.size(), 300u);
  OpenQuietScreen(240, 320);
  for (auto format : {cfDDMMSS, cfDDMMSSss, cfDDMMmmm, cfDDdddd, cfUTM}) {
    Units::CoordinateFormat = format;
    for (const WAYPOINT& original : all) {
      WAYPOINT wp = original;
      // The struct copy shares the original's Comment pointer. The editor gets its own duplicate,
      // so that the original stays intact for the next format and each text is freed once.
      wp.Comment = original.Comment != nullptr ? strdup(original.Comment) : nullptr;
      Click("cmdClose");
      Edit(wp);
      EXPECT_NEAR(wp.Latitude, original.Latitude, 1e-9) << original.Name << " format " << format;
      EXPECT_NEAR(wp.Longitude, original.Longitude, 1e-9) << original.Name << " format " << format;
      EXPECT_EQ(wp.Flags, original.Flags) << original.Name;
      EXPECT_EQ(wp.Style, original.Style) << original.Name;
      free(wp.Comment);
    }
  }
  for (WAYPOINT& wp : all) free(wp.Comment);
}

// The fields come from the exact coordinate, rounded at the format's last
// digit with the carry into minutes and degrees.
TEST_F(WaypointDialogs, EditFieldsRoundAtTheLastDigitWithCarry) {
  OpenQuietScreen(240, 320);
  struct Case {
    CoordinateFormats_t format;
    double lat;
    const char* field;
    double expected;
  };
  // 45.99999 degrees is 45 degrees 59 minutes 59.964 seconds; rounded to 60 seconds it carries
  // twice and shows 46 and 0. In the minutes format 59.9996 becomes 60.000, so 8 and 0, and
  // 12.3456 becomes 12.346, so 346. The last row shows that the fraction is given without the
  // sign: -7.12345 gives 1235.
  const Case cases[] = {
      {cfDDMMSS, 45.99999, "prpLatitudeD", 46},  {cfDDMMSS, 45.99999, "prpLatitudeM", 0},
      {cfDDMMSS, 45.5 + 29.6 / 3600, "prpLatitudeS", 30},
      {cfDDMMSSss, 45.5 + 29.996 / 3600, "prpLatitudeS", 30.0},
      {cfDDMMSSss, 45.5 + 12.34 / 3600, "prpLatitudeS", 12.34},
      {cfDDMMmmm, 7.0 + 59.9996 / 60, "prpLatitudeD", 8}, {cfDDMMmmm, 7.0 + 59.9996 / 60, "prpLatitudemmm", 0},
      {cfDDMMmmm, 7.0 + 12.3456 / 60, "prpLatitudemmm", 346}, {cfDDdddd, 7.99996, "prpLatitudeD", 8},
      {cfDDdddd, 7.99996, "prpLatitudeDDDD", 0},  {cfDDdddd, -7.12345, "prpLatitudeDDDD", 1235},
  };
  for (const Case& c : cases) {
    Units::CoordinateFormat = c.format;
    WAYPOINT wp = Blank(c.lat, 8);
    // Capturing the loop's variables by reference is fine here, because Edit runs the step before
    // this round ends.
    Then([&] {
      EXPECT_NEAR(Property(c.field)->GetDataField()->GetAsFloat(), c.expected, 1e-6)
          << c.field << " of " << c.lat << " in format " << c.format;
    });
    Keys({1});  // escape
    Edit(wp);
  }
}

TEST_F(WaypointDialogs, EditStoresChangedFieldsAndOnlyTheKindBits) {
  OpenQuietScreen(240, 320);
  // Decimal degrees: 7 and 5000 east gives 7.5.
  Units::CoordinateFormat = cfDDdddd;
  WAYPOINT wp = Blank(46.2, 7.1);
  // HOME and START have no entry in the kind field, so they show whether a change of kind leaves
  // the other bits alone.
  wp.Flags = TURNPOINT | HOME | START;
  SetNumber("prpLongitudeD", 7);
  SetNumber("prpLongitudeDDDD", 5000);
  SetEntry("prpFlags", 1);  // airfield
  SetNumber("prpAltitude", 1234);
  Click("cmdClose");
  Edit(wp);
  EXPECT_DOUBLE_EQ(wp.Longitude, 7.5);
  // Only longitude fields were edited, so the latitude must come through unchanged.
  EXPECT_NEAR(wp.Latitude, 46.2, 1e-12);
  EXPECT_EQ(wp.Flags, AIRPORT | TURNPOINT | HOME | START);
  EXPECT_DOUBLE_EQ(wp.Altitude, 1234);

  // Airport and landable opens as airfield; outlanding keeps the finish bit.
  wp.Flags = AIRPORT | LANDPOINT | FINISH;
  wp.Format = LKW_CUP;
  wp.Style = 5;
  Then([&] { EXPECT_EQ(Property("prpFlags")->GetDataField()->GetAsInteger(), 1); });
  // Changing the kind from airfield to outlanding drops AIRPORT, keeps LANDPOINT and FINISH, and
  // moves the style of a CUP waypoint from 5 to 3, the style the outlanding lines in ObjectList
  // also use.
  SetEntry("prpFlags", 2);
  Click("cmdClose");
  Edit(wp);
  EXPECT_EQ(wp.Flags, LANDPOINT | FINISH);
  EXPECT_EQ(wp.Style, 3);

  // Escape after changing the position leaves it as it was.
  Units::CoordinateFormat = cfDDMMSS;
  SetNumber("prpLatitudeD", 10);
  SetEntry("prpLatitudeSign", 0);
  Keys({1});
  Edit(wp);
  EXPECT_NEAR(wp.Latitude, 46.2, 1e-12);

  // South and west from the sign entries.
  SetEntry("prpLatitudeSign", 0);
  SetEntry("prpLongitudeSign", 0);
  Click("cmdClose");
  Edit(wp);
  // 46.2 is 46 degrees 12 minutes and 7.5 is 7 degrees 30 minutes, both whole seconds, so a
  // position rebuilt from the fields loses nothing and only the sign differs.
  EXPECT_NEAR(wp.Latitude, -46.2, 1e-9);
  EXPECT_NEAR(wp.Longitude, -7.5, 1e-9);
}

TEST_F(WaypointDialogs, EditUtmConvertsBackAndRefusesBadZones) {
  OpenQuietScreen(240, 320);
  Units::CoordinateFormat = cfUTM;
  WAYPOINT wp = Blank(47, 8);
  SetNumber("prpUTMzoneX", 32);
  SetEntry("prpUTMzoneY", 15);  // T
  SetNumber("prpUTMeast", 500000);
  SetNumber("prpUTMnorth", 5000000);
  Click("cmdClose");
  Edit(wp);
  double lat = 0, lon = 0;
  // The library's own inverse gives the expected position; true means the northern hemisphere.
  // Easting 500000 lies on the central meridian of the zone, for zone 32 at 32 x 6 - 183 = 9
  // degrees east.
  GeographicLib::UTMUPS::Reverse(32, true, 500000, 5000000, lat, lon);
  EXPECT_NEAR(wp.Longitude, 9.0, 1e-9);
  EXPECT_NEAR(wp.Longitude, lon, 1e-7);
  EXPECT_NEAR(wp.Latitude, lat, 1e-6);

  // Zone 0 is no zone: nothing moves.
  const double before_lat = wp.Latitude, before_lon = wp.Longitude;
  SetNumber("prpUTMzoneX", 0);
  // The easting is changed as well, so an unmoved position shows that the zone was refused and not
  // merely that nothing was edited.
  SetNumber("prpUTMeast", 400000);
  Click("cmdClose");
  Edit(wp);
  EXPECT_EQ(wp.Latitude, before_lat);
  EXPECT_EQ(wp.Longitude, before_lon);
}

TEST_F(WaypointDialogs, EditAnswererStandsInForTheForm) {
  SetWaypointEditAnswerer([](WAYPOINT* w) { w->Altitude = 42; });
  WAYPOINT wp = Blank(1, 1);
  dlgWaypointEditShowModal(&wp);
  // The answerer writes through its pointer unchecked, so this call passes only because null is
  // turned away before reaching it.
  dlgWaypointEditShowModal(nullptr);
  // The answerer is global; left in place it would replace the form in later tests.
  SetWaypointEditAnswerer(nullptr);
  EXPECT_EQ(wp.Altitude, 42);
}

// Code, frequency, runway direction and length all appear in the details caption. The last column
// is the comment, not the details text, so the details page stays empty.
constexpr char kAirfield[] = "\"NAME\",\"EDXX\",DE,4800.000N,00800.000E,500.0m,2,27,800.0m,123.500,\"Grass strip by the river\"";
constexpr char kTurnpoint[] = "\"CHURCH\",\"\",DE,4801.000N,00801.000E,400.0m,1,,,,\"\"";

// A pilot sees the waypoint's details black in white, dash-framed boxes and
// Next framed in solid black as the focused button.
TEST_F(WaypointDialogs, DetailsCaptionPagesAndReplaceWithoutTask) {
  OpenScreen(240, 320);
  SelectedWaypoint = AddCup(kAirfield);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ASSERT_EQ(WayPointList[size_t(SelectedWaypoint)].Details, nullptr);
  }
  // One digit per page in page order: infos, details, commands, special. Comparing the whole
  // string also proves that the other pages are hidden.
  auto visible = [this] {
    std::string v;
    for (const char* f : {"frmInfos", "frmDetails", "frmCommands", "frmSpecial"})
      v += Form()->FindByName(f)->IsVisible() ? '1' : '0';
    return v;
  };
  Then([&] {
    EXPECT_STREQ(Form()->GetCaption(), "NAME (EDXX) 123.500 RW 27 800m");
    EXPECT_FALSE(Form()->FindByName("cmdPrev")->IsVisible());
    EXPECT_EQ(visible(), "1000");
    ExpectScreen("waypoint_details_622.png");
  });
  // No details text: page 1 is passed over both ways, round the ring.
  Click("cmdNext");
  Then([&] {
    EXPECT_EQ(visible(), "0010");
    EXPECT_EQ(std::string(Form()->FindByName("cmdReplace")->GetCaption()), std::string("( ") + MsgToken(555) + " )");
    EXPECT_STREQ(Form()->FindByName("cmdInserInTask")->GetCaption(), MsgToken(1824));
  });
  Click("cmdReplace");  // does nothing
  Click("cmdNext");
  Then([&] { EXPECT_EQ(visible(), "0001"); });
  Click("cmdNext");
  Then([&] { EXPECT_EQ(visible(), "1000"); });
  Then([&] { Keys({105}); });  // left
  Then([&] { EXPECT_EQ(visible(), "0001"); });
  Then([&] { Keys({105}); });
  Then([&] { Keys({54}); });
  Then([&] { EXPECT_EQ(visible(), "1000"); });
  Click("cmdClose");
  dlgWayPointDetailsShowModal(0);
  EXPECT_TRUE(main->dialogs.empty());
  // The button without a task must not even reach the replacement, which would leave its name in
  // the log.
  EXPECT_EQ(Log().find("ReplaceWaypoint"), std::string::npos);
}

TEST_F(WaypointDialogs, DetailsPageOfDetailsTextAndSpecialCommands) {
  OpenQuietScreen(240, 320);
  const int church = AddCup(kTurnpoint);
  SelectedWaypoint = AddCup(kAirfield);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // With a details text present, Next from the first page stops at the details page, which the
    // previous test saw skipped.
    SetWaypointText(WayPointList[size_t(SelectedWaypoint)].Details, "A long text of details about the field");
  }
  TeamCodeRefWaypoint = church;
  Click("cmdNext");
  Then([&] { EXPECT_TRUE(Form()->FindByName("frmDetails")->IsVisible()); });
  Click("cmdClose");
  dlgWayPointDetailsShowModal(0);

  // A caption with the team code as seen from the reference.
  SelectedWaypoint = church;
  Then([&] { EXPECT_NE(std::string(Form()->GetCaption()).find("CHURCH  ("), std::string::npos) << Form()->GetCaption(); });
  Click("cmdClose");
  dlgWayPointDetailsShowModal(0);

  // New home in the simulator moves the aircraft; team code takes the reference.
  RUN_MODE = RUN_SIM;
  SelectedWaypoint = church;
  {
    ScopeLock lock(CritSec_FlightData);
    // Puts the aircraft far from the waypoint, so that the jump to the new home at 48 degrees 1
    // minute north, 8 degrees 1 minute east can be seen.
    GPS_INFO.Latitude = 40;
    GPS_INFO.Longitude = 3;
  }
  Then([&] { EXPECT_TRUE(Form()->FindByName("frmSpecial")->IsVisible()); });
  Click("cmdNewHome");
  dlgWayPointDetailsShowModal(3);
  EXPECT_EQ(HomeWaypoint, church);
  EXPECT_STREQ(WpHome_Name, "CHURCH");
  {
    ScopeLock lock(CritSec_FlightData);
    EXPECT_NEAR(GPS_INFO.Latitude, 48 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(GPS_INFO.Longitude, 8 + 1.0 / 60, 1e-9);
  }
  SelectedWaypoint = church;
  // Cleared first, so that the value checked below can come only from the button.
  TeamCodeRefWaypoint = -1;
  Click("cmdTeamCode");
  dlgWayPointDetailsShowModal(3);
  EXPECT_EQ(TeamCodeRefWaypoint, church);

  // The task buttons reach the task edits.
  Click("cmdAppendInTask2");
  dlgWayPointDetailsShowModal(2);
  bool inTask = false;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The whole task is searched, as the test does not depend on the slot the point was put in.
    for (int i = 0; i < MAXTASKPOINTS; ++i) inTask = inTask || Task[i].Index == church;
  }
  EXPECT_TRUE(inTask);
}

TEST_F(WaypointDialogs, QuickActionsRadioOnlyInTheAirBand) {
  OpenQuietScreen(240, 320);
  SetRadioEnabled(true);
  struct Case {
    const char* freq;
    bool offered;
  };
  // Both band edges, 118.000 and 138.000, count as inside. A zero or empty frequency hides the
  // button just like one outside the band.
  const Case cases[] = {{"123.500", true}, {"118.000", true}, {"138.000", true}, {"0", false},
                        {"", false},       {"108.000", false}, {"150.000", false}};
  const int field = AddCup(kAirfield);
  for (const Case& c : cases) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      std::strcpy(WayPointList[size_t(field)].Freq, c.freq);
    }
    SelectedWaypoint = field;
    Then([&] { EXPECT_EQ(Form()->FindByName("cmdRadioFreq")->IsVisible(), c.offered) << c.freq; });
    Click("cmdCancel");
    EXPECT_EQ(dlgWayQuickShowModal(), 0);
  }
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    std::strcpy(WayPointList[size_t(field)].Freq, "123.500");
  }
  Click("cmdRadioFreq");
  // Result 3 is also what cmdSetAlt1 returns, so the log line is needed to show that the frequency
  // was really sent on.
  EXPECT_EQ(dlgWayQuickShowModal(), 3);
  EXPECT_NE(Log().find("123.500MHz"), std::string::npos);
}

TEST_F(WaypointDialogs, QuickActionsCaptionAndChoices) {
  OpenQuietScreen(320, 240);
  const int field = AddCup("\"LONGFIELDNAME\",\"EDXY\",DE,4800.000N,00800.000E,500.0m,4,,,122.000,\"\"");
  SelectedWaypoint = field;
  // The name is cut to its first nine letters to leave room for the frequency.
  Then([&] { EXPECT_STREQ(Form()->GetCaption(), "LONGFIELD 122.000 "); });
  Click("cmdSetAlt2");
  EXPECT_EQ(dlgWayQuickShowModal(), 4);
  EXPECT_EQ(Alternate2, field);
  struct Case {
    const char* button;
    int result;
  };
  for (const Case& c : {Case{"cmdDetails", 1}, Case{"cmdTask", 5}, Case{"cmdSetAlt1", 3}, Case{"cmdCancel", 0}}) {
    Click(c.button);
    EXPECT_EQ(dlgWayQuickShowModal(), c.result) << c.button;
  }
  EXPECT_EQ(Alternate1, field);
  Keys({1});
  EXPECT_EQ(dlgWayQuickShowModal(), 0);
}

TEST_F(WaypointDialogs, OutOfTerrainAnswers) {
  OpenQuietScreen(240, 320);
  char message[] = "Waypoint #3 \"X\" \r\nWaypoint\r\n\r\nis out of the terrain area";
  struct Case {
    const char* button;
    int result;
  };
  for (const Case& c : {Case{"cmdYes", 100}, Case{"cmdYesAll", 101}, Case{"cmdNo", 102}, Case{"cmdNoAll", 103}}) {
    Then([&] { EXPECT_STREQ(Form()->FindByName("frmWaypointOutOfTerrainText")->GetCaption(), message); });
    Click(c.button);
    EXPECT_EQ(dlgWaypointOutOfTerrain(message), c.result) << c.button;
  }
  Then([&] { Keys({1}); });
  // Escape returns 3, not the 103 of the reject-all button, so a caller has to handle both values.
  EXPECT_EQ(dlgWaypointOutOfTerrain(message), 3);  // escape: as reject-all
}

// The object list: quotas, replacement in place, duplicates, task points.
class ObjectList : public WaypointDialogs {
protected:
  void SetUp() override {
    WaypointDialogs::SetUp();
    OpenScreen(240, 320);
    for (int i = 0; i < 12; ++i) {
      char line[160];
      // Twelve of each kind exceed every quota. The frequency carries extra text so that a later
      // test can tell whether painting the list altered the record.
      std::snprintf(line, sizeof line, "\"FIELD%d\",\"\",DE,48%02d.000N,00800.000E,500.0m,2,90,800.0m,123.500 x,\"\"", i, i);
      fields.push_back(AddCup(line));
      std::snprintf(line, sizeof line, "\"POINT%d\",\"\",DE,47%02d.000N,00800.000E,500.0m,1,,,,\"c\"", i, i);
      points.push_back(AddCup(line));
      std::snprintf(line, sizeof line, "\"OUT%d\",\"\",DE,46%02d.000N,00800.000E,500.0m,3,,,,\"\"", i, i);
      outlands.push_back(AddCup(line));
    }
  }
  void TearDown() override {
    // The rows refer to waypoints by index, so the list is emptied before the base class closes
    // the waypoints.
    Empty();
    WaypointDialogs::TearDown();
  }
  void Empty() {
    // Closing the dialog is what clears the list. With no elements no click is queued, as it would
    // wait for a form and be taken by a later dialog.
    if (dlgGetNoElements() > 0) Click("cmdClose");
    dlgMultiSelectListShowModal();
    ASSERT_EQ(dlgGetNoElements(), 0);
  }
  std::vector<std::pair<int, double>> Rows() {
    ListElement rows[50];
    const int n = dlgCopyMultiSelectList(rows, 50);
    std::vector<std::pair<int, double>> v;
    for (int i = 0; i < n; ++i) v.push_back({rows[i].iIdx, rows[i].Dist});
    return v;
  }
  std::vector<int> fields, points, outlands;
};

TEST_F(ObjectList, QuotaAndReplacementInPlace) {
  const double km[] = {1000, 2000, 3000, 4000, 500};
  for (int i = 0; i < 5; ++i) dlgAddMultiSelectListItem(nullptr, fields[size_t(i)], 2, km[i]);
  // Three airfields are kept. The one at 4000 is farther than all of them and is refused; the one
  // at 500 takes row 0, where 1000 stood, while the farthest row at 3000 stays.
  EXPECT_EQ(Rows(), (std::vector<std::pair<int, double>>{{fields[4], 500}, {fields[1], 2000}, {fields[2], 3000}}));
  Empty();

  // A fourth airfield takes the place of a farther turnpoint.
  for (int i = 0; i < 3; ++i) dlgAddMultiSelectListItem(nullptr, fields[size_t(i)], 2, 1000.0 * (i + 1));
  dlgAddMultiSelectListItem(nullptr, points[0], 2, 5000);
  dlgAddMultiSelectListItem(nullptr, fields[3], 2, 4000);
  // The three airfields are all nearer than 4000, but the turnpoint at 5000 is not, so its row is
  // reused and the count stays at 4.
  EXPECT_EQ(Rows().back(), (std::pair<int, double>{fields[3], 4000}));
  EXPECT_EQ(dlgGetNoElements(), 4);
  Empty();

  // Every kind beyond its quota fills no more than the sum of the quotas.
  for (int i = 0; i < 12; ++i) {
    dlgAddMultiSelectListItem(nullptr, fields[size_t(i)], 2, 100.0 * i);
    dlgAddMultiSelectListItem(nullptr, points[size_t(i)], 2, 100.0 * i);
    dlgAddMultiSelectListItem(nullptr, outlands[size_t(i)], 2, 100.0 * i);
    dlgAddMultiSelectListItem(nullptr, points[size_t(i)], 2, 50.0);  // a duplicate
  }
  dlgAddMultiSelectListItem(nullptr, RESWP_PANPOS, 2, 1);
  // Of 49 offers 16 rows remain. The repeated turnpoints add nothing, and the reserved entry is
  // refused although it is the nearest.
  EXPECT_EQ(dlgGetNoElements(), 3 + 3 + 10);
}

TEST_F(ObjectList, TaskPointsAndAirspaces) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ClearTask();
    Task[0].Index = fields[0];
  }
  // With type 6 the index is a position in the task, not in WayPointList as with type 2.
  dlgAddMultiSelectListItem(nullptr, 0, 6, 10);
  EXPECT_EQ(dlgGetNoElements(), 0) << "a task of one point";
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Task[1].Index = points[0];
  }
  dlgAddMultiSelectListItem(nullptr, 0, 6, 10);
  dlgAddMultiSelectListItem(nullptr, 1, 6, 20);
  dlgAddMultiSelectListItem(nullptr, 1, 6, 20);
  EXPECT_EQ(dlgGetNoElements(), 2);
  Empty();

  CAirspaceManager& mgr = CAirspaceManager::Instance();
  // The manager is shared by the whole program, so it is emptied first for the count of one below
  // to hold.
  mgr.CloseAirspaces();
  zvtest::WriteWholeFile(dir.file("zone.txt"),
                         "AC D\nAN CTR TEST\nAL GND\nAH 3000M\nDP 48:00:00 N 008:00:00 E\nDP 48:10:00 N 008:00:00 E\n"
                         "DP 48:10:00 N 008:10:00 E\n");
  ZZIP_FILE* fp = openzip(dir.file("zone.txt").c_str(), "rt");
  ASSERT_NE(fp, nullptr);
  mgr.FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  ASSERT_EQ(mgr.NumberofAirspaces(), 1u);
  // An airspace is offered by its address, passed in the pointer type the list takes. The second
  // offer of the same address must not add a row.
  auto* zone = reinterpret_cast<long*>(mgr.GetAllAirspaces()[0]);
  dlgAddMultiSelectListItem(zone, 0, 1, 0);
  dlgAddMultiSelectListItem(zone, 0, 1, 0);
  dlgAddMultiSelectListItem(nullptr, fields[0], 2, 100);
  EXPECT_EQ(dlgGetNoElements(), 2);
  // The airspace's row is painted (its distance is the manager's), then the list closes.
  Click("cmdClose");
  dlgMultiSelectListShowModal();
  EXPECT_EQ(dlgGetNoElements(), 0);

  // An airport, an outlanding field and a turnpoint.
  dlgAddMultiSelectListItem(nullptr, fields[0], 2, 100);
  dlgAddMultiSelectListItem(nullptr, outlands[0], 2, 200);
  dlgAddMultiSelectListItem(nullptr, points[0], 2, 300);
  // Set inside the step, this proves that the list really opened and the picture was compared.
  bool painted = false;
  Then([&] {
    painted = true;
    ExpectScreen("object_list_602.png");
  });
  Click("cmdClose");
  dlgMultiSelectListShowModal();
  EXPECT_TRUE(painted);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    EXPECT_STREQ(WayPointList[size_t(fields[0])].Freq, "123.500 x") << "the record keeps its frequency";
  }
  mgr.CloseAirspaces();
}

TEST_F(ObjectList, ButtonsEnterAndOffersFromAnotherThread) {
  for (int i = 0; i < 3; ++i) dlgAddMultiSelectListItem(nullptr, points[size_t(i)], 2, 100.0 * i);
  // Enter with no row chosen opens nothing; up from no row goes to the last.
  Click("cmdEnter");
  Then([&] { EXPECT_NE(Form(), nullptr); });
  Click("cmdUp");
  Click("cmdUp");
  // From no row, up goes to row 2 and then row 1; down goes to row 2 and then round to row 0,
  // which Enter opens.
  Click("cmdDown");
  Click("cmdDown");  // wraps to the first
  Click("cmdEnter");
  Click("cmdCancel");  // the quick actions of the waypoint
  dlgMultiSelectListShowModal();
  EXPECT_EQ(SelectedWaypoint, points[0]) << "row 0's waypoint was opened";
  EXPECT_EQ(dlgGetNoElements(), 0);

  // Offers from the draw thread while the main thread reads the list.
  std::thread other([&] {
    for (int i = 0; i < 12; ++i) dlgAddMultiSelectListItem(nullptr, outlands[size_t(i)], 2, 10.0 * i);
  });
  // The counts are ignored because they change while the other thread adds; the loop only makes
  // both threads use the list at once.
  for (int i = 0; i < 100; ++i) (void)dlgGetNoElements();
  // After the join all twelve offers are in, so the count is settled: three, the quota for
  // outlanding fields.
  other.join();
  EXPECT_EQ(dlgGetNoElements(), 3);
}

}  // namespace
