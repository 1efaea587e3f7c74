// Helpers of the instrument driver tests: a slot installed with a driver by
// its register name on a port that records what is written, every driver's
// state back at its start values, and lines handed over as the receive
// thread hands them (ending in "\n", under the flight-data lock).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "comm/BaroSource.h"
#include "comm/CommTestSupport.h"
#include "comm/NMEAParser.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "devices/DevBlueFlyVario.h"
#include "devices/DevCAI302.h"
#include "devices/DevCProbe.h"
#include "devices/DevEWLogger.h"
#include "devices/DevIMI.h"
#include "devices/DevVaulter.h"
#include "devices/DevWesterboer.h"
#include "devices/DeviceRegistrations.h"

namespace drivertest {

// A port without a channel that keeps every byte written to it; a write can
// be made to fail.
struct RecordingPort : NullComPort {
  using NullComPort::NullComPort;
  bool Write(const void* data, size_t n) override {
    std::lock_guard<std::mutex> g(mutex);
    if (refuse) return false;
    written.append(static_cast<const char*>(data), n);
    return true;
  }
  size_t Read(void* data, size_t size) override {
    std::lock_guard<std::mutex> g(mutex);
    const size_t n = std::min(size, toRead.size());
    // What a buffer held before the read, past the bytes that came.
    if (staleTail) std::memset(data, '9', size);
    toRead.copy(static_cast<char*>(data), n);
    toRead.erase(0, n);
    return n;
  }
  std::string Take() {
    std::lock_guard<std::mutex> g(mutex);
    std::string w;
    w.swap(written);
    return w;
  }
  std::mutex mutex;
  std::string written;
  std::string toRead;  // what Read hands out
  bool staleTail = false;
  bool refuse = false;
};

// An instrument behind a port, scripted: what the driver writes goes to the
// peer, whose answers wait until Deliver hands them byte by byte to the line
// assembly, as the receive thread would.
struct ScriptedPort : RecordingPort {
  using RecordingPort::RecordingPort;
  bool Write(const void* data, size_t n) override {
    if (!RecordingPort::Write(data, n)) return false;
    if (peer) pending += peer(std::string(static_cast<const char*>(data), n));
    return true;
  }
  // Sends text from the instrument now.
  void Send(const std::string& text) {
    pending += text;
    Deliver();
  }
  void Deliver() {
    while (!pending.empty()) {
      std::string p;
      p.swap(pending);
      for (char c : p) ProcessChar(c);
    }
  }
  std::function<std::string(const std::string& written)> peer;
  std::string pending;
};

// "$body*hh\n", as the line assembly hands a sentence over.
inline std::string Line(const std::string& body) {
  std::string s = commtest::Sentence(body);
  return s.substr(0, s.size() - 2) + "\n";
}

class DriverTest : public commtest::CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    ASSERT_TRUE(RegisterAllDevices());
    ResetBaroSourceState();
    ResetNMEATimeState();
    QNH = 1013.25;
    MACCREADY = 0;
    BUGS = 1;
    BALLAST = 0;
    DevIsCondor = false;
    GPS_INFO = NMEA_INFO{};
  }
  void TearDown() override {
    for (int i = 0; i < NUMDEV; ++i) {
      if (DeviceList[i].Close) DeviceList[i].Close(&DeviceList[i]);
      DeviceList[i].Com = nullptr;
      DeviceList[i].InitStruct(i);
    }
    pDevPrimaryBaroSource = nullptr;
    pDevSecondaryBaroSource = nullptr;
    QNH = 1013.25;
    MACCREADY = 0;
    BUGS = 1;
    CommTest::TearDown();
  }

  // Slot 0 runs the driver of that register name on the recording port, as
  // the slot set-up installs and opens it.
  PDeviceDescriptor_t Install(const char* driver, int slot = 0) {
    DeviceDescriptor_t& d = DeviceList[slot];
    d.InitStruct(slot);
    d.Com = &port;
    d.Disabled = false;
    d.Status = CPS_OPENOK;
    bool found = false;
    for (int r = 0; r < DeviceRegisterCount && !found; ++r) {
      if (!devNameCompare(*DeviceRegister[r], driver)) continue;
      found = true;
      devInstall(&d, *DeviceRegister[r]);
    }
    EXPECT_TRUE(found) << driver;
    if (d.Open) d.Open(&d);
    if (devAnswers(d.IsBaroSource, &d)) pDevPrimaryBaroSource = &d;
    return &d;
  }

  // The line through the dispatch of port 0: true when something took it.
  bool Feed(const std::string& text) {
    ScopeLock lock(CritSec_FlightData);
    return devParseNMEA(0, text.c_str(), &GPS_INFO);
  }
  // Only the driver's answer, without the generic parser behind it.
  bool DriverTakes(const std::string& text) {
    ScopeLock lock(CritSec_FlightData);
    DeviceDescriptor_t& d = DeviceList[0];
    return d.ParseNMEA != nullptr && d.ParseNMEA(&d, text.c_str(), &GPS_INFO);
  }

  ScriptedPort port{0, "scripted"};
};

// Altitude of a static pressure in the standard atmosphere (m).
inline double StandardAltitude(double pa) { return 44330.8 * (1 - std::pow(pa / 101325.0, 0.190263)); }

}  // namespace drivertest
