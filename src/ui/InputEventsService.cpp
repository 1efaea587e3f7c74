// The named actions of Service: announcements bound to glide-computer
// events, toggles, small dialogs and maintenance actions. Names are matched
// exactly, in table order.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/PassRequests.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/StartAdvance.h"
#include "calc/task/Task.h"
#include "calc/task/TaskFile.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/LockMode.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "draw/InfoBoxes.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "lib/math/Utm.h"
#include "platform/os/FileUtil.h"
#include "logger/LogBook.h"
#include "platform/os/Rotate.h"
#include "ui/CustomKeys.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"

namespace {

void Status(unsigned token) { DoStatusMessage(MsgToken(token), nullptr, false); }

// The menus' own take-off message tells the pilot in every mode: a second
// "Take-off" in the simulator would show the one event twice.
void TakeOff() {
  if (AircraftCategory == 2) Status(571);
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

// The task saved at the last exit (or take-off) back in one tap; a task on
// screen is replaced only when the pilot agrees. Without that file, the home
// as a go-to.
void LoadDefaultTask() {
  char path[MAX_PATH];
  if (!DefaultTaskPath(path, sizeof path) || !File::Exists(path)) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    DefaultTask();
    return;
  }
  bool haveTask;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    haveTask = ValidTaskPoint(0);
  }
  if (haveTask && MessageBoxX(MsgToken(2392), MsgToken(2395), mbYesNo) != IdYes) return;
  CTaskFileHelper helper;
  if (helper.Load(path)) {
    DoStatusMessage(MsgToken(2393));
  } else {
    MessageBoxX(MsgToken(2394), MsgToken(2395), mbOk);
  }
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

// The calculation thread asks the pilot to confirm a start.
void ConfirmStart() {
  ZVSound("ZV_TASKSTART.WAV");
  double time, speed, altitude;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    time = CALCULATED_INFO.TaskStartTime;
    speed = CALCULATED_INFO.TaskStartSpeed;
    altitude = CALCULATED_INFO.TaskStartAltitude;
  }
  bool valid = false;
  dlgStartTaskShowModal(&valid, time, speed, altitude);
  if (valid) InputEvents::StartTaskConfirmed();
}

}  // namespace

// The start is recorded on copies of the records taken under the
// flight-data lock, and its derived values reach the shared record and the
// running pass through a pass request, or the pass's next write-back would
// undo them. StartTask raises no task event here: the announcement runs
// once, at the end.
void InputEvents::StartTaskConfirmed() {
  NMEA_INFO basic;
  DERIVED_INFO start;
  {
    // The fix of the moment of the answer, not of the question.
    CScopeLock lock(LockFlightData, UnlockFlightData);
    basic = GPS_INFO;
    start = CALCULATED_INFO;
  }
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ActiveTaskPoint = 0;
    StartTask(&basic, &start, true, false);
  }
  PostDerivedRequest([start](DERIVED_INFO& d) {
    d.TaskStartSpeed = start.TaskStartSpeed;
    d.TaskStartAltitude = start.TaskStartAltitude;
    d.ValidFinish = start.ValidFinish;
    d.TaskStartTime = start.TaskStartTime;
    d.LegStartTime = start.LegStartTime;
    d.CruiseStartLat = start.CruiseStartLat;
    d.CruiseStartLong = start.CruiseStartLong;
    d.CruiseStartAlt = start.CruiseStartAlt;
    d.CruiseStartTime = start.CruiseStartTime;
    d.AverageThermal = start.AverageThermal;
    d.WaypointBearing = start.WaypointBearing;
    d.timeCircling = start.timeCircling;
    d.timeCruising = start.timeCruising;
    d.TotalHeightClimb = start.TotalHeightClimb;
  });
  TaskStart();
}

