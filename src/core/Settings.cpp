/*
 * Gives the pilot's settings their storage and answers one question from them, whether the contest
 * engine should run. The plain settings come from expanding the row table, which Settings.h
 * expands as well into extern declarations, so the two cannot drift apart. The rest are written
 * out by hand, and a type or array size changed here must change in Settings.h too.
 */
#include "core/Settings.h"

// Zero here; ZVSetFactorySettings gives the factory values at load and at
// every reset.

#define ZV_DEFINE_SETTING(type, variable, ...) type variable;
// Each row shrinks to its first two arguments: the Overlay_TopLeft row becomes "short
// Overlay_TopLeft;". The variadic part swallows the key, file and factory value, so the 1 given
// there is not applied by this expansion.
ZV_SETTING_ROWS(ZV_DEFINE_SETTING)
#undef ZV_DEFINE_SETTING

// ---- units, display and information boxes
int DisplayTextType;
int AltitudeMode_Config;
int SafetyAltitudeMode;
int DisplayOrientation_Config;
unsigned SpeedUnit_Config;
unsigned TaskSpeedUnit_Config;
unsigned DistanceUnit_Config;
unsigned AltitudeUnit_Config;
unsigned LiftUnit_Config;
// Items 1, 2, 3 and 4 for circling, cruise, final glide and auxiliary pack to 0x04030201. The int
// is signed, so an auxiliary item of 128 or more makes the entry negative: mask with 0xFF after
// shifting.
int InfoType[14];
// Provisional after the first reset, until ZVApplyScreenSizeDefaults knows the screen size.
bool HideUnits;
short OverlaySize;
int OverColor;
short FontRenderer;
short GliderSymbol;
short MapBox;
short DeclutterMode;
short NewMapDeclutter;
short BarOpacity;
short BgMapColor_Config;
bool InverseInfoBox_Config;
bool UseTwoLines;
bool OverlayClock;
bool TrackBar;
unsigned ThermalBar;
short GlideBarMode;
short ArrivalValue;
int ZVVarioBar;
int ZVVarioVal;
int TpFilter;
int ZVMaxLabels;
short SnailScale;
short OutlinedTp_Config;
short Orbiter_Config;
short Shading_Config;
short TerrainRamp_Config;
short TerrainContrast;
short TerrainBrightness;
double TerrainWhiteness;
bool UseWindRose;
double AutoOrientScale;
bool UseUngestures;
bool IphoneGestures;
bool PressureHg;
bool UseGeoidSeparation;
Appearance_t Appearance;
bool ConfBB[10];
bool ConfBB0Auto;
// Built from the page flags below, so a changed flag shows here only after UpdateConfIP has run.
// The flag names count pages from 1, the array from 0: ConfIP11 belongs to ConfIP[1][0].
bool ConfIP[10][10];
bool ConfIP11, ConfIP12, ConfIP13, ConfIP14, ConfIP15, ConfIP16, ConfIP17;
bool ConfIP21, ConfIP22, ConfIP23, ConfIP24;
bool ConfIP31, ConfIP32, ConfIP33;
short BottomMode;
short FontMapTopology;
short FontMapWaypoint;
short FontInfopage1L;
short FontInfopage2L;
short FontBottomBar;
short FontCustom1;
short FontOverlayBig;
short FontOverlayMedium;
short FontVisualGlide;
double ZVTopoZoomCat05;
double ZVTopoZoomCat10;
double ZVTopoZoomCat20;
double ZVTopoZoomCat30;
double ZVTopoZoomCat40;
double ZVTopoZoomCat50;
double ZVTopoZoomCat60;
double ZVTopoZoomCat70;
double ZVTopoZoomCat80;
double ZVTopoZoomCat90;
double ZVTopoZoomCat100;
double ZVTopoZoomCat110;

// ---- map
bool AutoZoom_Config;
bool EnableTrailDrift_Config;
int TrailActive_Config;
int EnableThermalLocator;
int WaypointsOutOfRange;
bool Flags_DrawTask;
bool Flags_DrawFAI;
int iFlarmDirection;
unsigned EnableFLARMMap;
int AspPermanentChanged;

// ---- warnings and safety
int AIRSPACEWARNINGS;
int AirspaceWarningMapLabels;
int AirspaceAckAllSame;
int AirspaceWarningVerticalMargin;
int WarningTime;
int AcknowledgementTime;
int AirspaceWarningRepeatTime;
int AirspaceWarningDlgTimeout;
bool SonarWarning_Config;
bool BestWarning;
int ClipAltitude;
int AltWarningMargin;
// The altitude settings here differ in unit: 300 m is 3000 in this one but 300000 in
// AlarmMaxAltitude1. Convert before comparing or copying between them.
double SAFETYALTITUDEARRIVAL;
double SAFETYALTITUDETERRAIN;
double SAFTEYSPEED;
unsigned AlarmMaxAltitude1;
unsigned AlarmMaxAltitude2;
unsigned AlarmMaxAltitude3;
unsigned AlarmTakeoffSafety;
int GearWarningMode;
unsigned GearWarningAltitude;

