// The screen tour's driver: steps run on the program's main thread, one
// after the other, each once the program's state is ready, and the checks
// of every screen they capture (cut, overlapping or faint texts).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ScreenTourFeed.h"
#include "Legibility.h"
#include "app/MainWindow.h"
#include "core/MessageBox.h"
#include "core/Units.h"
#include "dialogs/dlgOracle.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/PngWriter.h"
#include "platform/screen/TextRecord.h"
#include "platform/window/Window.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "ui/WhereAmI.h"
#include "ui/WindowControl.h"
#include "ui/WndForm.h"

namespace screentour {

// ---- the main thread's steps

inline std::atomic<int> delayed{0};

inline void RunFunction(void* p) {
  auto* fn = static_cast<std::function<void()>*>(p);
  (*fn)();
  delete fn;
}

inline void Post(std::function<void()> f) { event_queue->Push(Event(RunFunction, new std::function<void()>(std::move(f)))); }

// After ms, on the main thread; the loop goes on meanwhile.
inline void Later(int ms, std::function<void()> f) {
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
inline void When(std::function<bool()> ready, std::function<void()> next) {
  if (!ready()) {
    Later(20, [ready, next] { When(ready, next); });
    return;
  }
  next();
}

inline std::string (*defaultWindowName)(const Window&) = nullptr;
inline std::string NameOfWindow(const Window& w) {
  if (const auto* c = dynamic_cast<const WindowControl*>(&w)) {
    if (c->GetWndName()[0] != '\0') return c->GetWndName();
  }
  return defaultWindowName != nullptr ? defaultWindowName(w) : std::string("window");
}

inline RasterPoint Centre(const Window* w) {
  RasterPoint p{w->GetWidth() / 2, w->GetHeight() / 2};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return p;
}

inline PixelRect ScreenRect(const Window* w) {
  RasterPoint p{0, 0};
  for (const Window* x = w; x != nullptr && x->parent != nullptr; x = x->parent) {
    p.x += x->position.x;
    p.y += x->position.y;
  }
  return {p.x, p.y, p.x + w->GetWidth(), p.y + w->GetHeight()};
}

inline void Click(const Window* w) {
  const RasterPoint p = Centre(w);
  event_queue->Push(Event(Event::MOUSE_DOWN, p));
  event_queue->Push(Event(Event::MOUSE_UP, p));
}

inline std::string Safe(const std::string& s) {
  std::string out;
  for (char c : s) out.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_');
  return out;
}

inline const char* PageName(int page) {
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
inline bool LeftAloneButton(const std::string& name) {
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
inline zvtest::UnitNames ChosenUnits() {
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
  int warningFixes_ = 0;  // fresh fixes until the zone warned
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
inline void DrainWarnings(std::function<void()> next) {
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

}  // namespace screentour