namespace {

void ToggleScreenLock() {
  if (MessageBoxX(MsgToken(LockMode(1) ? 960 : 961), "", mbYesNo) != IdYes) return;
  if (!LockMode(2)) {
    DoStatusMessage(MsgToken(964));
    return;
  }
  if (AircraftCategory == 1) DoStatusMessage(MsgToken(962));
  DoStatusMessage(MsgToken(1601));
}

void ShowUtmPosition() {
  PlayResource("IDR_WAV_CLICK");
  double lat, lon;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    lat = GPS_INFO.Latitude;
    lon = GPS_INFO.Longitude;
  }
  int zone = 0;
  char band = '*';
  double easting = 0, northing = 0;
  LatLonToUtmWGS84(zone, band, easting, northing, lat, lon);
  // The conversion already adds half a metre for whole metres: cut the
  // fraction, rounding again would be a metre off half the time.
  char utm[100];
  snprintf(utm, sizeof(utm), "UTM %d%c  %.0f  %.0f", zone, band, std::floor(easting), std::floor(northing));
  char slat[40] = "", slon[40] = "";
  Units::LatitudeToString(lat, slat, sizeof(slat));
  Units::LongitudeToString(lon, slon, sizeof(slon));
  char position[100];
  snprintf(position, sizeof(position), "%s %s", slat, slon);
  // One after the other in the queue: no other thread's message comes between.
  CScopeLock lock(Message::Lock, Message::Unlock);
  Message::AddMessage(60000, MSG_AIRSPACE, utm);
  Message::AddMessage(60000, MSG_AIRSPACE, position);
}

void WhereAmI() {
  bool noFix;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    noFix = GPS_INFO.NAVWarning;
  }
  if (noFix) {
    DoStatusMessage(MsgToken(1702));
    return;
  }
  ZVSound("ZV_BELL.WAV");
  dlgOracleShowModal();
}

void ResetLogBooks() {
  if (MessageBoxX(MsgToken(1751), "", mbYesNo) != IdYes) return;
  ResetLogBook();
  DoStatusMessage(MsgToken(1752));
}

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
    {"TASKCONFIRMSTART", ConfirmStart},
    {"SHADING", ToggleShading},
    {"OVERLAYS", ToggleMultimapOverlays},
    {"LOCKMODE", ToggleScreenLock},
    {"UTMPOS", ShowUtmPosition},
    {"ORACLE", WhereAmI},
    {"TOTALEN", ToggleTotalEnergy},
    {"TERRCOL", TerrainRampUp},
    {"TERRCOLBACK", TerrainRampDown},
    {"LOGBTXT", [] { dlgChecklistShowModal(1); }},
    {"LOGBLST", [] { dlgChecklistShowModal(2); }},
    {"IGCFILE", dlgIgcFileShowModal},
    {"LOGBRESET", ResetLogBooks},
    {"SSINV90", [] { RotateScreen(90); }},
    {"SSINV180", [] { RotateScreen(180); }},
    {"SAVESYS", [] { dlgProfilesShowModal(0); }},
    {"SAVEPIL", [] { dlgProfilesShowModal(1); }},
    {"SAVEAIR", [] { dlgProfilesShowModal(2); }},
    {"SAVEDEV", [] { dlgProfilesShowModal(3); }},
    {"CLEARALTERNATES", ClearAlternates},
    {"PANREPOS", PanReposition},
    {"MMTERRAIN", ToggleMultimapTerrain},
    {"MMAIRSPACE", ToggleMultimapAirspace},
    {"MMTOPOLOGY", ToggleMultimapTopology},
    {"MMWAYPOINTS", ToggleMultimapWaypoints},
    {"MMOVERLAYS", ToggleMultimapOverlays},
    {"TASKFAI", ToggleDrawTaskFAI},
    {"OPTIMODE", [] { CustomKeyHandler(1061); }},
    {"SONAR", [] { CustomKeyHandler(1056); }},
    {"CREDITS", [] { dlgChecklistShowModal(3); }},
    {"TASKREVERSE", ReverseTaskAsked},
    {"TERMINAL", [] { dlgTerminal(0); }},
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
