// The LX drivers on a scripted port: every write kept, baud-rate changes
// recorded, answers queued by a script, and a silent read that waits the
// port's receive time-out on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comm/BaroSource.h"
#include "comm/CommTestSupport.h"
#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/Device.h"
#include "comm/DeviceSend.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "devices/DevLX.h"
#include "devices/DevLX16xx.h"
#include "devices/DevLXMiniMap.h"
#include "devices/DevLXNano.h"
#include "devices/DevLXNano3.h"
#include "devices/DevLXV7.h"
#include "devices/DeviceRegistrations.h"
#include "lib/Clock.h"
#include "navdb/waypoints/Waypoint.h"

namespace lxtest {

class LXPort : public ComPort {
public:
  // The script sees each write and what was written before; it returns
  // the bytes the instrument sends back.
  using Script = std::function<std::string(const std::string& write)>;

  LXPort(size_t idx, zv::ManualClock& clock) : ComPort(idx, "scripted"), clock_(clock) {}

  bool Initialize() override { return true; }
  bool Close() override { return true; }
  bool StopRxThread() override {
    running = false;
    return true;
  }
  bool StartRxThread() override {
    running = true;
    return true;
  }
  int SetRxTimeout(int ms) override {
    const int old = timeout;
    timeout = ms;
    return old;
  }
  unsigned long SetBaudrate(unsigned long speed) override {
    const unsigned long old = baud;
    baud = speed;
    bauds.push_back(speed);
    return old;
  }
  unsigned long GetBaudrate() const override { return baud; }
  bool Write(const void* data, size_t length) override {
    if (refuseWrites) return false;
    const std::string text(static_cast<const char*>(data), length);
    writes.push_back(text);
    stream += text;
    if (script) {
      for (char c : script(text)) input.push_back(c);
    }
    return true;
  }
  // A read with nothing to read waits the whole time-out.
  size_t Read(void* data, size_t size) override {
    size_t n = 0;
    char* out = static_cast<char*>(data);
    while (n < size && !input.empty()) {
      out[n++] = input.front();
      input.pop_front();
    }
    if (n == 0) clock_.AdvanceMS(static_cast<uint64_t>(timeout));
    return n;
  }
  // The writes that are sentences beginning with tag.
  std::vector<std::string> Sentences(const std::string& tag) const {
    std::vector<std::string> found;
    for (const std::string& w : writes) {
      if (w.rfind(tag, 0) == 0) found.push_back(w);
    }
    return found;
  }
  void Clear() {
    writes.clear();
    stream.clear();
    bauds.clear();
  }

  Script script;
  std::vector<std::string> writes;
  std::string stream;  // every byte written, in order
  std::deque<char> input;
  std::vector<unsigned long> bauds;
  unsigned long baud = 9600;
  int timeout = 10;
  bool running = true;
  bool refuseWrites = false;

protected:
  unsigned RxThread() override { return 0; }

private:
  zv::ManualClock& clock_;
};

// "$body*hh\n", as the line assembly hands a line to the drivers.
inline std::string Line(const std::string& body) {
  std::string s = commtest::Sentence(body);
  s.erase(s.size() - 2);
  return s + "\n";
}

// A clean slot table, the drivers' state at its start, the settings the
// drivers read saved and put back, and the virtual clock.
class LXTest : public commtest::CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    zv::SetClockSource(&clock);
    ASSERT_TRUE(RegisterAllDevices());
    ResetBaroSourceState();
    saved = {MACCREADY, BALLAST, BUGS, QNH, QFEAltitudeOffset, WEIGHTS[0], WEIGHTS[1], WEIGHTS[2]};
    savedRunMode = RUN_MODE;
    savedWaypoints = WayPointList;
    savedHome = HomeWaypoint;
    RUN_MODE = RUN_FLY;
    MACCREADY = 0;
    BALLAST = 0;
    BUGS = 1;
    QNH = 1013.25;
    QFEAltitudeOffset = 0;
    ExternalTriggerCruise = ExternalTriggerCircling = EnableExternalTriggerCruise = false;
    pDevPrimaryBaroSource = pDevSecondaryBaroSource = nullptr;
    CheckSum = true;
  }
  void TearDown() override {
    for (int i = 0; i < NUMDEV; ++i) DeviceList[i].InitStruct(i);
    pDevPrimaryBaroSource = pDevSecondaryBaroSource = nullptr;
    MACCREADY = saved[0];
    BALLAST = saved[1];
    BUGS = saved[2];
    QNH = saved[3];
    QFEAltitudeOffset = saved[4];
    for (int i = 0; i < 3; ++i) WEIGHTS[i] = saved[5 + i];
    RUN_MODE = savedRunMode;
    WayPointList = savedWaypoints;
    HomeWaypoint = savedHome;
    zv::SetClockSource(nullptr);
    CommTest::TearDown();
  }

  // Slot 0 with the registered driver of that name on the scripted port.
  PDeviceDescriptor_t Install(const char* driver) {
    PDeviceDescriptor_t d = &DeviceList[0];
    for (int r = 0; r < DeviceRegisterCount; ++r) {
      if (std::strcmp(DeviceRegister[r]->Name, driver) == 0) {
        d->Disabled = false;
        d->Com = &port;
        d->Status = CPS_OPENOK;
        devInstall(d, *DeviceRegister[r]);
        return d;
      }
    }
    ADD_FAILURE() << "no driver " << driver;
    return d;
  }

  // One line through the slot's driver as the receive thread hands it over.
  bool Feed(const std::string& body, PDeviceDescriptor_t d = &DeviceList[0]) {
    return FeedRaw(Line(body), d);
  }
  bool FeedRaw(const std::string& line, PDeviceDescriptor_t d = &DeviceList[0]) {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    return d->ParseNMEA(d, line.c_str(), &GPS_INFO);
  }

  zv::ManualClock clock{1000000000};  // 1,000 s after start
  LXPort port{0, clock};
  std::vector<double> saved;
  unsigned char savedRunMode = 0;
  std::vector<WAYPOINT> savedWaypoints;
  int savedHome = -1;
};

// A waypoint of the list's kind with a name and a position.
inline WAYPOINT Point(const char* name, double latitude, double longitude, double altitude = 0) {
  WAYPOINT wp{};
  std::snprintf(wp.Name, sizeof(wp.Name), "%s", name);
  wp.Latitude = latitude;
  wp.Longitude = longitude;
  wp.Altitude = altitude;
  return wp;
}

}  // namespace lxtest
