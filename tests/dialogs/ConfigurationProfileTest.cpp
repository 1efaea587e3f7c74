// What the profile saved after the system configuration holds, and the
// sub-dialogs its buttons open.
#include "dialogs/ConfigurationDialogSupport.h"

using namespace configdialog;

// ---- the saved profile

TEST_F(ConfigDialog, AnUntouchedOpeningOfTheFactorySettingsSavesTheSameProfile) {
  const std::string before = user.path() + "/before.prf", after = user.path() + "/after.prf";
  // The factory gear altitude of 200 mm shows as 0 m, so it is no value
  // shown without rounding; 200 m is.
  GearWarningAltitude = 200000;
  Open();  // the screen's size settles the size-dependent factory values
  // Saved after the screen is set up but before the dialog runs, so any difference between the two
  // files comes from opening and closing the dialog.
  ASSERT_TRUE(ZVProfileSave(before.c_str()));
  Run();
  ASSERT_TRUE(ZVProfileSave(after.c_str()));
  // The files are compared as whole texts, so a changed order or number format fails as well as a
  // changed value.
  EXPECT_EQ(zvtest::ReadWholeFile(after), zvtest::ReadWholeFile(before));
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

// Every kind of profile as the program saves it.
std::string SavedProfiles(const std::string& folder) {
  std::string all;
  // The four savers share one signature, so a table of function pointers serves them all. The
  // order is fixed, which makes two results comparable as plain strings.
  for (auto [name, save] : {std::pair<const char*, bool (*)(const char*)>{"system.prf", ZVProfileSave},
                            {"aircraft.acf", ZVAircraftSave},
                            {"pilot.pil", ZVPilotSave},
                            {"device.dvc", ZVDeviceSave}}) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(save(path.c_str())) << path;
    all += zvtest::ReadWholeFile(path);
  }
  return all;
}

