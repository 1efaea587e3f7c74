// The Service names that reach dialogs, layers, custom keys, the screen, the
// log books and the task start; their sounds on an instrument's port.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InputEventsTestSupport.h"
#include "calc/PassRequests.h"
#include "calc/task/Task.h"
#include "comm/CommTestSupport.h"
#include "comm/Device.h"
#include "comm/Sound.h"
#include "comm/TTYPort.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/Multimap.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/os/SystemRoot.h"

namespace {

// Reply that Answer gives to every box. It sits at file scope because the answerer is a plain
// function and can't reach the fixture; SetUp puts it back to IdYes for each test.
int answer = IdYes;
std::string asked;  // "caption|text;" of every box

// Takes the place of the message box and records each question before replying. A test can then
// tell which question was put and how many: a box without a caption adds "|text;", and two boxes
// add two such entries.
int Answer(const char* text, const char* caption, MsgType_t) {
  asked += std::string(caption) + "|" + text + ";";
  return answer;
}

class ServiceTest : public zvtest::InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    answer = IdYes;
    asked.clear();
    SetMessageBoxAnswerer(Answer);
  }
  // The answerer goes first, so nothing in the base clean-up or in a later fixture is answered
  // from here.
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    InputEventsTest::TearDown();
  }
  // A status message as the queue logs it.
  int Shown(const std::string& text) const { return LogCount("type 1): " + text + "\r\n"); }
};

TEST_F(ServiceTest, NamesReachTheirDialogsAndActions) {
  // Map flags are globals that outlive the test, so the old value is kept and written back after
  // the toggle is checked.
  const bool terrain = Multimap_Flags_Terrain[1];
  InputEvents::eventService("MMTERRAIN");
  EXPECT_NE(Multimap_Flags_Terrain[1], terrain);
  Multimap_Flags_Terrain[1] = terrain;

  // Task only, FAI sectors only, none, both.
  const bool task = Flags_DrawTask, fai = Flags_DrawFAI;
  Flags_DrawTask = true;
  Flags_DrawFAI = true;
  // Each row is the state after one more event, starting from both on. The rows depend on each
  // other: the fourth event must lead back to the starting state.
  const bool steps[][2] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const auto& s : steps) {
    InputEvents::eventService("TASKFAI");
    EXPECT_EQ(Flags_DrawTask, s[0]);
    EXPECT_EQ(Flags_DrawFAI, s[1]);
  }
  Flags_DrawTask = task;
  Flags_DrawFAI = fai;
}

TEST_F(ServiceTest, ScreenLockAsksFirst) {
  const short category = AircraftCategory;
  struct Case {
    bool locked;
    short category;
    int answer;
    bool after;
    unsigned question;
    // Messages this case must add to the log. Those of 962, 964 and 1601 that are not listed must
    // not appear.
    std::vector<unsigned> shown;
  } cases[] = {
      {false, 0, IdNo, false, 961, {}},
      {false, 0, IdYes, true, 961, {1601}},
      {false, 1, IdYes, true, 961, {962, 1601}},
      {true, 0, IdYes, false, 960, {964}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.locked) + " " + std::to_string(c.answer));
    LockModeStatus = c.locked;
    AircraftCategory = c.category;
    answer = c.answer;
    asked.clear();
    std::vector<int> before;
    // The log keeps growing over the cases, so only the difference counts. 1601 is shown in the
    // second and third case; without these counts the third would find 2 instead of 1.
    for (unsigned t : {962u, 964u, 1601u}) before.push_back(Shown(MsgToken(t)));
    InputEvents::eventService("LOCKMODE");
    EXPECT_EQ(LockModeStatus, c.after);
    // Comparing the whole string also proves that just one box was opened.
    EXPECT_EQ(asked, std::string("|") + MsgToken(c.question) + ";");
    int i = 0;
    for (unsigned t : {962u, 964u, 1601u}) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), t) != c.shown.end();
      EXPECT_EQ(Shown(MsgToken(t)), before[i++] + (expected ? 1 : 0)) << t;
    }
  }
  LockModeStatus = false;
  AircraftCategory = category;
}

TEST_F(ServiceTest, LogBookResetAsksFirst) {
  std::filesystem::create_directories(user.file("_Logger"));
  zvtest::WriteWholeFile(user.file("_Logger/LOGBOOK.TXT"), "flight\n");
  answer = IdNo;
  InputEvents::eventService("LOGBRESET");
  EXPECT_TRUE(std::filesystem::exists(user.file("_Logger/LOGBOOK.TXT")));
  // Checked before the second event, which appends its own question to the same string.
  EXPECT_EQ(asked, std::string("|") + MsgToken(1751) + ";");
  answer = IdYes;
  InputEvents::eventService("LOGBRESET");
  EXPECT_FALSE(std::filesystem::exists(user.file("_Logger/LOGBOOK.TXT")));
  // The count covers both events, so the refused reset must have logged nothing.
  EXPECT_EQ(Shown(MsgToken(1752)), 1);
}

