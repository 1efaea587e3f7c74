// The flight computer's passes on scripted and recorded fixes, as the
// calculation thread runs them, with what reaches the pilot recorded: the
// sounds sent to an instrument, the glide-computer events, the run-time log
// (messages included) and the log books.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CalcTestSupport.h"
#include "IgcFixes.h"
#include "calc/Calculations.h"
#include "calc/Circling.h"
#include "core/DerivedInfo.h"
#include "calc/FlightState.h"
#include "calc/FlightStatistics.h"
#include "calc/PassSteps.h"
#include "calc/Sounding.h"
#include "calc/ThermalHistory.h"
#include "comm/ComPort.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/RasterMap.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/InputEvents.h"

namespace flighttest {

// An instrument that plays sounds: keeps what the program writes to it.
class SoundPort : public ComPort {
public:
  SoundPort() : ComPort(0, "sounds") {}
  bool Initialize() override { return true; }
  bool Close() override { return true; }
  bool StopRxThread() override { return true; }
  bool StartRxThread() override { return true; }
  bool Write(const void* data, size_t length) override {
    written.emplace_back(static_cast<const char*>(data), length);
    return true;
  }
  size_t Read(void*, size_t) override { return 0; }
  std::vector<std::string> written;

protected:
  unsigned RxThread() override { return 0; }
};

// One fix of a recording: seconds, degrees, metres.
using Fix = zvtest::LoggedFix;

// The B records of an IGC file: GPS altitude, else pressure altitude.
inline std::vector<Fix> ReadIGC(const std::string& path) { return zvtest::ReadLoggedFixes(path); }

// Ground speed (m/s) and track from the previous fix to this one.
inline void SpeedAndTrack(const Fix& from, const Fix& to, double* speed, double* track) {
  double d = 0, b = 0;
  DistanceBearing(from.lat, from.lon, to.lat, to.lon, &d, &b);
  *speed = d / (to.time - from.time);
  *track = b;
}

class FlightTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
    StartFlight();
  }
  void TearDown() override {
    EndFlight();
    PolarTest::TearDown();
  }

  // The program as it starts, with an empty run-time log and no log books.
  void StartFlight() {
    std::system(("rm -rf '" + dir_.file("_Logger") + "' '" + dir_.file("RUNTIME.log") + "'; mkdir -p '" +
                 dir_.file("_Logger") + "'")
                    .c_str());
    RUN_MODE = RUN_FLY;
    AircraftCategory = umGlider;
    TakeOffSpeedThreshold = 11.12;
    AutoWindMode = 0;
    EnableThermalLocator = 0;
    ThermalBar = 1;
    UseTotalEnergy = false;
    EnableNavBaroAltitude = false;
    EnableExternalTriggerCruise = false;
    ExternalTriggerCruise = ExternalTriggerCircling = false;
    AlarmTakeoffSafety = 0;
    GearWarningMode = 0;
    GearWarningAltitude = 0;
    QNH = 1013.25;
    HomeWaypoint = -1;
    BestAlternate = -1;
    UTCOffset = 0;
    WasFlying = false;
    LockModeStatus = false;
    time_in_flight = 0;
    time_on_ground = 0;
    Trip_Moving_Time = Trip_Steady_Time = 0;
    LastDoThermalH = 0;
    MACCREADY = 1;
    g = Glider{};
    // The shipped English texts, so messages carry their words.
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    {
      ScopeLock lock(CritSec_TaskData);
      AddReservedWaypoints();
    }
    ResetFlightState();
    ResetCirclingState();
    ResetThermalHistoryTimer();
    ResetVarioState();
    CuSonde::Reset();
    basic = std::make_unique<NMEA_INFO>();
    calc = std::make_unique<DERIVED_INFO>();
    basic->NAVWarning = false;
    InitCalculations(basic.get(), calc.get());

    DeviceList[0].InitStruct(0);
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = &port;
    for (bool& s : UseExtSound) s = false;
    UseExtSound[0] = true;
    EnableSoundModes = true;
    sounds = std::make_unique<SoundGlobalInit>();
    int ignored;
    while (InputEvents::popGlideComputerEvent(ignored)) {
    }
  }
  void EndFlight() {
    ZVUnloadMessage();
    sounds.reset();
    UseExtSound[0] = false;
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    RasterTerrain::CloseTerrain();
    szTerrainFile[0] = '\0';
    terrain_ = -1;
    CloseCalculations();
    {
      ScopeLock lock(CritSec_TaskData);
      CloseWayPoints();
    }
    ResetFlightState();
    ResetCirclingState();
    AircraftCategory = umGlider;
    RUN_MODE = RUN_FLY;
    QNH = 1013.25;
  }

  // Flat terrain of that height around the glider's start. The derived
  // record gets it before each pass too, standing in for the terrain step
  // where that is not built.
  void FlatTerrain(int16_t height) {
    std::system(("mkdir -p '" + dir_.file("_Maps") + "'").c_str());
    TERRAIN_INFO info{};
    info.Left = 7;
    info.Top = 47;
    info.StepSize = 0.05;
    info.Rows = info.Columns = 40;
    info.Right = info.Left + info.Columns * info.StepSize;
    info.Bottom = info.Top - info.Rows * info.StepSize;
    std::string bytes(reinterpret_cast<const char*>(&info), sizeof(info));
    const std::vector<int16_t> heights(info.Rows * info.Columns, height);
    bytes.append(reinterpret_cast<const char*>(heights.data()), heights.size() * sizeof(int16_t));
    zvtest::WriteWholeFile(dir_.file("_Maps/flat.dem"), bytes);
    std::snprintf(szTerrainFile, sizeof(szTerrainFile), "flat.dem");
    RasterTerrain::OpenTerrain();
    terrain_ = height;
  }

  // One cycle of the calculation thread on the copies: 1 when the pass ran
  // in full.
  int Pass() {
    if (terrain_ >= 0) {
      calc->TerrainValid = true;
      calc->TerrainAlt = calc->TerrainBase = terrain_;
      calc->AltitudeAGL = basic->Altitude - terrain_;
    }
    DoCalculationsVario(basic.get(), calc.get());
    return DoCalculations(basic.get(), calc.get());
  }
  // A fix at a position, speed and track.
  int Pass(double time, double lat, double lon, double alt, double speed, double track) {
    basic->Time = time;
    basic->Latitude = lat;
    basic->Longitude = lon;
    basic->Altitude = alt;
    basic->Speed = speed;
    basic->TrackBearing = track;
    return Pass();
  }

  // The sounds played since the last call, by name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const std::string& s : port.written) {
      unsigned code = 0;
      if (std::sscanf(s.c_str(), "$ZVALARM,%u", &code) == 1) names.push_back(SoundCodeName(sound_code(code)));
    }
    port.written.clear();
    return names;
  }
  // The glide-computer events queued since the last call.
  static std::vector<int> Events() {
    std::vector<int> events;
    int e;
    while (InputEvents::popGlideComputerEvent(e)) events.push_back(e);
    return events;
  }
  std::string RunLog() { return zvtest::ReadWholeFile(dir_.file("RUNTIME.log")); }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  // The scripted glider: one pass a second along its track.
  struct Glider {
    double t = 36000, lat = 46, lon = 8, alt = 500, track = 0;
  } g;
  int Fly(double speed, double vario = 0, double turn = 0) {
    g.t += 1;
    g.track = AngleLimit360(g.track + turn);
    FindLatitudeLongitude(g.lat, g.lon, g.track, speed, &g.lat, &g.lon);
    g.alt += vario;
    return Pass(g.t, g.lat, g.lon, g.alt, speed, g.track);
  }
  // Standing, then the passes above the take-off speed until the take-off.
  void TakeOff(double speed = 30) {
    for (int i = 0; i < 15; ++i) Fly(0);
    for (int i = 0; i < 100 && !calc->Flying; ++i) Fly(speed);
    ASSERT_TRUE(calc->Flying);
  }
  bool Has(const std::vector<int>& events, int e) {
    return std::find(events.begin(), events.end(), e) != events.end();
  }

  SoundPort port;
  int terrain_ = -1;
  std::unique_ptr<SoundGlobalInit> sounds;
  std::unique_ptr<NMEA_INFO> basic;
  std::unique_ptr<DERIVED_INFO> calc;
};

}  // namespace flighttest
