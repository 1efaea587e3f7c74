#include "app/SettingsChange.h"

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/RecentList.h"
#include "calc/task/Task.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "dialogs/dlgConfiguration.h"
#include "draw/MapWindow.h"
#include "draw/TerrainRenderer.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/font/FontSet.h"
#include "ui/ButtonLabel.h"
#include "ui/ScreenSetup.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "core/ProgressDialog.h"
#include "ui/SwitchToMapWindow.h"

namespace {

// Saves and clears the task, reads the waypoints again, picks the home and
// loads the task back; with waypointsChanged also the recent and
// nearest lists.
void ReloadWaypointFiles(bool waypointsChanged) {
  // The task refers to waypoints by index: keep it across the new list.
  const bool hadTask = SaveDefaultTask();
  ClearTask();
  ReadWayPoints();
  const int real = static_cast<int>(WayPointList.size()) - NUMRESWP;
  StartupStore(". RELOADED %d WAYPOINTS + %u virtuals", real > 0 ? real : 0,
               static_cast<unsigned>(NUMRESWP));
  SetHome(true);
  if (waypointsChanged) {
    SaveRecentList();
    LoadRecentList();
    LastDoRangeWaypointListTime = 0;
    RangeLandableNumber = 0;
    RangeTurnpointNumber = 0;
    CommonNumber = 0;
    RangeAirportNumber = 0;
    SortedNumber = 0;
    ZVForceDoCommon = true;
    ZVForceDoNearest = true;
    ZVForceDoRecent = true;
  }
  // Without a task, the one saved before is not brought back unasked.
  if (hadTask) InputEvents::eventTaskLoad("Default.zvt");
}

// Closes, reads and sorts the airspaces.
void ReloadAirspaceFiles() {
  CAirspaceManager& airspaces = CAirspaceManager::Instance();
  airspaces.CloseAirspaces();
  airspaces.ReadAirspaces();
  airspaces.SortAirspaces();
}

}  // namespace

void SystemConfiguration(short mode) {
  if (RUN_MODE != RUN_SIM && LockSettingsInFlight && CALCULATED_INFO.Flying) {
    DoStatusMessage("Settings locked in flight", nullptr, true);
    return;
  }
  SettingsEnter();
  dlgConfigurationShowModal(mode);
  SettingsLeave();
}

void SettingsEnter() {
  MenuActive = true;
  MapWindow::SuspendDrawingThread();
  ClearChangeFlags();
}

void SettingsLeave() {
  if (!GlobalRunning) return;

  SwitchToMapWindow();
  LockFlightData();
  LockTaskData();
  MenuActive = false;

  if (MAPFILECHANGED) {
    // A map file of the old form carries the other data files too.
    if (ZVTopo == 0) {
      AIRSPACEFILECHANGED = true;
      AIRFIELDFILECHANGED = true;
      WAYPOINTFILECHANGED = true;
      TERRAINFILECHANGED = true;
    }
    TOPOLOGYFILECHANGED = true;
  }

  if (TERRAINFILECHANGED) {
    LockTerrainDataGraphics();
    // The shaded image and its heights belong to the old grid.
    CloseTerrainRenderer();
    RasterTerrain::CloseTerrain();
    RasterTerrain::OpenTerrain();
    UnlockTerrainDataGraphics();
    MapWindow::ForceVisibilityScan = true;
  }

  if (WAYPOINTFILECHANGED || AIRFIELDFILECHANGED) ReloadWaypointFiles(WAYPOINTFILECHANGED);

  if (TOPOLOGYFILECHANGED) {
    LockTerrainDataGraphics();
    CloseTopology();
    OpenTopology();
    UnlockTerrainDataGraphics();
    MapWindow::ForceVisibilityScan = true;
  }

  if (AIRSPACEFILECHANGED) {
    ReloadAirspaceFiles();
    MapWindow::ForceVisibilityScan = true;
  }

  if (POLARFILECHANGED) {
    CalculateNewPolarCoef();
    GlidePolar::SetBallast();
  }

  if (AIRFIELDFILECHANGED || AIRSPACEFILECHANGED || WAYPOINTFILECHANGED || TERRAINFILECHANGED ||
      TOPOLOGYFILECHANGED) {
    CloseProgressDialog();
    SwitchToMapWindow();
  }

  UnlockTaskData();
  UnlockFlightData();

  // The screen is rebuilt under the map's surface lock, which ranks before
  // the data locks: so only once they are released.
  if (FONTSCHANGED || SNAILCHANGED || AIRCRAFTTYPECHANGED) ReinitScreen();

  if (RUN_MODE != RUN_SIM && COMPORTCHANGED) ZVForceComPortReset = true;

  MapWindow::ResumeDrawingThread();
  // Asked once the data locks are released.
  ShowFileProblems();
}

bool ScreenHasChanged() {
  static bool recorded = false;
  static PixelSize last;
  const PixelSize now = MainWindowSize();
  if (!recorded) {
    recorded = true;
    last = now;
    return false;
  }
  if (now == last) return false;
  last = now;
  StartupStore("... SCREEN RESOLUTION CHANGE DETECTED: %d x %d", now.cx, now.cy);
  return true;
}

void ReinitScreen() {
  InputEvents::setMode("default");
  MapWindow::SuspendDrawingThread();
  ScopeLock surface(MapWindow::Surface_Mutex);

  const PixelSize size = MainWindowSize();
  ScreenSizeX = size.cx;
  ScreenSizeY = size.cy;
  const PixelRect screen{0, 0, size.cx, size.cy};

  InitZVScreen();
  ZVApplyScreenSizeDefaults();
  ZVObjects_Delete();
  ZVObjects_Create();
  ButtonLabel::Destroy();
  ButtonLabel::CreateButtonLabels(screen);
  InitZVFonts();
  ButtonLabel::SetFont(&MapWindowBoldFont);
  Message::Destroy();
  Message::Initialize(screen);

  LockTerrainDataGraphics();
  CloseTerrainRenderer();
  UnlockTerrainDataGraphics();

  MapWindow::UpdateActiveScreenZone(screen);

  // Everything that caches screen geometry computes it again.
  Reset_Single_DoInits(MDI_DRAWZEVLOOK);
  Reset_Single_DoInits(MDI_DRAWTRI);
  Reset_Single_DoInits(MDI_DRAWHSI);
  for (int i = MDI_DRAWFLARMTRAFFIC; i <= MDI_DRAWVARIO; ++i) Reset_Single_DoInits(i);
  for (int i = MDI_PROCESSVIRTUALKEY; i <= MDI_MAPWPVECTORS; ++i) Reset_Single_DoInits(i);
  Reset_Single_DoInits(MDI_MAPASP);
  Reset_Single_DoInits(MDI_MAPRADAR);
  Reset_Single_DoInits(MDI_FLARMRADAR);
  Reset_Single_DoInits(MDI_DRAWBOTTOMBAR);
  Reset_Single_DoInits(MDI_DRAWFLIGHTMODE);
  Reset_Single_DoInits(MDI_DRAWTASK);

  TopSize = 0;
  MapWindow::Initialize();
  MapWindow::ResumeDrawingThread();
}