// The rotation goes to the framebuffer attribute under the system root.
TEST_F(ServiceTest, ScreenRotation) {
  const std::string root = user.file("sysroot");
  std::filesystem::create_directories(root + "/sys/class/graphics/fb0");
  // The old value differs from both values expected below, so each check proves that the event
  // really wrote.
  zvtest::WriteWholeFile(root + "/sys/class/graphics/fb0/rotate", "3");
  zv::SetSystemRoot(root);
  InputEvents::eventService("SSINV90");
  EXPECT_EQ(zvtest::ReadWholeFile(root + "/sys/class/graphics/fb0/rotate").substr(0, 1), "0");
  InputEvents::eventService("SSINV180");
  EXPECT_EQ(zvtest::ReadWholeFile(root + "/sys/class/graphics/fb0/rotate").substr(0, 1), "2");
  zv::SetSystemRoot("");
}

// Zone, band, easting and northing as GeographicLib's GeoConvert gives them
// (tests/data/math/utm.txt), then the position in the pilot's format.
TEST_F(ServiceTest, UtmPositionAsGeoConvertHasIt) {
  const std::string table = zvtest::ReadWholeFile(zvtest::FixturePath("math/utm.txt"));
  ASSERT_FALSE(table.empty());
  struct Case {
    double lat, lon;
    // The table rows give a hemisphere but no band letter, so the letter comes from the case.
    char band;
  } cases[] = {{46.2, 6.1, 'T'}, {-33.9, 18.4, 'H'}, {0.5, 9.0, 'N'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
    std::istringstream rows(table);
    std::string line;
    int zone = 0;
    double easting = 0, northing = 0;
    // Looks for the row of this position. Lines that don't parse are passed over, and the exact
    // comparison needs the table to hold the same decimals as the cases. Zone goes back to 0 after
    // each row that doesn't match, so a position missing from the table stops at the assertion
    // below instead of using the last row's figures.
    while (std::getline(rows, line)) {
      std::istringstream row(line);
      double lat, lon;
      std::string hemisphere;
      if (row >> lat >> lon >> zone >> hemisphere >> easting >> northing && lat == c.lat && lon == c.lon) break;
      zone = 0;
    }
    ASSERT_NE(zone, 0);
    GPS_INFO.Latitude = c.lat;
    GPS_INFO.Longitude = c.lon;
    InputEvents::eventService("UTMPOS");
    char utm[80];
    // std::round takes halves away from zero before printing; %.0f alone would turn 2.5 into 2,
    // not 3.
    snprintf(utm, sizeof(utm), "UTM %d%c  %.0f  %.0f", zone, c.band, std::round(easting), std::round(northing));
    EXPECT_EQ(LogCount(std::string("Message (60000 ms, type 1): ") + utm + "\r\n"), 1);
    char lat[40], lon[40];
    Units::LatitudeToString(c.lat, lat, sizeof(lat));
    Units::LongitudeToString(c.lon, lon, sizeof(lon));
    EXPECT_EQ(LogCount(std::string("Message (60000 ms, type 1): ") + lat + " " + lon + "\r\n"), 1);
  }
  GPS_INFO.Latitude = GPS_INFO.Longitude = 0;
}

TEST_F(ServiceTest, WhereAmIOnlyWithAFix) {
  GPS_INFO.NAVWarning = true;
  InputEvents::eventService("ORACLE");
  EXPECT_EQ(Shown(MsgToken(1702)), 1);
  GPS_INFO.NAVWarning = false;
}

// A confirmed start is recorded at this fix, kept by a pass that runs
// meanwhile, and announced once: no task event is queued for the menus'
// TASK_START announcement.
TEST_F(ServiceTest, ConfirmedStartSurvivesThePassAndIsAnnouncedOnce) {
  // The two lists run in parallel and need the same size. Three entries past the NUMRESWP reserved
  // ones serve as the task's points, so Task indexes run from NUMRESWP to NUMRESWP + 2.
  WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
  WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
  ClearTask();
  for (int i = 0; i < 3; ++i) Task[i].Index = NUMRESWP + i;
  ActiveTaskPoint = 0;
  GPS_INFO.Time = 40000;
  GPS_INFO.Speed = 30;
  CALCULATED_INFO.NavAltitude = 1200;
  CALCULATED_INFO.TaskStartTime = 0;

  // A pass has taken its copy.
  DERIVED_INFO copy;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    PassRequestsBegin();
    // This copy still has a start time of 0, as it is taken before the start below.
    copy = CALCULATED_INFO;
  }
  // The confirmation, with no event loop to run in, reports no start.
  InputEvents::eventService("TASKCONFIRMSTART");
  EXPECT_EQ(ActiveTaskPoint, 0);

  InputEvents::StartTaskConfirmed();
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    // Carries the start over into the older copy; without this step its start time would still be
    // 0 and the loop below would fail on it.
    PassRequestsApply(copy);
    PassRequestsEnd();
  }
  EXPECT_EQ(ActiveTaskPoint, 1);
  for (const DERIVED_INFO* d : {&copy, &CALCULATED_INFO}) {
    EXPECT_EQ(d->TaskStartTime, 40000);
    EXPECT_EQ(d->LegStartTime, 40000);
    EXPECT_EQ(d->TaskStartSpeed, 30);
    EXPECT_EQ(d->TaskStartAltitude, 1200);
  }
  EXPECT_EQ(LogCount(std::string("type 1): ") + MsgToken(692)), 1);
  // A slot without an event reads -1, so all slots are checked.
  int queue[InputEvents::MAX_GCE_QUEUE];
  InputEvents::getGCEQueue(queue);
  for (int q : queue) EXPECT_EQ(q, -1);

  // The task goes before the waypoints that its indexes refer to.
  ClearTask();
  ActiveTaskPoint = -1;
  WayPointList.clear();
  WayPointCalc.clear();
  GPS_INFO.Time = GPS_INFO.Speed = 0;
  CALCULATED_INFO = DERIVED_INFO{};
}

