#include "core/ProfileDefaults.h"

#include "calc/AltitudeAlarms.h"
#include "calc/CategoryPolar.h"
#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/TimeGates.h"
#include "draw/InfoBoxes.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "ui/UpdateConf.h"

namespace {

// One information box: the item shown circling, cruising, in final glide and
// the auxiliary one, packed from the lowest byte up.
constexpr int InfoItems(unsigned circling, unsigned cruise, unsigned finalGlide, unsigned aux) {
  return static_cast<int>(circling | (cruise << 8) | (finalGlide << 16) | (aux << 24));
}

// Waiting for the screen size class to decide HideUnits.
bool hideUnitsPending = false;

// Screen size classes 1, 3 and 8: 240x320, 272x480, 320x240.
bool SmallScreenHidesUnits(int screenSize) {
  return screenSize == 1 || screenSize == 3 || screenSize == 8;
}

}  // namespace

void ZVSetFactorySettings() {
  // Units, display and information boxes.
  DisplayTextType = 0;
  Units::CoordinateFormat = cfDDMMSS;
  AltitudeMode_Config = 0;
  SafetyAltitudeMode = 0;
  DisplayOrientation_Config = 2;
  SpeedUnit_Config = 2;
  TaskSpeedUnit_Config = 2;
  DistanceUnit_Config = 2;
  AltitudeUnit_Config = 1;
  LiftUnit_Config = 1;

  InfoType[0] = InfoItems(22, 23, 23, 79);
  InfoType[1] = InfoItems(2, 47, 47, 114);
  InfoType[2] = InfoItems(21, 11, 18, 24);
  InfoType[3] = InfoItems(63, 42, 41, 44);
  InfoType[4] = InfoItems(35, 10, 10, 87);
  InfoType[5] = InfoItems(26, 69, 61, 43);
  InfoType[6] = InfoItems(25, 77, 17, 10);
  InfoType[7] = InfoItems(23, 23, 23, 23);
  InfoType[8] = InfoItems(23, 23, 23, 23);

  if (ScreenSize != 0) {
    HideUnits = SmallScreenHidesUnits(ScreenSize);
    hideUnitsPending = false;
  } else {
    HideUnits = false;
    hideUnitsPending = true;
  }
  OverlaySize = 0;
  OverColor = 1;  // black
  FontRenderer = 0;
  GliderSymbol = 0;
  MapBox = 3;
  DeclutterMode = 3;
  NewMapDeclutter = 1;
  BarOpacity = 100;
  BgMapColor_Config = 0;
  InverseInfoBox_Config = true;
  Appearance.IndLandable = 0;
  Appearance.BestCruiseTrack = ctBestCruiseTrackDefault;
  Appearance.InfoBoxModel = 0;
  UseTwoLines = true;
  OverlayClock = false;
  TrackBar = true;
  ThermalBar = 0;
  GlideBarMode = 0;
  ArrivalValue = 0;
  ZVVarioBar = 0;
  ZVVarioVal = 0;
  TpFilter = 0;
  ZVMaxLabels = 70;
  SnailScale = 10;
  OutlinedTp_Config = 1;
  Orbiter_Config = 1;
  Shading_Config = 1;
  TerrainRamp_Config = 0;
  TerrainContrast = 128;
  TerrainBrightness = 128;
  TerrainWhiteness = 1.0;
  AutoContrast = true;
  UseWindRose = false;
  MapWindow::GliderScreenPosition = 40;
  AutoOrientScale = 100.0;
  UseUngestures = true;
  IphoneGestures = true;
  earth_model_wgs84 = true;
  PressureHg = false;
  UseGeoidSeparation = true;

  for (short* o : {&Overlay_TopLeft, &Overlay_TopMid, &Overlay_TopRight, &Overlay_TopDown,
                   &Overlay_LeftTop, &Overlay_LeftMid, &Overlay_LeftBottom, &Overlay_LeftDown,
                   &Overlay_RightTop, &Overlay_RightMid, &Overlay_RightBottom}) {
    *o = 1;
  }

  ConfBB[0] = false;
  for (int i = 1; i <= 9; ++i) ConfBB[i] = true;
  ConfBB0Auto = true;
  for (bool* page : {&ConfIP11, &ConfIP12, &ConfIP13, &ConfIP14, &ConfIP15, &ConfIP16, &ConfIP17, &ConfIP21,
                     &ConfIP22, &ConfIP23, &ConfIP24, &ConfIP31, &ConfIP32, &ConfIP33})
    *page = true;
  BottomMode = 1;

  for (short* f : {&FontMapTopology, &FontMapWaypoint, &FontInfopage1L, &FontInfopage2L,
                   &FontBottomBar, &FontCustom1, &FontOverlayBig, &FontOverlayMedium,
                   &FontVisualGlide}) {
    *f = 10;
  }

  ZVTopoZoomCat05 = 10;
  ZVTopoZoomCat10 = 10;
  ZVTopoZoomCat20 = 9999;
  ZVTopoZoomCat30 = 25;
  ZVTopoZoomCat40 = 6;
  ZVTopoZoomCat50 = 3;
  ZVTopoZoomCat60 = 8;
  ZVTopoZoomCat70 = 15;
  ZVTopoZoomCat80 = 9999;
  ZVTopoZoomCat90 = 9999;
  ZVTopoZoomCat100 = 3;
  ZVTopoZoomCat110 = 9999;

  // Map.
  MapWindow::zoom._circleZoom = true;
  AutoZoom_Config = false;
  EnableTrailDrift_Config = false;
  TrailActive_Config = 1;
  EnableThermalLocator = 1;
  WaypointsOutOfRange = 1;
  Flags_DrawTask = true;
  Flags_DrawFAI = false;
  iFlarmDirection = 0;
  EnableFLARMMap = 0;

  // Airspace display.
  for (int& m : MapWindow::iAirspaceMode) m = 3;
  MapWindow::AirspaceFillType = MapWindow::asp_fill_ablend_borders;
  MapWindow::AirspaceOpacity = 30;
  AspPermanentChanged = 0;

  // Warnings and safety.
  AIRSPACEWARNINGS = 1;
  AirspaceWarningMapLabels = 1;
  AirspaceAckAllSame = 0;
  AirspaceWarningVerticalMargin = 1000;
  WarningTime = 60;
  AcknowledgementTime = 1800;
  AirspaceWarningRepeatTime = 900;
  AirspaceWarningDlgTimeout = 10;
  SonarWarning_Config = true;
  BestWarning = true;
  ClipAltitude = 10000;
  AltWarningMargin = 1000;
  SAFETYALTITUDEARRIVAL = 3000;
  SAFETYALTITUDETERRAIN = 500;
  SAFTEYSPEED = CategoryDefaults(umGlider)->safetySpeed;
  GlidePolar::SafetyMacCready = 0.5;
  AlarmMaxAltitude1 = 0;
  AlarmMaxAltitude2 = 0;
  AlarmMaxAltitude3 = 0;
  AlarmTakeoffSafety = 0;
  GearWarningMode = 0;
  GearWarningAltitude = 200;

  // Flight computer and task.
  WindCalcTime = 10;
  WindCalcSpeed = 27.778;
  AutoWindMode_Config = 1;
  FinalGlideTerrain = 1;
  AutoMacCready_Config = true;
  AutoMcMode_Config = 3;
  UseTotalEnergy_Config = false;
  AverEffTime = 4;
  EnableNavBaroAltitude_Config = true;
  GPSAltitudeOffset = 0;
  UTCOffset = 0;
  AutoForceFinalGlide = false;
  BUGS_Config = 1.0;

  SectorType = 1;
  SectorRadius = 3000;
  StartRadius = 3000;
  FinishRadius = 3000;
  StartLine = 1;
  FinishLine = 1;
  AATEnabled = false;
  AutoAdvance_Config = 1;
  EnableFAIFinishHeight = false;
  FinishMinHeight = 0;
  StartHeightRef = 0;
  StartMaxHeight = 0;
  StartMaxHeightMargin = 0;
  StartMaxSpeed = 0;
  StartMaxSpeedMargin = 0;
  FAI28_45Threshold = 500000;
  FAI_OptimizerMode = 5;

  HomeWaypoint = -1;
  Alternate1 = -1;
  Alternate2 = -1;
  TeamCodeRefWaypoint = -1;

  PGClimbZoom = 1;
  PGCruiseZoom = 4;
  PGAutoZoomThreshold = 5000;
  PGOptimizeRoute = true;
  PGOptimizeRoute_Config = true;
  PGOpenTimeH = 12;
  PGOpenTimeM = 0;
  PGCloseTimeH = 23;
  PGCloseTimeM = 59;
  PGGateIntervalTime = 30;
  PGNumberOfGates = 0;
  PGStartOut = false;

  // Interaction.
  CustomKeyTime = 700;
  debounceTimeout = 180;
  MenuTimeout_Config = 32;
  LockSettingsInFlight = false;
  CustomKeyModeCenter = 3;
  CustomKeyModeCenterScreen = 34;
  CustomKeyModeLeftUpCorner = 20;
  CustomKeyModeRightUpCorner = 12;
  CustomKeyModeLeft = 0;
  CustomKeyModeRight = 0;
  CustomKeyModeAircraftIcon = 0;
  SaveRuntime = false;
  EnableAutoBacklight = true;
  EnableAutoSoundVolume = false;

  // Files.
  CopyTruncateString(szPolarFile, CategoryDefaults(umGlider)->polarFile);
  CopyTruncateString(szAirspaceFile, "DEMO.txt");
  CopyTruncateString(szWaypointFile, "DEMO.cup");
  CopyTruncateString(szTerrainFile, "DEMO.DEM");
  CopyTruncateString(szAirfieldFile, "WAYNOTES.txt");
  CopyTruncateString(szLanguageFile, "ENGLISH.LNG");
  CopyTruncateString(szMapFile, "DEMO.ZVM");
  szAdditionalAirspaceFile[0] = '\0';
  szAdditionalWaypointFile[0] = '\0';
  szInputFile[0] = '\0';

  // Aircraft.
  AircraftCategory = umGlider;
  Handicap = 100;
  BallastSecsToEmpty = 120;
  CopyTruncateString(AircraftType_Config, CategoryDefaults(umGlider)->type);
  CopyTruncateString(AircraftRego_Config, CategoryDefaults(umGlider)->rego);
  CopyTruncateString(CompetitionClass_Config, CategoryDefaults(umGlider)->competitionClass);
  CopyTruncateString(CompetitionID_Config, "ZV");

  // Pilot and live tracking.
  CopyTruncateString(PilotName_Config, "ZEVARO PILOT");
  CopyTruncateString(LiveTrackersrv_Config, "www.livetrack24.com");
  LiveTrackerport_Config = 80;
  CopyTruncateString(LiveTrackerusr_Config, "ZEVARO");
  LiveTrackerpwd_Config[0] = '\0';
  LiveTrackerInterval = 0;
  LiveTrackerStart_config = 0;
  LiveTrackerRadar_config = false;
  DisableAutoLogger = false;
  LoggerShortName = false;

  // Devices.
  ResetDeviceSlotSettings();
  PollingMode = false;
  CheckSum = true;
}

