/*
 * Ends a run in stages. BeforeShutdown or, after a signal, StopThreadsAfterSignal saves the user's
 * data and stops the threads; Shutdown then frees the user interface, and HandOverDevice decides
 * what the device does next. GlobalRunning links the stages: the first stop clears it, so
 * StopThreadsAfterSignal does nothing after a full BeforeShutdown. Saving comes before closing,
 * since the closed databases hold what is saved.
 */
#include "app/Shutdown.h"

#include <unistd.h>

#include <ctime>

#include "calc/Calculations.h"
#include "calc/RecentList.h"
#include "calc/task/Task.h"
#include "calc/task/TaskPoint.h"
#include "comm/Device.h"
#include "comm/Sound.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "app/InstanceLock.h"
#include "core/Language.h"
#include "app/MainWindow.h"
#include "core/Profile.h"
#include "core/RuntimeLog.h"
#include "platform/KoboPower.h"
#include "platform/Tuning.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/TerrainRenderer.h"
#include "logger/LiveTracker.h"
#include "logger/LogBook.h"
#include "logger/Logger.h"
#include "navdb/Geoid.h"
#include "app/StartupSteps.h"
#include "app/dlgStartup.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/airspace/AirspaceSonar.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/WaypointStore.h"
#include "lib/Clock.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "ui/ButtonLabel.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "core/ProgressDialog.h"
#include "ui/ScreenSetup.h"
#include "ui/WindowControl.h"

namespace {

void Progress(unsigned token) { CreateProgressDialog(MsgToken(token)); }

}  // namespace

void BeforeShutdown() {
  Progress(1219);
  ZVSound("ZV_DISCONNECT.WAV");
  zv::SleepMS(500);

  // Startup has not reached its end, so no logger, profile or task is saved. RUN_SHUTDOWN is what
  // makes Startup return false after its dialog.
  if (!GlobalRunning) {
    StartupStore(". Quick shutdown requested before terminating startup%s", "");
    RUN_MODE = RUN_SHUTDOWN;
    CloseCalculations();
    CloseGeoid();
    DeInitCustomHardware();
    ZVRunStartEnd(false);
    CloseProgressDialog();
    return;
  }

  LogWithTimeText(". Entering shutdown %s%s");
  MapWindow::Event_Pan(0);
  DeinitAirspaceSonar();
  GlobalRunning = false;

  Progress(1220);
  UpdateLogBook(false);
  guiStopLogger(true);

  Progress(1221);
  ZVPilotSave(defaultPilotFile);
  ZVAircraftSave(defaultAircraftFile);
  ZVProfileSave(defaultProfileFile);
  ZVDeviceSave(defaultDeviceFile);
  SaveRecentList();

  Progress(1219);
  MapWindow::CloseDrawingThread();
  // Set after GlobalRunning is cleared, so a thread woken by it finds the run ended.
  dataTriggerEvent.set();

  Progress(1222);
  // Must come before the block below, which empties the task and closes the waypoints its points
  // refer to by index.
  SaveDefaultTask();
  {
    ScopeLock lock(CritSec_TaskData);
    Task[0].Index = -1;
    ActiveTaskPoint = -1;
    AATEnabled = false;
    CloseWayPoints();
  }

  Progress(1219);
  {
    ScopeLock lock(CritSec_TerrainDataGraphics);
    CloseTopology();
    CloseTerrainRenderer();
    RasterTerrain::CloseTerrain();
  }
  LiveTrackerShutdown();

  StartupStore(". Stop COM devices%s", "");
  devCloseAll();
  CloseFLARMDetails();

  ProgramStarted = psInitInProgress;
  Message::Destroy();
  ButtonLabel::Destroy();
  CAirspaceManager::Instance().CloseAirspaces();

  // The calculation thread has to be finished before the calculations and the geoid are closed
  // under it.
  WaitThreadCalculation();
  CloseCalculations();
  CloseGeoid();
  DeInitCustomHardware();

  if (RUN_MODE == RUN_FLY) {
    for (int i = 0; i < NUMDEV; ++i) {
      const DeviceDescriptor_t& d = DeviceList[i];
      if (d.Status != 0)
        StartupStore(". ComPort %d: status=%d Rx=%u Tx=%u ErrRx=%u ErrTx=%u\r\n", i + 1, d.Status, d.Rx, d.Tx, d.ErrRx,
                     d.ErrTx);
    }
  }

  LogWithTimeText(". Finished shutdown %s%s");
  ZVRunStartEnd(false);
  MainWindow.PostQuit();
}

// Unlike BeforeShutdown, this shows no progress and leaves the waypoints, terrain and airspaces
// loaded; it only saves and stops.
void StopThreadsAfterSignal() {
  if (!GlobalRunning) return;
  StartupStore(". Termination signal: stopping the threads%s", "");
  DeinitAirspaceSonar();
  GlobalRunning = false;
  // The e-reader's power-off and low-battery shutdown come as SIGTERM: the
  // flight log is closed, signed and named, the profiles and the task saved,
  // as the close does, while the threads still run.
  UpdateLogBook(false);
  guiStopLogger(true);
  ZVPilotSave(defaultPilotFile);
  ZVAircraftSave(defaultAircraftFile);
  ZVProfileSave(defaultProfileFile);
  ZVDeviceSave(defaultDeviceFile);
  SaveRecentList();
  MapWindow::CloseDrawingThread();
  dataTriggerEvent.set();
  SaveDefaultTask();
  LiveTrackerShutdown();
  devCloseAll();
  ProgramStarted = psInitInProgress;
  WaitThreadCalculation();
}

void Shutdown() {
  SetFormsMainWindow(nullptr);
  MainWindow.Destroy();
  // A repeat after a full BeforeShutdown, but the first call on the signal path.
  Message::Destroy();
  CloseProgressDialog();
  DeInitZVFonts();
  ZVObjects_Delete();
  ZVUnloadProfileBitmaps();
  ZVUnloadFixedBitmaps();
  ZVUnloadMessage();
  InputEvents::UnloadString();
  MapWindow::FreeSlot();
  // Released last, so that another instance can start only after everything above is freed.
  ZevaroInstanceLock.Release();
}

void HandOverDevice() {
  if (RestartToNickel) {
    KoboExecNickel();
    return;
  }
  char marker[MAX_PATH];
  // Without a usable path the marker is left alone, and the device powers off all the same.
  if (LocalPath(marker, "kobo", "start_nickel")) unlink(marker);
  KoboPowerOff();
}
