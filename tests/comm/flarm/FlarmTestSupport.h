// A clean FLARM state for every test, a scripted port that plays an
// instrument, and the feeding of capture files through a slot's parser.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../CommTestSupport.h"
#include "comm/ComPort.h"
#include "comm/Device.h"
#include "comm/FlarmInput.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/Globals.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/InputEvents.h"

namespace flarmtest {

// The slot of a traffic identifier, -1 when none has it.
inline int SlotOf(NMEA_INFO& info, long id) {
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    if (info.FLARM_Traffic[i].ID == id) return i;
  }
  return -1;
}

// A port without a channel: what is written is kept, and an answer function
// queues the bytes the instrument sends back. No receive thread runs.
class ScriptedPort : public ComPort {
public:
  using Answer = std::function<std::string(const std::string& written)>;
  explicit ScriptedPort(size_t idx) : ComPort(idx, "scripted") {}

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
  bool Write(const void* data, size_t length) override {
    const std::string text(static_cast<const char*>(data), length);
    written.push_back(text);
    if (answer) {
      for (char c : answer(text)) input.push_back(c);
    }
    return true;
  }
  size_t Read(void* data, size_t size) override {
    size_t n = 0;
    char* out = static_cast<char*>(data);
    while (n < size && !input.empty()) {
      out[n++] = input.front();
      input.pop_front();
    }
    return n;
  }
  void Queue(const std::string& bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
  std::string AllWritten() const {
    std::string all;
    for (const auto& w : written) all += w;
    return all;
  }

  Answer answer;
  std::vector<std::string> written;
  std::deque<char> input;
  int stops = 0;
  int starts = 0;
  int timeout = 0;
  bool running = true;

protected:
  unsigned RxThread() override { return 0; }
};

class FlarmTest : public commtest::CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    FLARM_ResetInputState();
    SetFlarmIdFile(nullptr);
    NumberOfFLARMNames = 0;
    ZVTargetIndex = -1;
    ZVTargetType = 0;
    ZVTime_Real = 15;
    ZVTime_Ghost = 60;
    ZVTime_Zombie = 180;
    LastFlarmCommandTime = 0;
    for (bool& s : UseExtSound) s = false;
    EnableSoundModes = true;
    RUN_MODE = RUN_FLY;
    int ignored;
    while (InputEvents::popGlideComputerEvent(ignored)) {
    }
    if (WayPointList.size() < NUMRESWP) WayPointList.resize(NUMRESWP);
    info = std::make_unique<NMEA_INFO>();
  }
  void TearDown() override {
    for (int i = 0; i < NUMDEV; ++i) {
      DeviceList[i].Com = nullptr;
      DeviceList[i].InitStruct(i);
    }
    for (bool& s : UseExtSound) s = false;
    SetFlarmIdFile(nullptr);
    CommTest::TearDown();
  }

  // One line as the line assembly hands it over: without CR, ending in "\n".
  bool Feed(const std::string& line, int slot = 0) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
    l += "\n";
    return DeviceList[slot].nmeaParser.ParseNMEAString_Internal(l.c_str(), info.get());
  }

  // A slot with a scripted port, enabled and set to play sounds when asked.
  ScriptedPort& PortOnSlot(int slot) {
    ports.push_back(std::make_unique<ScriptedPort>(slot));
    DeviceList[slot].Disabled = false;
    DeviceList[slot].Com = ports.back().get();
    return *ports.back();
  }

  std::vector<int> QueuedEvents() {
    std::vector<int> events;
    int e;
    while (InputEvents::popGlideComputerEvent(e)) events.push_back(e);
    return events;
  }

  std::unique_ptr<NMEA_INFO> info;
  std::vector<std::unique_ptr<ScriptedPort>> ports;
};

}  // namespace flarmtest
