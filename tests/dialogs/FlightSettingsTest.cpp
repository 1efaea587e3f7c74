// The status, basic settings, wind and radio dialogs on the emulated screen:
// what they show from the flight records, what they apply, and what reaches
// the instruments (a slot whose operations record their calls).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FlightDialogsSupport.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/WindAnalyser.h"
#include "comm/Device.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "core/Version.h"
#include "devices/DriverTestSupport.h"
#include "dialogs/dlgRadioSettings.h"
#include "dialogs/dlgStatus.h"
#include "draw/MapWindow.h"
#include "navdb/waypoints/SearchStation.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/screen/ScreenScale.h"
#include "ui/DialogHooks.h"

namespace {

using zvtest::RunCommand;

// The shell's "command -v" ends with 0 only when it finds the program. Tests that compare with
// outside tools use this to skip themselves where the tools are absent.
bool HaveProgram(const char* name) {
  std::string out;
  return RunCommand(std::string("command -v ") + name, out) == 0;
}

// The calls the instruments received, in order.
std::vector<std::string>& Calls() {
  // The recorders below are plain functions without access to the fixture, so they share this one
  // list. It is created on first use, and SetUp empties it before each test.
  static std::vector<std::string> calls;
  return calls;
}
std::string Call(const char* what, double v) {
  // Three decimals are always written, and whole numbers pass through double, so a volume of 7 is
  // recorded as "volume 7.000". Expected lists must be spelled the same way.
  char text[64];
  snprintf(text, sizeof text, "%s %.3f", what, v);
  return text;
}
// The comma operator records the call first and then returns true, so the caller sees an
// instrument that accepted the value.
bool RecQNH(PDeviceDescriptor_t, double v) { return Calls().push_back(Call("qnh", v)), true; }
bool RecBallast(PDeviceDescriptor_t, double v) { return Calls().push_back(Call("ballast", v)), true; }
bool RecBugs(PDeviceDescriptor_t, double v) { return Calls().push_back(Call("bugs", v)), true; }
bool RecVolume(PDeviceDescriptor_t, int v) { return Calls().push_back(Call("volume", v)), true; }
bool RecSquelch(PDeviceDescriptor_t, int v) { return Calls().push_back(Call("squelch", v)), true; }
bool RecMode(PDeviceDescriptor_t, int v) { return Calls().push_back(Call("dual", v)), true; }
bool RecSwap(PDeviceDescriptor_t) { return Calls().push_back("swap"), true; }
// The station name follows the frequency after a space, because both are sent in one call.
bool RecActive(PDeviceDescriptor_t, double f, const char* name) {
  return Calls().push_back(Call("active", f) + " " + name), true;
}
bool RecStandby(PDeviceDescriptor_t, double f, const char* name) {
  return Calls().push_back(Call("standby", f) + " " + name), true;
}

// The first slot has a recording port and a recorder behind each operation, so a test can tell a
// value applied in the program from one that was also sent. The members keep the globals found at
// the start for TearDown to put back.
struct FlightSettings : zvtest::FlightDialogTest {
  drivertest::RecordingPort port{0, "recording"};
  double qnh = 0, ballast = 0, bugs = 0;
  bool pressureHg = false;

