// Settings the pilot can change: loaded and saved by the profile files,
// factory values from ZVProfileResetDefault. A setting with a run-time twin
// is stored here under a name ending in _Config; the twin is in
// core/GlobalsState.h and ZVProfileInitRuntime copies one to the other.
#pragma once

#include "core/SettingRows.h"
#include "core/Sizes.h"

// The settings of core/SettingRows.h.
#define ZV_DECLARE_SETTING(type, variable, ...) extern type variable;
ZV_SETTING_ROWS(ZV_DECLARE_SETTING)
#undef ZV_DECLARE_SETTING

// ---- units, display and information boxes
extern int DisplayTextType;
extern int AltitudeMode_Config;
extern int SafetyAltitudeMode;
extern int DisplayOrientation_Config;
extern unsigned SpeedUnit_Config;
extern unsigned TaskSpeedUnit_Config;
extern unsigned DistanceUnit_Config;
extern unsigned AltitudeUnit_Config;
extern unsigned LiftUnit_Config;
// Each entry packs four item bytes, lowest first: circling, cruise, final
// glide, auxiliary.
extern int InfoType[14];
extern bool HideUnits;
extern short OverlaySize;
extern int OverColor;
extern short FontRenderer;
extern short GliderSymbol;
extern short MapBox;
extern short DeclutterMode;
extern short NewMapDeclutter;
extern short BarOpacity;
extern short BgMapColor_Config;
extern bool InverseInfoBox_Config;
extern bool UseTwoLines;
extern bool OverlayClock;
extern bool TrackBar;
extern unsigned ThermalBar;
extern short GlideBarMode;
extern short ArrivalValue;
extern int ZVVarioBar;
extern int ZVVarioVal;
extern int TpFilter;
extern int ZVMaxLabels;
extern short SnailScale;
extern short OutlinedTp_Config;
extern short Orbiter_Config;
extern short Shading_Config;
extern short TerrainRamp_Config;
extern short TerrainContrast;
extern short TerrainBrightness;
extern double TerrainWhiteness;
extern bool UseWindRose;
extern double AutoOrientScale;
extern bool UseUngestures;
extern bool IphoneGestures;
extern bool PressureHg;
extern bool UseGeoidSeparation;

// Arrow styles of Appearance.BestCruiseTrack.
enum : int { ctBestCruiseTrackDefault = 0, ctBestCruiseTrackAltA = 1 };

struct Appearance_t {
  int IndLandable;
  int BestCruiseTrack;  // ctBestCruiseTrack...
  bool InverseInfoBox;
  int InfoBoxModel;
};
extern Appearance_t Appearance;

// Bottom bar stripes (the settings ConfBB0 to ConfBB9) and the pages enabled
// for stepping, ConfIP[group][page] (UpdateConfIP builds it from the page
// settings ConfIP11 to ConfIP33: group 1 pages 0 to 6 ...).
extern bool ConfBB[10];
extern bool ConfBB0Auto;
extern bool ConfIP[10][10];
extern bool ConfIP11, ConfIP12, ConfIP13, ConfIP14, ConfIP15, ConfIP16, ConfIP17;
extern bool ConfIP21, ConfIP22, ConfIP23, ConfIP24;
extern bool ConfIP31, ConfIP32, ConfIP33;
extern short BottomMode;  // the current stripe

// Font size choices.
extern short FontMapTopology;
extern short FontMapWaypoint;
extern short FontInfopage1L;
extern short FontInfopage2L;
extern short FontBottomBar;
extern short FontCustom1;
extern short FontOverlayBig;
extern short FontOverlayMedium;
extern short FontVisualGlide;

// Topology zoom limits, in the distance unit's scale.
extern double ZVTopoZoomCat05;
extern double ZVTopoZoomCat10;
extern double ZVTopoZoomCat20;
extern double ZVTopoZoomCat30;
extern double ZVTopoZoomCat40;
extern double ZVTopoZoomCat50;
extern double ZVTopoZoomCat60;
extern double ZVTopoZoomCat70;
extern double ZVTopoZoomCat80;
extern double ZVTopoZoomCat90;
extern double ZVTopoZoomCat100;
extern double ZVTopoZoomCat110;

// ---- map
extern bool AutoZoom_Config;
extern bool EnableTrailDrift_Config;
extern int TrailActive_Config;
extern int EnableThermalLocator;
extern int WaypointsOutOfRange;
extern bool Flags_DrawTask;
extern bool Flags_DrawFAI;
extern int iFlarmDirection;
extern unsigned EnableFLARMMap;
extern int AspPermanentChanged;

// ---- warnings and safety
extern int AIRSPACEWARNINGS;
extern int AirspaceWarningMapLabels;
extern int AirspaceAckAllSame;
extern int AirspaceWarningVerticalMargin;
extern int WarningTime;
extern int AcknowledgementTime;
extern int AirspaceWarningRepeatTime;
extern int AirspaceWarningDlgTimeout;
extern bool SonarWarning_Config;
extern bool BestWarning;
extern int ClipAltitude;
extern int AltWarningMargin;
extern double SAFETYALTITUDEARRIVAL;  // tenths of a metre
extern double SAFETYALTITUDETERRAIN;  // tenths of a metre
extern double SAFTEYSPEED;            // m/s
// Altitude alarms, in millimetres.
extern unsigned AlarmMaxAltitude1;
extern unsigned AlarmMaxAltitude2;
extern unsigned AlarmMaxAltitude3;
extern unsigned AlarmTakeoffSafety;
extern int GearWarningMode;
extern unsigned GearWarningAltitude;