// The announcements' sounds reach an instrument set to play sounds, on its
// port.
class ServiceSounds : public ServiceTest {
protected:
  // Puts device 0 on the slave end of a pseudo-terminal, so the test can read at the master end
  // what the program sends. The port is opened before the device gets its raw pointer, and the
  // sound system starts last, once port and settings are in place.
  void SetUp() override {
    ServiceTest::SetUp();
    DeviceList[0].InitStruct(0);
    ASSERT_FALSE(pty_.slave.empty());
    port_ = std::make_unique<TTYPort>(0, pty_.slave, 9600, bit8N1);
    ASSERT_TRUE(port_->Initialize());
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = port_.get();
    savedUse_ = UseExtSound[0];
    savedModes_ = EnableSoundModes;
    UseExtSound[0] = true;
    EnableSoundModes = true;
    sounds_ = std::make_unique<SoundGlobalInit>();
  }
  // Undoes SetUp from the end: sounds stop first, then the device lets go of the port before it is
  // closed. The port may be null, because GoogleTest runs TearDown even when an assertion ended
  // SetUp early.
  void TearDown() override {
    sounds_.reset();
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    if (port_) port_->Close();
    UseExtSound[0] = savedUse_;
    EnableSoundModes = savedModes_;
    ServiceTest::TearDown();
  }
  // Collects at least n bytes, as one read may bring only part of a sentence or more than was
  // asked for. After 10 s of silence or a failed read it returns what it has, so the caller's
  // comparison shows the shortfall.
  std::string Received(size_t n) {
    std::string out;
    while (out.size() < n) {
      pollfd p{pty_.master, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) break;
      char buffer[256];
      const ssize_t r = ::read(pty_.master, buffer, sizeof buffer);
      if (r <= 0) break;
      out.append(buffer, static_cast<size_t>(r));
    }
    return out;
  }
  static std::string Sound(sound_code code) {
    return commtest::Sentence("ZVALARM," + std::to_string(static_cast<unsigned>(code)));
  }

  commtest::PtyPair pty_;
  std::unique_ptr<TTYPort> port_;
  std::unique_ptr<SoundGlobalInit> sounds_;
  bool savedUse_ = false, savedModes_ = true;
};

TEST_F(ServiceSounds, AnnouncementsPlayTheirSounds) {
  const unsigned char mode = RUN_MODE;
  RUN_MODE = RUN_SIM;
  // With the warning set, ORACLE would take the no-fix path that WhereAmIOnlyWithAFix covers.
  GPS_INFO.NAVWarning = false;
  // The status messages with a sound play the default sound first.
  struct Case {
    const char* name;
    // True when the default sound, code 0, comes before the event's own.
    bool message;
    sound_code code;
  } cases[] = {{"TAKEOFF", false, sound_code::ZV_TAKEOFF},
               {"LANDING", false, sound_code::ZV_LANDING},
               {"TASKSTART", true, sound_code::ZV_TASKSTART},
               {"TASKFINISH", true, sound_code::ZV_TASKFINISH},
               {"TASKNEXTWAYPOINT", true, sound_code::ZV_TASKPOINT},
               {"TASKCONFIRMSTART", false, sound_code::ZV_TASKSTART},
               {"ORACLE", false, sound_code::ZV_BELL},
               {"PANREPOS", false, sound_code::ZV_BEEP1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputEvents::eventService(c.name);
    ZVSound("ZV_TICK.WAV");  // a fence: nothing else came before it
    // TASKSTART expects three sentences: code 0, the start sound and the tick. TAKEOFF expects
    // two. A surplus sound would push the tick back and break the comparison.
    const std::string expected =
        (c.message ? commtest::Sentence("ZVALARM,0") : "") + Sound(c.code) + Sound(sound_code::ZV_TICK);
    EXPECT_EQ(Received(expected.size()), expected);
  }
  RUN_MODE = mode;
  GPS_INFO.Latitude = GPS_INFO.Longitude = 0;
}

}  // namespace