  void SetUp() override {
    FlightDialogTest::SetUp();
    SetUpScreen(240, 320);
    qnh = QNH;
    ballast = BALLAST;
    bugs = BUGS;
    pressureHg = PressureHg;
    Calls().clear();
    // All slots are initialised before the recorders are set, since doing it afterwards would
    // overwrite them.
    for (int i = 0; i < NUMDEV; ++i) DeviceList[i].InitStruct(i);
    DeviceDescriptor_t& d = DeviceList[0];
    d.Com = &port;
    d.Disabled = false;
    d.PutQNH = RecQNH;
    d.PutBallast = RecBallast;
    d.PutBugs = RecBugs;
    d.PutVolume = RecVolume;
    d.PutSquelch = RecSquelch;
    d.PutRadioMode = RecMode;
    d.StationSwap = RecSwap;
    d.PutFreqActive = RecActive;
    d.PutFreqStandby = RecStandby;
    // The lock lasts to the end of SetUp and covers both records, which start empty so that a test
    // sees only the flight data it sets itself.
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
  }
  void TearDown() override {
    // The slots are reset while the recording port still exists, because the device list outlives
    // this fixture.
    for (int i = 0; i < NUMDEV; ++i) DeviceList[i].InitStruct(i);
    QNH = qnh;
    BALLAST = ballast;
    BUGS = bugs;
    PressureHg = pressureHg;
    CloseWayPoints();
    // With the name emptied, a later test does not pick up the waypoint file that LoadCup chose.
    szWaypointFile[0] = '\0';
    FlightDialogTest::TearDown();
  }
  std::string Value(const char* name) {
    // This reads the data field behind the control, where the inherited Text reads what the
    // control itself displays. A missing control gives "(none)", which fails a comparison instead
    // of ending the program.
    WndProperty* p = Property(name);
    return p != nullptr ? p->GetDataField()->GetAsDisplayString() : "(none)";
  }
  void Enter(const char* name, double value) {
    // The value is set when the step runs inside the dialog, not when Enter is called, so entries
    // and checks keep the order in which the test lists them.
    Then([this, name, value] { Property(name)->GetDataField()->SetAsFloat(value); });
  }
  void LoadCup() {
    const std::string cup = "seeyoucuprs__2018_Hotzenwaldwettbewerb_V3.cup";
    // The shared file is copied into the test's own user directory. The old waypoints are closed
    // before the new name is set and read, so the list holds just this file after its reserved
    // entries.
    std::filesystem::create_directories(user.file("_Waypoints"));
    std::filesystem::copy_file(zvtest::SharedDataPath("cup/" + cup), user.file("_Waypoints/" + cup));
    CloseWayPoints();
    std::strcpy(szWaypointFile, cup.c_str());
    ReadWayPoints();
  }
  static void At(double lat, double lon) {
    // Position is written under the flight data lock, both coordinates together, so no reader sees
    // half of the change.
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
  }
};

// --- basic settings ---------------------------------------------------------

TEST_F(FlightSettings, BasicSettingsShowQnhInInchesOfMercury) {
  QNH = 1013.25;
  PressureHg = true;
  // One inch of mercury is about 33.864 hPa, and 1013.25 / 33.864 gives 29.92.
  Then([this] { EXPECT_EQ(Value("prpQNH"), "29.92"); });
  Click("buttonClose");
  dlgBasicSettingsShowModal();
}

TEST_F(FlightSettings, AnAltitudeSetsTheQnhWithoutSendingIt) {
  QNH = 1013.25;
  PressureHg = false;
  {
    // The block ends the lock before the dialog opens. A barometric altitude must be marked
    // available for the altitude field to accept an entry.
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.BaroAltitude = 500;
    GPS_INFO.BaroAltitudeAvailable = true;
  }
  Then([this] { EXPECT_FALSE(Property("prpAltitude")->GetReadOnly()); });
  // This is 100 m above the measured 500 m, so the QNH has to rise by about 12 hPa.
  Enter("prpAltitude", 600);
  Then([this] {
    // About 12 hPa per 100 m near the ground.
    EXPECT_NEAR(QNH, 1025.3, 0.5);
    char shown[20];
    snprintf(shown, sizeof shown, "%.2f", QNH);
    // The QNH field has to follow the altitude at once, so it is compared with the global as
    // formatted now and not with a fixed text.
    EXPECT_EQ(Value("prpQNH"), shown);
    EXPECT_TRUE(Calls().empty());
  });
  // An altitude no QNH between 100 and 1500 hPa can give keeps the QNH.
  Then([this] { qnh = QNH; });
  Enter("prpAltitude", 60000);
  Then([this] {
    // Here qnh holds the value remembered one step earlier, not the one SetUp saved.
    EXPECT_EQ(QNH, qnh);
    char shown[20];
    snprintf(shown, sizeof shown, "%.2f", QNH);
    EXPECT_EQ(Value("prpQNH"), shown);
  });
  // A QNH entered is sent.
  Enter("prpQNH", 1020);
  Then([this] {
    EXPECT_EQ(QNH, 1020);
    // The list has just this one call, which also shows that neither altitude entry was sent.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"qnh 1020.000"}));
  });
  Click("buttonClose");
  dlgBasicSettingsShowModal();
}

TEST_F(FlightSettings, BallastAndBugsApplyRealChangesOnly) {
  WEIGHTS[2] = 100;
  BALLAST = 0;
  BUGS = 1;
  // The call takes no arguments, so the globals above have to be set before it.
  GlidePolar::SetBallast();
  // 99.7 % would be 0.997, only 0.003 away from the present 1, so BUGS must stay exactly 1.
  Enter("prpBugs", 99.7);  // less than half a percent
  Then([] { EXPECT_EQ(BUGS, 1); });
  Enter("prpBugs", 90);
  Enter("prpBallastPercent", 50);
  Then([] {
    EXPECT_DOUBLE_EQ(BUGS, 0.9);
    EXPECT_DOUBLE_EQ(BALLAST, 0.5);
    // Percentages become fractions, 90 as 0.9 and 50 as 0.5. The ignored 99.7 is missing from the
    // list, so it was not sent either.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"bugs 0.900", "ballast 0.500"}));
  });
  Click("buttonClose");
  dlgBasicSettingsShowModal();
}

// --- wind -------------------------------------------------------------------

struct WindSettings : FlightSettings {
  void SetUp() override {
    FlightSettings::SetUp();
    // The estimator must exist before a wind dialog closes with OK, because the edited wind goes
    // to it. The mode and the trail drift are saved as globals that would otherwise carry over
    // into later tests.
    CreateWindAnalyser();
    autoWind = AutoWindMode;
    drift = MapWindow::EnableTrailDrift;
    ScopeLock lock(CritSec_FlightData);
    CALCULATED_INFO.WindSpeed = 5;
    CALCULATED_INFO.WindBearing = 359.5;
  }
  void TearDown() override {
    DeleteWindAnalyser();
    AutoWindMode = autoWind;
    MapWindow::EnableTrailDrift = drift;
    FlightSettings::TearDown();
  }
  // The qualities are copied out under the lock, in the list's order, so a test can compare them
  // afterwards without holding it. The size of the result is the number of measurements the
  // estimator holds.
  static std::vector<int> Qualities() {
    std::vector<int> q;
    ScopeLock lock(CritSec_FlightData);
    const WindMeasurementList& list = windanalyser->windstore.list();
    for (int i = 0; i < list.nummeasurementlist; ++i) q.push_back(list.measurementlist[i]->quality);
    return q;
  }
  int autoWind = 0;
  bool drift = false;
};

TEST_F(WindSettings, AnEditedWindReachesTheEstimatorOnceOnOk) {
  // The bearing of 359.5 rounds to 360, which is shown as 0.
  Then([this] { EXPECT_EQ(Value("prpDirection"), "0\xC2\xB0"); });
  // A value put into a field shows in the record at once ...
  Then([this] {
    DataField* f = Property("prpDirection")->GetDataField();
    f->Set(270.0);
    // SetData passes the field's value on to the record. On OK the record therefore already equals
    // the field, and comparing those two would no longer reveal the edit.
    f->SetData();
    ScopeLock lock(CritSec_FlightData);
    EXPECT_EQ(CALCULATED_INFO.WindBearing, 270);
  });
  Then([] { EXPECT_TRUE(Qualities().empty()); });
  // ... and still reaches the estimator on OK.
  Click("cmdClose");
  dlgWindSettingsShowModal();
  // A single entry means the edit was sent once, with quality 6, and not once per change and again
  // on closing.
  EXPECT_EQ(Qualities(), (std::vector<int>{6}));
}

TEST_F(WindSettings, UntouchedOkSendsNothingAndCancelKeepsTheMode) {
  // Starting from 1 makes the later choice of 3 a real change.
  AutoWindMode = 1;
  Click("cmdClose");
  dlgWindSettingsShowModal();
  EXPECT_TRUE(Qualities().empty());
  Then([this] {
    Property("prpAutoWind")->GetDataField()->SetAsInteger(3);
    Property("prpSpeed")->GetDataField()->SetAsFloat(40);
  });
  Click("cmdCancel");
  dlgWindSettingsShowModal();
  // Cancel keeps the chosen mode, while the speed of 40 entered beside it does not reach the
  // estimator.
  EXPECT_EQ(AutoWindMode, 3);
  EXPECT_TRUE(Qualities().empty());
}

// --- radio ------------------------------------------------------------------

TEST(RadioFrequency, ChannelsOfBothRasters) {
  // 118.005 is a channel only with the finer raster and 118.020 in neither. 137.000 is the last
  // one accepted and 117.975 lies below the first. 121.7917 is a raw frequency and not a channel
  // number, and NAN has to be refused rather than compared.
  const struct {
    double mhz;
    bool spacing833, valid;
  } cases[] = {
      {118.005, false, false}, {118.005, true, true},   {118.020, false, false}, {118.020, true, false},
      {137.000, false, true},  {137.005, true, false},  {136.975, false, true},  {117.975, false, false},
      {122.500, false, true},  {121.7917, true, false}, {NAN, true, false},
  };
  for (const auto& c : cases) {
    {
      // The inner block releases the lock before ValidFrequency runs with the setting just made.
      RadioLock lock;
      RadioPara.Enabled8_33 = c.spacing833;
    }
    EXPECT_EQ(ValidFrequency(c.mhz), c.valid) << c.mhz << (c.spacing833 ? " with" : " without") << " 8.33";
  }
  // The raster setting is shared, so it is put back to off for the tests that follow.
  RadioLock lock;
  RadioPara.Enabled8_33 = false;
}

TEST(RadioFrequency, KeypadEntriesInKilohertzBecomeMegahertz) {
  // The decimal point may be left out: 122500 is divided by 1000, 1225 by 10, and 122.500 is taken
  // as it is.
  for (const char* entry : {"1225", "122500", "122.500"}) EXPECT_DOUBLE_EQ(RadioEntryToMHz(entry), 122.5) << entry;
  // An absurdly large entry has to come back as some value that is refused.
  EXPECT_FALSE(ValidFrequency(RadioEntryToMHz("1e300")));
}

TEST_F(FlightSettings, SearchStationPicksTheNearestOfAShortFrequency) {
  ZV_REQUIRE_SHARED_DATA(path, "cup/seeyoucuprs__2018_Hotzenwaldwettbewerb_V3.cup");
  if (!HaveProgram("GeodSolve")) GTEST_SKIP() << "GeodSolve absent";
  LoadCup();
  At(48.5, 9.1);
  // Five stations share 123.475: the nearest by GeodSolve.
  std::string nearest;
  // This is larger than any distance on Earth in metres, so the first match always replaces it.
  double best = 1e12;
  // The reserved entries at the start of the list are not stations from the file.
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (std::strcmp(WayPointList[i].Freq, "123.475") != 0) continue;
    char command[160];
    // With -i GeodSolve takes two positions and prints the azimuth at each and then the distance
    // in metres, so the third number is the one compared. The first position repeats the one given
    // to At.
    snprintf(command, sizeof command, "echo 48.5 9.1 %.8f %.8f | GeodSolve -i", WayPointList[i].Latitude,
             WayPointList[i].Longitude);
    std::string out;
    ASSERT_EQ(RunCommand(command, out), 0);
    double a1 = 0, a2 = 0, s = 0;
    std::istringstream(out) >> a1 >> a2 >> s;
    if (s < best) {
      best = s;
      nearest = WayPointList[i].Name;
    }
  }
  // Without this check, a file lacking the frequency would leave an empty name to compare with.
  ASSERT_FALSE(nearest.empty());
  const int found = SearchStation(123.475);
  ASSERT_GT(found, 0);
  EXPECT_EQ(WayPointList[size_t(found)].Name, nearest);
  // Zero means that no station has the frequency, which is why a real hit has to be greater than
  // zero.
  EXPECT_EQ(SearchStation(124.999), 0);
}

