// Helpers of the radio driver tests: the radio drivers and the radio record
// back at program start, byte strings written as tables, and received bytes
// handed to a byte parser whole, byte by byte and cut at every point.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "DriverTestSupport.h"
#include "core/Radio.h"
#include "devices/DevAR620x.h"
#include "devices/DevATR833.h"
#include "devices/DevKRT2.h"
#include "lib/Clock.h"
#include "ui/SetModeType.h"

namespace radiotest {

// Bytes from a table of numbers.
inline std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

inline std::string Hex(const std::string& s) {
  std::string out;
  char h[4];
  for (unsigned char c : s) {
    snprintf(h, sizeof h, "%02X ", c);
    out += h;
  }
  return out;
}

inline void ResetRadios() {
  InitRadioDefaults();
  ModeIndex = 0;
  for (short& t : ModeType) t = 0;
}

// What a run of received bytes left behind.
struct Outcome {
  Radio_t radio;
  std::string written;  // answers the driver sent
  NMEA_INFO info;
  std::string log;  // run-time log lines since the start

  // Times a status message with this text was shown.
  int Messages(const std::string& text) const {
    const std::string needle = "): " + text + "\r\n";
    int n = 0;
    for (size_t p = log.find(needle); p != std::string::npos; p = log.find(needle, p + 1)) ++n;
    return n;
  }
};

class RadioTest : public drivertest::DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    RUN_MODE = RUN_FLY;
    zv::SetClockSource(&clock);
    ResetRadios();
  }
  void TearDown() override {
    DriverTest::TearDown();
    ResetRadios();
    zv::SetClockSource(nullptr);
  }

  // Slot 0 runs the radio from program start; what its install wrote is
  // dropped.
  PDeviceDescriptor_t Fresh(const char* driver) {
    ResetRadios();
    GPS_INFO = NMEA_INFO{};
    PDeviceDescriptor_t d = Install(driver);
    port.Take();
    logStart = RunLog().size();
    return d;
  }

  // The bytes through the slot's byte parser in pieces cut at the points.
  void Stream(const std::string& bytes, const std::vector<size_t>& cuts) {
    DeviceDescriptor_t& d = DeviceList[0];
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (size_t end : ends) {
      if (end > from) d.ParseStream(&d, bytes.data() + from, static_cast<int>(end - from), &GPS_INFO);
      from = end;
    }
  }

  Outcome Result() { return Outcome{RadioSnapshot(), port.Take(), GPS_INFO, RunLog().substr(logStart)}; }

  // The same bytes whole, byte by byte and in two pieces cut at every point,
  // each from program start: every run must pass check.
  void EveryCut(const char* driver, const std::string& bytes, const std::function<void(const Outcome&)>& check) {
    std::vector<std::vector<size_t>> runs = {{}};
    std::vector<size_t> single;
    for (size_t i = 1; i < bytes.size(); ++i) single.push_back(i);
    runs.push_back(single);
    for (size_t i = 1; i < bytes.size(); ++i) runs.push_back({i});
    for (const auto& cuts : runs) {
      SCOPED_TRACE(cuts.size() == 1 ? "cut at " + std::to_string(cuts[0])
                                    : (cuts.empty() ? std::string("whole") : std::string("byte by byte")));
      Fresh(driver);
      Stream(bytes, cuts);
      check(Result());
    }
  }

  zv::ManualClock clock;
  size_t logStart = 0;
};

}  // namespace radiotest
