// Helpers of the logger declaration tests: a port whose peer, a scripted
// logger, answers what the driver writes; the virtual clock, which an empty
// read moves on by the receive time-out (so every clock-bounded loop ends);
// declarations built from points or from the C records of real IGC files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <algorithm>

#include "calc/task/Task.h"
#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DeviceSend.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/MsgToken.h"
#include "core/Settings.h"
#include "devices/DriverTestSupport.h"
#include "lib/Clock.h"
#include "logger/Logger.h"
#include "navdb/waypoints/Waypoint.h"
#include "support/TestSupport.h"

namespace declaretest {

// A logger behind a port: every write goes to the peer, whose answer is what
// the next reads bring. An empty read costs the receive time-out on the
// virtual clock. No receive thread runs; its stops and starts are counted.
class PeerPort : public ComPort {
public:
  using Peer = std::function<std::string(const std::string& written)>;
  PeerPort() : ComPort(0, "peer") {}

  bool Initialize() override { return true; }
  bool Close() override { return true; }
  bool StopRxThread() override {
    ++stops;
    running = false;
    return true;
  }
  bool StartRxThread() override {
    ++starts;
    running = true;
    return true;
  }
  int SetRxTimeout(int ms) override {
    const int old = timeout;
    timeout = ms;
    return old;
  }
  unsigned long SetBaudrate(unsigned long b) override {
    const unsigned long old = baud;
    baud = b;
    return old;
  }
  unsigned long GetBaudrate() const override { return baud; }
  // Discards what the peer sent and the reader did not take.
  void Flush() override { input.clear(); }
  bool Write(const void* data, size_t n) override {
    const std::string s(static_cast<const char*>(data), n);
    written += s;
    if (peer) Queue(peer(s));
    return true;
  }
  size_t Read(void* data, size_t size) override {
    char* out = static_cast<char*>(data);
    if (babble) {
      for (size_t i = 0; i < size; ++i) out[i] = babble();
      babbled += size;
      // The bytes take their time on the line: ten bits each.
      if (clock != nullptr) clock->AdvanceUS(size * 10 * 1000000ull / (baud ? baud : 9600));
      return size;
    }
    if (input.empty()) {
      ++emptyReads;
      zv::SleepMS(timeout > 0 ? static_cast<unsigned>(timeout) : 1);
      return 0;
    }
    size_t n = 0;
    while (n < size && !input.empty()) {
      out[n++] = input.front();
      input.pop_front();
    }
    return n;
  }
  void Queue(const std::string& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }

  Peer peer;
  // A peer that never pauses: every read brings these bytes.
  std::function<char()> babble;
  zv::ManualClock* clock = nullptr;
  std::string written;
  std::deque<char> input;
  int stops = 0;
  int starts = 0;
  int timeout = 40;  // the port's own before a declaration
  unsigned long baud = 19200;
  bool running = true;
  int emptyReads = 0;
  size_t babbled = 0;

protected:
  unsigned RxThread() override { return 0; }
};

// A declaration with its own copies of the points.
struct TaskDecl {
  TaskDecl() {
    std::memset(&decl, 0, sizeof decl);
    points.reserve(MAXDECLWAYPOINTS);
    std::strcpy(decl.PilotName, "Jane Doe");
    std::strcpy(decl.AircraftType, "LS8");
    std::strcpy(decl.AircraftRego, "D-1234");
    std::strcpy(decl.CompetitionClass, "Std");
    std::strcpy(decl.CompetitionID, "J1");
  }
  TaskDecl(const TaskDecl&) = delete;
  // A task point on waypoint index (the next new one when -1).
  WAYPOINT& Add(const char* name, double lat, double lon, double alt = 0, int index = -1) {
    WAYPOINT wp{};
    std::snprintf(wp.Name, sizeof wp.Name, "%s", name);
    wp.Latitude = lat;
    wp.Longitude = lon;
    wp.Altitude = alt;
    wp.Flags = 0x02;
    wp.Number = 100 + static_cast<int>(points.size());
    points.push_back(wp);
    const int k = decl.num_waypoints++;
    decl.waypoint[k] = &points.back();
    decl.point[k].Index = index >= 0 ? index : 19 + k;
    return points.back();
  }
  void SetHome(const char* name, double lat, double lon) {
    home = WAYPOINT{};
    std::snprintf(home.Name, sizeof home.Name, "%s", name);
    home.Latitude = lat;
    home.Longitude = lon;
    decl.home = &home;
  }

  Declaration_t decl;
  std::vector<WAYPOINT> points;
  WAYPOINT home{};
};

// A point of an IGC C record: name, latitude and longitude.
struct CPoint {
  std::string name;
  double lat, lon;
};

// The task points of an IGC file's C records (take-off and landing, at 0 0,
// and the task's header line left out).
inline std::vector<CPoint> ReadCRecords(const std::string& path) {
  std::vector<CPoint> out;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 18 || line[0] != 'C') continue;
    const char ns = line[8], ew = line[17];
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) continue;
    const double lat = std::stoi(line.substr(1, 2)) + std::stoi(line.substr(3, 5)) / 60000.0;
    const double lon = std::stoi(line.substr(9, 3)) + std::stoi(line.substr(12, 5)) / 60000.0;
    if (lat == 0 && lon == 0) continue;
    out.push_back({line.substr(18), ns == 'S' ? -lat : lat, ew == 'W' ? -lon : lon});
  }
  return out;
}

