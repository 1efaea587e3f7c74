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
#include "ScreenTourPlan.h"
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

using namespace screentour;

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
  // The zone among the airspaces near the map: on a loaded machine under the
  // sanitizers the map's first frame over the hold may come long after its
  // fix, and fresh fixes before it would not warn.
  tour.Add([&feeder](std::function<void()> next) {
    When([&feeder] {
      const Fix hold = feeder.HeldFix();
      return ZoneNear(hold.lat, hold.lon);
    }, next);
  });
  tour.Then([t, this] {
    SetTask();
    // The warnings from here on: the held fix, let down into the zone,
    // raises one, whatever the replay's flight did near it.
    AIRSPACEWARNINGS = warnings_;
    // The warning pass takes two cycles, more on a loaded machine under the
    // sanitizers: fixes until the zone warns, bounded only against a zone
    // that never does.
    int fixes = 0;
    while (fixes < 60 && !ZoneWarns()) {
      t->feeder_->Fresh();
      ++fixes;
    }
    t->warningFixes_ = fixes;
  });
  // The airspace warning: the main timer shows it once the zone warns.
  // Warnings queued behind it for the same airspace are taken off the
  // queue unseen (and one the timer showed meanwhile is closed unseen).
  tour.Add([t](std::function<void()> next) {
    auto polls = std::make_shared<int>(0);
    // Bounded only against a warning that never comes (the test says so).
    When([polls] { return !MainWindow.dialogs.empty() || ++*polls > 30000; }, [t, next] {
      if (MainWindow.dialogs.empty()) {
        std::printf("  no warning after %d fresh fixes; near airspaces:%s\n", t->warningFixes_, WarningState().c_str());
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
