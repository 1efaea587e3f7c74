// The program's shared state: every global that is not a stored setting,
// with the start value Globals_Init gives it (noted where it is not 0, false
// or empty). Settings are in core/Settings.h.
#pragma once

#include <atomic>

#include "core/Sizes.h"

// ---- program state
enum StartupState_t {
  psInitInProgress = 0,
  psInitDone = 1,
  psFirstDrawDone = 2,
  psNormalOp = 3,
};

// Run modes of RUN_MODE.
enum : unsigned char {
  RUN_WELCOME = 0,
  RUN_DUALPROF = 1,
  RUN_PROFILE = 2,
  RUN_AIRCRAFT = 3,
  RUN_PILOT = 4,
  RUN_DEVICE = 5,
  RUN_EXIT = 8,
  RUN_SHUTDOWN = 9,
  RUN_FLY = 17,
  RUN_SIM = 33,
};

// Written and read by the main, draw and calculation threads.
extern std::atomic<StartupState_t> ProgramStarted;  // psInitInProgress
extern std::atomic<bool> GlobalRunning;
extern unsigned char RUN_MODE;
extern bool realexitforced;
extern bool WarningHomeDir;
extern int MenuTimeOut;
extern unsigned ZVHearthBeats;
extern bool EngineeringMenu;
extern bool DialogActive;
extern bool extGPSCONNECT;
extern bool DevIsCondor;
extern int SelectedDevice;
extern int PortMonitorMessages;
extern bool EnableSoundModes;        // true
extern char strAssetNumber[100];     // "DUM"
extern bool MenuActive;              // the configuration is open

// Version line and the profile files of this run.
extern char ZEVARO_Version[256];
extern char startProfileFile[MAX_PATH];
extern char startAircraftFile[MAX_PATH];
extern char startPilotFile[MAX_PATH];
extern char startDeviceFile[MAX_PATH];
extern char defaultProfileFile[MAX_PATH];
extern char defaultAircraftFile[MAX_PATH];
extern char defaultPilotFile[MAX_PATH];
extern char defaultDeviceFile[MAX_PATH];

// ---- unit factors, replaced from the unit settings
extern double SPEEDMODIFY;      // 1.944
extern double LIFTMODIFY;       // 1.944
extern double TASKSPEEDMODIFY;  // 3.6
extern double DISTANCEMODIFY;   // 0.00053996
extern double ALTITUDEMODIFY;   // 3.281

// ---- flight state
extern double MACCREADY;  // m/s
extern double BALLAST;    // fraction of the maximum ballast
extern double BUGS;       // 1.0
extern double QNH;        // 1013.25 hPa
extern double QFEAltitudeOffset;
extern double TakeOffSpeedThreshold;  // m/s
extern double time_in_flight;
extern double time_on_ground;  // 20
extern bool WasFlying;
extern bool TakeOffWayPoint;
extern char TAKEOFFWP_Name[100];
extern char LANDINGWP_Name[100];
extern int Trip_Moving_Time;
extern int Trip_Steady_Time;
extern double Rotary_Speed;
extern double Rotary_Distance;
extern double ThLatitude;   // 1.0
extern double ThLongitude;  // 1.0
extern int NettoSpeed;      // 1000

// ---- glide polar, replaced when the polar is loaded
extern double POLAR[3];    // 0, 0, 0
extern double WEIGHTS[3];  // 250, 70, 100
extern double POLARV[3];   // 21, 27, 40 m/s
extern double POLARLD[3];  // 33, 30, 20

// ---- task
extern int ActiveTaskPoint;     // -1
// The path of the last loaded task file; guarded by LockTaskData.
extern char LastTaskFileName[MAX_PATH];
extern int PanTaskEdit;         // -1
extern int RealActiveWaypoint;  // -1
extern int ActiveGate;          // -1
extern bool AATEnabled;
extern bool AdvanceArmed;
extern double AATTaskLength;  // 120 min
extern bool EnableMultipleStartPoints;
extern int PGOpenTime;   // s
extern int PGCloseTime;  // 86399 s