TEST_F(FlightSettings, RadioSendsItsCommandsAndSquelchFallsBack) {
  InitRadioDefaults();
  {
    RadioLock lock;
    RadioSetName(RadioPara.ActiveName, "Tower");
    RadioSetName(RadioPara.PassiveName, "Info");
    RadioPara.PassiveFrequency = 122.5;
  }
  // The test runs the dialog's timer by hand, so the hold-off and the fall-back are counted in
  // ticks and do not depend on real time.
  auto tick = [this] { Form()->Timer::Invoke(); };
  Then([this, tick] {
    EXPECT_EQ(Caption("cmdActiveFreq"), "118.000");
    EXPECT_EQ(Caption("cmdDual"), "[Dual On]");
    tick();  // the hold-off of the opening ends
  });
  Click("cmdXchange");
  Then([this] {
    // The snapshot is a copy of the radio record, so several of its fields can be checked without
    // holding the lock.
    const Radio_t r = RadioSnapshot();
    EXPECT_EQ(r.ActiveFrequency, 122.5);
    EXPECT_STREQ(r.ActiveName, "Info");
    EXPECT_EQ(Caption("cmdActive"), "Info");
  });
  Click("cmdDual");
  Click("cmdVolUp");
  Click("cmdVolUp");  // held off: sent nothing
  // This tick ends the hold-off of the volume press. Without it the presses that follow would be
  // held off too.
  Then(tick);
  Click("cmdVol");  // squelch mode
  Click("cmdVolUp");
  Then([this, tick] {
    EXPECT_EQ(Caption("cmdVol"), "S4");
    // Ten ticks must leave the squelch showing, so an early fall-back fails here and a late one
    // fails after the eleventh.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(Caption("cmdVol"), "S4");
    tick();  // the eleventh tick since the last squelch press
    EXPECT_EQ(Caption("cmdVol").substr(0, 1), "V");
  });
  Click("cmdClose");
  dlgRadioSettingsShowModal();
  // Two volume presses appear as one call because the second was held off. The names in the list
  // show that the third press of the same button changed the squelch.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"swap", "dual 1.000", "volume 7.000", "squelch 4.000"}));
}

