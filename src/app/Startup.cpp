/*
 * Brings the program from its first log line to running threads, and returns false where the run
 * must end early. Startup fixes the order: folders and paths, a first profile and the window
 * through InitInstance, the start-up dialog, the data files, the devices and then the threads.
 * PreloadInitialisation runs twice, first to give the window its settings, then to load what the
 * dialog chose. GlobalRunning is set once the draw and calculation threads are created, and the
 * shutdown code reads it to tell an unfinished start from a running program.
 */
#include "app/Startup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/LDRotary.h"
#include "calc/Polar.h"
#include "calc/SnailTrail.h"
#include "calc/WindRotary.h"
#include "calc/task/Task.h"
#include "calc/task/TaskPoint.h"
#include "comm/ComCheck.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "app/CommandLine.h"
#include "core/Globals.h"
#include "core/FileProblems.h"
#include "app/InstallCheck.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "app/MainWindow.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/Radio.h"
#include "core/RuntimeLog.h"
#include "app/SettingsChange.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"
#include "platform/Tuning.h"
#include "core/Version.h"
#include "devices/DeviceRegistrations.h"
#include "app/dlgStartup.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "lib/FileReplace.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"
#include "lib/math/SineTable.h"
#include "logger/LiveTracker.h"
#include "navdb/Geoid.h"
#include "app/StartupSteps.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/airspace/AirspaceSonar.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/waypoints/AirfieldDetails.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/event/EventQueue.h"
#include "platform/os/Rotate.h"
#include "platform/os/SystemInfo.h"
#include "lib/Clock.h"
#include "platform/font/FontSet.h"
#include "ui/ButtonLabel.h"
#include "ui/FullScreen.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "core/MessageBox.h"
#include "core/ProgressDialog.h"
#include "ui/ScreenSetup.h"
#include "ui/SwitchToMapWindow.h"
#include "ui/WindowControl.h"

namespace {

const char* const kUserFolders[] = {"_Logger", "_Configuration", "_Tasks", "_Maps", "_Waypoints", "_Airspaces", "_Polars"};

// Anything already at the path counts as present, and a folder that cannot be made is only logged,
// so the start goes on without it. The full path serves the check and the log; the creating call
// takes the bare folder name.
void CreateUserFolders() {
  for (const char* folder : kUserFolders) {
    char path[MAX_PATH];
    if (!LocalPath(path, folder)) continue;
    struct stat st;
    if (stat(path, &st) == 0) continue;
    if (!CreateDirectoryIfAbsent(folder)) StartupStore("... cannot create folder <%s>", path);
  }
}

// A power cut while a file was being replaced leaves its temporary file
// beside it; nothing writes yet.
void RemoveStaleTemporaryFiles() {
  // The data directory itself comes first, then the user folders; the counts are summed for a
  // single log line.
  int removed = RemoveStaleTemporaries(ZVGetLocalPath());
  for (const char* folder : kUserFolders) {
    char path[MAX_PATH];
    if (LocalPath(path, folder)) removed += RemoveStaleTemporaries(path);
  }
  if (removed > 0) StartupStore(". Removed %d temporary files left by a power cut", removed);
}

// The start* paths begin as copies of the default* ones. LoadStartProfiles reads the start* files,
// which can be changed before it runs, while the shutdown saves to the default* files.
void SetProfilePaths() {
  LocalPath(defaultProfileFile, "_Configuration", "DEFAULT_PROFILE.prf");
  LocalPath(defaultAircraftFile, "_Configuration", "DEFAULT_AIRCRAFT.acf");
  LocalPath(defaultPilotFile, "_Configuration", "DEFAULT_PILOT.plt");
  LocalPath(defaultDeviceFile, "_Configuration", "DEFAULT_DEVICE.dvc");
  CopyTruncateString(startProfileFile, defaultProfileFile);
  CopyTruncateString(startAircraftFile, defaultAircraftFile);
  CopyTruncateString(startPilotFile, defaultPilotFile);
  CopyTruncateString(startDeviceFile, defaultDeviceFile);
}

void LogHost() {
  lscpu_init();
  if (!HaveSystemInfo) {
    StartupStore(". Host and Cpu informations not available%s", "");
    return;
  }
  const char* arch = SystemInfo_Architecture();
  const char* vendor = SystemInfo_Vendor();
  StartupStore(". Host: %s %s%s", arch ? arch : "Unknown", vendor ? vendor : "", "");
  StartupStore(". CPUs: #%d running at %d Mhz, %d bogoMips%s", SystemInfo_Cpus(), int(SystemInfo_Mhz()),
               int(SystemInfo_Bogomips()), "");
}

// The GPS time fields from the system clock, in UTC, until a fix arrives.
void SetGpsTimeFromSystem() {
  const time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  ScopeLock lock(CritSec_FlightData);
  GPS_INFO.NAVWarning = true;
  GPS_INFO.Hour = utc.tm_hour;
  GPS_INFO.Minute = utc.tm_min;
  GPS_INFO.Second = utc.tm_sec;
  GPS_INFO.Day = utc.tm_mday;
  // tm_mon counts from 0 and tm_year from 1900: March 2024 arrives as 2 and 124 and is stored as 3
  // and 2024.
  GPS_INFO.Month = utc.tm_mon + 1;
  GPS_INFO.Year = utc.tm_year + 1900;
  // Seconds since midnight UTC: 13:05:09 gives 46800 + 300 + 9 = 47109.
  GPS_INFO.Time = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
}

// Both orders end with startProfileFile; the three files before it change places.
void LoadStartProfiles(bool afterDialog) {
  if (afterDialog) {
    ZVProfileLoadStart(startPilotFile);
    ZVProfileLoadStart(startDeviceFile);
    ZVProfileLoadStart(startAircraftFile);
    ZVProfileLoadStart(startProfileFile);
  } else {
    ZVProfileLoadStart(startAircraftFile);
    ZVProfileLoadStart(startPilotFile);
    ZVProfileLoadStart(startDeviceFile);
    ZVProfileLoadStart(startProfileFile);
  }
}

void Progress(unsigned token) { CreateProgressDialog(MsgToken(token)); }

}  // namespace

