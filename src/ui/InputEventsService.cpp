// The named actions of Service: announcements bound to glide-computer
// events, toggles and maintenance actions. Names are matched exactly, in
// table order. The names whose dialogs, page layers or system actions are
// not built yet are known and do nothing (the handler stays marked not
// built until they act).
#include <cmath>
#include <cstring>

#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapWindow.h"
#include "ui/InputEvents.h"

namespace {

void Status(unsigned token) { DoStatusMessage(MsgToken(token), nullptr, false); }

void TakeOff() {
  if (AircraftCategory == 2)
    Status(571);
  else if (RUN_MODE == RUN_SIM)
    Status(930);
  ZVSound("ZV_TAKEOFF.WAV");
}

void Landing() {
  Status(931);
  ZVSound("ZV_LANDING.WAV");
}

void TaskStart() {
  TaskStartMessage();
  ZVSound("ZV_TASKSTART.WAV");
}

void TaskFinish() {
  TaskFinishMessage();
  ZVSound("ZV_TASKFINISH.WAV");
}

void TaskNextWaypoint() {
  DoStatusMessage(MsgToken(461));
  ZVSound("ZV_TASKPOINT.WAV");
}

void ToggleOrbiter() {
  Orbiter = Orbiter ? 0 : 1;
  DoStatusMessage(MsgToken(Orbiter ? 867 : 868));
}

void ToggleShading() { Shading = Shading ? 0 : 1; }

void ToggleTotalEnergy() {
  UseTotalEnergy = !UseTotalEnergy;
  DoStatusMessage(MsgToken(UseTotalEnergy ? 1667 : 1668));
}

void TerrainRampUp() {
  TerrainRamp = TerrainRamp >= 15 ? 0 : static_cast<short>(TerrainRamp + 1);
  MapWindow::RefreshMap();
}

void TerrainRampDown() {
  TerrainRamp = TerrainRamp <= 0 ? 15 : static_cast<short>(TerrainRamp - 1);
  MapWindow::RefreshMap();
}

void ClearAlternates() {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    Alternate1 = -1;
    Alternate2 = -1;
    RefreshTask();
  }
  DoStatusMessage(MsgToken(177));
}

void PanReposition() {
  if (RUN_MODE != RUN_SIM) return;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    GPS_INFO.Latitude = MapWindow::PanLatitude;
    GPS_INFO.Longitude = MapWindow::PanLongitude;
  }
  LastDoRangeWaypointListTime = 0;
  ZVSound("ZV_BEEP1.WAV");
  MapWindow::ForceVisibilityScan = true;
  MapWindow::ForceRenderMap = true;
}

void ReverseTaskAsked() {
  bool valid;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    valid = ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1);
  }
  if (!valid) {
    MessageBoxX(MsgToken(468), MsgToken(1851), mbOk);
    return;
  }
  // ReverseTask takes the flight data, then the task data.
  if (MessageBoxX(MsgToken(1852), MsgToken(1851), mbYesNo) == IdYes) ReverseTask();
}

void LoadDefaultTask() {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  DefaultTask();
}

// Compared in hundredths: sums of 0.05 steps are not exact (1.45 reached
// from 1.0 is a little above 1.45).
long Hundredths(double v) { return std::lround(v * 100); }

void LighterTerrain() {
  if (Hundredths(TerrainWhiteness) <= 145) TerrainWhiteness = static_cast<double>(Hundredths(TerrainWhiteness) + 5) / 100;
}

void DarkerTerrain() {
  if (Hundredths(TerrainWhiteness) >= 55) TerrainWhiteness = static_cast<double>(Hundredths(TerrainWhiteness) - 5) / 100;
}

void NotBuilt() {}

struct Service {
  const char* name;
  void (*run)();
};

const Service services[] = {
    {"TAKEOFF", TakeOff},
    {"LANDING", Landing},
    {"GPSRESTART", [] { Status(928); }},
    {"TASKSTART", TaskStart},
    {"TASKFINISH", TaskFinish},
    {"TASKNEXTWAYPOINT", TaskNextWaypoint},
    {"ORBITER", ToggleOrbiter},
    {"TASKCONFIRMSTART", NotBuilt},  // the start confirmation dialog
    {"SHADING", ToggleShading},
    {"OVERLAYS", NotBuilt},  // multimap overlays
    {"LOCKMODE", NotBuilt},
    {"UTMPOS", NotBuilt},
    {"ORACLE", NotBuilt},  // the where-am-I dialog
    {"TOTALEN", ToggleTotalEnergy},
    {"TERRCOL", TerrainRampUp},
    {"TERRCOLBACK", TerrainRampDown},
    {"LOGBTXT", NotBuilt},
    {"LOGBLST", NotBuilt},
    {"IGCFILE", NotBuilt},
    {"LOGBRESET", NotBuilt},
    {"SSINV90", NotBuilt},  // screen rotation
    {"SSINV180", NotBuilt},
    {"SAVESYS", NotBuilt},  // the profile save dialog
    {"SAVEPIL", NotBuilt},
    {"SAVEAIR", NotBuilt},
    {"SAVEDEV", NotBuilt},
    {"CLEARALTERNATES", ClearAlternates},
    {"PANREPOS", PanReposition},
    {"MMTERRAIN", NotBuilt},  // multimap layers
    {"MMAIRSPACE", NotBuilt},
    {"MMTOPOLOGY", NotBuilt},
    {"MMWAYPOINTS", NotBuilt},
    {"MMOVERLAYS", NotBuilt},
    {"TASKFAI", NotBuilt},
    {"OPTIMODE", NotBuilt},  // custom keys
    {"SONAR", NotBuilt},
    {"CREDITS", NotBuilt},
    {"TASKREVERSE", ReverseTaskAsked},
    {"TERMINAL", NotBuilt},
    {"DEFTASK", LoadDefaultTask},
    {"LUMUP", LighterTerrain},
    {"LUMDOWN", DarkerTerrain},
};

}  // namespace

void InputEvents::eventService(const char* misc) {
  const char* name = misc ? misc : "";
  for (const Service& s : services) {
    if (strcmp(name, s.name) == 0) {
      s.run();
      return;
    }
  }
  DoStatusMessage("Unknown Service: ", name);
}