// --- status -----------------------------------------------------------------

// The numbers of a coordinate text, then its hemisphere letters, in order
// (the two programs put the letters at different ends).
std::string Normal(const std::string& text) {
  // The numbers pass through stol, which drops leading zeros, so 05 and 5 compare equal. A text
  // with 47, 38, 05 and N becomes "47 38 5 N", wherever the letter stood and whatever signs stood
  // between.
  static const std::regex numbers("[0-9]+"), letters("[NSEW]");
  std::string out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), numbers); it != std::sregex_iterator(); ++it)
    out += std::to_string(std::stol(it->str())) + " ";
  for (auto it = std::sregex_iterator(text.begin(), text.end(), letters); it != std::sregex_iterator(); ++it)
    out += it->str();
  return out;
}

TEST_F(FlightSettings, StatusShowsALoggedPositionAndTheNearestWaypoint) {
  ZV_REQUIRE_SHARED_DATA(log, "nmea/gpsd/telit-he910.log");
  ZV_REQUIRE_SHARED_DATA(cup, "cup/seeyoucuprs__2018_Hotzenwaldwettbewerb_V3.cup");
  if (!HaveProgram("GeoConvert") || !HaveProgram("GeodSolve")) GTEST_SKIP() << "GeographicLib tools absent";
  std::istringstream lines(zvtest::ReadWholeFile(log));
  std::string line;
  {
    // The lock is held while the whole log is parsed and is released before the dialog opens.
    ScopeLock lock(CritSec_FlightData);
    while (std::getline(lines, line)) {
      // getline leaves the carriage return of a CRLF line in place, so it is cut off before
      // parsing.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("$GP", 0) == 0) DeviceList[0].nmeaParser.ParseNMEAString_Internal(line.c_str(), &GPS_INFO);
    }
  }
  const double lat = GPS_INFO.Latitude, lon = GPS_INFO.Longitude;
  // A log that gave no position would leave both at zero and make the comparison below
  // meaningless.
  ASSERT_TRUE(lat != 0 || lon != 0);
  const unsigned format = Units::CoordinateFormat;
  Units::CoordinateFormat = cfDDMMSS;
  std::string geo;
  char command[160];
  // GeoConvert prints degrees, minutes and seconds with -d, and -p -1 rounds them to whole
  // seconds, the same detail as the format chosen above.
  snprintf(command, sizeof command, "echo %.8f %.8f | GeoConvert -d -p -1", lat, lon);
  ASSERT_EQ(RunCommand(command, geo), 0);

  Then([this, geo] {
    EXPECT_EQ(Normal(Text("prpCoordinate")), Normal(geo)) << Text("prpCoordinate") << " / " << geo;
    EXPECT_EQ(Text("prpNear"), "-");  // nothing within 100 km
  });
  Click("cmdClose");
  dlgStatusShowModal(0);

  // Near the contest's waypoints: the nearest one's distance as GeodSolve has it.
  LoadCup();
  At(47.63, 7.94);
  Then([this] {
    const std::string name = Text("prpNear");
    int index = -1;
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i)
      if (name == WayPointList[i].Name) index = int(i);
    // The dialog gives just a name, so it is looked up in the list to get the coordinates that
    // GeodSolve needs. A name not found stops the step before the index is used.
    ASSERT_GE(index, 0) << name;
    char command[160];
    snprintf(command, sizeof command, "echo 47.63 7.94 %.8f %.8f | GeodSolve -i", WayPointList[size_t(index)].Latitude,
             WayPointList[size_t(index)].Longitude);
    std::string out;
    ASSERT_EQ(RunCommand(command, out), 0);
    double a1 = 0, a2 = 0, s = 0;
    std::istringstream(out) >> a1 >> a2 >> s;
    // Below a kilometre the text is in metres, whole ones.
    const std::string text = Text("prpDistance");
    const bool metres = text.find("km") == std::string::npos;
    // The expected value is in metres or in the user's unit, whichever the text shows. Whole
    // metres may be off by half a metre through rounding, and kilometres by one per cent.
    const double shown = std::stod(text), want = metres ? s : Units::ToUserDistance(s);
    EXPECT_NEAR(shown, want, metres ? 0.5 : 0.01 * want) << text;
  });
  Click("cmdClose");
  dlgStatusShowModal(0);
  Units::CoordinateFormat = CoordinateFormats_t(format);
}

