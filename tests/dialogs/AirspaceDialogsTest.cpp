// The airspace details popup and the warning dialog on the emulated screen,
// over an OpenAir fixture and the manager's own warning pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "core/ProfileDefaults.h"
#include "core/Radio.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/AirspaceDetails.h"
#include "dialogs/AirspaceSelect.h"
#include "dialogs/AirspaceWarningDialog.h"
#include "dialogs/DialogScript.h"
#include "lib/ZipFile.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

// Class C from 1000 to 3000 m over the square 46.0..46.2 N, 7.0..7.2 E, its
// name holding a frequency.
const char* kZone =
    "AC C\nAN ZONE 118.975\nAL 1000M\nAH 3000M\n"
    "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\nDP 46:00:00 N 007:12:00 E\n";

class AirspaceDialogs : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    Globals_Init();
    ZVSetFactorySettings();
    Units::NotifyUnitChanged();
    mgr().CloseAirspaces();
    zvtest::WriteWholeFile(dir.file("zone.txt"), kZone);
    ZZIP_FILE* fp = openzip(dir.file("zone.txt").c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    mgr().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    ASSERT_EQ(mgr().NumberofAirspaces(), 1u);
    zone = mgr().GetAllAirspaces()[0];
    mgr().SetFarVisible({-180, -90, 180, 90});
    RUN_MODE = RUN_FLY;
    basic.NAVWarning = false;
    calc.Flying = true;
    calc.TakeOffTime = -10000;
    OpenScreen(240, 320);
  }
  void TearDown() override {
    mgr().CloseAirspaces();
    SetRadioEnabled(false);
    ScriptedDialogTest::TearDown();
  }
  static CAirspaceManager& mgr() { return CAirspaceManager::Instance(); }

  // One whole warning pass at a position, flying east at 30 m/s and 2000 m.
  void Pass(double lon, double t) {
    basic.Time = t;
    basic.Latitude = 46.1;
    basic.Longitude = lon;
    basic.Speed = 30;
    basic.TrackBearing = 90;
    basic.Altitude = 2000;
    calc.Heading = 90;
    calc.NextAltitude = 2000;
    calc.NextAltitudeAGL = 1500;
    calc.AltitudeAGL = 1500;
    FindLatitudeLongitude(46.1, lon, 90, WarningTime * 30, &calc.NextLatitude, &calc.NextLongitude);
    // Both steps of the pass.
    mgr().AirspaceWarning(&basic, &calc);
    mgr().AirspaceWarning(&basic, &calc);
  }
  // The details of the zone, as the details queue opens them.
  void OpenDetails() {
    mgr().PopupAirspaceDetail(zone);
    mgr().ProcessAirspaceDetailQueue();
  }

  NMEA_INFO basic;
  DERIVED_INFO calc;
  CAirspace* zone = nullptr;
};

// A pilot sees the zone's type, range, top and base black in white boxes,
// its colour swatch, and Fly framed in solid black as the focused button.
TEST_F(AirspaceDialogs, DetailsActAtOnceAndFollowTheAirspace) {
  Pass(7.1, 1000);  // inside
  SetRadioEnabled(false);
  Then([&] {
    EXPECT_EQ(std::string(Form()->GetCaption()), std::string("ZONE 118.975 (") + MsgToken(1643) + ")");
    EXPECT_STREQ(Form()->FindByName("prpRange")->GetCaption(), MsgToken(359));
    EXPECT_FALSE(Form()->FindByName("cmdSFrequency")->IsVisible());  // no radio
    EXPECT_STREQ(Form()->FindByName("cmdAcknowledge")->GetCaption(), MsgToken(1283));
    ExpectScreen("airspace_644.png");
  });
  Click("cmdAcknowledge");
  Then([&] {
    EXPECT_FALSE(zone->Enabled());
    EXPECT_STREQ(Form()->FindByName("cmdAcknowledge")->GetCaption(), MsgToken(1282));
  });
  Click("cmdAcknowledge");
  Then([&] {
    EXPECT_TRUE(zone->Enabled());
    EXPECT_STREQ(Form()->FindByName("cmdAcknowledge")->GetCaption(), MsgToken(1283));
  });
  Click("cmdFly");
  Then([&] { EXPECT_TRUE(zone->Flyzone()); });
  Click("cmdFly");
  Click("cmdClose");
  OpenDetails();
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_FALSE(zone->Flyzone());

  // With the radio on, the name's frequency is offered and tuned.
  SetRadioEnabled(true);
  Then([&] {
    WindowControl* frequency = Form()->FindByName("cmdSFrequency");
    ASSERT_TRUE(frequency->IsVisible());
    EXPECT_STREQ(frequency->GetCaption(), "118.975MHz");
  });
  Click("cmdSFrequency");
  OpenDetails();
  EXPECT_TRUE(main->dialogs.empty());
  const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
  EXPECT_NE(log.find("RADIO:"), std::string::npos);
  EXPECT_NE(log.find("118.975MHz"), std::string::npos);
}

