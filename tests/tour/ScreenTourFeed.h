// The screen tour's data and its instrument: the demo region, the terrain
// tile, the recorded flight and the FLARM captures, and the feeder that
// replays them to the program over TCP up to the held fix.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "calc/Calculations.h"
#include "comm/NMEAChecksum.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Geodesy.h"

namespace screentour {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kDemo = ZV_TEST_DATA_DIR "/../../data/demo";
const std::string kTile = ZV_SHARED_DATA_DIR "/terrain/N00E010.hgt";
const std::string kFlight = ZV_SHARED_DATA_DIR "/igc/igcparser__1G_77fv6m71.igc";
const std::string kTraffic[] = {ZV_SHARED_DATA_DIR "/flarm/serial_log_contact_B88965.txt",
                                ZV_SHARED_DATA_DIR "/flarm/PowerMouse_Simulation_S1.txt"};
const std::string kHere = ZV_TEST_DATA_DIR "/../tour";

// The replay runs from this fix of the flight to the hold: thermalling at
// 900 m just above the top of a control zone (2900 ft), inside its sides.
// The held fix is let down into the zone: there it warns in every run
// (just above, whether it warns follows the wind the circling gave, as the
// heading is the track less the drift).
constexpr size_t kReplayFrom = 2400, kHold = 2570;
constexpr double kHeldAltitude = 860;  // m

struct Fix {
  int time;
  double lat, lon, alt;
};

inline std::vector<Fix> ReadFlight() {
  std::vector<Fix> fixes;
  std::ifstream in(kFlight);
  for (std::string line; std::getline(in, line);) {
    int h, m, s, latd, latm, lond, lonm, pa, ga;
    char ns, ew, v;
    if (std::sscanf(line.c_str(), "B%2d%2d%2d%2d%5d%c%3d%5d%c%c%5d%5d", &h, &m, &s, &latd, &latm, &ns, &lond, &lonm,
                    &ew, &v, &pa, &ga) != 12)
      continue;
    fixes.push_back({h * 3600 + m * 60 + s, latd + latm / 60000.0, lond + lonm / 60000.0, double(ga)});
  }
  return fixes;
}

inline std::string Sentence(const char* body) {
  char line[256];
  std::snprintf(line, sizeof line, "$%s", body);
  if (!NMEAAppendChecksum(line, sizeof line)) return {};
  return std::string(line) + "\r\n";
}

// GGA and RMC of a fix (speed in m/s, track in degrees).
inline std::string FixSentences(int time, double lat, double lon, double alt, double speed, double track) {
  char t[16], la[32], lo[32], body[200];
  std::snprintf(t, sizeof t, "%02d%02d%02d.00", (time / 3600) % 24, (time / 60) % 60, time % 60);
  std::snprintf(la, sizeof la, "%02d%07.4f,N", int(lat), (lat - int(lat)) * 60);
  std::snprintf(lo, sizeof lo, "%03d%07.4f,E", int(lon), (lon - int(lon)) * 60);
  std::string out;
  std::snprintf(body, sizeof body, "GPGGA,%s,%s,%s,1,08,1.0,%.1f,M,47.0,M,,", t, la, lo, alt);
  out += Sentence(body);
  std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,%s,%.1f,%.1f,150717,,,A", t, la, lo, speed / 0.514444, track);
  out += Sentence(body);
  return out;
}

// The FLARM sentences of a capture, second by second (each group ends with
// its PFLAA).
inline std::vector<std::string> TrafficSeconds(const std::string& path) {
  std::vector<std::string> seconds;
  std::ifstream in(path);
  std::string group;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("$PFLAU", 0) == 0) group += line + "\r\n";
    if (line.rfind("$PFLAA", 0) == 0) {
      seconds.push_back(group + line + "\r\n");
      group.clear();
    }
  }
  return seconds;
}

// The map would say the fix is missing or bad (its GPS status message).
inline bool NoGoodFix() {
  ScopeLock lock(CritSec_FlightData);
  return !extGPSCONNECT || GPS_INFO.NAVWarning || GPS_INFO.SatellitesUsed == 0;
}

// Feeds device A (a TCP client of this server, taken up again when the
// program reconnects). Every fix of the flight from kReplayFrom to kHold
// goes out only after a calculation cycle took the one before, so each gets
// a pass of its own and the calculation's state at the hold is the same in
// every run; the two captures' traffic goes with them (their last second
// repeated while held). Then the held fix: a second on only when the tour
// asks for a fresh cycle (Fresh), so the time and all that follows it at a
// screen is the same in every run however long the screens took; in
// between, once a second, the same fix again (before the first held second
// the replay's last) keeps the connection alive.
class Feeder {
public:
  // speed: the held fix's ground speed, m/s.
  Feeder(int server, double speed) : server_(server), heldSpeed_(speed) {}
  ~Feeder() { Stop(); }
  void Start() {
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (client_ >= 0) close(client_);
    client_ = -1;
  }
  // The replay and the settling at the hold are done.
  std::atomic<bool> holding{false};
  // Where the fix is held, once holding.
  Fix HeldFix() const { return hold_; }

