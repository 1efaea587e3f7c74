/*
 * Defines the shared globals and fills them with start values. Storage begins zeroed; a constant
 * near the end runs the whole reset while the program is being loaded, and Globals_Init runs it
 * again, then lets the display finish. The reset goes through the settings' factory values first,
 * then the grouped state functions, which also write some variables defined elsewhere, and last
 * the custom menu and the display hook. The code here takes no lock, so a reset belongs to a time
 * when no other thread uses these globals.
 */
#include "core/GlobalsState.h"

#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "core/DisplayHooks.h"

// Definitions are zero; the start values are set by SetStateStartValues, once
// when the program is loaded and again by Globals_Init.

std::atomic<StartupState_t> ProgramStarted;
std::atomic<bool> GlobalRunning;
unsigned char RUN_MODE;
bool realexitforced;
bool WarningHomeDir;
int MenuTimeOut;
unsigned ZVHearthBeats;
bool EngineeringMenu;
bool DialogActive;
bool extGPSCONNECT;
bool DevIsCondor;
int SelectedDevice;
int PortMonitorMessages;
bool EnableSoundModes;
char strAssetNumber[100];
bool MenuActive;

char ZEVARO_Version[256];
char startProfileFile[MAX_PATH];
char startAircraftFile[MAX_PATH];
char startPilotFile[MAX_PATH];
char startDeviceFile[MAX_PATH];
char defaultProfileFile[MAX_PATH];
char defaultAircraftFile[MAX_PATH];
char defaultPilotFile[MAX_PATH];
char defaultDeviceFile[MAX_PATH];

double SPEEDMODIFY;
double LIFTMODIFY;
double TASKSPEEDMODIFY;
double DISTANCEMODIFY;
double ALTITUDEMODIFY;

double MACCREADY;
double BALLAST;
double BUGS;
double QNH;
double QFEAltitudeOffset;
double TakeOffSpeedThreshold;
double time_in_flight;
double time_on_ground;
bool WasFlying;
bool TakeOffWayPoint;
char TAKEOFFWP_Name[100];
char LANDINGWP_Name[100];
int Trip_Moving_Time;
int Trip_Steady_Time;
double Rotary_Speed;
double Rotary_Distance;
double ThLatitude;
double ThLongitude;
int NettoSpeed;

double POLAR[3];
double WEIGHTS[3];
double POLARV[3];
double POLARLD[3];

int ActiveTaskPoint;
char LastTaskFileName[MAX_PATH];
int PanTaskEdit;
int RealActiveWaypoint;
int ActiveGate;
bool AATEnabled;
bool AdvanceArmed;
double AATTaskLength;
bool EnableMultipleStartPoints;
int PGOpenTime;
int PGCloseTime;

int HomeWaypoint;
int AirfieldsHomeWaypoint;
int Alternate1;
int Alternate2;
int BestAlternate;
int ActiveAlternate;
int SelectedWaypoint;
int TeamCodeRefWaypoint;
double WpHome_Lat;
double WpHome_Lon;
// One slot more than the limit, so index MAXRANGELANDABLE is still inside the array; the lists
// below, up to RecentChecksum, follow the same pattern with their own limits.
int RangeLandableIndex[MAXRANGELANDABLE + 1];
int RangeAirportIndex[MAXRANGELANDABLE + 1];
int RangeTurnpointIndex[MAXRANGETURNPOINT + 1];
int SortedLandableIndex[MAXNEAREST + 1];
int SortedAirportIndex[MAXNEAREST + 1];
int SortedTurnpointIndex[MAXNEAREST + 1];
int CommonIndex[MAXCOMMON + 1];
int RecentIndex[MAXRECENT + 1];
unsigned RecentChecksum[MAXRECENT + 1];
short SortedMode[MAXSORTEDMODE];
int RangeLandableNumber;
int RangeAirportNumber;
int RangeTurnpointNumber;
int SortedNumber;
int CommonNumber;
int RecentNumber;
std::atomic<bool> NearestDataReady;
std::atomic<bool> CommonDataReady;
std::atomic<bool> RecentDataReady;
std::atomic<bool> ZVForceDoNearest;
std::atomic<bool> ZVForceDoCommon;
std::atomic<bool> ZVForceDoRecent;
bool ZVForceComPortReset;
bool ZVDoNotResetComms;
double LastDoRangeWaypointListTime;
std::atomic<double> LastDoNearest;
std::atomic<double> LastDoCommon;
double LastDoTraffic;
double LastDoThermalH;
int OvertargetMode;