// The two real tasks the declarations are checked with.
inline const char* const kRealTasks[] = {"igc/igcparser__654G6NG1.IGC", "igc/igcparser__1G_77fv6m71.igc"};

// The slot runs the driver of that register name on the peer's port, with
// the virtual clock in place of the system's.
class DeclareTest : public drivertest::DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    zv::SetClockSource(&clock);
    peer.clock = &clock;
    RUN_MODE = RUN_FLY;
    // The shipped English texts, so that each failure reads as its own.
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    ASSERT_STRNE(MsgToken(1414), "");
  }
  void TearDown() override {
    DeviceList[0].Com = nullptr;
    DriverTest::TearDown();
    zv::SetClockSource(nullptr);
    ZVUnloadMessage();
    unsetenv("ZEVARO_SHARE");
  }
  PDeviceDescriptor_t InstallOnPeer(const char* driver) {
    PDeviceDescriptor_t d = Install(driver);
    d->Com = &peer;
    peer.written.clear();
    return d;
  }
  // Declares through the dispatch; the error text in error.
  bool Declare(const Declaration_t& decl) {
    error[0] = '\0';
    return devDeclare(&DeviceList[0], &decl, sizeof error, error);
  }
  // The port is as the declaration found it.
  void ExpectPortRestored() {
    EXPECT_TRUE(peer.running);
    EXPECT_EQ(peer.timeout, 40);
    EXPECT_EQ(peer.baud, 19200u);
    EXPECT_GE(peer.stops, 1);
  }
  double ElapsedSeconds(uint64_t startUS) { return (clock.NowUS() - startUS) / 1e6; }

  zv::ManualClock clock;
  PeerPort peer;
  char error[64] = "";
};

// The task the logger declares through LoggerDeviceDeclare, in the program's
// own lists and settings: Alpha, Bravo, Alpha (an out-and-return) of file
// "Alps", home "Home", a 1000 m start line, 3000 m turn-point cylinders and
// a 500 m finish cylinder. Everything is put back afterwards.
struct LoggerTask {
  LoggerTask() : waypoints(WayPointList), home(HomeWaypoint) {
    std::copy(std::begin(Task), std::end(Task), std::begin(task));
    std::memcpy(lastTaskFile, LastTaskFileName, sizeof lastTaskFile);
    WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
    const struct {
      const char* name;
      double lat, lon, alt;
      int flags;
    } points[3] = {{"Alpha", 46.5, 7.25, 500, AIRPORT}, {"Bravo", 46.75, 7.5, 1200, TURNPOINT}, {"Home", 46.6, 7.3, 560, HOME}};
    for (int i = 0; i < 3; ++i) {
      WAYPOINT& wp = WayPointList[NUMRESWP + i];
      std::snprintf(wp.Name, sizeof wp.Name, "%s", points[i].name);
      wp.Latitude = points[i].lat;
      wp.Longitude = points[i].lon;
      wp.Altitude = points[i].alt;
      wp.Flags = points[i].flags;
      wp.Number = i + 1;
    }
    for (auto& t : Task) t = TASK_POINT{};
    Task[0].Index = NUMRESWP;
    Task[1].Index = NUMRESWP + 1;
    Task[2].Index = NUMRESWP;
    HomeWaypoint = NUMRESWP + 2;
    std::snprintf(LastTaskFileName, sizeof LastTaskFileName, "%s", "/data/_Tasks/Alps.tsk");
    StartLine = 1;
    StartRadius = 1000;
    SectorType = 0;
    SectorRadius = 3000;
    FinishLine = 0;
    FinishRadius = 500;
    AATEnabled = false;
    std::strcpy(PilotName_Config, "Jane Doe");
    std::strcpy(AircraftType_Config, "LS8");
    std::strcpy(AircraftRego_Config, "D-1234");
    std::strcpy(CompetitionID_Config, "J1");
    std::strcpy(CompetitionClass_Config, "Std");
    DeclaredToDevice = false;
  }
  ~LoggerTask() {
    WayPointList = waypoints;
    std::copy(std::begin(task), std::end(task), std::begin(Task));
    HomeWaypoint = home;
    std::memcpy(LastTaskFileName, lastTaskFile, sizeof lastTaskFile);
    DeclaredToDevice = false;
  }
  LoggerTask(const LoggerTask&) = delete;

  std::vector<WAYPOINT> waypoints;
  int home;
  TASK_POINT task[MAXTASKPOINTS + 1];
  char lastTaskFile[MAX_PATH];
};

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The written text cut into its CR-ended commands.
inline std::vector<std::string> Commands(const std::string& written) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : written) {
    if (c == '\r') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\n') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Seeded noise.
inline std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

}  // namespace declaretest