// ---- waypoints and nearest lists
extern int HomeWaypoint;           // -1
extern int AirfieldsHomeWaypoint;  // -1
extern int Alternate1;             // -1
extern int Alternate2;             // -1
extern int BestAlternate;          // -1
extern int ActiveAlternate;        // -1
extern int SelectedWaypoint;       // -1
extern int TeamCodeRefWaypoint;    // -1
extern double WpHome_Lat;
extern double WpHome_Lon;
// The waypoint lists of the list pages and the best alternate: waypoint
// indices, -1 in an empty slot. The calculation thread writes them under
// LockTaskData (calc/WaypointLists.h, calc/RecentList.h); other threads copy
// them under it.
constexpr int MAXRANGELANDABLE = 500;   // slots cleared; 499 are filled at most
constexpr int MAXRANGETURNPOINT = 500;
constexpr int MAXNEAREST = 50;
constexpr int MAXCOMMON = 50;
constexpr int MAXRECENT = 50;
constexpr int MAXSORTEDMODE = 25;       // one sort column per page value
extern int RangeLandableIndex[MAXRANGELANDABLE + 1];
extern int RangeAirportIndex[MAXRANGELANDABLE + 1];
extern int RangeTurnpointIndex[MAXRANGETURNPOINT + 1];
extern int SortedLandableIndex[MAXNEAREST + 1];
extern int SortedAirportIndex[MAXNEAREST + 1];
extern int SortedTurnpointIndex[MAXNEAREST + 1];
extern int CommonIndex[MAXCOMMON + 1];
extern int RecentIndex[MAXRECENT + 1];
extern unsigned RecentChecksum[MAXRECENT + 1];
// 0 name, 1 distance, 2 bearing, 3 glide ratio, 4 arrival; 1, and 2 for
// pages 16 and 22.
extern short SortedMode[MAXSORTEDMODE];
extern int RangeLandableNumber;
extern int RangeAirportNumber;
extern int RangeTurnpointNumber;
extern int SortedNumber;
extern int CommonNumber;
extern int RecentNumber;
// Set by the calculation thread, read and cleared by the pages and dialogs.
extern std::atomic<bool> NearestDataReady;
extern std::atomic<bool> CommonDataReady;
extern std::atomic<bool> RecentDataReady;
extern std::atomic<bool> ZVForceDoNearest;
extern std::atomic<bool> ZVForceDoCommon;
extern std::atomic<bool> ZVForceDoRecent;
extern bool ZVForceComPortReset;
extern bool ZVDoNotResetComms;
extern double LastDoRangeWaypointListTime;
// GPS time until which a page holds the nearest or common list back; 0 free.
extern std::atomic<double> LastDoNearest;
extern std::atomic<double> LastDoCommon;
extern double LastDoTraffic;
extern double LastDoThermalH;
extern int OvertargetMode;

// ---- traffic and team
extern int ZVNumTraffic;
extern int ZVNumAirspaces;
extern int ZVNumThermals;
extern int ZVTargetIndex;  // -1
extern int ZVTargetType;
extern int ZVTime_Real;    // 15 s
extern int ZVTime_Ghost;   // 60 s
extern int ZVTime_Zombie;  // 180 s
extern bool TeamFlarmTracking;
extern bool TeammateCodeValid;
// The partner's team code and the position computed from it; the team-code
// dialog and the pass use them under LockTaskData.
extern char TeammateCode[10];
extern double TeammateLatitude;
extern double TeammateLongitude;
extern double LastFlarmCommandTime;

// ---- airspace
extern double NearestAirspaceHDist;  // -1
extern double NearestAirspaceVDist;
extern char NearestAirspaceName[100];
extern char NearestAirspaceVName[100];

// ---- logger (the trails are calc/SnailTrail.h)
extern bool LoggerActive;
// The logger writes its header and declaration: the calculation thread holds
// its fixes back meanwhile.
extern std::atomic<bool> IGCWriteLock;