int ZVNumTraffic;
int ZVNumAirspaces;
int ZVNumThermals;
int ZVTargetIndex;
int ZVTargetType;
int ZVTime_Real;
int ZVTime_Ghost;
int ZVTime_Zombie;
bool TeamFlarmTracking;
bool TeammateCodeValid;
char TeammateCode[10];
double TeammateLatitude;
double TeammateLongitude;
double LastFlarmCommandTime;

double NearestAirspaceHDist;
double NearestAirspaceVDist;
char NearestAirspaceName[100];
char NearestAirspaceVName[100];

bool LoggerActive;
std::atomic<bool> IGCWriteLock{false};

int ScreenSize;
int ScreenSizeX;
int ScreenSizeY;
int ScreenGeometry;
int ScreenDensity;
bool ScreenLandscape;
double Screen0Ratio;
int ScreenThinSize;
int TopSize;
int BottomGeom;
int BottomSize;
int GestureSize;
int AircraftMenuSize;
int CompassMenuSize;
bool DrawBottom;
int NumDataOptions;
int GlideBarOffset;
bool CommandResolution;
unsigned short LcdSize;
int DpiSize;
int ReferenceDpi;
unsigned CommandQuantization;

int DisplayOrientation;
int AltitudeMode;
short Shading;
short OutlinedTp;
short Orbiter;
int TrailActive;
int AutoWindMode;
int AutoMcMode;
int AutoAdvance;
bool SonarWarning;
bool UseTotalEnergy;
bool EnableNavBaroAltitude;
short TerrainRamp;
short BgMapColor;
bool BgMapColorTextBlack[10];
bool BlackScreen;
bool ZVTextBlack;
bool PGZoomTrigger;
bool RepeatWindCalc;
double LastZoomTrigger;
int ZVVarioSize;
bool LockModeStatus;
int GlobalModelType;

bool ExternalTriggerCruise;
bool ExternalTriggerCircling;
bool EnableExternalTriggerCruise;
bool ForceFinalGlide;
bool BallastTimerActive;

std::atomic<bool> HaveBatteryInfo;
short AltArrivMode;
std::atomic<int> PDABatteryPercent;
std::atomic<int> PDABatteryTemperature;
std::atomic<int> PDABatteryStatus;
std::atomic<int> PDABatteryFlag;

bool COMPORTCHANGED;
bool MAPFILECHANGED;
bool AIRSPACEFILECHANGED;
bool AIRFIELDFILECHANGED;
bool WAYPOINTFILECHANGED;
bool TERRAINFILECHANGED;
bool TOPOLOGYFILECHANGED;
bool POLARFILECHANGED;
bool FONTSCHANGED;
bool AIRCRAFTTYPECHANGED;
bool SNAILCHANGED;

double SimTurn;
double ThermalRadius;
double SinkRadius;
double SimNettoVario;
int Experimental1;
int Experimental2;

int ZVTopo;
int ZVWaterThreshold;

