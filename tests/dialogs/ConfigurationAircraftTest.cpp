// The aircraft configuration: the polar in use after closing, the category's
// own polar, the manoeuvring speed, and the saved aircraft and pilot files.
#include "dialogs/ConfigurationPagesSupport.h"

using namespace configpages;

// ---- aircraft

TEST_F(ConfigPages, ThePolarChosenByItsPathIsInUseAfterClosing) {
  std::filesystem::create_directories(user.path() + "/_Polars/club");
  std::filesystem::copy_file(zvtest::FixturePath("calc/ask21.plr"), user.path() + "/_Polars/club/ask21.plr");
  std::filesystem::copy_file(zvtest::FixturePath("calc/ka8.plr"), user.path() + "/_Polars/ka8.plr");
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this] {
    auto* f = dynamic_cast<DataFieldFileReader*>(FieldOf("prpPolarFile"));
    ASSERT_NE(f, nullptr);
    ASSERT_GT(f->GetLabelIndex("ask21.plr"), 0);
    f->Set(f->GetLabelIndex("ask21.plr"));
  });
  Run(2);
  EXPECT_STREQ(szPolarFile, "club/ask21.plr");
  EXPECT_TRUE(POLARFILECHANGED);
  // The published best glide of the two-seater, within the sink table's steps.
  EXPECT_NEAR(GlidePolar::bestld, 34, 34 * 0.06);

  // Reopened, the path is found again and nothing changes.
  Then([this] { EXPECT_STREQ(FieldOf("prpPolarFile")->GetAsString(), "ask21.plr"); });
  Run(2);
  EXPECT_FALSE(POLARFILECHANGED);
}