  // One more second of the hold, and a calculation cycle over it: what the
  // tour changed (the task, a page, a setting) is in the calculation's
  // values of the next screen. False when the program took no fix.
  bool Fresh() {
    if (!holding) return false;
    std::lock_guard<std::mutex> lock(send_);
    return SendAndWait(Held());
  }

private:

  // A closed connection (the settings' port restart) is taken up again and
  // the text sent on the new one.
  void Send(const std::string& text) {
    auto sent = [&] {
      return client_ >= 0 && send(client_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    };
    if (sent()) return;
    if (client_ >= 0) close(client_);
    client_ = accept(server_, nullptr, nullptr);
    sent();
  }

  // Sends a fix (its RMC last: the time it sets tells that the whole fix
  // is in) and waits for a calculation cycle that began after it.
  bool SendAndWait(const std::string& text) {
    double before = 0;
    {
      ScopeLock lock(CritSec_FlightData);
      before = GPS_INFO.Time;
    }
    Send(text);
    // Bounded, with room for a loaded machine under the sanitizers: a fix
    // sent before the last one was taken would merge two into one pass. A
    // text lost on a connection the program was closing goes again.
    const auto end = std::chrono::steady_clock::now() + 5s;
    auto again = std::chrono::steady_clock::now() + 1s;
    unsigned cycles = 0;
    for (;;) {
      {
        ScopeLock lock(CritSec_FlightData);
        if (GPS_INFO.Time != before) {
          cycles = CalculationCycles;
          break;
        }
      }
      if (stop_) return false;
      if (std::chrono::steady_clock::now() > end) {
        std::printf("  the program took no fix within 5 s (its time %.0f)\n", before);
        return false;
      }
      if (std::chrono::steady_clock::now() > again) {
        Send(text);
        again = std::chrono::steady_clock::now() + 1s;
      }
      std::this_thread::sleep_for(1ms);
    }
    // The cycle running now may have copied the data before the fix; the
    // one after it has the fix.
    while (CalculationCycles < cycles + 2) {
      if (stop_ || std::chrono::steady_clock::now() > end) return false;
      TriggerGPSUpdate();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // The held fix with its traffic, a second on when next. Under send_.
  std::string Held(bool next = true) {
    if (next) ++heldTime_;
    return heldTraffic_ + FixSentences(heldTime_, hold_.lat, hold_.lon, hold_.alt, heldSpeed_, heldTrack_);
  }

  void Run() {
    timeval tv{0, 200000};
    setsockopt(server_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    while (!stop_ && client_ < 0) client_ = accept(server_, nullptr, nullptr);
    const std::vector<Fix> flight = ReadFlight();
    std::vector<std::vector<std::string>> traffic;
    for (const std::string& t : kTraffic) traffic.push_back(TrafficSeconds(t));
    if (flight.size() <= kHold) return;
    size_t second = 0;
    auto trafficAt = [&](size_t k) {
      std::string out;
      for (const auto& t : traffic)
        if (!t.empty()) out += t[std::min(k, t.size() - 1)];
      return out;
    };
    std::unique_lock<std::mutex> lock(send_);
    std::string last;  // the replay's last fix
    for (size_t i = kReplayFrom; i <= kHold && !stop_; ++i) {
      const Fix& f = flight[i];
      const Fix& p = flight[i - 1];
      double d = 0, bearing = 0;
      DistanceBearing(p.lat, p.lon, f.lat, f.lon, &d, &bearing);
      last = (i % 4 == 0 ? trafficAt(second++) : std::string()) +
             FixSentences(f.time, f.lat, f.lon, f.alt, d / std::max(1, f.time - p.time), bearing);
      SendAndWait(last);
    }
    hold_ = flight[kHold];
    hold_.alt = kHeldAltitude;
    const Fix& p = flight[kHold - 1];
    double d = 0;
    DistanceBearing(p.lat, p.lon, hold_.lat, hold_.lon, &d, &heldTrack_);
    heldTraffic_ = trafficAt(second);
    heldTime_ = hold_.time;
    holding = true;
    lock.unlock();
    while (!stop_) {
      for (int k = 0; k < 10 && !stop_; ++k) std::this_thread::sleep_for(100ms);
      std::lock_guard<std::mutex> again(send_);
      // Before the first held second the replay's last fix again: the
      // same time with the held fix's height would reach the calculation
      // at a moment of its own.
      if (!stop_) Send(heldTime_ > hold_.time ? Held(false) : last);
    }
  }
  int server_;
  double heldSpeed_;
  int client_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex send_;  // the connection and the held time
  Fix hold_{};
  double heldTrack_ = 0;
  int heldTime_ = 0;
  std::string heldTraffic_;
};

}  // namespace screentour
