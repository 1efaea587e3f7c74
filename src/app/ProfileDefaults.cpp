#include "core/ProfileDefaults.h"

#include "calc/AltitudeAlarms.h"
#include "calc/CategoryPolar.h"
#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/TimeGates.h"
#include "draw/InfoBoxes.h"
#include "core/GlobalsState.h"
#include "core/ProfileKeys.h"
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
  // Every key whose row carries its factory value; what follows are the
  // exceptions: settings without a key of their own, values that depend on
  // the screen or the aircraft category, and keys read through a stand-in.
  ApplyProfileFactoryValues();

  Units::CoordinateFormat = cfDDMMSS;
  Appearance.BestCruiseTrack = ctBestCruiseTrackDefault;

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

  // Also the classes the table keeps no key for.
  for (int& m : MapWindow::iAirspaceMode) m = 3;

  SAFTEYSPEED = CategoryDefaults(umGlider)->safetySpeed;
  CopyTruncateString(szPolarFile, CategoryDefaults(umGlider)->polarFile);
  CopyTruncateString(AircraftType_Config, CategoryDefaults(umGlider)->type);
  CopyTruncateString(AircraftRego_Config, CategoryDefaults(umGlider)->rego);
  CopyTruncateString(CompetitionClass_Config, CategoryDefaults(umGlider)->competitionClass);

  // Run-time task settings without a key.
  AATEnabled = false;
  PGOptimizeRoute = true;
  PGOpenTimeH = 12;
  PGOpenTimeM = 0;
  PGCloseTimeH = 23;
  PGCloseTimeM = 59;
  PGGateIntervalTime = 30;
  PGNumberOfGates = 0;
  PGStartOut = false;

  ResetDeviceSlotSettings();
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