// A default installation picked for a paraglider flies on a paraglider's
// polar, with a paraglider's type in its logs, and the pilot is told; his
// own polar of the category stays. The category's name fits its field.
TEST_F(ConfigPages, TheCategoryBringsItsOwnPolar) {
  SetUpScreen(240, 320);
  ASSERT_STREQ(CategoryDefaults(umGlider)->polarFile, "Default.plr");
  Then([this] { Choose("prpAircraftCategory", MsgToken(520)); });
  Run(2);
  EXPECT_EQ(AircraftCategory, umParaglider);
  EXPECT_STREQ(szPolarFile, "PG_EN-B.plr");
  EXPECT_STREQ(AircraftType_Config, "PARAGLIDER EN-B");
  EXPECT_STREQ(AircraftRego_Config, "");
  EXPECT_NEAR(SAFTEYSPEED, 52 / 3.6, 1e-9);
  EXPECT_TRUE(POLARFILECHANGED);
  CalculateNewPolarCoef();  // as the settings' reload does
  GlidePolar::SetBallast();
  EXPECT_LT(GlidePolar::bestld, 11);
  EXPECT_EQ(Boxes(std::string(MsgToken(2390)) + "\nPG_EN-B.plr"), 1);

  Then([this] {
    zv::StartTextRecording();
    main->Invalidate();
    main->Refresh();
    const zv::FlippedScreen screen = zv::LastFlippedScreen();
    zv::StopTextRecording();
    bool drawn = false;
    for (const zv::DrawnText& t : screen.texts) {
      if (t.text != MsgToken(520)) continue;
      drawn = true;
      EXPECT_TRUE(zv::Inside(t.ink, t.clip) && zv::Inside(t.ink, t.window_rect)) << t.window;
    }
    EXPECT_TRUE(drawn);
  });
  Run(2);

  // His own wing stays through a change of category and back.
  WriteFile("_Polars/MyWing.plr", "100,0,33,-1.0,39,-1.05,54,-2.0,23\n");
  std::snprintf(szPolarFile, sizeof szPolarFile, "MyWing.plr");
  AircraftCategory = umGlider;
  zvtest::ShownBoxes().clear();
  Then([this] { Choose("prpAircraftCategory", MsgToken(520)); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "MyWing.plr");
  EXPECT_EQ(Boxes(MsgToken(2390), true), 0);

  // Back to a glider: the factory sailplane and its texts.
  Then([this] { Choose("prpAircraftCategory", MsgToken(328)); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "Default.plr");
  EXPECT_STREQ(AircraftType_Config, "CIRRUS-STD");
  EXPECT_STREQ(AircraftRego_Config, "D-1900");
  EXPECT_EQ(Boxes(std::string(MsgToken(2390)) + "\nDefault.plr"), 1);
}

// The factory aircraft is the one its factory polar file describes.
TEST_F(ConfigPages, TheFactoryAircraftIsItsPolarFiles) {
  ZVSetFactorySettings();
  PolarFileInfo info;
  ASSERT_TRUE(ReadPolarFileInfo(szPolarFile, &info));
  EXPECT_EQ(info.category, AircraftCategory);
  EXPECT_STREQ(info.aircraftType, AircraftType_Config);
  EXPECT_NEAR(info.safetySpeed, SAFTEYSPEED, 0.001);
}

// A gone polar is not offered (the picker shows the empty entry) and stays
// stored while untouched; the empty entry chosen in place of a polar that is
// there stores the default polar.
TEST_F(ConfigPages, AGonePolarStaysUntilTheEmptyChoiceStoresTheDefaultPolar) {
  SetUpScreen(240, 320);
  std::snprintf(szPolarFile, sizeof szPolarFile, "gone.plr");
  Then([this] { EXPECT_EQ(FieldOf("prpPolarFile")->GetAsString(), nullptr); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "gone.plr") << "untouched";
  EXPECT_FALSE(POLARFILECHANGED);
  WriteFile("_Polars/MyWing.plr", "100,0,33,-1.0,39,-1.05,54,-2.0,23\n");
  std::snprintf(szPolarFile, sizeof szPolarFile, "MyWing.plr");
  Then([this] { FieldOf("prpPolarFile")->SetAsInteger(0); });
  Run(2);
  EXPECT_STREQ(szPolarFile, "Default.plr");
  EXPECT_TRUE(POLARFILECHANGED);
  Run(2);
  EXPECT_FALSE(POLARFILECHANGED) << "already the default";
}

TEST_F(ConfigPages, TheManoeuvringSpeedIsStoredOnlyWhenChangedAndInTheUnitItWasShownIn) {
  struct Case {
    int unit;  // SpeedUnit_Config
    double stored;
    double entered;  // 0: left untouched
    double expected;
  } cases[] = {
      {2, 55.556, 0, 55.556},  // 200 km/h
      {2, 55.1, 0, 55.1},      // shown 198 km/h
      {1, 55.4, 0, 55.4},      // shown 108 kn
      {2, 55.1, 200, 55.556},
      {1, 55.4, 110, 56.584},
  };
  SetUpScreen(240, 320);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " entered " << c.entered);
    SpeedUnit_Config = c.unit;
    Units::NotifyUnitChanged();
    SAFTEYSPEED = c.stored;
    if (c.entered != 0) Then([this, &c] { FieldOf("prpMaxManoeuveringSpeed")->SetAsFloat(c.entered); });
    Run(2);
    EXPECT_DOUBLE_EQ(SAFTEYSPEED, c.expected);
  }
}

TEST_F(ConfigPages, TheParagliderCategoryEnablesAreaTasksAndAsksForARestart) {
  SetUpScreen(240, 320);
  AircraftCategory = umGlider;
  AATEnabled = false;
  Then([this] { FieldOf("prpAircraftCategory")->SetAsInteger(umParaglider); });
  Run(2);
  EXPECT_EQ(AircraftCategory, umParaglider);
  EXPECT_TRUE(AATEnabled);
  EXPECT_TRUE(AIRCRAFTTYPECHANGED);
  EXPECT_EQ(Boxes(MsgToken(561)), 1);
}

TEST_F(ConfigPages, TheSavedAircraftAndPilotFilesHoldTheChanges) {
  SetUpScreen(240, 320);
  typed = {"ask 21", "d-1234"};
  Click("cmdAircraftType");
  Click("cmdAircraftRego");
  Then([this] {
    FieldOf("prpHandicap")->SetAsFloat(92);
    FieldOf("prpBallastSecsToEmpty")->SetAsFloat(240);
    FieldOf("prpGliderSymbol")->SetAsInteger(3);
    EXPECT_EQ(std::string(Form()->FindByName("cmdAircraftType")->GetCaption()), std::string(MsgToken(59)) + ": ASK 21");
  });
  Run(2);
  EXPECT_EQ(GliderSymbol, 3);  // kept in the system profile
  typed = {"jo"};
  Click("cmdPilotName");
  Run(1);
  const std::string aircraft = user.path() + "/a.acf", pilot = user.path() + "/p.pil";
  ASSERT_TRUE(ZVAircraftSave(aircraft.c_str()));
  ASSERT_TRUE(ZVPilotSave(pilot.c_str()));
  ZVProfileResetDefault();
  AircraftType_Config[0] = AircraftRego_Config[0] = PilotName_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(aircraft.c_str()));
  ASSERT_TRUE(ZVProfileLoad(pilot.c_str()));
  EXPECT_STREQ(AircraftType_Config, "ASK 21");
  EXPECT_STREQ(AircraftRego_Config, "D-1234");
  EXPECT_EQ(Handicap, 92);
  EXPECT_EQ(BallastSecsToEmpty, 240);
  EXPECT_STREQ(PilotName_Config, "JO");
}