TEST_F(AirspaceDialogs, WarningCountsDownAndAcknowledges) {
  AirspaceWarningDlgTimeout = 15;
  Pass(6.9, 1000);
  Pass(7.01, 1010);  // into the zone: red
  EXPECT_EQ(zone->WarningLevel(), awRed);
  EXPECT_EQ(zone->WarningEvent(), aweEnteringNonfly);
  std::vector<std::string> counts;
  Then([&] {
    EXPECT_FALSE(ShowAirspaceWarningsToUser()) << "one warning at a time";
    EXPECT_NE(std::string(Form()->GetCaption()).find("ZONE 118.975"), std::string::npos) << Form()->GetCaption();
    ExpectScreen("airspace_warning_634.png");
    Keys({1});  // Escape does not close a warning
  });
  Then([&] {
    ASSERT_NE(Form(), nullptr) << "Escape closed it";
    Keys({28});  // Return acknowledges and leaves it open
  });
  Then([&] {
    ASSERT_NE(Form(), nullptr) << "Return closed it";
    EXPECT_EQ(zone->WarningAckLevel(), awRed);
    for (int i = 0; i < 3; ++i) {
      Form()->Timer::Invoke();
      counts.push_back(Form()->FindByName("cmdClose")->GetCaption());
    }
    for (int i = 0; i < 12; ++i) Form()->Timer::Invoke();
  });
  EXPECT_TRUE(ShowAirspaceWarningsToUser());
  EXPECT_TRUE(main->dialogs.empty());
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0], std::string(MsgToken(186)) + " (14)");
  EXPECT_EQ(counts[2], std::string(MsgToken(186)) + " (12)");
  EXPECT_FALSE(ShowAirspaceWarningsToUser());  // the queue is empty
}

TEST_F(AirspaceDialogs, EnteringAFlyZoneIsAStatusMessage) {
  mgr().AirspaceFlyzoneToggle(*zone);
  Pass(6.9, 1000);
  Pass(7.01, 1010);
  EXPECT_TRUE(ShowAirspaceWarningsToUser());
  EXPECT_TRUE(main->dialogs.empty());
  const std::string log = zvtest::ReadWholeFile(dir.file("RUNTIME.log"));
  EXPECT_NE(log.find(std::string(MsgToken(1240)) + " " + CAirspaceManager::GetAirspaceTypeText(zone->Type()) +
                     " ZONE 118.975"),
            std::string::npos)
      << log;
}

TEST_F(AirspaceDialogs, ATimeOutBelowTheMinimumStillCloses) {
  AirspaceWarningDlgTimeout = 0;
  Pass(6.9, 1000);
  Pass(7.01, 1010);
  int ticks = 0;
  Then([&] {
    while (Form() != nullptr && ticks < 10 && Form()->GetModalResult() == mrNone) {
      Form()->Timer::Invoke();
      ++ticks;
    }
  });
  EXPECT_TRUE(ShowAirspaceWarningsToUser());
  EXPECT_EQ(ticks, 5);
}

}  // namespace