// A pilot sees each status value black in a white, dash-framed box and
// Close framed in solid black as the focused button.
TEST_F(FlightSettings, StatusSystemPageAloneWithBatteriesAndSatellites) {
  // The software version is the build's own; a fixed one keeps the picture.
  OverrideBuildVersion("0.1.0", "2026-12-28");
  {
    ScopeLock lock(CritSec_FlightData);
    // A value above 1000 carries a charge in percent, so 1085 shows as 85%, while 12.6 is a plain
    // voltage.
    GPS_INFO.ExtBatt1_Voltage = 1085;
    GPS_INFO.ExtBatt2_Voltage = 12.6;
    GPS_INFO.ExtBatt_Bank = 2;
    // A count of -1 means satellites are in use but their number is unknown, which is shown as
    // more than three.
    GPS_INFO.SatellitesUsed = -1;
  }
  Then([this] {
    EXPECT_TRUE(Shown("frmStatusSystem"));
    EXPECT_FALSE(Shown("frmStatusFlight"));
    // Opened for one page, the dialog hides both turning buttons.
    EXPECT_FALSE(Shown("cmdPrev"));
    EXPECT_FALSE(Shown("cmdNext"));
    // The count, and the slot whose parser is the GPS source.
    EXPECT_EQ(Text("prpNumSat"), ">3  (Dev:A)");
    EXPECT_EQ(Text("prpBatt1Volt"), "85%");
    EXPECT_EQ(Text("prpBatt2Volt"), "12.60 V");
    EXPECT_EQ(Text("prpVersion"), "0.1.0 (2026-12-28)");
    ExpectScreen("status_system.png");
  });
  Click("cmdClose");
  dlgStatusShowModal(1);
  // All pages: the buttons turn them, wrapping.
  Then([this] { EXPECT_TRUE(Shown("cmdNext")); });
  Click("cmdPrev");
  Then([this] { EXPECT_TRUE(Shown("frmStatusFlight")); });
  Click("cmdPrev");
  Then([this] { EXPECT_TRUE(Shown("frmStatusExtDevice")); });
  Click("cmdClose");
  // With -1 the dialog offers all its pages. The first Prev reaches the flight page and the second
  // wraps round to the external device page.
  dlgStatusShowModal(-1);
  // The fixed version is shared by the whole program, so it is taken back for later tests.
  OverrideBuildVersion(nullptr, nullptr);
}

