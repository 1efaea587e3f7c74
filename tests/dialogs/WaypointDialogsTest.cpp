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

namespace {

class WaypointDialogs : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    Globals_Init();
    ZVSetFactorySettings();
    AltitudeUnit_Config = 1;  // metres
    Units::NotifyUnitChanged();
    savedFormat = Units::CoordinateFormat;
  }
  void TearDown() override {
    Units::CoordinateFormat = savedFormat;
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
    }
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
  void SetNumber(const char* name, double value) {
    Then([this, name, value] {
      WndProperty* p = Property(name);
      ASSERT_NE(p, nullptr) << name;
      p->GetDataField()->Set(value);
    });
  }
  void SetEntry(const char* name, int value) {
    Then([this, name, value] {
      WndProperty* p = Property(name);
      ASSERT_NE(p, nullptr) << name;
      p->GetDataField()->Set(value);
    });
  }

  CoordinateFormats_t savedFormat = cfDDMMmmm;
};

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
  if (dir.empty() || !std::filesystem::is_directory(dir)) return all;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".cup") continue;
    std::ifstream in(entry.path());
    std::string line;
    CupColumns columns;
    bool header = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find("-----Related Tasks-----") != std::string::npos) break;
      if (line.empty() || line[0] == '*') continue;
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
      wp.Details = wp.FileLine = nullptr;
      all.push_back(wp);
    }
  }
  return all;
}

TEST_F(WaypointDialogs, EditClosedWithOkKeepsEveryCupWaypointInEveryFormat) {
  std::vector<WAYPOINT> all = ReadCupFiles();
  if (all.empty()) GTEST_SKIP() << "shared data absent";
  ASSERT_GT(all.size(), 300u);
  OpenQuietScreen(240, 320);
  for (auto format : {cfDDMMSS, cfDDMMSSss, cfDDMMmmm, cfDDdddd, cfUTM}) {
    Units::CoordinateFormat = format;
    for (const WAYPOINT& original : all) {
      WAYPOINT wp = original;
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
  wp.Flags = TURNPOINT | HOME | START;
  SetNumber("prpLongitudeD", 7);
  SetNumber("prpLongitudeDDDD", 5000);
  SetEntry("prpFlags", 1);  // airfield
  SetNumber("prpAltitude", 1234);
  Click("cmdClose");
  Edit(wp);
  EXPECT_DOUBLE_EQ(wp.Longitude, 7.5);
  EXPECT_NEAR(wp.Latitude, 46.2, 1e-12);
  EXPECT_EQ(wp.Flags, AIRPORT | TURNPOINT | HOME | START);
  EXPECT_DOUBLE_EQ(wp.Altitude, 1234);

  // Airport and landable opens as airfield; outlanding keeps the finish bit.
  wp.Flags = AIRPORT | LANDPOINT | FINISH;
  wp.Format = LKW_CUP;
  wp.Style = 5;
  Then([&] { EXPECT_EQ(Property("prpFlags")->GetDataField()->GetAsInteger(), 1); });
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
  GeographicLib::UTMUPS::Reverse(32, true, 500000, 5000000, lat, lon);
  EXPECT_NEAR(wp.Longitude, 9.0, 1e-9);
  EXPECT_NEAR(wp.Longitude, lon, 1e-7);
  EXPECT_NEAR(wp.Latitude, lat, 1e-6);

  // Zone 0 is no zone: nothing moves.
  const double before_lat = wp.Latitude, before_lon = wp.Longitude;
  SetNumber("prpUTMzoneX", 0);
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
  dlgWaypointEditShowModal(nullptr);
  SetWaypointEditAnswerer(nullptr);
  EXPECT_EQ(wp.Altitude, 42);
}

}  // namespace