namespace {

class AirspaceSelectDialog : public AirspaceDialogs {
protected:
  void SetUp() override {
    AirspaceDialogs::SetUp();
    AirspaceSelectFilter() = AirspaceSelectFilters{};
    LockFlightData();
    GPS_INFO.Latitude = 46.1;
    GPS_INFO.Longitude = 6.5;
    UnlockFlightData();
  }
  void TearDown() override {
    AirspaceSelectFilter() = AirspaceSelectFilters{};
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    UnlockFlightData();
    AirspaceDialogs::TearDown();
  }
  // Small circles 20 km from the aircraft at the given bearings.
  void AddCircles(const std::vector<std::pair<std::string, double>>& circles) {
    std::string text;
    for (const auto& [name, bearing] : circles) {
      double lat, lon;
      FindLatitudeLongitude(46.1, 6.5, bearing, 20000, &lat, &lon);
      auto dms = [](double v, char* out, size_t size, int width) {
        const double seconds = std::round(v * 3600);
        snprintf(out, size, "%0*d:%02d:%02d", width, int(seconds / 3600), int(std::fmod(seconds, 3600) / 60),
                 int(std::fmod(seconds, 60)));
      };
      char la[20], lo[20], centre[80];
      dms(lat, la, sizeof la, 2);
      dms(lon, lo, sizeof lo, 3);
      snprintf(centre, sizeof centre, "V X=%s N %s E\nDC 0.5\n", la, lo);
      text += "AC R\nAN " + name + "\nAL GND\nAH 2000M\n" + centre;
    }
    zvtest::WriteWholeFile(dir.file("circles.txt"), text);
    ZZIP_FILE* fp = openzip(dir.file("circles.txt").c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    mgr().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const CAirspace* a : AirspaceSelectListed()) names.emplace_back(a->Name());
    return names;
  }
  DataField* Field(const char* name) { return Property(name)->GetDataField(); }
};

TEST_F(AirspaceSelectDialog, FiltersNarrowAndKeepTheirValues) {
  AddCircles({{"BRAVO", 108.9}, {"BETA", 109.0}, {"ALPHA", 90.0}, {"BX", 270.0}});
  Then([&] {
    EXPECT_EQ(Names().size(), 5u);  // the zone too, all by name
    EXPECT_EQ(Names().front(), "ALPHA");
    // The name filter on B: in name order.
    Field("prpFltName")->Inc();
    Field("prpFltName")->Inc();
    EXPECT_STREQ(Field("prpFltName")->GetAsString(), "B*");
    EXPECT_EQ(Names(), (std::vector<std::string>{"BETA", "BRAVO", "BX"}));
    // Direction 90: 108.9 is 18 off and listed, 109 is not. It switches
    // the name filter off.
    for (int i = 0; i < 5; ++i) Field("prpFltDirection")->Inc();
    EXPECT_STREQ(Field("prpFltName")->GetAsString(), "**");
    Property("prpFltDirection")->RefreshDisplay();
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());  // equal distances: no order defined
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "BRAVO", "ZONE 118.975"}));
    // The pilot sees three rows, each name whole ("ZONE 118.975" in a
    // smaller font where the row's own is too wide), type, distance, bearing;
    // Close framed in solid black as the focused button.
    ExpectScreen("airspace_select_661.png");
  });
  Then([&] { Keys({60}); });  // class 1 only
  Then([&] {
    EXPECT_EQ(AirspaceSelectFilter().type, 2u);
    EXPECT_TRUE(Names().empty() || Names().size() < 5u);
  });
  Click("cmdClose");
  dlgAirspaceSelect();
  EXPECT_TRUE(main->dialogs.empty());
  // The next opening starts with the same filters.
  EXPECT_EQ(AirspaceSelectFilter().direction, 5u);
  EXPECT_EQ(AirspaceSelectFilter().type, 2u);
}

TEST_F(AirspaceSelectDialog, NameFilterStepsRound) {
  Then([&] {
    DataField* name = Field("prpFltName");
    name->Dec();
    EXPECT_STREQ(name->GetAsString(), "_*");
    name->Inc();
    EXPECT_STREQ(name->GetAsString(), "A*");
    name->Dec();
    EXPECT_STREQ(name->GetAsString(), "**");
    // A letter no name begins with: the empty list.
    for (int i = 0; i < 17; ++i) name->Inc();
    EXPECT_STREQ(name->GetAsString(), "Q*");
    EXPECT_TRUE(Names().empty());
    for (int i = 0; i < 17; ++i) name->Dec();
    EXPECT_EQ(Names().size(), 1u);
  });
  Click("cmdClose");
  dlgAirspaceSelect();
  EXPECT_TRUE(main->dialogs.empty());
}

}  // namespace