// ---- flight computer and task
extern int WindCalcTime;
extern double WindCalcSpeed;  // m/s
extern int AutoWindMode_Config;
extern int FinalGlideTerrain;
extern bool AutoMacCready_Config;
extern int AutoMcMode_Config;
extern bool UseTotalEnergy_Config;
extern short AverEffTime;
extern bool EnableNavBaroAltitude_Config;
extern double GPSAltitudeOffset;
extern int UTCOffset;  // s
extern bool AutoForceFinalGlide;
extern double BUGS_Config;

extern int SectorType;
extern double SectorRadius;
extern double StartRadius;
extern double FinishRadius;
extern int StartLine;
extern int FinishLine;
extern int AutoAdvance_Config;
extern bool EnableFAIFinishHeight;
extern unsigned FinishMinHeight;
extern int StartHeightRef;
extern unsigned StartMaxHeight;
extern unsigned StartMaxHeightMargin;
extern unsigned StartMaxSpeed;
extern unsigned StartMaxSpeedMargin;
extern unsigned FAI28_45Threshold;  // m
extern unsigned FAI_OptimizerMode;

// Paraglider.
extern int PGClimbZoom;
extern int PGCruiseZoom;
extern double PGAutoZoomThreshold;
extern bool PGOptimizeRoute;
extern bool PGOptimizeRoute_Config;
extern int PGOpenTimeH;
extern int PGOpenTimeM;
extern int PGCloseTimeH;
extern int PGCloseTimeM;
extern int PGGateIntervalTime;
extern int PGNumberOfGates;
extern bool PGStartOut;

// ---- interaction
extern int CustomKeyTime;         // ms
extern unsigned debounceTimeout;  // ms
extern int MenuTimeout_Config;    // half-seconds
extern bool LockSettingsInFlight;
extern int CustomKeyModeCenter;
extern int CustomKeyModeCenterScreen;
extern int CustomKeyModeLeftUpCorner;
extern int CustomKeyModeRightUpCorner;
extern int CustomKeyModeLeft;
extern int CustomKeyModeRight;
extern int CustomKeyModeAircraftIcon;
extern bool SaveRuntime;
extern bool EnableAutoBacklight;
extern bool EnableAutoSoundVolume;

// ---- files, names relative to their folders
extern char szPolarFile[MAX_PATH];
extern char szAirspaceFile[MAX_PATH];
extern char szAdditionalAirspaceFile[MAX_PATH];
extern char szWaypointFile[MAX_PATH];
extern char szAdditionalWaypointFile[MAX_PATH];
extern char szTerrainFile[MAX_PATH];
extern char szAirfieldFile[MAX_PATH];
extern char szLanguageFile[MAX_PATH];
extern char szInputFile[MAX_PATH];
extern char szMapFile[MAX_PATH];

// ---- aircraft
enum : short { umGlider = 0, umParaglider = 1, umCar = 2, umGAaircraft = 3 };
extern short AircraftCategory;
// The contest optimiser runs for gliders and paragliders, for the others
// when information page 4 of group 1 (the contest page) is on.
bool UseContestEngine();
extern int Handicap;
extern int BallastSecsToEmpty;
extern char AircraftType_Config[PROFILE_TEXT_SHORT];
extern char AircraftRego_Config[PROFILE_TEXT_SHORT];
extern char CompetitionClass_Config[PROFILE_TEXT_SHORT];
extern char CompetitionID_Config[PROFILE_TEXT_SHORT];

// ---- pilot, logger and live tracking
extern char PilotName_Config[PROFILE_TEXT_LONG];
extern char LiveTrackersrv_Config[PROFILE_TEXT_LONG];
extern int LiveTrackerport_Config;
extern char LiveTrackerusr_Config[PROFILE_TEXT_LONG];
extern char LiveTrackerpwd_Config[PROFILE_TEXT_LONG];
extern int LiveTrackerInterval;
extern int LiveTrackerStart_config;
extern bool LiveTrackerRadar_config;
extern bool DisableAutoLogger;
extern bool LoggerShortName;

// ---- devices: one entry per slot A to F
extern char dwDeviceName[NUMDEV][DEVNAMESIZE + 1];
extern char szPort[NUMDEV][MAX_PATH];
extern unsigned dwSpeedIndex[NUMDEV];
extern unsigned dwBitIndex[NUMDEV];  // 0 for 8 bits, 1 for 7 bits
extern char szIpAddress[NUMDEV][IPADDRESS_SIZE];
extern unsigned dwIpPort[NUMDEV];
extern bool UseExtSound[NUMDEV];
extern bool PollingMode;
extern bool CheckSum;

// ---- custom menu: custom-key action codes
extern unsigned short CustomMenu1;
extern unsigned short CustomMenu2;
extern unsigned short CustomMenu3;
extern unsigned short CustomMenu4;
extern unsigned short CustomMenu5;
extern unsigned short CustomMenu6;
extern unsigned short CustomMenu7;
extern unsigned short CustomMenu8;
extern unsigned short CustomMenu9;
extern unsigned short CustomMenu10;
// The ten entries to their factory actions.
void Reset_CustomMenu();
