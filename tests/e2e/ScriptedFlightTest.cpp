// A scripted flight through the calculation thread, the main window timer's
// common step and the draw thread: the glider meets its team partner, climbs
// through an altitude alarm and its battery runs low. The sounds are the
// sentences an instrument set to play them receives on a pseudo-terminal.
#include <poll.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindow.h"
#include "calc/AltitudeAlarms.h"
#include "calc/Calculations.h"
#include "calc/PassSteps.h"
#include "calc/MonitorTestSupport.h"
#include "calc/TaskTestSupport.h"
#include "comm/CommTestSupport.h"
#include "comm/Sound.h"
#include "comm/TTYPort.h"
#include "draw/DrawTestSupport.h"
#include "lib/Clock.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/Battery.h"
#include "platform/os/SystemRoot.h"
#include "platform/screen/ScreenTestSupport.h"
#include "platform/window/ZVWindow.h"
#include "InProcessSupport.h"

namespace {

namespace fs = std::filesystem;
using MW = MapWindow;

using zvtest::MainWindowStandIn;
using zvtest::WaitFor;

class ScriptedFlight : public zvtest::MapFixture {
protected:
  void SetUp() override {
    MapFixture::SetUp();
    texts_ = std::make_unique<zvtest::EnglishTexts>();
    zv::SetClockSource(&clock_);
    saved_.Save(RUN_MODE);
    saved_.Save(EnableSoundModes);
    saved_.Save(UseExtSound[0]);
    saved_.Save(TeamCodeRefWaypoint);
    saved_.Save(TeammateCodeValid);
    saved_.Save(ALTITUDEMODIFY);
    RUN_MODE = RUN_FLY;
    ALTITUDEMODIFY = 1;
    ResetTimerCounters();
    zvtest::PopEvents();

    // The battery's state file under a root of the test's own.
    zv::SetSystemRoot(dir_.file("root"));
    Battery("Discharging", 12);
    battInitialized = false;
    Reset_Single_DoInits(MDI_BATTERYMANAGER);

    // An instrument that plays the sounds, on a pseudo-terminal.
    DeviceList[0].InitStruct(0);
    ASSERT_FALSE(pty_.slave.empty());
    port_ = std::make_unique<TTYPort>(0, pty_.slave, 9600, bit8N1);
    ASSERT_TRUE(port_->Initialize());
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = port_.get();
    UseExtSound[0] = true;
    EnableSoundModes = true;
    sounds_ = std::make_unique<SoundGlobalInit>();

    // The team-code reference and the partner 4 km north of it.
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
      AddReservedWaypoints();
      WAYPOINT wp;
      std::memset(&wp, 0, sizeof wp);
      CopyTruncateString(wp.Name, "REF");
      wp.Latitude = kRefLat;
      wp.Longitude = kRefLon;
      wp.Altitude = 400;
      wp.Flags = TURNPOINT;
      TeamCodeRefWaypoint = static_cast<int>(WayPointList.size());
      ASSERT_TRUE(AddWaypoint(wp));
      InitWayPointCalc();
      CopyTruncateString(TeammateCode, "0014");
      TeammateCodeValid = true;
    }