// Shows nothing when no problem was recorded. Startup calls it once the window and threads are up,
// SettingsLeave after its reloads.
void ShowFileProblems() {
  const std::string text = TakeFileProblems();
  // The whole screen: the small box holds two lines, a file name with its
  // note takes two.
  if (!text.empty()) MessageBoxX(text.c_str(), MsgToken(2391), mbOk, true);
}

void BuildVersionLine() {
  std::snprintf(ZEVARO_Version, sizeof(ZEVARO_Version), "ZEVARO v%s.%s %s", ZEVARO_VERSION_MAJOR,
                ZEVARO_VERSION_MINOR, __DATE__);
}

void JoinCommandLine(int argc, const char* const* argv, char* buffer, unsigned size) {
  if (size == 0) return;
  buffer[0] = '\0';
  size_t used = 0;
  for (int i = 1; i < argc; ++i) {
    const size_t n = std::strlen(argv[i]);
    // The 2 covers the space and the final zero. With size 8, "-a" and "bcd" both fit: 0 + 2 + 2 =
    // 4, then 3 + 3 + 2 = 8. The loop stops at the first misfit, so later, shorter arguments are
    // dropped as well.
    if (used + n + 2 > size) break;  // an argument that does not fit whole is left out
    std::memcpy(buffer + used, argv[i], n);
    used += n;
    buffer[used++] = ' ';
    buffer[used] = '\0';
  }
}

// With ask true no dialog appears: the defaults and then the start files are loaded before
// InitInstance creates the window. With ask false the dialog runs, and the files chosen there are
// loaded without a reset, on top of the first pass.
void PreloadInitialisation(bool ask) {
  ZVReadLanguageFile(szLanguageFile);
  if (ask) {
    ZVProfileResetDefault();
    LoadStartProfiles(false);
    ZVProfileInitRuntime();
    InitCustomHardware();
    return;
  }

  FullScreen();
  int result;
  // A positive result shows the dialog again, 0 goes on, and a negative one leaves without loading
  // anything; Startup then looks at RUN_MODE.
  while ((result = dlgStartupShowModal()) > 0) {
  }
  if (result < 0) return;

  // PROFILE_RESET is a marker in place of a path: the defaults stand and none of the four start
  // files is read.
  if (std::strcmp(startProfileFile, "PROFILE_RESET") == 0) {
    StartupStore(". USER ASKED FOR PROFILE FULL RESET!%s", "");
    DoStatusMessage(MsgToken(1757));
    ZVProfileResetDefault();
  } else {
    LoadStartProfiles(true);
  }
  ZVProfileInitRuntime();
  // InitInstance made the fonts under the first profile pass; they are made again under the values
  // just loaded, and the labels are given the new one.
  InitZVFonts();
  ButtonLabel::SetFont(&MapWindowBoldFont);
  Message::InitFont();
  Progress(1206);
  ZVReadLanguageFile(szLanguageFile);
  InputEvents::readFile();
  InitCustomHardware();
}

bool InitInstance() {
  PreloadInitialisation(true);
  TopWindowStyle style;
  style.visible = true;
  style.enabled = true;
  style.double_clicks = true;
  MainWindow.Create("ZEVARO", PixelSize{ScreenSizeX, ScreenSizeY}, style);
  if (!MainWindow.IsDefined() || MainWindow.GetWidth() <= 0) {
    StartupStore(". FAILURE: Create main window%s", "");
    return false;
  }
  SetFormsMainWindow(&MainWindow);
  // The window may not get the size it asked for; the layout below uses the size it really has.
  ScreenSizeX = MainWindow.GetWidth();
  ScreenSizeY = MainWindow.GetHeight();
  // The answer is ignored: this first call records the size that later calls compare with.
  ScreenHasChanged();
  InitZVScreen();
  InitZVFonts();
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();
  ZVObjects_Create();
  const PixelRect whole{0, 0, ScreenSizeX, ScreenSizeY};
  ButtonLabel::CreateButtonLabels(whole);
  ButtonLabel::SetFont(&MapWindowBoldFont);
  Message::Initialize(whole);
  MainWindow.Show();
  return true;
}