TEST_F(ConfigDialog, OpeningAndClosingEveryModeUntouchedLeavesTheProfileAsItWas) {
  namespace fs = std::filesystem;
  const fs::path demo = fs::path(ZV_TEST_DATA_DIR) / ".." / ".." / "data" / "demo";
  ASSERT_TRUE(fs::exists(demo / "_Configuration" / "DEFAULT_PROFILE.prf"));
  // The test works on a copy in the user's folder, because it overwrites the default profile and
  // must leave the demo data as they are.
  fs::copy(demo, user.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::string demoProfile = zvtest::ReadWholeFile((demo / "_Configuration" / "DEFAULT_PROFILE.prf").string());
  // The menu file has to exist for its case, which is about the ending of the name and not about a
  // missing file.
  WriteFile("_Configuration/MYMENU.TXT");
  struct Case {
    const char* what;
    const char* lines;  // after the demo profile's own
    // Checked in the files saved before the dialog opens. If loading had already dropped the odd
    // value, the comparison afterwards would be between two profiles without it and prove nothing.
    std::vector<std::string> kept;  // lines the saved profile holds
  } cases[] = {
      {"the demo profile, its map set a folder", "", {"MapFile=\"DEMO\"", "WPFile=\"DEMO.cup\""}},
      {"an empty language", "LanguageFile=\"\"\n", {"LanguageFile=\"\""}},
      {"a menu file not named .ori", "InputFile=\"MYMENU.TXT\"\n", {"InputFile=\"MYMENU.TXT\""}},
      {"files that are gone",
       "MapFile=\"GONE.zvm\"\nTerrainFile=\"GONE.DEM\"\nWPFile=\"GONE.cup\"\nAdditionalWPFile=\"more/GONE.dat\"\n"
       "AirspaceFile=\"GONE.txt\"\nAdditionalAirspaceFile=\"GONE.aip\"\nAirfieldFile=\"GONE.txt\"\n"
       "LanguageFile=\"GONE.LNG\"\nPolarFile1=\"GONE.plr\"\n",
       {"MapFile=\"GONE.zvm\"", "AdditionalWPFile=\"more/GONE.dat\"", "PolarFile1=\"GONE.plr\""}},
      {"files in another letter case", "WPFile=\"demo.CUP\"\nAirspaceFile=\"demo.TXT\"\n", {"WPFile=\"demo.CUP\""}},
      {"values the controls show rounded",
       "UTCOffset=19860\nMenuTimeout=9\nTerrainContrast1=127\nStartRadius=1234\nGpsAltitudeOffset1=-12400\n"
       "WindCalcSpeed=27000\nSafteySpeed1=55100\nGearAltitude=200\nClipAlt1=10001\n",
       {"UTCOffset=19860", "MenuTimeout=9", "SafteySpeed1=55100"}},
      {"units beyond the choices", "SpeedUnits=7\nDistanceUnits=5\nLiftUnits=9\n", {"SpeedUnits=7"}},
      {"a device slot with a gone port and driver",
       "DeviceA=\"NOSUCHDRIVER\"\nPort1Name=\"/dev/ttyGONE\"\nSpeedIndex=12\nBit1Index=5\n",
       {"Port1Name=\"/dev/ttyGONE\""}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zvtest::ShownBoxes().clear();
    const std::string profile = user.path() + "/_Configuration/DEFAULT_PROFILE.prf";
    // The case's lines follow the demo profile's, and the later line of a key counts: MapFile is
    // "DEMO" in the demo profile, but "GONE.zvm" once the case has added its own line.
    zvtest::WriteWholeFile(profile, demoProfile + c.lines);
    // The load sets only what the file names, so the defaults come first to remove what the case
    // before left.
    ZVProfileResetDefault();
    ASSERT_TRUE(ZVProfileLoad(profile.c_str()));
    Units::NotifyUnitChanged();
    const std::string before = SavedProfiles(user.path());
    // The line end is part of the search, so SpeedUnits=7 is not found in a longer number such as
    // 75.
    for (const std::string& line : c.kept) EXPECT_NE(before.find(line + "\r\n"), std::string::npos) << line;
    // The four modes run one after another on the same settings. The markers are read after each,
    // so a failure names its mode; the profiles are compared once after all four.
    for (short mode : {0, 1, 2, 3}) {
      SCOPED_TRACE(mode);
      Run(mode);
      for (auto [name, marker] : {std::pair<const char*, bool>{"map", MAPFILECHANGED},
                                  {"terrain", TERRAINFILECHANGED},
                                  {"waypoints", WAYPOINTFILECHANGED},
                                  {"airspace", AIRSPACEFILECHANGED},
                                  {"airfields", AIRFIELDFILECHANGED},
                                  {"polar", POLARFILECHANGED},
                                  {"ports", COMPORTCHANGED},
                                  {"fonts", FONTSCHANGED},
                                  {"trail", SNAILCHANGED},
                                  {"aircraft", AIRCRAFTTYPECHANGED}})
        EXPECT_FALSE(marker) << name;
    }
    EXPECT_EQ(SavedProfiles(user.path()), before);
    EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "no restart message";
  }
}

TEST_F(ConfigDialog, TheSavedProfileHoldsTheChangedValues) {
  Open();
  Then([this] {
    // The field counts seconds and the setting half seconds, so 30 entered here is 60 in the
    // setting.
    FieldOf("prpMenuTimeout")->SetAsFloat(30);
    FieldOf("prpOrientation")->SetAsInteger(3);
    FieldOf("prpBugs")->SetAsFloat(80);
    FieldOf("prpInfoBoxCruise2")->SetAsInteger(7);
  });
  Run();
  const std::string file = user.path() + "/test.prf";
  ASSERT_TRUE(ZVProfileSave(file.c_str()));
  ZVProfileResetDefault();
  // The reset must really take the value away, or the checks after the load would pass without the
  // file having held it.
  ASSERT_NE(MenuTimeout_Config, 60);
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  EXPECT_EQ(MenuTimeout_Config, 60);
  EXPECT_EQ(DisplayOrientation_Config, 3);
  EXPECT_DOUBLE_EQ(BUGS_Config, 0.8);
  // Each InfoType number packs four boxes of eight bits. The cruise box lies in bits 8 to 15, so
  // shifting by 8 and masking leaves the 7 set for prpInfoBoxCruise2.
  EXPECT_EQ((InfoType[2] >> 8) & 0xFF, 7);
}

namespace {

TEST_F(ConfigDialog, EachSubDialogButtonOpensItsDialog) {
  // Two buttons lead to a form that bears the same name as the page they stand on, so the name
  // alone does not show that a dialog opened; the count of two dialogs does.
  struct Case {
    const char* page;
    const char* button;
    const char* form;
  } cases[] = {
      {"frmAirspace", "cmdAirspaceWarningParams", "frmAirspaceWarningParams"},
      {"frmAirspace", "cmdAirspaceColours", "frmAirspace"},
      {"frmAirspace", "cmdAirspaceMode", "frmAirspace"},
      {"frmInterface", "cmdSetCustomKeys", "frmSetCustomkeys"},
      {"frmInterface", "cmdSetCustomMenu", "frmSetCustommenu"},
      {"frmInterface", "cmdSetInfoPages", "frmSetInfoPages"},
      {"frmInterface", "cmdSetBottomBar", "frmSetBottomBar"},
      {"frmInterface", "cmdSetMultimaps", "frmSetMultimaps"},
      {"frmVarioAppearance", "cmdSetOverlays", "frmSetOverlays"},
  };
  Open();
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    // The steps of all the cases are queued first and one run works through them, so they must
    // leave the configuration in front for the case that follows.
    GoTo(c.page);
    Click(c.button);
    Then([&] {
      // The sub-dialog is in front of the configuration.
      ASSERT_EQ(main->dialogs.size(), 2u);
      opened.emplace_back(main->dialogs.front()->GetWndName());
      // Ending the sub-dialog here returns to the configuration; left open, it would stay in front
      // of the next page's button.
      main->dialogs.front()->SetModalResult(mrOK);
    });
  }
  Run();
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.emplace_back(c.form);
  // Comparing the whole list also catches a button that opened nothing: its step stops at the
  // count and adds no name.
  EXPECT_EQ(opened, expected);
}

}  // namespace