void ResetDeviceSlotSettings() {
  for (int i = 0; i < NUMDEV; ++i) {
    dwDeviceName[i][0] = '\0';
    szPort[i][0] = '\0';
    szIpAddress[i][0] = '\0';
    dwSpeedIndex[i] = 2;
    dwBitIndex[i] = 0;
    dwIpPort[i] = 23;
    UseExtSound[i] = false;
  }
}

void ZVProfileResetDefault() {
  ZVSetFactorySettings();
  MapWindow::zoom.SwitchMode();
  Reset_Multimap_Flags();
  Reset_Multimap_Mode();
  Reset_CustomMenu();
}

void ZVApplyScreenSizeDefaults() {
  if (!hideUnitsPending || ScreenSize == 0) return;
  HideUnits = SmallScreenHidesUnits(ScreenSize);
  hideUnitsPending = false;
}

void ZVHideUnitsLoaded() { hideUnitsPending = false; }

void ZVProfileInitRuntime() {
  // 1. The run-time twins take the stored values.
  AutoAdvance = AutoAdvance_Config;
  AutoMcMode = AutoMcMode_Config;
  BgMapColor = BgMapColor_Config;
  Appearance.InverseInfoBox = InverseInfoBox_Config;
  EnableNavBaroAltitude = EnableNavBaroAltitude_Config;
  Shading = Shading_Config;
  TerrainRamp = TerrainRamp_Config;
  Orbiter = Orbiter_Config;
  UseTotalEnergy = UseTotalEnergy_Config;
  TrailActive = TrailActive_Config;
  AltitudeMode = AltitudeMode_Config;
  AutoWindMode = AutoWindMode_Config;
  MapWindow::EnableTrailDrift = EnableTrailDrift_Config;

  // 2. The next end of a configuration visit reloads every data file.
  WAYPOINTFILECHANGED = true;
  TERRAINFILECHANGED = true;
  TOPOLOGYFILECHANGED = true;
  AIRSPACEFILECHANGED = true;
  AIRFIELDFILECHANGED = true;
  POLARFILECHANGED = true;

  // 3.
  OutlinedTp = OutlinedTp_Config;
  MapWindow::zoom._autoZoom = AutoZoom_Config;
  SonarWarning = SonarWarning_Config;
  BUGS = BUGS_Config;
  MapWindow::zoom.SwitchMode();

  // 4.
  CALCULATED_INFO.AutoMacCready = AutoMacCready_Config;
  DisplayOrientation = DisplayOrientation_Config;
  MapWindow::SetAutoOrientation(true);
  GlobalModelType = Appearance.InfoBoxModel;
  MapWindow::GliderScreenPositionY = MapWindow::GliderScreenPosition;

  // 5.
  Units::NotifyUnitChanged();
  SetOverColorRef();
  InitActiveGate();

  // 6. Take-off speed and assigned-area task by aircraft category.
  switch (AircraftCategory) {
    case umParaglider:
      TakeOffSpeedThreshold = 1.39;
      if (PGOptimizeRoute) AATEnabled = true;
      break;
    case umCar:
      AATEnabled = false;
      TakeOffSpeedThreshold = 0.83;
      break;
    default:
      AATEnabled = false;
      TakeOffSpeedThreshold = 11.12;
      break;
  }

  // 7. The settings hold millimetres, the alarms whole metres.
  ZValarms[0].triggervalue = static_cast<int>(AlarmMaxAltitude1 / 1000);
  ZValarms[1].triggervalue = static_cast<int>(AlarmMaxAltitude2 / 1000);
  ZValarms[2].triggervalue = static_cast<int>(AlarmMaxAltitude3 / 1000);

  // 8.
  UpdateConfBB();
  UpdateConfIP();
  UpdateMultimapOrient();
}