bool Startup(const char* szCmdLine) {
  BuildVersionLine();
  StartupStore("------------------------------------------------------------");
  StartupStore(". Starting %s %s%s", ZEVARO_Version, "KOBO", "");

  EnableSoundModes = true;
  ZVSound("ZV_CONNECT.WAV");

  Globals_Init();

  StartupLogFreeRamAndStorage();
  LogHost();

  ZVRunStartEnd(true);
  // No window exists yet, so the flag keeps the warning for the end of Startup.
  if (!CheckDataDir()) WarningHomeDir = true;
  InstallSystem();
  CreateUserFolders();
  RemoveStaleTemporaryFiles();
  InstallUserData();

  SetProfilePaths();

  if (!ZEVAROGetOpts(szCmdLine)) return false;

  InitSineTable();

  if (!InitInstance()) {
    StartupStore("++++++ InitInstance failed, program terminated!%s", "");
    return false;
  }

  // Held until Startup returns, on the early exit below too.
  ScopeLockScreen orientation;

  InitRadioDefaults();

  {
    ScopeLock lock(CritSec_TaskData);
    std::fill(std::begin(Task), std::end(Task), TASK_POINT{});
    std::fill(std::begin(StartPoints), std::end(StartPoints), START_POINT{});
  }
  ClearTask();
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
  }
  // No thread runs yet: the trails start empty with the logging step's times.
  ResetLoggingState();

  InitCalculations(&GPS_INFO, &CALCULATED_INFO);
  OpenGeoid();

  PreloadInitialisation(false);

  // BeforeShutdown sets RUN_SHUTDOWN when it is called while GlobalRunning is still false, as from
  // the dialog's exit. The draw and calculation threads do not exist yet.
  if (RUN_MODE == RUN_EXIT || RUN_MODE == RUN_SHUTDOWN) {
    // A termination signal on the start-up screen ends as any signal does.
    realexitforced = !(event_queue != nullptr && event_queue->IsQuit());
    return false;
  }

  // Has to follow the clearing of GPS_INFO above, which would wipe these fields.
  SetGpsTimeFromSystem();

  CalculateNewPolarCoef();
  GlidePolar::SetBallast();

  if (AircraftCategory == umParaglider) {
    Progress(1210);
    zv::SleepMS(200);
  }
  if (RUN_MODE == RUN_SIM) {
    Progress(1211);
    zv::SleepMS(200);
  }
  Progress(SetSoundVolume() ? 1214 : 1215);

  LockTerrainDataGraphics();
  RasterTerrain::OpenTerrain();
  UnlockTerrainDataGraphics();

  ReadWayPoints();
  StartupStore(". LOADED %d WAYPOINTS + %u virtuals%s", int(WayPointList.size()) - NUMRESWP, unsigned(NUMRESWP), "");

  InitLDRotary(&rotaryLD);
  InitWindRotary(&rotaryWind);
  MapWindow::zoom.Reset();
  InitZEVARO();
  ReadAirfieldFile();
  SetHome(false);

  ZVReadLanguageFile(szLanguageFile);

  Progress(399);
  CAirspaceManager::Instance().ReadAirspaces();
  CAirspaceManager::Instance().SortAirspaces();
  OpenTopology();
  Progress(1808);
  OpenFLARMDetails();
  Progress(1217);

  RegisterAllDevices();

  ComCheck_Init();
  devInit();
  LiveTrackerInit();
  GlidePolar::SetBallast();
  Progress(1218);

  DoSunEphemeris(GPS_INFO.Longitude, GPS_INFO.Latitude);

  MapWindow::SetMainWindow(&MainWindow);
  MapWindow::CreateDrawingThread();
  zv::SleepMS(50);
  SwitchToMapWindow();
  CreateCalculationThread();

  ProgramStarted = psInitDone;
  // From here on BeforeShutdown takes its full path and StopThreadsAfterSignal acts.
  GlobalRunning = true;
  // The draw thread waits for this state: it starts the first frame now.
  MapWindow::RequestFastRefresh();
  SonarSoundPlayer = ZVSound;
  InitAirspaceSonar();

  if (WarningHomeDir) {
    MessageBoxX(ZVGetLocalPath(), MsgToken(1209), mbOk);
    WarningHomeDir = false;
  }
  ShowFileProblems();

  // A car gets neither the altitude warning nor the lock. The warning needs a value below 500, so
  // 500 itself passes; the lock is for paragliders in RUN_FLY.
  if (AircraftCategory != umParaglider && AircraftCategory != umCar) {
    if (SAFETYALTITUDEARRIVAL < 500) MessageBoxX(MsgToken(155), "Warning!", mbOk);
  } else if (AircraftCategory == umParaglider && RUN_MODE == RUN_FLY) {
    LockMode(2);
    if (LockModeStatus) {
      DoStatusMessage(MsgToken(962));
      DoStatusMessage(MsgToken(1380));
    }
  }
  return true;
}