// Every control of the flight dialogs' forms lies inside its form, on the
// reference screens of both orientations and on a large one.
TEST_F(FlightSettings, FormsFitTheirScreens) {
  const struct {
    unsigned id, w, h;
    int scale;
  } screens[] = {{606, 240, 320, 1024}, {649, 320, 240, 1024}, {607, 240, 320, 1024}, {608, 320, 240, 1024},
                 {618, 240, 320, 1024}, {618, 320, 240, 1024}, {626, 320, 240, 1024}, {694, 320, 240, 1024},
                 {606, 600, 800, 2560}, {608, 800, 600, 2560}, {694, 600, 800, 2560}};
  const CallBackTableEntry_t none[] = {EndCallBackEntry()};
  for (const auto& s : screens) {
    SCOPED_TRACE(testing::Message() << s.id << " at " << s.w << "x" << s.h);
    ScreenScale::screen_scale_int = s.scale;
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(s.w, s.h));
    SetFormsMainWindow(main.get());
    std::unique_ptr<WndForm> form(dlgLoadFromXML(none, s.id));
    ASSERT_NE(form, nullptr);
    EXPECT_LE(form->GetPositionRect().right, int(s.w));
    EXPECT_LE(form->GetPositionRect().bottom, int(s.h));
    WindowControl* client = form->GetClientArea();
    // The list grows while it is walked: each control adds its children at the end, so controls at
    // every depth are reached.
    std::vector<WindowControl*> controls(client->Clients().begin(), client->Clients().end());
    // The loop uses an index because push_back may move the vector's storage, which would break an
    // iterator or a reference into it.
    for (size_t i = 0; i < controls.size(); ++i) {
      WindowControl* c = controls[i];
      SCOPED_TRACE(c->GetWndName());
      const PixelRect r = c->GetPositionRect();
      const WindowControl* parent = c->GetParent();
      // A position is relative to the parent, so each control is measured against its own parent
      // and not against the form.
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= parent->GetWidth() && r.bottom <= parent->GetHeight());
      if (dynamic_cast<WndButton*>(c) != nullptr) {
        EXPECT_GE(c->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
      }
      for (WindowControl* p : c->Clients()) controls.push_back(p);
    }
    // The form is destroyed while its main window still exists, since the next round replaces that
    // window.
    form->Destroy();
  }
  ScreenScale::screen_scale_int = 1024;
}