// ---- flight computer and task
int WindCalcTime;
double WindCalcSpeed;
int AutoWindMode_Config;
int FinalGlideTerrain;
bool AutoMacCready_Config;
int AutoMcMode_Config;
bool UseTotalEnergy_Config;
short AverEffTime;
bool EnableNavBaroAltitude_Config;
double GPSAltitudeOffset;
int UTCOffset;
bool AutoForceFinalGlide;
double BUGS_Config;
int SectorType;
double SectorRadius;
double StartRadius;
double FinishRadius;
int StartLine;
int FinishLine;
int AutoAdvance_Config;
bool EnableFAIFinishHeight;
unsigned FinishMinHeight;
int StartHeightRef;
unsigned StartMaxHeight;
unsigned StartMaxHeightMargin;
unsigned StartMaxSpeed;
unsigned StartMaxSpeedMargin;
unsigned FAI28_45Threshold;
unsigned FAI_OptimizerMode;
int PGClimbZoom;
int PGCruiseZoom;
double PGAutoZoomThreshold;
// The run-time twin of the _Config setting below; this pair has both halves in this file.
bool PGOptimizeRoute;
bool PGOptimizeRoute_Config;
int PGOpenTimeH;
int PGOpenTimeM;
int PGCloseTimeH;
int PGCloseTimeM;
int PGGateIntervalTime;
int PGNumberOfGates;
bool PGStartOut;

// ---- interaction
int CustomKeyTime;
unsigned debounceTimeout;
// Counted in half-seconds, unlike the two millisecond settings above: ten seconds is 20 here,
// 10000 there.
int MenuTimeout_Config;
bool LockSettingsInFlight;
int CustomKeyModeCenter;
int CustomKeyModeCenterScreen;
int CustomKeyModeLeftUpCorner;
int CustomKeyModeRightUpCorner;
int CustomKeyModeLeft;
int CustomKeyModeRight;
int CustomKeyModeAircraftIcon;
bool SaveRuntime;
bool EnableAutoBacklight;
bool EnableAutoSoundVolume;

// ---- files, names relative to their folders
char szPolarFile[MAX_PATH];
char szAirspaceFile[MAX_PATH];
char szAdditionalAirspaceFile[MAX_PATH];
char szWaypointFile[MAX_PATH];
char szAdditionalWaypointFile[MAX_PATH];
char szTerrainFile[MAX_PATH];
char szAirfieldFile[MAX_PATH];
char szLanguageFile[MAX_PATH];
char szInputFile[MAX_PATH];
char szMapFile[MAX_PATH];

// ---- aircraft
short AircraftCategory;
int Handicap;
int BallastSecsToEmpty;
// The sizes include the terminator, so these four hold at most 49 bytes of text.
char AircraftType_Config[PROFILE_TEXT_SHORT];
char AircraftRego_Config[PROFILE_TEXT_SHORT];
char CompetitionClass_Config[PROFILE_TEXT_SHORT];
char CompetitionID_Config[PROFILE_TEXT_SHORT];

// ---- pilot, logger and live tracking
char PilotName_Config[PROFILE_TEXT_LONG];
char LiveTrackersrv_Config[PROFILE_TEXT_LONG];
int LiveTrackerport_Config;
char LiveTrackerusr_Config[PROFILE_TEXT_LONG];
char LiveTrackerpwd_Config[PROFILE_TEXT_LONG];
int LiveTrackerInterval;
int LiveTrackerStart_config;
bool LiveTrackerRadar_config;
bool DisableAutoLogger;
bool LoggerShortName;

// ---- devices: one entry per slot A to F
char dwDeviceName[NUMDEV][DEVNAMESIZE + 1];
char szPort[NUMDEV][MAX_PATH];
unsigned dwSpeedIndex[NUMDEV];
unsigned dwBitIndex[NUMDEV];
char szIpAddress[NUMDEV][IPADDRESS_SIZE];
unsigned dwIpPort[NUMDEV];
bool UseExtSound[NUMDEV];
bool PollingMode;
bool CheckSum;

// The category decides first, so switching the contest page off does not stop the engine for a
// glider. A car (2) or GA aircraft (3) gets whatever ConfIP[1][4] holds. Before the factory values
// are set the category is 0, umGlider, and the answer is true.
bool UseContestEngine() {
  if (AircraftCategory == umGlider || AircraftCategory == umParaglider) return true;
  return ConfIP[1][4];
}
