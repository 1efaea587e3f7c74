// The system configuration's values: each control shows and stores back its
// value in its units, and closing raises the markers and messages of what
// changed.
#include "dialogs/ConfigurationDialogSupport.h"

using namespace configdialog;

// ---- values shown and stored

TEST_F(ConfigDialog, EachValueIsShownAndStoredBackInItsUnits) {
  struct Case {
    const char* what;
    bool landscape;
    // Runs after the defaults are restored and before the dialog opens, so each case starts from
    // known settings with only its own values changed.
    std::function<void()> set;
    const char* control;
    // The text includes the unit and the rounding, so it can stand for several stored values:
    // contrast 127 and 128 both show 50.
    const char* shown;
    std::function<void(DataField*)> touch;  // null: left untouched
    // Runs after closing. Without a touch the stored value must be the one set, even when the text
    // shown was rounded.
    std::function<void()> check;
  };
  // The unit is part of each height case because the same control converts differently: 3000
  // tenths of a metre read 300 m, and 3048 read 1000 ft.
  auto metres = [] { AltitudeUnit_Config = 1; };
  auto feet = [] { AltitudeUnit_Config = 0; };
  // The numbers follow from the stored units. 5:45 is 20700 s, and 20700 / 3600 is 5.75. The menu
  // time-out counts half seconds: 9 shows as 4, and 5 s gives 10. Contrast runs to 255: 127 is
  // 49.8%, shown as 50, and 55% is 140.25, stored as 140. The 5000 ft entered are 5000 / 3.281 =
  // 1523.9 m, so 15239 tenths. Bugs of 45 end at the lowest value, 0.5.
  const Case cases[] = {
      {"safety height in metres", false, [&] { metres(); SAFETYALTITUDEARRIVAL = 3000; },
       "prpSafetyAltitudeArrival", "300 m", nullptr, [] { EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3000); }},
      {"safety height in feet", false, [&] { feet(); SAFETYALTITUDEARRIVAL = 3048; },
       "prpSafetyAltitudeArrival", "1000 ft", nullptr, [] { EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3048); }},
      {"clip altitude entered in feet", false, [&] { feet(); ClipAltitude = 10000; },
       "prpClipAltitude", "3281 ft", [](DataField* f) { f->SetAsFloat(5000); },
       [] { EXPECT_EQ(ClipAltitude, 15239); }},
      {"wind speed in km/h", false, [] { SpeedUnit_Config = 2; WindCalcSpeed = 27.778; },
       "prpWindCalcSpeed", "100 kh", nullptr, [] { EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778); }},
      {"wind speed in knots", false, [] { SpeedUnit_Config = 1; WindCalcSpeed = 27.778; },
       "prpWindCalcSpeed", "54 kt", nullptr, [] { EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778); }},
      {"UTC 5:45 in quarters", false, [] { UTCOffset = 5 * 3600 + 45 * 60; },
       "prpUTCOffset", "5.75", nullptr, [] { EXPECT_EQ(UTCOffset, 20700); }},
      {"UTC 5:45 in halves", true, [] { UTCOffset = 5 * 3600 + 45 * 60; },
       "prpUTCOffset", "5.8", nullptr, [] { EXPECT_EQ(UTCOffset, 20700); }},
      // A value shown rounded stays as it is until the pilot changes it.
      {"UTC 5:31", false, [] { UTCOffset = 5 * 3600 + 31 * 60; },
       "prpUTCOffset", "5.50", nullptr, [] { EXPECT_EQ(UTCOffset, 19860); }},
      {"UTC 5:31 set to 5.75", false, [] { UTCOffset = 5 * 3600 + 31 * 60; },
       "prpUTCOffset", "5.50", [](DataField* f) { f->SetAsFloat(5.75); }, [] { EXPECT_EQ(UTCOffset, 20700); }},
      {"menu time-out of 9 ticks", false, [] { MenuTimeout_Config = 9; },
       "prpMenuTimeout", "4 s", nullptr, [] { EXPECT_EQ(MenuTimeout_Config, 9); }},
      {"menu time-out of 9 ticks set to 5 s", false, [] { MenuTimeout_Config = 9; },
       "prpMenuTimeout", "4 s", [](DataField* f) { f->SetAsFloat(5); }, [] { EXPECT_EQ(MenuTimeout_Config, 10); }},
      {"contrast 128", false, [] { TerrainContrast = 128; },
       "prpTerrainContrast", "50", nullptr, [] { EXPECT_EQ(TerrainContrast, 128); }},
      {"contrast 127", false, [] { TerrainContrast = 127; },
       "prpTerrainContrast", "50", nullptr, [] { EXPECT_EQ(TerrainContrast, 127); }},
      {"contrast 127 set to 55", false, [] { TerrainContrast = 127; },
       "prpTerrainContrast", "50", [](DataField* f) { f->SetAsFloat(55); }, [] { EXPECT_EQ(TerrainContrast, 140); }},
      {"radius 1234 m", false, [] { DistanceUnit_Config = 2; StartRadius = 1234; },
       "prpTaskStartRadius", "1.25 km", nullptr, [] { EXPECT_EQ(StartRadius, 1234); }},
      {"radius 1234 m set to 2.5 km", false, [] { DistanceUnit_Config = 2; StartRadius = 1234; },
       "prpTaskStartRadius", "1.25 km", [](DataField* f) { f->SetAsFloat(2.5); },
       [] { EXPECT_EQ(StartRadius, 2500); }},
      {"radius 3000 m", false, [] { DistanceUnit_Config = 2; StartRadius = 3000; },
       "prpTaskStartRadius", "3.00 km", nullptr, [] { EXPECT_EQ(StartRadius, 3000); }},
      {"bugs 45 refused", false, [] { BUGS_Config = 1.0; },
       "prpBugs", "100%", [](DataField* f) { f->SetAsFloat(45); }, [] { EXPECT_DOUBLE_EQ(BUGS_Config, 0.5); }},
      {"bugs untouched", false, [] { BUGS_Config = 1.0; },
       "prpBugs", "100%", nullptr, [] { EXPECT_DOUBLE_EQ(BUGS_Config, 1.0); }},
      {"bugs of 85% untouched ask no restart", false, [] { BUGS_Config = 0.85; },
       "prpBugs", "85%", nullptr, [] {
         // Compared exactly, unlike the other bugs cases: a value passed through the percentage
         // and back could differ in its last digits and count as a change.
         EXPECT_EQ(BUGS_Config, 0.85);
         EXPECT_TRUE(zvtest::ShownBoxes().empty());
       }},
      {"alarm in feet", false, [&] { feet(); AlarmMaxAltitude1 = 1000000; },
       "prpAlarmMaxAltitude1", "3281 ft", nullptr, [] { EXPECT_EQ(AlarmMaxAltitude1, 1000000u); }},
      {"GPS altitude offset", false, [&] { metres(); GPSAltitudeOffset = -12400; },
       "prpGPSAltitudeOffset", "-12 m", nullptr, [] { EXPECT_EQ(GPSAltitudeOffset, -12400); }},
      {"GPS altitude offset set to -13 m", false, [&] { metres(); GPSAltitudeOffset = -12400; },
       "prpGPSAltitudeOffset", "-12 m", [](DataField* f) { f->SetAsFloat(-13); },
       [] { EXPECT_EQ(GPSAltitudeOffset, -13000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Boxes of earlier cases would otherwise be counted by the check that no restart message was
    // shown.
    zvtest::ShownBoxes().clear();
    ZVProfileResetDefault();
    c.set();
    // The conversion factors follow the unit settings only after this call, so it comes after the
    // case has set its unit and before the dialog reads its values.
    Units::NotifyUnitChanged();
    // The landscape screen is what makes the UTC offset step in halves; on it 5.75 shows with one
    // decimal as 5.8.
    if (c.landscape) Open(320, 240);
    else Open();
    // The step refers to the loop's case by reference, which holds because the run that executes
    // it ends within the same round.
    Then([&] {
      WndProperty* p = Property(c.control);
      ASSERT_NE(p, nullptr);
      EXPECT_STREQ(p->GetText(), c.shown);
      if (c.touch) c.touch(p->GetDataField());
    });
    Run();
    c.check();
  }
}

TEST_F(ConfigDialog, AChangedUnitConvertsTheOtherPagesWithTheOldFactors) {
  AltitudeUnit_Config = 0;  // feet
  Units::NotifyUnitChanged();
  // The alarm heights are stored in millimetres: 1234.567 m times 3.281 is 4050.6, shown as 4051.
  AlarmMaxAltitude1 = 1234567;  // shows 4051 ft
  AlarmMaxAltitude2 = 1234567;
  SAFETYALTITUDEARRIVAL = 3048;
  Open();
  Then([this] {
    EXPECT_STREQ(Property("prpAlarmMaxAltitude1")->GetText(), "4051 ft");
    // The height is entered before the unit changes, so at closing the program has both a number
    // typed in feet and a choice of metres. Taken as metres, the 4000 would be stored as 4000000.
    FieldOf("prpAlarmMaxAltitude1")->SetAsFloat(4000);
    FieldOf("prpUnitsAltitude")->SetAsInteger(1);  // metres
  });
  Run();
  EXPECT_EQ(ALTITUDEMODIFY, 1.0) << "the new factor after closing";
  EXPECT_EQ(SAFETYALTITUDEARRIVAL, 3048) << "untouched";
  // 4000 / 3.281 is 1219.1405 m, which rounds to 1219141 mm.
  EXPECT_EQ(AlarmMaxAltitude1, 1219141u) << "4000 entered in the feet it was shown in";
  // Stored back through the shown 4051 ft it would become about 1234685, so the value shows
  // whether an untouched field is written.
  EXPECT_EQ(AlarmMaxAltitude2, 1234567u) << "untouched, not rounded through the feet";
}

// Each choice of the units page, against what the program then shows in it:
// the unit of the group, a distance or height written out, a coordinate.
TEST_F(ConfigDialog, EachUnitChoiceShowsTheNameOfTheUnitItGives) {
  // The degree sign comes from the language texts, so the expected coordinates use the same text
  // as the program.
  const std::string deg = MsgToken(2179);
  struct Case {
    const char* control;
    int position;
    const char* label;
    // The speed control appears once for horizontal speed and once for wind speed, since its one
    // choice has to set the unit of both groups.
    UnitGroup_t group;  // ugNone: the coordinate format
    Units_t unit;
    std::string sample;  // 20 km, 1000 m or a position, as then written; empty: none
  };
  // The samples are worked from fixed values: 20 km are 12.4 statute or 10.8 nautical miles, and
  // 1000 m are 3281 ft. Latitude 47.5125 is 47 degrees and 30.75 minutes, and the 0.75 minutes are
  // 45 seconds.
  const Case cases[] = {
      {"prpUnitsDistance", 0, "Statute miles", ugDistance, unStatuteMiles, "12.4mi"},
      {"prpUnitsDistance", 1, "Nautical miles", ugDistance, unNauticalMiles, "10.8nm"},
      {"prpUnitsDistance", 2, "Kilometres", ugDistance, unKiloMeter, "20.0km"},
      {"prpUnitsAltitude", 0, "feet", ugAltitude, unFeet, "3281ft"},
      {"prpUnitsAltitude", 1, "meters", ugAltitude, unMeter, "1000m"},
      {"prpUnitsSpeed", 0, "Miles per hour", ugHorizontalSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsSpeed", 1, "Knots", ugHorizontalSpeed, unKnots, ""},
      {"prpUnitsSpeed", 2, "Kilometres/hour", ugHorizontalSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsSpeed", 0, "Miles per hour", ugWindSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsSpeed", 1, "Knots", ugWindSpeed, unKnots, ""},
      {"prpUnitsSpeed", 2, "Kilometres/hour", ugWindSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsLift", 0, "knots", ugVerticalSpeed, unKnots, ""},
      {"prpUnitsLift", 1, "m/s", ugVerticalSpeed, unMeterPerSecond, ""},
      {"prpUnitsLift", 2, "ft/min", ugVerticalSpeed, unFeetPerMinutes, ""},
      {"prpUnitsTaskSpeed", 0, "Miles per hour", ugTaskSpeed, unStatuteMilesPerHour, ""},
      {"prpUnitsTaskSpeed", 1, "Knots", ugTaskSpeed, unKnots, ""},
      {"prpUnitsTaskSpeed", 2, "Kilometres/hour", ugTaskSpeed, unKiloMeterPerHour, ""},
      {"prpUnitsLatLon", 0, "DDMMSS", ugNone, unUndef, "N47" + deg + "30'45\""},
      {"prpUnitsLatLon", 1, "DDMMSS.ss", ugNone, unUndef, "N47" + deg + "30'45.00\""},
      {"prpUnitsLatLon", 2, "DDMM.mmm", ugNone, unUndef, "N47" + deg + "30.750'"},
      {"prpUnitsLatLon", 3, "DD.dddd", ugNone, unUndef, "N47.5125" + deg},
      {"prpUnitsLatLon", 4, "UTM", ugNone, unUndef, "UTM 32T"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control << " " << c.position);
    // Another unit before, so that the choice is a change.
    SpeedUnit_Config = TaskSpeedUnit_Config = DistanceUnit_Config = LiftUnit_Config = (c.position + 1) % 3;
    // The remainder keeps the other unit within the choices: for position 1 of the two heights it
    // gives 0, and for position 4 of the five coordinate formats below it also gives 0.
    AltitudeUnit_Config = (c.position + 1) % 2;
    Units::CoordinateFormat = static_cast<CoordinateFormats_t>((c.position + 1) % 5);
    Units::NotifyUnitChanged();
    Then([&] {
      FieldOf(c.control)->SetAsInteger(c.position);
      // The choice is made on the data field, so the property is refreshed before its text is
      // read.
      Property(c.control)->RefreshDisplay();
      EXPECT_STREQ(Property(c.control)->GetText(), c.label);
    });
    Run();
    char text[64] = "";
    if (c.group == ugNone) {
      // Longitude comes before latitude in this call: 8.5 is the longitude, which lies in UTM zone
      // 32.
      Units::CoordinateToString(8.5, 47.5125, text, sizeof text);
    } else {
      EXPECT_EQ(Units::GetUserUnitByGroup(c.group), c.unit);
      if (c.group == ugDistance) Units::FormatUserDistance(20000, text, sizeof text);
      if (c.group == ugAltitude) Units::FormatUserAltitude(1000, text, sizeof text);
    }
    // Only the beginning is compared, because the written position goes on after the latitude or
    // the zone. A case without a sample compares two empty strings and so rests on the unit check
    // alone.
    EXPECT_EQ(std::string(text).substr(0, c.sample.size()), c.sample) << text;
  }

  // A stored value the choices lack shows the unit it gives, and stays.
  struct Beyond {
    const char* control;
    // Pointing at the setting lets one loop put in the value and read it back after closing.
    unsigned* setting;
    const char* label;
  } beyond[] = {
      {"prpUnitsSpeed", &SpeedUnit_Config, "Kilometres/hour"},
      {"prpUnitsDistance", &DistanceUnit_Config, "Kilometres"},
      {"prpUnitsLift", &LiftUnit_Config, "m/s"},
      {"prpUnitsAltitude", &AltitudeUnit_Config, "meters"},
      {"prpUnitsTaskSpeed", &TaskSpeedUnit_Config, "Kilometres/hour"},
  };
  for (const Beyond& b : beyond) {
    SCOPED_TRACE(b.control);
    *b.setting = 7;
    // The value 7 lies beyond each of these lists. The fallback is not simply the last choice: for
    // lift it is m/s, the middle one of three.
    Then([&] { EXPECT_STREQ(Property(b.control)->GetText(), b.label); });
    Run();
    // Showing a fallback must not store it: the number of the choice shown, 2 for kilometres,
    // would replace the 7.
    EXPECT_EQ(*b.setting, 7u);
  }
}

TEST_F(ConfigDialog, WindCalcSpeedIsDividedAsARealNumberAtEveryClosing) {
  SpeedUnit_Config = 2;  // km/h
  Units::NotifyUnitChanged();
  WindCalcSpeed = 27.778;
  Open();
  // Each round starts from what the last one stored, so even a small loss at closing would add up.
  // The field shows 100 km/h, but 100 / 3.6 is 27.7778 and not the stored 27.778.
  for (int i = 0; i < 3; ++i) Run();
  EXPECT_DOUBLE_EQ(WindCalcSpeed, 27.778) << "no drift from one closing to the next";
}

TEST_F(ConfigDialog, AutoMacCreadyReachesAPassThatIsRunning) {
  AutoMacCready_Config = false;
  LockFlightData();
  CALCULATED_INFO.AutoMacCready = false;
  // The copy is taken with the old choice in it and under the same lock as PassRequestsBegin, as a
  // calculation pass does at its start. No change can fall between the two.
  DERIVED_INFO copy = CALCULATED_INFO;
  PassRequestsBegin();
  // The lock is given back before the dialog opens, so the choice is made in the middle of the
  // pass, while its copy still says false.
  UnlockFlightData();

  Open();
  Then([this] { FieldOf("prpAutoMcStatus")->SetAsBoolean(true); });
  Run();

  LockFlightData();
  // The shared data have the choice at once, without waiting for the pass to end.
  EXPECT_TRUE(CALCULATED_INFO.AutoMacCready);
  // The request made during the pass is put into the copy before the copy is written back. Without
  // this step the old false in the copy would undo the choice.
  PassRequestsApply(copy);
  PassRequestsEnd();
  CALCULATED_INFO = copy;  // the pass writes its copy back
  UnlockFlightData();
  EXPECT_TRUE(AutoMacCready_Config);
  EXPECT_TRUE(CALCULATED_INFO.AutoMacCready) << "the pass's write-back keeps the pilot's choice";
}

TEST_F(ConfigDialog, StepsOfTheKeysActOnChoicesAndLiveControls) {
  // 3600 s with an offset of 0 make the local time 01:00, so one step of the offset can be read
  // off the clock line.
  GPS_INFO.Time = 3600;
  UTCOffset = 0;
  AutoContrast = false;
  AltitudeMode_Config = 0;
  // The gear warning starts switched on, so its altitude line is visible at first and the Left key
  // has something to hide.
  GearWarningMode = 1;
  GearWarningAltitude = 300000;
  AltitudeUnit_Config = 1;
  Units::NotifyUnitChanged();
  Open();
  GoTo("frmAirspace");
  Then([this] {
    EXPECT_FALSE(Shown("prpClipAltitude"));
    EXPECT_FALSE(Shown("prpAltWarningMargin"));
    // The keys go to the control with the focus, so the focus is set in a step before the key is
    // queued.
    Property("prpAirspaceDisplay")->SetFocus();
  });
  Keys({dlgkey::Right});
  // The checks stand in a step of their own after the key, because the page changes only once the
  // key has been handled.
  Then([this] {
    EXPECT_TRUE(Shown("prpClipAltitude")) << "shown while the display is 1";
    EXPECT_FALSE(Shown("prpAltWarningMargin"));
  });
  GoTo("frmAlarms");
  Then([this] {
    EXPECT_TRUE(Shown("prpAlarmGearAltitude"));
    EXPECT_STREQ(Property("prpAlarmGearAltitude")->GetText(), "300 m");
    Property("prpAlarmGearWarning")->SetFocus();
  });
  Keys({dlgkey::Left});
  Then([this] {
    EXPECT_EQ(GearWarningMode, 0) << "live";
    EXPECT_FALSE(Shown("prpAlarmGearAltitude"));
  });
  // Going back up shows that the line returns as well, and leaves the mode at 1 for the check
  // after closing.
  Keys({dlgkey::Right});
  Then([this] { EXPECT_TRUE(Shown("prpAlarmGearAltitude")); });
  // The UTC offset acts at once: the local time line follows it.
  GoTo("frmUnits");
  Then([this] {
    EXPECT_STREQ(Property("prpLocalTime")->GetText(), "01:00");
    Property("prpUTCOffset")->SetFocus();
  });
  Keys({dlgkey::Right});
  Then([this] {
    // One step on the upright screen is a quarter of an hour, 900 s, and the setting has it before
    // the dialog closes.
    EXPECT_EQ(UTCOffset, 900);
    EXPECT_STREQ(Property("prpLocalTime")->GetText(), "01:15");
  });
  // Automatic contrast locks the two terrain numbers while it is on.
  GoTo("frmTerrain");
  Then([this] {
    // The number has to be open for changes first, or the lock found after the key would prove
    // nothing.
    EXPECT_FALSE(Property("prpTerrainContrast")->GetReadOnly());
    Property("prpAutoContrast")->SetFocus();
  });
  Keys({dlgkey::Right});
  Then([this] {
    EXPECT_TRUE(AutoContrast) << "live";
    EXPECT_TRUE(Property("prpTerrainContrast")->GetReadOnly());
    EXPECT_TRUE(Property("prpTerrainBrightness")->GetReadOnly());
  });
  Run();
  // The single Right on the airspace page took the mode from 0 to 1. After closing, the setting
  // and its run-time copy must agree.
  EXPECT_EQ(AltitudeMode_Config, 1);
  EXPECT_EQ(AltitudeMode, 1);
  EXPECT_EQ(GearWarningMode, 1);
}

// ---- closing

TEST_F(ConfigDialog, ClosingUntouchedRaisesNothingAndTwoRestartCausesAskOnce) {
  // The untouched run comes first, so that the markers and the box found after the second run can
  // only come from the changes made in it.
  Open();
  Run();
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
  for (bool flag : {MAPFILECHANGED, TERRAINFILECHANGED, WAYPOINTFILECHANGED, AIRSPACEFILECHANGED,
                    AIRFIELDFILECHANGED, FONTSCHANGED, SNAILCHANGED})
    EXPECT_FALSE(flag);

  Then([this] {
    // The new choice is worked out from the current one, as is the font renderer's below, so both
    // are changes whatever the defaults are.
    FieldOf("prpEarthModel")->SetAsInteger(earth_model_wgs84 ? 0 : 1);
    FieldOf("prpFontRenderer")->SetAsInteger(FontRenderer == 0 ? 1 : 0);
    FieldOf("prpSnailScale")->SetAsInteger(12);
    FieldOf("prpFontBottomBar")->SetAsInteger(FontBottomBar + 1);
  });
  Run();
  // All four changes are made in one opening, and together they may bring up only one message.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "Configuration");
  EXPECT_TRUE(FONTSCHANGED);
  EXPECT_TRUE(SNAILCHANGED);
  EXPECT_EQ(SnailScale, 12);
}

// A plain field whose setting has a run-time copy moves the copy along at
// closing (the map shows the new trail at once), and one that only takes
// effect after a restart asks for it.
TEST_F(ConfigDialog, ChangedPlainFieldsMoveTheirRunTimeCopiesAndAskForARestart) {
  struct Case {
    const char* field;
    int position;
    // Both are functions, so the values are read when the checks run, before and after the dialog,
    // and not when the table is built. Where a setting is not an int, the cast lets one type serve
    // all the rows.
    std::function<int()> setting, copy;
  };
  const Case cases[] = {
      {"prpTrail", 2, [] { return TrailActive_Config; }, [] { return TrailActive; }},
      {"prpShading", 0, [] { return int(Shading_Config); }, [] { return int(Shading); }},
      {"prpAutoAdvance", 3, [] { return AutoAdvance_Config; }, [] { return AutoAdvance; }},
      {"prpSonarWarning", 0, [] { return int(SonarWarning_Config); }, [] { return int(SonarWarning); }},
      {"prpAppInverseInfoBox", 0, [] { return int(InverseInfoBox_Config); },
       [] { return int(Appearance.InverseInfoBox); }},
  };
  Open();
  // If a default already had the new position, the field would not change and the copy could agree
  // by chance.
  for (const Case& c : cases) ASSERT_NE(c.setting(), c.position) << c.field << ": the case must change it";
  Then([&] {
    for (const Case& c : cases) FieldOf(c.field)->SetAsInteger(c.position);
  });
  Run();
  for (const Case& c : cases) {
    EXPECT_EQ(c.setting(), c.position) << c.field;
    EXPECT_EQ(c.copy(), c.position) << c.field;
  }
  // Five fields change in this one opening, but the restart message appears once.
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));
}

TEST_F(ConfigDialog, InfoBoxPagesCopyPasteAndStoreOnlyTheirModesByte) {
  // One number holds the same box of all four pages, eight bits each. The four values differ, so a
  // page that wrote into another's bits would be seen.
  InfoType[0] = (1 << 24) | (2 << 16) | (3 << 8) | 4;  // aux 1, final glide 2, cruise 3, circling 4
  Open();
  GoTo("frmInfoBoxCruise");
  Click("cmdPaste");
  Then([this] { EXPECT_TRUE(zvtest::ShownBoxes().empty()) << "nothing copied yet: no question"; });
  // The field is changed before the copy button is pressed and is not stored by closing in
  // between, so the 12 has to be taken from what the page shows.
  Then([this] { FieldOf("prpInfoBoxCruise0")->SetAsInteger(12); });
  Click("cmdCopy");
  GoTo("frmInfoBoxAuxiliary");
  // The answer is set in a step just before the click, because pasting asks its question while the
  // click is being handled.
  Then([] { yes_no_answer = IdYes; });
  Click("cmdPaste");
  Then([this] {
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    // Pasting fills the fields of the page at once, before the dialog closes.
    EXPECT_EQ(FieldOf("prpInfoBoxAux0")->GetAsInteger(), 12);
  });
  Run();
  // The auxiliary and cruise bytes become 12, while the 2 of final glide and the 4 of circling
  // keep their places. Storing the whole number from one page would have lost them.
  EXPECT_EQ(InfoType[0], (12 << 24) | (2 << 16) | (12 << 8) | 4);
}

TEST_F(ConfigDialog, InfoBoxHelpNamesThePlaceTheModeAndTheValue) {
  // The final glide box lies in bits 16 to 23, and index 3 is the fourth place, since the places
  // are counted from 1 for the pilot.
  InfoType[3] = 12 << 16;  // place 4 of the final glide page shows value 12
  Open();
  GoTo("frmInfoBoxFinalGlide");
  // The help form runs its own loop inside the step: what it shows is read
  // there, then Escape closes it.
  static std::string shown;
  // The string is static and outlives the test, so a text from an earlier repeat is removed;
  // otherwise it could pass for this one's caption.
  shown.clear();
  Then([this] {
    // Queued before the help is opened, because OnHelp does not return until the help form closes.
    // A handler given as a plain function cannot capture, so the test comes in through the pointer
    // and the text goes out through the static string.
    queue->Push(Event(
        [](void* self) {
          auto* test = static_cast<ConfigDialog*>(self);
          // The help form is the newest dialog and stands at the front, ahead of the
          // configuration.
          shown = test->main->dialogs.front()->GetCaption();
          test->queue->PushKeyPress(dlgkey::Escape);
        },
        this));
    Property("prpInfoBoxFinalGlide3")->OnHelp();
  });
  Run();
  char caption[100];
  // The mode's name is cut to 19 characters at most, so the expected caption has to be built with
  // the same limit to match a long name in another language.
  std::snprintf(caption, sizeof caption, "%s: InfoBox 4 in %.19s mode", MsgToken(336), MsgToken(836));
  EXPECT_EQ(shown, caption);
}