TEST(StatusTimes, SunsetStaysInTheDay) {
  // Hours round to the nearest minute and then wrap into one day: 18.9999 gives 19:00, 23.999
  // rounds up to midnight, 25.25 loses 24 hours and -0.5 gains them. NAN shows as 00:00.
  const struct {
    double hours;
    const char* text;
  } cases[] = {{18.5, "18:30"}, {18.9999, "19:00"}, {23.999, "00:00"}, {25.25, "01:15"}, {-0.5, "23:30"}, {NAN, "00:00"}};
  for (const auto& c : cases) {
    char text[16];
    SunsetText(text, sizeof text, c.hours);
    EXPECT_STREQ(text, c.text) << c.hours;
  }
}

// The battery line: the reader's charge when known, then the instruments'
// supply voltage, which only battery 1 in volts gives.
TEST(StatusBattery, ChargeThenSupplyVoltage) {
  // The percentage counts only with haveInfo set, so the 85 in the second row is ignored. A charge
  // without a voltage keeps its trailing space. 4.05 shows as 4.0 because its nearest double lies
  // just below 4.05.
  const struct {
    bool haveInfo;
    int percent;
    double batt1;
    const char* text;
  } cases[] = {
      {true, 85, 12.43, "85% 12.4 V"}, {false, 85, 12.43, "12.4 V"}, {true, 85, 0, "85% "},
      {true, 85, 1085, "85% "},  // a charge in percent, not volts
      {false, 0, 999, ""},        // the charging mark
      {false, 0, -1085, ""},      // a charging battery's charge
      {true, 100, 4.05, "100% 4.0 V"},
  };
  for (const auto& c : cases) {
    char text[32];
    // SupplyVoltage first sorts out readings that are not volts, and the line is then built from
    // what it returns.
    BatteryLineText(text, sizeof text, c.haveInfo, c.percent, SupplyVoltage(c.batt1));
    EXPECT_STREQ(text, c.text) << c.batt1;
  }
}

