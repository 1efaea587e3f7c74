// The screen tour's plan: the shipped menus and the chains of their
// buttons, the parts that take them, the task flown and the lists beside
// this folder's files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenTourDriver.h"
#include "calc/TimeGates.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "navdb/airspace/Airspace.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/InputEvents.h"

namespace screentour {

inline std::string EventName(InputEvents::pt2Event e) {
  for (int i = 0; i < InputEvents::getText2EventCount(); ++i)
    if (InputEvents::getText2Event(i)->event == e) return InputEvents::getText2Event(i)->text;
  return "?";
}

// The chain of a button: its events' names and arguments.
inline std::vector<std::string> Chain(int event) {
  std::vector<std::string> chain;
  for (int id = event, n = 0; id > 0 && n < 32; ++n) {
    const InputEvents::EventSTRUCT* e = InputEvents::getEvent(id);
    if (e == nullptr) break;
    chain.push_back(EventName(e->event) + (e->misc != nullptr && e->misc[0] != '\0' ? std::string(" ") + e->misc : ""));
    id = e->next;
  }
  return chain;
}

inline bool Begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Events a tour leaves alone: the Wi-Fi switch changes this machine's
// network at once, the GPS restart cuts the instruments off. The port
// restart and the factory profile ask first; the tour answers no.
inline bool LeftAlone(const std::string& e) { return Begins(e, "Service GPSRESTART") || Begins(e, "Wifi"); }

inline bool Toggles(const std::string& e) {
  return e.find("toggle") != std::string::npos || Begins(e, "InvertColor");
}

// The shipped menus, in the order the tour takes them.
const char* const kMenus[] = {"MENU_GLIDER.TXT", "MENU_PARAGLIDER.TXT", "MENU_CAR.TXT", "MENU_GA.TXT",
                              "MENU_OTHER.TXT", "DEFAULT_MENU.TXT"};

// The menus of the paraglider, car and general-aviation categories: each
// with its pages in a last part of its own, in its own category.
inline bool OwnCategory(const std::string& file) {
  return file == kMenus[1] || file == kMenus[2] || file == kMenus[3];
}
// Which of those parts takes the menu (0 paraglider, 1 car, 2 general aviation).
inline int OwnIndex(const std::string& file) {
  for (int c = 1; c <= 3; ++c)
    if (file == kMenus[c]) return c - 1;
  return -1;
}

// Reads a shipped menu as the program would: the aircraft category picks
// the file; the fallback is read as the pilot's own.
inline void ReadMenu(const std::string& file) {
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
inline bool ZoneWarns() {
  CAirspaceManager& m = CAirspaceManager::Instance();
  ScopeLock lock(m.MutexRef());
  for (const CAirspace* a : m.GetNearAirspacesRef())
    if (a->WarningLevel() == awRed && a->WarningAckLevel() < awRed) return true;
  return false;
}

// Whether an airspace over the place is among the near ones: the draw
// thread lists them from the map it drew, and only they warn.
inline bool ZoneNear(double latitude, double longitude) {
  CAirspaceManager& m = CAirspaceManager::Instance();
  ScopeLock lock(m.MutexRef());
  for (const CAirspace* a : m.GetNearAirspacesRef())
    if (a->IsHorizontalInside(longitude, latitude)) return true;
  return false;
}

// The near airspaces that warn at all, with level, acknowledged level and
// event, for a tour whose warning did not come.
inline std::string WarningState() {
  CAirspaceManager& m = CAirspaceManager::Instance();
  ScopeLock lock(m.MutexRef());
  std::string out;
  for (const CAirspace* a : m.GetNearAirspacesRef()) {
    if (a->WarningLevel() == awNone && a->WarningAckLevel() == awNone) continue;
    out += std::string(" ") + a->Name() + " level " + std::to_string(int(a->WarningLevel())) + " ack " +
           std::to_string(int(a->WarningAckLevel())) + " event " + std::to_string(int(a->WarningEvent())) + ";";
  }
  return out.empty() ? " none warns" : out;
}

// The paraglider pass flies a competition task: start gates (the first
// ten minutes on, the countdown running), the route optimiser, before the
// start.
inline bool competition = false;

// The three-point task: Aachen-Merzbrück, Bad Neuenahr, Hambach Süd, on its
// way to the finish (in the paraglider pass, before the start).
inline void SetTask() {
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

inline std::vector<std::string> ReadList(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream ss(line);
  for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
  return fields;
}

struct Size {
  int width, height;
  int part;  // from 0
};
inline void PrintTo(const Size& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " part " << s.part + 1 << " of " << kParts + kOwnParts;
}

}  // namespace screentour