namespace {

// The program, its run mode and the menus.
void StartProgramState() {
  ProgramStarted = psInitInProgress;
  GlobalRunning = false;
  RUN_MODE = RUN_WELCOME;
  realexitforced = false;
  WarningHomeDir = false;
  MenuTimeOut = 0;
  ZVHearthBeats = 0;
  EngineeringMenu = false;
  DialogActive = false;
  extGPSCONNECT = false;
  DevIsCondor = false;
  SelectedDevice = 0;
  PortMonitorMessages = 0;
  EnableSoundModes = true;
  CopyTruncateString(strAssetNumber, "DUM");
  MenuActive = false;
}

// Units, the glide settings and the flight state.
void StartUnitsAndFlight() {
  // As multipliers, these turn m/s into knots or, for task speed, km/h, and metres into nautical
  // miles and feet: 10 m/s gives 19.44 and 36, 1852 m gives about 1.0, and 1000 m gives 3281.
  SPEEDMODIFY = 1.944;
  LIFTMODIFY = 1.944;
  TASKSPEEDMODIFY = 3.6;
  DISTANCEMODIFY = 0.00053996;
  ALTITUDEMODIFY = 3.281;

  MACCREADY = 0;
  BALLAST = 0;
  BUGS = 1.0;
  // The sea-level pressure of the standard atmosphere, in hPa.
  QNH = 1013.25;
  QFEAltitudeOffset = 0;
  GPSAltitudeOffset = 0;
  TakeOffSpeedThreshold = 0;
  time_in_flight = 0;
  time_on_ground = 20;
  WasFlying = false;
  TakeOffWayPoint = false;
  TAKEOFFWP_Name[0] = '\0';
  LANDINGWP_Name[0] = '\0';
  Trip_Moving_Time = 0;
  Trip_Steady_Time = 0;
  Rotary_Speed = 0;
  Rotary_Distance = 0;
  WindCalcSpeed = 0;
  ThLatitude = 1.0;
  ThLongitude = 1.0;
  NettoSpeed = 1000;
}

// A neutral polar until one is loaded.
void StartPolar() {
  for (double& p : POLAR) p = 0;
  WEIGHTS[0] = 250;
  WEIGHTS[1] = 70;
  WEIGHTS[2] = 100;
  // POLARV and POLARLD pair up by index: 21 m/s at a ratio of 33 means sinking 21 / 33 = 0.64 m/s,
  // and 40 m/s at 20 means 2 m/s. Change a speed only together with its ratio.
  POLARV[0] = 21;
  POLARV[1] = 27;
  POLARV[2] = 40;
  POLARLD[0] = 33;
  POLARLD[1] = 30;
  POLARLD[2] = 20;
}

// The task and its rules.
void StartTask() {
  // -1 stands for no point, because 0 is itself an index.
  ActiveTaskPoint = -1;
  PanTaskEdit = -1;
  RealActiveWaypoint = -1;
  ActiveGate = -1;
  AATEnabled = false;
  AdvanceArmed = false;
  AATTaskLength = 120;
  EnableMultipleStartPoints = false;
  PGOpenTime = 0;
  // The last second of the day, 24 * 3600 - 1, so with an opening time of 0 the window spans the
  // whole day.
  PGCloseTime = 86399;
  FAI28_45Threshold = 500000;
}

// Home, alternates and the nearest, common and recent lists.
void StartWaypointLists() {
  HomeWaypoint = -1;
  AirfieldsHomeWaypoint = -1;
  Alternate1 = -1;
  Alternate2 = -1;
  BestAlternate = -1;
  ActiveAlternate = -1;
  SelectedWaypoint = -1;
  TeamCodeRefWaypoint = -1;
  WpHome_Lat = 0;
  WpHome_Lon = 0;
  // The loop covers the whole array, the extra last slot too: 501 entries here. A slot left at
  // zero would read as waypoint 0, so zeroed storage is not enough for these lists.
  for (int& i : RangeLandableIndex) i = -1;
  for (int& i : RangeAirportIndex) i = -1;
  for (int& i : RangeTurnpointIndex) i = -1;
  for (int& i : SortedLandableIndex) i = -1;
  for (int& i : SortedAirportIndex) i = -1;
  for (int& i : SortedTurnpointIndex) i = -1;
  for (int& i : CommonIndex) i = -1;
  for (int& i : RecentIndex) i = -1;
  for (unsigned& c : RecentChecksum) c = 0;
  for (short& m : SortedMode) m = 1;
  // Has to follow the loop that sets all 25 entries to 1, which would otherwise undo it: page 16
  // sorts by 2, the bearing, while page 15 stays at 1, the distance.
  SortedMode[16] = SortedMode[22] = 2;
  RangeLandableNumber = 0;
  RangeAirportNumber = 0;
  RangeTurnpointNumber = 0;
  SortedNumber = 0;
  CommonNumber = 0;
  RecentNumber = 0;
  // Lowered so that no page takes the lists just emptied for fresh results.
  NearestDataReady = false;
  CommonDataReady = false;
  RecentDataReady = false;
  ZVForceDoNearest = false;
  ZVForceDoCommon = false;
  ZVForceDoRecent = false;
  ZVForceComPortReset = false;
  ZVDoNotResetComms = false;
  LastDoRangeWaypointListTime = 0;
  LastDoNearest = 0;
  LastDoCommon = 0;
  LastDoTraffic = 0;
  LastDoThermalH = 0;
  OvertargetMode = 0;
}

// Traffic, team, the nearest airspace and the logger.
void StartTrafficAirspaceLogger() {
  ZVNumTraffic = 0;
  ZVNumAirspaces = 0;
  ZVNumThermals = 0;
  ZVTargetIndex = -1;
  ZVTargetType = 0;
  ZVTime_Real = 15;
  ZVTime_Ghost = 60;
  ZVTime_Zombie = 180;
  TeamFlarmTracking = false;
  // The team code and position behind this flag keep their old contents; lowering the flag is what
  // marks them as not valid.
  TeammateCodeValid = false;
  LastFlarmCommandTime = 0;
  iFlarmDirection = 0;

  // A distance cannot be below 0, so -1 stays apart from a measured distance of 0.
  NearestAirspaceHDist = -1;
  NearestAirspaceVDist = 0;
  NearestAirspaceName[0] = '\0';
  NearestAirspaceVName[0] = '\0';
  AspPermanentChanged = 0;

  LoggerActive = false;
  // Left true, it would make the calculation thread go on holding back its fixes.
  IGCWriteLock = false;
}

// The screen geometry, set again once the screen is known.
void StartScreen() {
  // Do not add the command-line overrides, such as LcdSize or DpiSize, to this function: they have
  // to outlive the reset. The two corner menu sizes are not touched either and keep their values
  // until the screen set-up.
  ScreenSize = 0;
  ScreenSizeX = 0;
  ScreenSizeY = 0;
  ScreenGeometry = 0;
  ScreenDensity = 0;
  ScreenLandscape = false;
  Screen0Ratio = 1.0;
  ScreenThinSize = 1;
  TopSize = 0;
  BottomGeom = 0;
  BottomSize = 1;
  GestureSize = 60;
  DrawBottom = false;
  NumDataOptions = 0;
  GlideBarOffset = 0;
}

// Map display modes and the flight mode triggers.
void StartDisplayModes() {
  DisplayOrientation = 0;
  AltitudeMode = 0;
  Shading = 1;
  OutlinedTp = 0;
  Orbiter = 1;
  TrailActive = 1;
  AutoWindMode = 1;
  AutoMcMode = 3;
  AutoAdvance = 1;
  SonarWarning = true;
  UseTotalEnergy = false;
  EnableNavBaroAltitude = false;
  TerrainRamp = 0;
  BgMapColor = 0;
  // Index 3 gives false and index 4 gives true. The bound of 10 is written out and must follow the
  // array's size.
  for (int i = 0; i < 10; ++i) BgMapColorTextBlack[i] = i >= 4;
  BlackScreen = false;
  ZVTextBlack = false;
  PGZoomTrigger = false;
  RepeatWindCalc = false;
  LastZoomTrigger = 0;
  ZVVarioSize = 2;
  LockModeStatus = false;
  GlobalModelType = 10000;
  EnableFLARMMap = 0;

  ExternalTriggerCruise = false;
  ExternalTriggerCircling = false;
  EnableExternalTriggerCruise = false;
  ForceFinalGlide = false;
  BallastTimerActive = false;
}

// Battery, change flags and the simulator.
void StartDevicesAndSimulator() {
  // The flight computer fills one arrival-altitude slot only (at the
  // MacCready in use): nothing chooses another.
  AltArrivMode = 0;
  PDABatteryPercent = 100;
  PDABatteryTemperature = 0;
  PDABatteryStatus = 0;
  PDABatteryFlag = 0;

  // After a reset no change is waiting to be applied. Sharing the function avoids a second list of
  // flags that could fall behind the first.
  ClearChangeFlags();

  SimTurn = 0;
  ThermalRadius = 200;
  SinkRadius = 150;
  SimNettoVario = 0;
  Experimental1 = 0;
  Experimental2 = 0;
}

// Topology zooms, file names, device slots and the pilot.
void StartFilesAndPilot() {
  ZVTopo = 0;
  ZVWaterThreshold = 0;
  ZVMaxLabels = 0;
  // The list holds addresses, so the loop writes the globals themselves; a list of plain doubles
  // would only change copies.
  for (double* z : {&ZVTopoZoomCat05, &ZVTopoZoomCat10, &ZVTopoZoomCat20, &ZVTopoZoomCat30,
                    &ZVTopoZoomCat40, &ZVTopoZoomCat50, &ZVTopoZoomCat60, &ZVTopoZoomCat70,
                    &ZVTopoZoomCat80, &ZVTopoZoomCat90, &ZVTopoZoomCat100, &ZVTopoZoomCat110}) {
    *z = 0;
  }

  // The arrays decay to char pointers here, which lose the buffer size. Storing the terminator in
  // the first character needs no size, so buffers of different lengths can share the loop.
  for (char* f : {szPolarFile, szAirspaceFile, szAdditionalAirspaceFile, szWaypointFile,
                  szAdditionalWaypointFile, szTerrainFile, szAirfieldFile, szLanguageFile,
                  szInputFile, szMapFile}) {
    f[0] = '\0';
  }

  ResetDeviceSlotSettings();

  for (char* t : {AircraftType_Config, AircraftRego_Config, CompetitionClass_Config,
                  CompetitionID_Config, PilotName_Config, LiveTrackersrv_Config,
                  LiveTrackerusr_Config, LiveTrackerpwd_Config}) {
    t[0] = '\0';
  }
  LiveTrackerInterval = 0;

  // The reset to factory values leaves these alone.
  for (int i = 9; i < 14; ++i) InfoType[i] = 0;
}

// The neutral start values of the program's state, part by part.
void SetStateStartValues() {
  // A new global needs a line in one of these parts, or it starts at zero and keeps its last value
  // when Globals_Init runs again.
  StartProgramState();
  StartUnitsAndFlight();
  StartPolar();
  StartTask();
  StartWaypointLists();
  StartTrafficAirspaceLogger();
  StartScreen();
  StartDisplayModes();
  StartDevicesAndSimulator();
  StartFilesAndPilot();
}

// Settings get their factory values as the neutral ones; the reset replaces
// them again before any use.
void SetStartValues() {
  // Has to come before the state parts: where both write the same variable, the later write stays.
  // The other way round the factory value would win.
  ZVSetFactorySettings();
  SetStateStartValues();
  Reset_CustomMenu();
  CoreDisplayStartValues();
}

// Plain assignments only, so they may run while the program is loaded: code
// that runs before Startup (and tests) sees the start values too.
const bool startValuesSet = (SetStartValues(), true);

}  // namespace

void Globals_Init() {
  // The same steps already ran when the program was loaded. This run discards what changed in
  // between, but globals that no part mentions, such as the profile file paths and the version
  // line, are not reset by those parts.
  SetStartValues();
  // Comes last because the zoom mode is taken from the start values set just before; the load-time
  // run does not make this call.
  CoreDisplayGlobalsInit();
}

// Does not look at whether a change was applied: call it once the raised flags have been handled
// or are meant to be dropped, as in the start values, or the change is lost. A new change flag
// needs its line here too.
void ClearChangeFlags() {
  COMPORTCHANGED = false;
  MAPFILECHANGED = false;
  AIRSPACEFILECHANGED = false;
  AIRFIELDFILECHANGED = false;
  WAYPOINTFILECHANGED = false;
  TERRAINFILECHANGED = false;
  TOPOLOGYFILECHANGED = false;
  POLARFILECHANGED = false;
  FONTSCHANGED = false;
  AIRCRAFTTYPECHANGED = false;
  SNAILCHANGED = false;
}