// ---- screen geometry, set by the screen set-up (ui/ScreenSetup.h) from the
// main window's size; the command line may give the size first
extern int ScreenSize;  // screen size class (ScreenSize_t)
extern int ScreenSizeX;
extern int ScreenSizeY;
extern int ScreenGeometry;
extern int ScreenDensity;
extern bool ScreenLandscape;
extern double Screen0Ratio;  // 1.0
extern int ScreenThinSize;   // 1
extern int TopSize;
extern int BottomGeom;
extern int BottomSize;   // 1
extern int GestureSize;  // 60
// The map's corner zones: the menu corner at the lower right, the two upper
// corners (pixels).
extern int AircraftMenuSize;
extern int CompassMenuSize;
extern bool DrawBottom;
extern int NumDataOptions;
extern int GlideBarOffset;
// Command-line overrides: they survive Globals_Init, which runs before the
// command line is read.
extern bool CommandResolution;
extern unsigned short LcdSize;
extern int DpiSize;
extern int ReferenceDpi;
extern unsigned CommandQuantization;

// ---- display state (run-time twins of stored settings, see ZVProfileInitRuntime)
extern int DisplayOrientation;
extern int AltitudeMode;
extern short Shading;     // 1
extern short OutlinedTp;
extern short Orbiter;     // 1
extern int TrailActive;   // 1
extern int AutoWindMode;  // 1
extern int AutoMcMode;    // 3
extern int AutoAdvance;   // 1
extern bool SonarWarning;  // true
extern bool UseTotalEnergy;
extern bool EnableNavBaroAltitude;
extern short TerrainRamp;
extern short BgMapColor;
extern bool BgMapColorTextBlack[10];  // false for colours 0 to 3, true for 4 to 9
extern bool BlackScreen;
extern bool ZVTextBlack;
extern bool PGZoomTrigger;
extern bool RepeatWindCalc;
extern double LastZoomTrigger;
extern int ZVVarioSize;  // 2
extern bool LockModeStatus;
extern int GlobalModelType;  // 10000

// ---- external triggers
extern bool ExternalTriggerCruise;
extern bool ExternalTriggerCircling;
extern bool EnableExternalTriggerCruise;
extern bool ForceFinalGlide;
extern bool BallastTimerActive;

// ---- battery: the main thread's reader writes them, the draw thread's
// monitor and the value formatter read them (each word on its own)
extern std::atomic<bool> HaveBatteryInfo;  // false until the battery is read
extern short AltArrivMode;       // 0: the arrival-altitude slot in use
extern std::atomic<int> PDABatteryPercent;  // 100
extern std::atomic<int> PDABatteryTemperature;
extern std::atomic<int> PDABatteryStatus;
extern std::atomic<int> PDABatteryFlag;

// ---- change flags: raised by whatever changes a setting, applied by SettingsLeave
extern bool COMPORTCHANGED;
extern bool MAPFILECHANGED;
extern bool AIRSPACEFILECHANGED;
extern bool AIRFIELDFILECHANGED;
extern bool WAYPOINTFILECHANGED;
extern bool TERRAINFILECHANGED;
extern bool TOPOLOGYFILECHANGED;
extern bool POLARFILECHANGED;
extern bool FONTSCHANGED;
extern bool AIRCRAFTTYPECHANGED;
extern bool SNAILCHANGED;
// Lowers every change flag.
void ClearChangeFlags();

// ---- simulator
extern double SimTurn;
extern double ThermalRadius;  // 200 m, the simulated thermal's core
extern double SinkRadius;     // 150 m, its sink ring
extern double SimNettoVario;
extern int Experimental1;
extern int Experimental2;

// ---- topology
extern int ZVTopo;  // 0: no topology of the current form loaded
extern int ZVWaterThreshold;

// Every state global to its start value and every setting to a neutral one;
// then the custom menu, the multimap flags and pages and the zoom mode.
void Globals_Init();