TEST_F(FlightSettings, StatusSystemPageShowsTheSupplyVoltage) {
  // Both battery values are globals, so they are kept here and put back at the end of the test.
  const bool haveInfo = HaveBatteryInfo;
  const int percent = PDABatteryPercent;
  HaveBatteryInfo = true;
  PDABatteryPercent = 64;
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.ExtBatt1_Voltage = 12.6;
  }
  Then([this] { EXPECT_EQ(Text("prpBattery"), "64% 12.6 V"); });
  Click("cmdClose");
  dlgStatusShowModal(1);
  HaveBatteryInfo = haveInfo;
  PDABatteryPercent = percent;
}

TEST_F(FlightSettings, StatusTimesBeforeATakeOffShowNoLanding) {
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Time = 10 * 3600;
    // With no flight time and not flying there has been no flight yet, so all three texts must be
    // empty and not show midnight.
    CALCULATED_INFO.FlightTime = 0;
    CALCULATED_INFO.Flying = false;
  }
  Then([this] {
    EXPECT_EQ(Text("prpLandingTime"), "");
    EXPECT_EQ(Text("prpTakeoffTime"), "");
    EXPECT_EQ(Text("prpFlightTime"), "");
  });
  Click("cmdClose");
  dlgStatusShowModal(4);
  {
    ScopeLock lock(CritSec_FlightData);
    // Flying is still false, so a take-off at 9 h with 3600 s of flight describes a finished
    // flight: 01:00 in the air and a landing time to show.
    CALCULATED_INFO.TakeOffTime = 9 * 3600;
    CALCULATED_INFO.FlightTime = 3600;
  }
  Then([this] {
    EXPECT_EQ(Text("prpFlightTime"), "01:00");
    EXPECT_NE(Text("prpLandingTime"), "");
  });
  Click("cmdClose");
  dlgStatusShowModal(4);
}

}  // namespace