    main_.Create(zvtest::EmulatedScreen(screen_.path(), unsigned(ScreenSizeX), unsigned(ScreenSizeY)));
    MW::SetMainWindow(&main_);
    MW::CreateSurfaces(unsigned(ScreenSizeX), unsigned(ScreenSizeY));
    MW::SetDrawTimeout(600000);
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    InitCalculations(&GPS_INFO, &CALCULATED_INFO);
    ZValarms[0].triggervalue = 1000;  // as the profile sets it after start-up
    ZVAlarmTick.Reset();
    GlobalRunning = true;
    ProgramStarted = psInitDone;
    MW::CreateDrawingThread();
    ASSERT_TRUE(WaitFor([] { return ProgramStarted == psFirstDrawDone; }));
    CreateCalculationThread();
  }
  void TearDown() override {
    zvtest::StopProgramThreads(main_);
    sounds_.reset();
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    if (port_) port_->Close();
    Battery("Discharging", 50);  // gives back the performance reference
    zv::SetSystemRoot("");
    battInitialized = false;
    HaveBatteryInfo = false;
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
    }
    InitAlarms();
    zvtest::PopEvents();
    zv::SetClockSource(nullptr);
    texts_.reset();
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    MapFixture::TearDown();
  }

  void Battery(const std::string& status, int percent) {
    const std::string file = dir_.file("root") + BATTERY_UEVENT;
    fs::create_directories(fs::path(file).parent_path());
    zvtest::WriteWholeFile(file, "POWER_SUPPLY_STATUS=" + status + "\nPOWER_SUPPLY_CAPACITY=" +
                                     std::to_string(percent) + "\n");
  }

  // One fix: two ticks of the main window's timer, the fix through the
  // calculation thread, then a frame of the draw thread that saw it.
  void Fix(double t, double lat, double lon, double altitude) {
    for (int tick = 0; tick < 2; ++tick) {
      ++ZVHearthBeats;  // as MainWindowTick counts them
      // The timer's common step: the battery is read on every fourth. The
      // port watchdog of ProcessTimer is left out: it would restart the
      // test's instrument port.
      CommonProcessTimer();
    }
    clock_.AdvanceMS(1000);
    const unsigned cycles = CalculationCycles;
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO.Time = t;
      GPS_INFO.Latitude = lat;
      GPS_INFO.Longitude = lon;
      GPS_INFO.Altitude = altitude;
      GPS_INFO.Speed = 20;
      GPS_INFO.TrackBearing = 0;
      GPS_INFO.NAVWarning = false;
      GPS_INFO.SatellitesUsed = 8;
    }
    TriggerGPSUpdate();
    ASSERT_TRUE(WaitFor([&] { return CalculationCycles != cycles; })) << "no cycle at " << t;
    ASSERT_TRUE(WaitFor([&] {
      ScopeLock lock(CritSec_FlightData);
      return MW::DrawInfo.Time == t;
    })) << "no frame at " << t;
    // A frame asked for after that one began ends after it.
    main_.invalidated = false;
    MW::RefreshMap();
    ASSERT_TRUE(WaitFor([&] { return main_.invalidated.load(); })) << "no second frame at " << t;
  }

  std::string Received() {
    std::string out;
    for (;;) {
      pollfd p{pty_.master, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
      char buffer[512];
      const ssize_t r = ::read(pty_.master, buffer, sizeof buffer);
      if (r <= 0) break;
      out.append(buffer, static_cast<size_t>(r));
    }
    return out;
  }

  static constexpr double kRefLat = 46.0, kRefLon = 8.0;

  zvtest::TempDir dir_, screen_;
  zvtest::GlobalsSaver saved_;
  zv::ManualClock clock_;
  std::unique_ptr<zvtest::EnglishTexts> texts_;
  commtest::PtyPair pty_;
  std::unique_ptr<TTYPort> port_;
  std::unique_ptr<SoundGlobalInit> sounds_;
  MainWindowStandIn main_;
};

TEST_F(ScriptedFlight, TeamEventAlarmSoundAndBatteryWarnings) {
  zvtest::MessageLog log(userData.file("RUNTIME.log"));
  const double t0 = 50000;
  int teamEvents = 0;
  double teamAt = -1;
  std::vector<std::string> messages;
  std::string sounds;
  for (int k = 0; k <= 75; ++k) {
    const double t = t0 + 5 * k;
    if (k == 12) Battery("Discharging", 9);
    // North along the reference's meridian, 100 m a fix, from 3050 m.
    double lat, lon;
    FindLatitudeLongitude(kRefLat, kRefLon, 0, 3050 + 100 * k, &lat, &lon);
    Fix(t, lat, lon, 950 + 2 * k);
    if (HasFatalFailure()) return;
    for (int e : zvtest::PopEvents()) {
      if (e == GCE_TEAM_POS_REACHED) {
        ++teamEvents;
        teamAt = t;
      }
    }
    for (const std::string& m : log.New()) messages.push_back(m);
    sounds += Received();
  }

  // 50 m short of the partner at the tenth fix, 50 m past it at the next.
  EXPECT_EQ(teamEvents, 1);
  EXPECT_EQ(teamAt, t0 + 45);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    double d;
    DistanceBearing(WayPointList[RESWP_TEAMMATE].Latitude, WayPointList[RESWP_TEAMMATE].Longitude, kRefLat,
                    kRefLon, &d, nullptr);
    EXPECT_NEAR(d, 4000, 1);
  }

  // 1000 m is reached at the twenty-fifth fix: one message and its sound.
  int alarms = 0;
  for (const std::string& m : messages) alarms += m == "5|Altitude alarm 1: at 1000";
  EXPECT_EQ(alarms, 1);
  const std::string alt1 = commtest::Sentence("ZVALARM," + std::to_string(unsigned(sound_code::ZV_ALARM_ALT1)));
  EXPECT_NE(sounds.find(alt1), std::string::npos) << sounds;
  EXPECT_EQ(sounds.find(alt1), sounds.rfind(alt1));

  // 12 % at the first verdict, 9 % at the check five minutes after it.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const std::string& m : messages) n += m == "1|" + text;
    return n;
  };
  EXPECT_EQ(count("Battery 12%"), 1);
  EXPECT_EQ(count("9% battery very low"), 1);
}

}  // namespace
