// The screen tour: the real program on the emulated screen at the sizes that
// matter, over the demo region with a terrain tile laid under it, a
// three-point task, FLARM traffic from two captures, a replayed flight held
// at a fix where an airspace warns. It shows the warning, every page of
// every page group, every mode of every shipped menu and presses each of
// their buttons (a button whose chain of events was pressed before is not
// pressed again), steps through every page of every dialog and message box
// a button opens, presses the buttons of those pages and shows what they
// open, and checks each screen for texts that are cut, overlap or do not
// stand out after dithering. Every screen is written as a PNG, and a
// contact sheet of all of them per part, into <build>/tour/<size>/part<k>/.
//
// Each size's tour runs in parts, each a program run of its own: every part
// replays the flight to the hold and shows the warning, the first shows
// every page, the first three take their share of the glider, other and
// default menus' modes and buttons, the third shows the message boxes. The
// fourth is the pass of the other pilots: a paraglider with start gates,
// the route optimiser and the widest units (feet, mph, knots, nautical
// miles), fast over the ground to a task point with a long name, shown its
// pages and the whole paraglider menu; then the pages and whole menus of
// general aviation and car, each in its own category.
//
// Every run shows the same screens: the calculation gets the same fixes in
// the same cycles, the held fix's time moves only with the tour's steps, and
// each step waits for what it needs (a cycle over a fresh fix, the map's
// frames, the zone's warning, a dialog up and done with its work), never
// for a time: what a press opens is taken by the events queued around it.
// The tour's pilot has no debounce (a press soon after another is taken)
// and a status message left in its window under a modal form is not shown.
//
// Failures not yet mended are listed in tour_pending.txt beside this file;
// the tour prints them and fails on a failure not listed and on a listed
// one that no longer occurs (ZV_TOUR_STRICT=0 only prints both, for a run
// in the middle of a mend), and on a missing airspace warning.
// tour_intended.txt lists the texts drawn over one another on purpose.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Legibility.h"
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "app/Startup.h"
#include "calc/Calculations.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/TimeGates.h"
#include "comm/NMEAChecksum.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/DerivedInfo.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "dialogs/dlgOracle.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/TerrainTestSupport.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/airspace/Airspace.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/event/EventQueue.h"
#include "platform/event/ScreenGlobalInit.h"
#include "platform/font/FontSet.h"
#include "platform/font/LogFont.h"
#include "platform/screen/Font.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/PngWriter.h"
#include "platform/screen/TextRecord.h"
#include "platform/window/Window.h"
#include "support/TestSupport.h"
#include "ui/ButtonLabel.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "ui/SetModeType.h"
#include "ui/WindowControl.h"
#include "ui/WhereAmI.h"
#include "ui/WndForm.h"

namespace {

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

std::vector<Fix> ReadFlight() {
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

std::string Sentence(const char* body) {
  char line[256];
  std::snprintf(line, sizeof line, "$%s", body);
  if (!NMEAAppendChecksum(line, sizeof line)) return {};
  return std::string(line) + "\r\n";
}

// GGA and RMC of a fix (speed in m/s, track in degrees).
std::string FixSentences(int time, double lat, double lon, double alt, double speed, double track) {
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
std::vector<std::string> TrafficSeconds(const std::string& path) {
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
bool NoGoodFix() {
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

// ---- the main thread's steps

std::atomic<int> delayed{0};

void RunFunction(void* p) {
  auto* fn = static_cast<std::function<void()>*>(p);
  (*fn)();
  delete fn;
}

void Post(std::function<void()> f) { event_queue->Push(Event(RunFunction, new std::function<void()>(std::move(f)))); }

// After ms, on the main thread; the loop goes on meanwhile.
void Later(int ms, std::function<void()> f) {
  ++delayed;
  auto* fn = new std::function<void()>(std::move(f));
  std::thread([ms, fn] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    event_queue->Push(Event(RunFunction, fn));
    --delayed;
  }).detach();
}

// next, on the main thread, once ready() holds. It asks again and again
// however long that takes: the tour waits for the program's state, not for
// a time (the test's own limit ends a program that never gets there).
void When(std::function<bool()> ready, std::function<void()> next) {
  if (!ready()) {
    Later(20, [ready, next] { When(ready, next); });
    return;
  }
  next();
}

std::string (*defaultWindowName)(const Window&) = nullptr;
std::string NameOfWindow(const Window& w) {
  if (const auto* c = dynamic_cast<const WindowControl*>(&w)) {
    if (c->GetWndName()[0] != '\0') return c->GetWndName();
  }
  return defaultWindowName != nullptr ? defaultWindowName(w) : std::string("window");
}

RasterPoint Centre(const Window* w) {
  RasterPoint p{w->GetWidth() / 2, w->GetHeight() / 2};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return p;
}

PixelRect ScreenRect(const Window* w) {
  RasterPoint p{0, 0};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return {p.x, p.y, p.x + w->GetWidth(), p.y + w->GetHeight()};
}

void Click(const Window* w) {
  const RasterPoint p = Centre(w);
  event_queue->Push(Event(Event::MOUSE_DOWN, p));
  event_queue->Push(Event(Event::MOUSE_UP, p));
}

std::string Safe(const std::string& s) {
  std::string out;
  for (char c : s) out.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
  return out;
}

const char* PageName(int page) {
  static const char* names[] = {"welcome",   "map",        "landables", "airports",     "commons",
                                "recent",    "info-2",     "info-1",    "info-3",       "info-4",
                                "turn-rate", "turnpoints", "traffic",   "target-info",  "target-traffic",
                                "info-5",    "airspaces",  "thermals",  "radar",        "side-track",
                                "side-target", "side-airspace", "visual-glide", "test", "hsi"};
  return page >= 0 && page <= PAGE_LAST ? names[page] : "?";
}

// Buttons of the dialogs the tour does not press: those that page, close
// or answer a dialog (the tour does that itself), start or end the program,
// change this machine (Bluetooth pairing), restart or pick ports, send to an
// instrument or radio, or delete, clear, reset, save, load or rename the
// pilot's data.
bool LeftAloneButton(const std::string& name) {
  static const std::set<std::string> names = {
      "cmdNext", "cmdPrev", "cmdClose", "cmdCLOSE", "cmdCancel", "cmdOK", "OK", "CANCEL", "cmdYes", "cmdNo",
      "cmdYesAll", "cmdNoAll", "cmdAckForTime", "cmdAcknowledge", "cmdFLY", "cmdFly", "cmdSIM", "cmdEXIT",
      "cmdDUALPROFILE", "cmdDual", "cmdPair", "cmdUnpair", "cmdScan", "cmdBth", "cmdSelectPort1",
      "cmdSelectPort2", "cmdSetCompassCal", "cmdSetCalGyro", "cmdZeroDeltaPress", "cmdDeclare", "cmdActive",
      "cmdPassive", "cmdActiveFreq", "cmdPassiveFreq", "cmdXchange", "cmdVol", "cmdVolUp", "cmdVolDown",
      "cmdSFrequency", "cmdRadioFreq", "cmdDelete", "cmdDel", "cmdWaypointDelete", "cmdClear", "cmdReset",
      "cmdResetTopology", "cmdSave", "cmdSaveNew", "cmdSaveExisting", "cmdWaypointSave", "cmdRename",
      "cmdLoad", "cmdStart", "cmdStop", "cmdStartAnyway", "cmdSelectStop", "cmdSetCode"};
  return names.count(name) != 0;
}

// The units the pilot chose (with the longer spellings the dialogs use),
// and all the program writes after a number (but "ms", which a pilot reads
// as milliseconds, as the dialogs use it). Metres go with kilometres
// and feet with miles (a short distance, the map's scale); the other
// altitude unit is the alternate altitude's.
zvtest::UnitNames ChosenUnits() {
  static const std::map<std::string, std::vector<std::string>> spelled = {
      {"kh", {"km/h"}}, {"mh", {"mph"}}, {"ms", {"m/s"}}, {"fm", {"fpm", "ft/min"}}};
  zvtest::UnitNames names;
  auto add = [&](std::vector<std::string>& to, Units_t unit) {
    const std::string name = Units::GetUnitName(unit);
    if (name.empty()) return;
    if (name != "ms") to.push_back(name);
    if (auto it = spelled.find(name); it != spelled.end()) to.insert(to.end(), it->second.begin(), it->second.end());
  };
  for (Units_t u : {unKiloMeter, unNauticalMiles, unStatuteMiles, unKiloMeterPerHour, unKnots, unStatuteMilesPerHour,
                    unMeterPerSecond, unFeetPerMinutes, unMeter, unFeet})
    add(names.all, u);
  for (Units_t u : {Units::GetUserDistanceUnit(), Units::GetUserAltitudeUnit(), Units::GetUserInvAltitudeUnit(),
                    Units::GetUserHorizontalSpeedUnit(), Units::GetUserVerticalSpeedUnit(),
                    Units::GetUserWindSpeedUnit(), Units::GetUserTaskSpeedUnit()})
    add(names.chosen, u);
  add(names.chosen, Units::GetUserDistanceUnit() == unKiloMeter ? unMeter : unFeet);
  return names;
}

struct Shot {
  std::string name;
  std::vector<uint8_t> thumb;
};

class Tour {
public:
  Tour(const std::string& size, const std::string& out, Feeder* feeder)
      : feeder_(feeder), size_(size), out_(out) {}

  void Add(std::function<void(std::function<void()>)> step) { steps_.push_back(std::move(step)); }
  void Then(std::function<void()> action) {
    Add([action](std::function<void()> next) {
      action();
      next();
    });
  }
  void Run() { Post([this] { RunNext(); }); }

  // The screen as it is now: the map redrawn, the main window painted and
  // flipped, its texts checked.
  // Status messages come and go with the timers: they are shown only on the
  // screens of the buttons that raise them (keepMessages).
  // fixes: the calculation cycles over fresh fixes before, each followed by
  // the map's frames. Between them nothing moves: a screen that changed
  // nothing the calculation reads (a dialog's next page) takes none.
  void Capture(const std::string& name, bool keepMessages = false, int fixes = 1) {
    for (int i = 0; i < fixes; ++i) {
      if (feeder_ != nullptr) feeder_->Fresh();
      if (i + 1 < fixes) WaitForMap();
    }
    // A loaded machine may let the held fix age into "no fix" (the port's
    // watchdog counts seconds) while a heavy screen was checked: fresh
    // fixes bring it back before the capture, and a screen taken while it
    // was lost is taken again.
    zv::FlippedScreen s;
    for (int tries = 0;; ++tries) {
      for (int i = 0; i < 3 && feeder_ != nullptr && feeder_->holding && NoGoodFix(); ++i) {
        WaitForMap();
        feeder_->Fresh();
      }
      WaitForMap();
      if (!keepMessages) Message::Acknowledge(0);
      Message::Render();
      // A modal form holds the queue's showing: the window keeps what the
      // main timer last put in it before the form came up, which is the
      // wall clock's doing, not the screen's.
      if (!keepMessages && Message::ScopeBlockRender::isBlocked())
        const_cast<WndMessage&>(Message::Window()).Hide();
      MainWindow.Invalidate();
      MainWindow.Refresh();
      s = zv::LastFlippedScreen();
      if (tries >= 1 || feeder_ == nullptr || !feeder_->holding || !NoGoodFix()) break;
    }
    if (s.frame.empty()) return;
    char file[32];
    std::snprintf(file, sizeof file, "%03zu-", shots_.size() + 1);
    const std::string shot = file + Safe(name);
    WriteGreyPNG(out_ + "/" + shot + ".png",
                 ConstImageBuffer(s.frame.data(), s.width, s.width, s.height));
    Shot t{shot, Thumb(s)};
    shots_.push_back(std::move(t));
    // A screen that lost the fix shows the machine's load, not the screen
    // the tour means: it is kept as a picture but not checked.
    if (feeder_ != nullptr && feeder_->holding && NoGoodFix()) {
      ++lostFix_;
      ScopeLock lock(CritSec_FlightData);
      std::printf("  %s: the fix was lost, not checked (connected %d, warning %d, satellites %d)\n", shot.c_str(),
                  int(extGPSCONNECT), int(GPS_INFO.NAVWarning), int(GPS_INFO.SatellitesUsed));
    } else {
      const zvtest::UnitNames units = ChosenUnits();
      for (zvtest::Illegible& f : zvtest::CheckLegibility(size_ + " " + name, s, &units))
        failures_.push_back(std::move(f));
    }
    std::printf("  %s: %zu texts (%.0f s)\n", shot.c_str(), s.texts.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count());
    std::fflush(stdout);
    ++captured_;
  }

  // Every dialog in front of the baseline is shown page by page and closed,
  // then done runs. One chain at a time handles dialogs; another waits. A
  // dialog's buttons are pressed (depth 0) and the dialogs they open shown
  // the same way within the same chain (depth 1), their buttons not pressed.
  void Settle(const std::string& name, size_t baseline, std::function<void()> done, int chain = 0,
              int depth = 0) {
    if (chain == 0) chain = ++chains_;
    if (owner_ != 0 && owner_ != chain) {
      Later(200, [this, name, baseline, done, chain, depth] { Settle(name, baseline, done, chain, depth); });
      return;
    }
    if (MainWindow.dialogs.size() > baseline) {
      owner_ = chain;
      WndForm* form = MainWindow.dialogs.front();
      shown_[form] = form->GetWndName();
      std::string formName = form->GetWndName();
      if (form->GetCaption() != nullptr && form->GetCaption()[0] != '\0')
        formName += std::string(" ") + form->GetCaption();
      Page(form, name + " > " + formName, 1, {}, chain, depth, [this, name, baseline, done, chain, depth] {
        // The form closes once its loop has taken the answer: after the
        // events queued now.
        Post([this, name, baseline, done, chain, depth] { Settle(name, baseline, done, chain, depth); });
      });
      return;
    }
    if (owner_ == chain && depth == 0) owner_ = 0;
    done();
  }

  // Presses a button of the mode; the dialogs it opens are shown and closed
  // (from inside their own loops), then done runs.
  void Press(const std::string& mode, int button, const std::string& name, std::function<void()> done) {
    InputEvents::setMode(mode.c_str());
    const size_t baseline = MainWindow.dialogs.size();
    // A dialog the button opens runs its own loop inside the press: the
    // first event, queued before it, is taken there and shows it; the
    // second follows what the press queued.
    Post([this, name, baseline] { Settle(name, baseline, [] {}); });
    InputEvents::processButton(button);
    Post([this, name, baseline, done] { Settle(name, baseline, done); });
  }

  Feeder* feeder_;
  std::set<std::string> buttonsPressed_;  // form and button names
  std::vector<Shot> shots_;
  std::vector<zvtest::Illegible> failures_;
  size_t captured_ = 0;
  size_t lostFix_ = 0;  // screens taken without a fix, not checked
  bool warned_ = false;
  int chains_ = 0, owner_ = 0;

private:
  void RunNext() {
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step([this] { Post([this] { RunNext(); }); });
  }

  // Whether the form the tour took is still the one in front. A form that
  // closed as its button opened the next (a list's choice opening the
  // chosen waypoint) may leave the new one at its old address, the
  // allocator's choice: its name tells them apart.
  bool InFront(WndForm* form) const {
    if (MainWindow.dialogs.empty() || MainWindow.dialogs.front() != form) return false;
    const auto it = shown_.find(form);
    return it == shown_.end() || it->second == form->GetWndName();
  }

  std::map<WndForm*, std::string> shown_;  // the forms taken, by name

  static void WaitForMap() {
    if (!MapWindow::Initialised || MapWindow::IsDrawingThreadSuspended() ||
        MapWindow::BackBufferSurface.GetCanvas() == nullptr)
      return;
    const void* back = MapWindow::BackBufferSurface.GetCanvas()->buffer.data;
    const uint64_t start = zv::WholeCopies(back);
    // Bounded only against a map that stopped: a loaded machine's frames
    // come late, not never.
    for (int i = 0; i < 6000 && zv::WholeCopies(back) < start + 3; ++i) {
      MapWindow::RefreshMap();
      std::this_thread::sleep_for(10ms);
    }
  }

  // Whether a form shows what it is for, not what it shows while it works:
  // the where-am-I dialog once its search has ended and its report is in.
  static bool Ready(WndForm* form) {
    if (std::string(form->GetWndName()) == "frmOracle") {
      const WindowControl* close = form->FindByName("cmdClose");
      return OracleReport().IsDone() && close != nullptr && close->IsVisible();
    }
    return true;
  }

  // The texts on the form, to tell its pages apart (digits aside: a clock
  // or a value may change meanwhile).
  static std::string FormTexts(WndForm* form) {
    const zv::FlippedScreen s = zv::LastFlippedScreen();
    const PixelRect r = ScreenRect(form);
    std::string texts;
    for (const zv::DrawnText& t : s.texts)
      if (t.ink.left >= r.left && t.ink.top >= r.top && t.ink.right <= r.right && t.ink.bottom <= r.bottom)
        texts += zvtest::TextKey(t.text) + "\n";
    return texts;
  }

  // Captures page k of the form, presses its buttons (at depth 0), steps to
  // the next page while there is one that looks new, then closes the form.
  void Page(WndForm* form, const std::string& name, int k, std::set<std::string> seen, int chain, int depth,
            std::function<void()> done) {
    if (!InFront(form)) {
      done();  // it closed by itself
      return;
    }
    if (!Ready(form)) {
      When([this, form] { return !InFront(form) || Ready(form); },
           [this, form, name, k, seen, chain, depth, done] { Page(form, name, k, seen, chain, depth, done); });
      return;
    }
    Capture(k == 1 ? name : name + " page " + std::to_string(k), false, k == 1 ? 1 : 0);
    // A page seen before (the pages went round, or the step did nothing)
    // ends the stepping.
    const bool fresh = seen.insert(FormTexts(form)).second;
    auto step = [this, form, name, k, seen, chain, depth, fresh, done] {
      if (!InFront(form)) {
        done();
        return;
      }
      WindowControl* next = form->FindByName("cmdNext");
      if (k < 40 && fresh && next != nullptr && next->IsVisible() && next->IsEnabled()) {
        // The page steps with the click, which the queue hands on first.
        Click(next);
        Post([this, form, name, k, seen, chain, depth, done] { Page(form, name, k + 1, seen, chain, depth, done); });
        return;
      }
      Close(form);
      done();
    };
    std::vector<std::string> buttons;
    if (depth == 0 && fresh) {
      std::vector<WndButton*> all;
      CollectButtons(form, &all);
      for (WndButton* b : all) {
        const std::string id = std::string(form->GetWndName()) + " " + b->GetWndName();
        if (b->GetWndName()[0] == '\0' || LeftAloneButton(b->GetWndName())) continue;
        if (buttonsPressed_.insert(id).second) buttons.push_back(b->GetWndName());
      }
    }
    PressButtons(form, name, buttons, 0, chain, step);
  }

  // The visible buttons of a control and its children, in their order.
  static void CollectButtons(WindowControl* c, std::vector<WndButton*>* out) {
    for (WindowControl* child : c->Clients()) {
      if (!child->IsVisible()) continue;
      if (auto* b = dynamic_cast<WndButton*>(child)) {
        if (b->IsEnabled()) out->push_back(b);
      }
      CollectButtons(child, out);
    }
  }

  // Presses the form's buttons one after the other; what each opens is
  // shown and closed before the next.
  void PressButtons(WndForm* form, const std::string& name, std::vector<std::string> buttons, size_t i, int chain,
                    std::function<void()> done) {
    if (i >= buttons.size() || !InFront(form)) {
      done();
      return;
    }
    WindowControl* b = form->FindByName(buttons[i].c_str());
    if (b == nullptr || !b->IsVisible() || !b->IsEnabled()) {
      PressButtons(form, name, buttons, i + 1, chain, done);
      return;
    }
    const size_t baseline = MainWindow.dialogs.size();
    const std::string pressed = name + " > " + buttons[i];
    Click(b);
    // After the click: in the loop of a dialog it opened, else in the form's.
    Post([this, form, name, buttons, i, chain, done, baseline, pressed] {
      const bool opened = MainWindow.dialogs.size() > baseline;
      Settle(pressed, baseline, [this, form, name, buttons, i, chain, done, pressed, opened] {
        // What the button changed on the form itself, when it opened nothing.
        if (!opened && InFront(form)) Capture(pressed);
        PressButtons(form, name, buttons, i + 1, chain, done);
      }, chain, 1);
    });
  }

public:
  static void Close(WndForm* form) {
    const std::string name = form->GetWndName();
    if (name == "frmAirspaceWarning") {
      if (WindowControl* ack = form->FindByName("cmdAckForTime")) {
        Click(ack);
        return;
      }
    }
    if (form->FindByName("CANCEL") != nullptr || form->FindByName("OK") != nullptr) {
      event_queue->PushKeyPress(dlgkey::Escape);  // a message box: its cancelling answer
      return;
    }
    form->SetModalResult(mrCancel);
  }

  std::vector<uint8_t> Thumb(const zv::FlippedScreen& s) const {
    const unsigned tw = kThumbWidth, th = unsigned(double(s.height) * kThumbWidth / s.width);
    std::vector<uint8_t> t(size_t(tw) * th);
    for (unsigned y = 0; y < th; ++y)
      for (unsigned x = 0; x < tw; ++x) {
        const unsigned x0 = x * s.width / tw, x1 = std::max(x0 + 1, (x + 1) * s.width / tw);
        const unsigned y0 = y * s.height / th, y1 = std::max(y0 + 1, (y + 1) * s.height / th);
        unsigned sum = 0, n = 0;
        for (unsigned yy = y0; yy < y1; ++yy)
          for (unsigned xx = x0; xx < x1; ++xx, ++n) sum += s.frame[size_t(yy) * s.width + xx];
        t[size_t(y) * tw + x] = uint8_t(sum / std::max(n, 1u));
      }
    return t;
  }

public:
  static constexpr unsigned kThumbWidth = 200;

  // One picture of every screen, small, side by side, each named under it.
  void ContactSheet(const std::string& path) const {
    if (shots_.empty()) return;
    const zv::FlippedScreen s = zv::LastFlippedScreen();
    const unsigned th = unsigned(double(s.height) * kThumbWidth / s.width);
    const unsigned label = 34, gap = 6, columns = 10;
    const unsigned cw = kThumbWidth + gap, ch = th + label + gap;
    const unsigned rows = unsigned((shots_.size() + columns - 1) / columns);
    VirtualCanvas sheet({int(cw * columns + gap), int(ch * rows + gap)});
    sheet.Clear(Color(255, Color::OPAQUE));
    Font font;
    tagLOGFONT request{};
    request.lfHeight = 12;
    request.lfWeight = 400;
    request.lfPitchAndFamily = 2;
    font.Load(request);
    sheet.Select(font);
    sheet.SetBackgroundTransparent();
    sheet.SetTextColor(Color(0, Color::OPAQUE));
    for (size_t i = 0; i < shots_.size(); ++i) {
      const int x = int(gap + (i % columns) * cw), y = int(gap + (i / columns) * ch);
      sheet.Copy(x, y, int(kThumbWidth), int(th),
                 ConstImageBuffer(shots_[i].thumb.data(), kThumbWidth, kThumbWidth, th), 0, 0);
      sheet.DrawOutlineRectangle(x - 1, y - 1, x + int(kThumbWidth) + 1, y + int(th) + 1, Color(0, Color::OPAQUE));
      PixelRect rc{x, y + int(th) + 2, x + int(kThumbWidth), y + int(th + label)};
      sheet.DrawFormattedText(&rc, shots_[i].name.c_str(), 0x10);
    }
    WriteGreyPNG(path, sheet.buffer);
  }

private:
  std::deque<std::function<void(std::function<void()>)>> steps_;
  std::string size_, out_;
  const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

// Closes the dialogs open, unseen, and empties the airspace warnings'
// queue, then next.
void DrainWarnings(std::function<void()> next) {
  if (!MainWindow.dialogs.empty()) {
    Tour::Close(MainWindow.dialogs.front());
    Post([next] { DrainWarnings(next); });
    return;
  }
  AirspaceWarningMessage m;
  while (CAirspaceManager::Instance().PopWarningMessage(&m)) {
  }
  next();
}

std::string EventName(InputEvents::pt2Event e) {
  for (int i = 0; i < InputEvents::getText2EventCount(); ++i)
    if (InputEvents::getText2Event(i)->event == e) return InputEvents::getText2Event(i)->text;
  return "?";
}

// The chain of a button: its events' names and arguments.
std::vector<std::string> Chain(int event) {
  std::vector<std::string> chain;
  for (int id = event, n = 0; id > 0 && n < 32; ++n) {
    const InputEvents::EventSTRUCT* e = InputEvents::getEvent(id);
    if (e == nullptr) break;
    chain.push_back(EventName(e->event) + (e->misc != nullptr && e->misc[0] != '\0' ? std::string(" ") + e->misc : ""));
    id = e->next;
  }
  return chain;
}

bool Begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Events a tour leaves alone: the Wi-Fi switch changes this machine's
// network at once, the GPS restart cuts the instruments off. The port
// restart and the factory profile ask first; the tour answers no.
bool LeftAlone(const std::string& e) { return Begins(e, "Service GPSRESTART") || Begins(e, "Wifi"); }

bool Toggles(const std::string& e) {
  return e.find("toggle") != std::string::npos || Begins(e, "InvertColor");
}

// The shipped menus, in the order the tour takes them.
const char* const kMenus[] = {"MENU_GLIDER.TXT", "MENU_PARAGLIDER.TXT", "MENU_CAR.TXT", "MENU_GA.TXT",
                              "MENU_OTHER.TXT", "DEFAULT_MENU.TXT"};

// The menus of the paraglider, car and general-aviation categories: each
// with its pages in a last part of its own, in its own category.
bool OwnCategory(const std::string& file) {
  return file == kMenus[1] || file == kMenus[2] || file == kMenus[3];
}
// Which of those parts takes the menu (0 paraglider, 1 car, 2 general aviation).
int OwnIndex(const std::string& file) {
  for (int c = 1; c <= 3; ++c)
    if (file == kMenus[c]) return c - 1;
  return -1;
}

// Reads a shipped menu as the program would: the aircraft category picks
// the file; the fallback is read as the pilot's own.
void ReadMenu(const std::string& file) {
  szInputFile[0] = '\0';
  if (file == "DEFAULT_MENU.TXT") {
    fs::copy_file(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/DEFAULT_MENU.TXT",
                  std::string(getenv("ZEVARO_DATA")) + "_Configuration/DEFAULT_MENU.TXT",
                  fs::copy_options::overwrite_existing);
    std::snprintf(szInputFile, sizeof szInputFile, "%s", "DEFAULT_MENU.TXT");
  } else {
    AircraftCategory = 4;
    for (int c = 0; c < 4; ++c)
      if (file == kMenus[c]) AircraftCategory = c;
  }
  InputEvents::readFile();
  InputEvents::setMode("default");
}

// A mode of a menu to show (button 0) or a button of it to press.
struct Planned {
  std::string file, menuName, mode;
  int button;
  std::string what;  // its chain of events
  bool toggle;
  int part;  // the part that takes it
};

// The tour runs in this many parts of the glider's menus, each its own
// program run (one would take too long under the sanitizers), then one part
// for each category with a menu of its own.
constexpr int kParts = 3;
constexpr int kOwnParts = 3;

// Whether an airspace warns at its highest level (the held fix is inside).
bool ZoneWarns() {
  CAirspaceManager& m = CAirspaceManager::Instance();
  ScopeLock lock(m.MutexRef());
  for (const CAirspace* a : m.GetNearAirspacesRef())
    if (a->WarningLevel() == awRed && a->WarningAckLevel() < awRed) return true;
  return false;
}

// The paraglider pass flies a competition task: start gates (the first
// ten minutes on, the countdown running), the route optimiser, before the
// start.
bool competition = false;

// The three-point task: Aachen-Merzbrück, Bad Neuenahr, Hambach Süd, on its
// way to the finish (in the paraglider pass, before the start).
void SetTask() {
  const double points[3][2] = {{50.8242, 6.1853}, {50.5597, 7.1375}, {50.8889, 6.4917}};
  // The time first: it takes the flight data's lock, which comes before the task's.
  const int now = LocalTime();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    for (int k = 0; k < 3; ++k) {
      int best = -1;
      double bestD = 1e30;
      for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
        double d = 0;
        DistanceBearing(points[k][0], points[k][1], WayPointList[i].Latitude, WayPointList[i].Longitude, &d, nullptr);
        if (d < bestD) {
          bestD = d;
          best = int(i);
        }
      }
      Task[k].Index = best;
    }
    ActiveTaskPoint = 2;
    if (competition) {
      const int open = now + 600, close = open + 2 * 3600;
      PGOpenTimeH = open / 3600 % 24;
      PGOpenTimeM = open / 60 % 60;
      PGCloseTimeH = close / 3600 % 24;
      PGCloseTimeM = close / 60 % 60;
      PGGateIntervalTime = 15;
      PGNumberOfGates = 6;
      PGStartOut = false;
      PGOptimizeRoute = true;
      ActiveTaskPoint = 0;
    }
  }
  if (competition) InitActiveGate();
  RefreshTask();
}

std::vector<std::string> ReadList(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream ss(line);
  for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
  return fields;
}

struct Size {
  int width, height;
  int part;  // from 0
};
void PrintTo(const Size& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " part " << s.part + 1 << " of " << kParts + kOwnParts;
}

class ScreenTour : public ::testing::TestWithParam<Size> {
protected:
  void SetUp() override {
    if (!fs::exists(kDemo)) GTEST_SKIP() << "no demo region";
    if (!fs::exists(kFlight)) GTEST_SKIP() << "no shared data";
    const std::string data = tmp_.file("data");
    fs::create_directories(data);
    fs::copy(kDemo, data, fs::copy_options::recursive);
    std::string profile = zvtest::ReadWholeFile(data + "/_Configuration/DEFAULT_PROFILE.prf");
    profile += "\r\nEnableFLARMDisplay1=1\r\n";
    // Every press taken: the debounce drops a press that comes within its
    // time of the one before, and how soon the tour's presses follow one
    // another is the machine's load.
    profile += "DebounceTimeout1=0\r\n";
    // The tile's heights laid under the region, its south-west corner at
    // 50 N 6 E (the region ships no terrain; no tile of it is at hand).
    if (fs::exists(kTile) && zvtest::ConvertHgtTile(kTile, 50, 6, data + "/_Maps/DEMO.DEM")) {
      profile += "TerrainFile=\"DEMO.DEM\"\r\n";
      terrain_ = true;
    }
    const Size s = GetParam();
    if (s.part >= kParts) {
      // The pass of the other categories: a paraglider pilot's profile with
      // the units that make the widest values (feet, miles an hour, knots
      // for the task, nautical miles, feet a minute), the route optimiser
      // on, and a task point with a long name.
      profile += "AircraftCategory1=1\r\nAltitudeUnits=0\r\nSpeedUnits=0\r\nTaskSpeedUnits=1\r\n"
                 "DistanceUnits=1\r\nLiftUnits=2\r\nPGOptimizeRoute=1\r\n";
      std::ofstream cup(data + "/_Waypoints/DEMO.cup", std::ios::app);
      cup << "\"Hambach Sued Notlandewiese am Westrand des Tagebaus\",HAMBNOT,,5053.334N,00629.502E,101.0m,3,,,,,,,\r\n";
    }
    zvtest::WriteWholeFile(data + "/_Configuration/DEFAULT_PROFILE.prf", profile);
    zvtest::MarkInformationSeen(data);
    server_ = zvtest::GenericDeviceOnLoopback(data);
    ASSERT_GE(server_, 0);
    size_ = std::to_string(s.width) + "x" + std::to_string(s.height);
    part_ = s.part;
    label_ = size_ + "/" + std::to_string(part_ + 1);
    out_ = std::string(ZV_BUILD_DIR) + "/tour/" + size_ + "/part" + std::to_string(part_ + 1);
    fs::remove_all(out_);
    fs::create_directories(out_);
    setenv("ZEVARO_DATA", (data + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR, 1);
    setenv("ZEVARO_SCREEN", "emulated", 1);
    setenv("ZEVARO_SCREEN_SIZE", size_.c_str(), 1);
    setenv("ZEVARO_SCREEN_DIR", tmp_.file("screen").c_str(), 1);
    setenv("ZEVARO_SCREEN_PNG", "0", 1);
    setenv("ZEVARO_KEY_DEVICE", "", 1);
    setenv("ZEVARO_TOUCH_DEVICE", "", 1);
    setenv("ZEVARO_SECRETS", tmp_.file("secrets").c_str(), 1);
  }
  void TearDown() override {
    if (server_ >= 0) close(server_);
    for (const char* name : {"ZEVARO_DATA", "ZEVARO_SHARE", "ZEVARO_SCREEN", "ZEVARO_SCREEN_SIZE", "ZEVARO_SCREEN_DIR",
                             "ZEVARO_SCREEN_PNG", "ZEVARO_KEY_DEVICE", "ZEVARO_TOUCH_DEVICE", "ZEVARO_SECRETS"})
      unsetenv(name);
  }

  void Script(Tour& tour, Feeder& feeder);

  zvtest::TempDir tmp_;
  int server_ = -1;
  int warnings_ = 1;
  bool terrain_ = false;
  int part_ = 0;
  std::string size_, label_, out_;  // label_: the size and part, as the pending list names them
};

void ScreenTour::Script(Tour& tour, Feeder& feeder) {
  Tour* t = &tour;
  competition = part_ >= kParts;
  // The flight replayed up to the hold (the map drawn meanwhile, as the
  // warnings look at the airspaces near the map), the task set. The
  // connection counts as up only once the port's watchdog has seen it, on
  // a beat of the main timer that came on time: a loaded machine's slow
  // replay may not have given it one yet, and every screen would be taken
  // without a fix.
  tour.Add([&feeder](std::function<void()> next) {
    auto* tries = new int(0);
    auto* wait = new std::function<void()>;
    *wait = [&feeder, next, tries, wait] {
      if ((!feeder.holding || NoGoodFix()) && ++*tries < 1500) {
        Later(100, *wait);
        return;
      }
      if (!feeder.holding) ADD_FAILURE() << "the replay did not reach the hold";
      else if (NoGoodFix()) ADD_FAILURE() << "the connection was not up at the hold";
      delete tries;
      delete wait;
      next();
    };
    Later(100, *wait);
  });
  tour.Then([t, this] {
    SetTask();
    // The warnings from here on: the held fix, let down into the zone,
    // raises one, whatever the replay's flight did near it.
    AIRSPACEWARNINGS = warnings_;
    // The warning pass takes two cycles, more on a loaded machine under the
    // sanitizers: fixes until the zone warns, bounded only against a zone
    // that never does.
    for (int i = 0; i < 60 && !ZoneWarns(); ++i) t->feeder_->Fresh();
  });
  // The airspace warning: the main timer shows it once the zone warns.
  // Warnings queued behind it for the same airspace are taken off the
  // queue unseen (and one the timer showed meanwhile is closed unseen).
  tour.Add([t](std::function<void()> next) {
    auto polls = std::make_shared<int>(0);
    // Bounded only against a warning that never comes (the test says so).
    When([polls] { return !MainWindow.dialogs.empty() || ++*polls > 30000; }, [t, next] {
      if (MainWindow.dialogs.empty()) {
        next();
        return;
      }
      t->warned_ = true;
      t->Settle("airspace warning", 0, [next] { Post([next] { DrainWarnings(next); }); });
    });
  });
  // Every page of every page group. The lists of the list pages and the
  // visual glide's boxes are filled by the calculation passes that follow
  // (a fix a second), with the main loop running.
  // In the first part, and in the last for each category of its own.
  const bool others = part_ >= kParts;
  auto pages = [&tour, t](const std::string& category) {
  for (int g = 0; g < MODE_GROUPS; ++g)
    for (int p = 0; p <= ModeTableTop[g] && p < MODE_PAGES; ++p) {
      tour.Add([t, g, p, category](std::function<void()> next) {
        // With a fix the welcome page hands over to the map at once: its
        // frame draws nothing, and what the map's canvas held before (the
        // overlay of a category the plan's reading of the menus passed
        // through) would be taken for it.
        if (ModeTable[g][p] < 0 || (ModeTable[g][p] == PAGE_WELCOME && !NoGoodFix())) {
          next();
          return;
        }
        SetModeType(short(g), short(p));
        // The page drawn once, so the calculation knows it; its lists and
        // boxes filled by the cycles over the next fixes.
        Post([t, g, p, next, category] {
          char name[64];
          std::snprintf(name, sizeof name, "page %d.%d %s", g, p + 1, PageName(ModeTable[g][p]));
          t->Capture(category + name, false, ModeTable[g][p] == MSM_MAP ? 1 : 2);
          next();
        });
      });
    }
  tour.Then([] {
    SetModeType(0, 0);
    for (int p = 0; p <= ModeTableTop[0]; ++p)
      if (ModeTable[0][p] == MSM_MAP) SetModeType(0, short(p));
  });
  };
  if (part_ == 0) pages("");

  // Every shipped menu: each mode, then each button not pressed before.
  // The plan lists them all, in the same order in every part; each part
  // takes a run of whole modes, about a third of them all. A mode's buttons
  // stay together and in their order, so one puts back what the one before
  // changed (the next page, then the one before).
  auto* plan = new std::vector<Planned>;
  tour.Then([plan] {
    // The menus of a category of their own are pressed in full: their
    // dialogs look as their pilots see them.
    std::set<std::vector<std::string>> shared;
    for (const char* menu : kMenus) {
      std::set<std::vector<std::string>> own;
      auto& pressed = OwnCategory(menu) ? own : shared;
      ReadMenu(menu);
      const std::string menuName = std::string(menu).substr(0, std::strlen(menu) - 4);
      for (int m = 0; m < InputEvents::getModeCount(); ++m) {
        const std::string mode = InputEvents::getModeName(m);
        std::vector<int> buttons;
        for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) {
          const InputEvents::ModeLabelSTRUCT* l = InputEvents::getLabel(m, b);
          if (l != nullptr && l->label != nullptr && l->label[0] != '\0') buttons.push_back(b);
        }
        if (buttons.empty()) continue;
        plan->push_back({menu, menuName, mode, 0, "", false, 0});
        for (int b : buttons) {
          const std::vector<std::string> chain = Chain(InputEvents::getLabel(m, b)->event);
          bool onlyModes = true, alone = false, toggle = false;
          for (const std::string& e : chain) {
            onlyModes = onlyModes && (Begins(e, "Mode ") || Begins(e, "Null"));
            alone = alone || LeftAlone(e);
            toggle = toggle || Toggles(e);
          }
          std::string what;
          for (const std::string& e : chain) what += (what.empty() ? "" : ", ") + e;
          if (alone && pressed.insert(chain).second)
            std::printf("  left alone: %s %s %d (%s)\n", menuName.c_str(), mode.c_str(), b, what.c_str());
          if (onlyModes || alone || !pressed.insert(chain).second) continue;
          plan->push_back({menu, menuName, mode, b, what, toggle, 0});
        }
      }
    }
    size_t glider = 0;
    for (const Planned& p : *plan) glider += !OwnCategory(p.file);
    int part = 0;
    size_t i = 0;
    for (Planned& p : *plan) {
      if (OwnCategory(p.file)) {
        p.part = kParts + OwnIndex(p.file);
        continue;
      }
      if (p.button == 0) part = std::min(kParts - 1, int(i * kParts / glider));
      p.part = part;
      ++i;
    }
  });
  for (const char* menu : kMenus) {
    if (OwnCategory(menu) != others || (others && OwnIndex(menu) != part_ - kParts)) continue;
    const std::string file = menu;
    tour.Then([file] { ReadMenu(file); });
    if (others) pages(file.substr(0, file.size() - 4) + " ");
    tour.Add([t, file, plan, this](std::function<void()> next) {
      // This part's modes and buttons of the file now read, as steps of their own.
      std::vector<std::function<void(std::function<void()>)>> steps;
      for (const Planned& p : *plan) {
        if (p.file != file || p.part != part_) continue;
        const std::string mode = p.mode, menuName = p.menuName, what = p.what;
        if (p.button == 0) {
          steps.push_back([t, mode, menuName](std::function<void()> done) {
            InputEvents::setMode(mode.c_str());
            t->Capture(menuName + " " + mode);
            done();
          });
          continue;
        }
        const int b = p.button;
        const bool toggle = p.toggle;
        steps.push_back([t, mode, b, menuName, what, toggle](std::function<void()> done) {
          const std::string name = menuName + " " + mode + " " + std::to_string(b) + " (" + what + ")";
          const bool message = what.find("StatusMessage") != std::string::npos;
          t->Press(mode, b, name, [t, name, mode, b, toggle, done, message, what] {
            t->Capture(name, message);
            auto tidy = [done] {
              SetTask();
              Message::Acknowledge(0);
              Message::Render();
              InputEvents::setMode("default");
              done();
            };
            // What the button switched on is switched back.
            if (what.find("Pan on") != std::string::npos) {
              InputEvents::eventPan("off");
              tidy();
            } else if (what.find("UserDisplayModeForce force") != std::string::npos) {
              InputEvents::eventUserDisplayModeForce("unforce");
              tidy();
            } else if (toggle) {
              t->Press(mode, b, name + " again", tidy);
            } else {
              tidy();
            }
          });
        });
      }
      // Run them one after the other, then go on.
      auto* queue = new std::deque<std::function<void(std::function<void()>)>>(steps.begin(), steps.end());
      auto* step = new std::function<void()>;
      *step = [queue, step, next] {
        if (queue->empty()) {
          delete queue;
          delete step;
          Post(next);
          return;
        }
        auto s = std::move(queue->front());
        queue->pop_front();
        s([step] { Post(*step); });
      };
      Post(*step);
    });
  }
  tour.Then([] {
    szInputFile[0] = '\0';
    AircraftCategory = 0;
    InputEvents::readFile();
    InputEvents::setMode("default");
  });

  // The message boxes of the three kinds of answer, in the last part. Each
  // box's chain ends before the next box opens, or it would take that box
  // under its own name.
  struct Box {
    const char* name;
    MsgType_t type;
  };
  if (part_ == kParts - 1)
    for (Box box : {Box{"box ok", mbOk}, Box{"box yes-no", mbYesNo}, Box{"box yes-no-cancel", mbYesNoCancel}}) {
      tour.Add([t, box](std::function<void()> next) {
        auto settled = std::make_shared<bool>(false);
        // Taken by the box's own loop.
        Post([t, box, settled] { t->Settle(box.name, 0, [settled] { *settled = true; }); });
        MessageBoxX("Task declaration to the logger failed. Check the connection and try again.",
                    "Declaration", box.type);
        When([settled] { return *settled; }, next);
      });
    }
  tour.Then([plan] { delete plan; });
}

TEST_P(ScreenTour, EveryScreenIsReadable) {
  // Some 500 screens a size with the whole program running: under an
  // emulator that takes hours; the native builds take the tour.
  if (zvtest::UnderEmulation()) GTEST_SKIP() << "the native builds take the tour";
  std::unique_ptr<Tour> tour;
  {
    ScreenGlobalInit screen;
    SoundGlobalInit sound;
    defaultWindowName = TextRecordWindowName;
    TextRecordWindowName = NameOfWindow;
    zv::StartTextRecording();
    // The last part's values are the long ones: fast over the ground.
    Feeder feeder(server_, part_ >= kParts ? 60 : 25);
    tour = std::make_unique<Tour>(size_, out_, &feeder);
    Tour* t = tour.get();
    // The start screen, once it is up, then Fly.
    Later(0, [t] {
      When([] { return !MainWindow.dialogs.empty() && MainWindow.dialogs.front()->FindByName("cmdFLY") != nullptr; },
           [t] {
             t->Capture("start");
             Click(MainWindow.dialogs.front()->FindByName("cmdFLY"));
           });
    });
    ASSERT_TRUE(Startup(""));
    ASSERT_EQ(RUN_MODE, RUN_FLY);
    // No airspace warning during the replay (see the hold).
    warnings_ = AIRSPACEWARNINGS;
    AIRSPACEWARNINGS = 0;
    feeder.Start();
    Script(*tour, feeder);
    tour->Then([t, this] {
      t->ContactSheet(out_ + "/contact-sheet.png");
      zv::StopTextRecording();
      pthread_kill(pthread_self(), SIGTERM);
    });
    tour->Run();
    MainWindow.RunEventLoop();
    StopThreadsAfterSignal();
    feeder.Stop();
    MainWindow.Destroy();
    Shutdown();
    TextRecordWindowName = defaultWindowName;
    while (delayed > 0) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(tour->warned_) << "no airspace warning came at the hold (" << tour->lostFix_
                              << " screens without a fix)";
  EXPECT_GT(tour->captured_, 50u);
  if (!terrain_) std::printf("no terrain tile: the tour ran without terrain\n");

  // Against the lists beside the test.
  std::vector<std::vector<std::string>> intended;
  for (const std::string& line : ReadList(kHere + "/tour_intended.txt")) intended.push_back(Split(line));
  auto isIntended = [&](const zvtest::Illegible& f) {
    if (f.kind != "overlap") return false;
    for (const auto& i : intended) {
      if (i.size() < 3) continue;
      const std::string a = zvtest::TextKey(f.a), b = zvtest::TextKey(f.b);
      auto match = [&](const std::string& p, const std::string& s) { return fnmatch(p.c_str(), s.c_str(), 0) == 0; };
      if (match(i[0], f.screen) &&
          ((match(i[1], a) && match(i[2], b)) || (match(i[1], b) && match(i[2], a))))
        return true;
    }
    return false;
  };
  // The pending list: size, kind, text, other text, then the screens it
  // was seen on (not compared). The texts are compared as keys (TextKey),
  // so a line's blanks or its screens' count do not matter. A failure not
  // listed, or a listed one gone, fails the tour;
  // ZV_TOUR_STRICT=0 only prints them (and writes failures.txt), for a
  // local run in the middle of a mend.
  const std::string pendingFile = kHere + "/tour_pending.txt";
  const bool update = getenv("ZV_UPDATE_TOUR_PENDING") != nullptr;
  const char* strictness = getenv("ZV_TOUR_STRICT");
  const bool strict = !update && (strictness == nullptr || std::string(strictness) != "0");
  std::set<std::string> pending;
  for (const std::string& line : ReadList(pendingFile)) {
    const std::vector<std::string> f = Split(line);
    if (f.size() < 3 || f[0] != label_) continue;
    pending.insert(zvtest::FailureKey(label_, {"", f[1], f[2], f.size() > 3 ? f[3] : "", ""}));
  }
  std::map<std::string, std::vector<const zvtest::Illegible*>> found;
  for (const zvtest::Illegible& f : tour->failures_)
    if (!isIntended(f)) found[zvtest::FailureKey(label_, f)].push_back(&f);
  std::string report, listed;
  for (const auto& [key, seen] : found) {
    // The screens, each once, for the reader of the list.
    std::vector<std::string> screens;
    for (const zvtest::Illegible* f : seen) {
      const std::string screen = f->screen.substr(size_.size() + 1);
      if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.push_back(screen);
    }
    std::string where;
    for (size_t i = 0; i < screens.size() && i < 3; ++i) where += (i == 0 ? "" : "; ") + screens[i];
    if (screens.size() > 3) where += "; and " + std::to_string(screens.size() - 3) + " more";
    listed += key + "\t" + where + "\n";
    report += key + "\n";
    for (const zvtest::Illegible* f : seen) report += "    " + f->screen + ": " + f->detail + "\n";
    if (pending.count(key) == 0 && !update) {
      if (strict) ADD_FAILURE() << seen[0]->screen << ": " << seen[0]->kind << ": " << seen[0]->detail;
      std::printf("  NOT LISTED %s: %s: %s\n", seen[0]->screen.c_str(), seen[0]->kind.c_str(), seen[0]->detail.c_str());
    }
  }
  std::printf("Pending legibility failures at %s (tour_pending.txt):\n", label_.c_str());
  for (const std::string& key : pending) {
    const bool there = found.count(key) != 0;
    std::printf("  %s%s\n", key.c_str(), there ? "" : "   <- no longer found");
    // Screens not checked (the fix lost) may have held it.
    if (!there && strict && tour->lostFix_ == 0)
      ADD_FAILURE() << "listed in tour_pending.txt but no longer found (remove the line): " << key;
  }
  zvtest::WriteWholeFile(out_ + "/failures.txt", report);
  zvtest::WriteWholeFile(out_ + "/pending.txt", listed);
  // ZV_UPDATE_TOUR_PENDING=1 writes this size's lines of the list anew: the
  // failures found, in the order of their keys (a listed line not found
  // goes), after the comments and the other sizes' lines.
  if (update) {
    const int lock = open(pendingFile.c_str(), O_RDONLY);
    if (lock >= 0) flock(lock, LOCK_EX);
    std::string kept;
    std::ifstream in(pendingFile);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(label_ + "\t", 0) != 0) kept += line + "\n";
    in.close();
    zvtest::WriteWholeFile(pendingFile, kept + listed);
    if (lock >= 0) close(lock);
  }
  std::printf("%zu screens at %s in %s (%zu without a fix, not checked); %zu kinds of legibility failure "
              "(%zu listed as pending)\n",
              tour->captured_, label_.c_str(), out_.c_str(), tour->lostFix_, found.size(), pending.size());
}

std::vector<Size> Parts() {
  std::vector<Size> all;
  for (Size s : {Size{600, 800, 0}, Size{1072, 1448, 0}, Size{800, 600, 0}})
    for (s.part = 0; s.part < kParts + kOwnParts; ++s.part) all.push_back(s);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenTour, ::testing::ValuesIn(Parts()), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_part" +
         std::to_string(info.param.part + 1);
});

}  // namespace
