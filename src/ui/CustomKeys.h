// The custom keys: the actions the pilot binds to places of the map screen
// and to the ten custom-menu slots.
#pragma once

// The action numbers; ckTOP is one past the last.
enum CustomKeyMode_t {
  ckDisabled = 0, ckMenu, ckBackMode, ckToggleMap, ckToggleMapLandable, ckLandables, ckToggleMapCommons,
  ckCommons, ckToggleMapTraffic, ckTraffic, ckInvertColors, ckTrueWind, ckToggleOverlays, ckAutoZoom,
  ckActiveMap, ckMarkLocation, ckTimeGates, ckBooster, ckGoHome, ckPanorama, ckMultitargetRotate,
  ckMultitargetMenu, ckTeamCode, ckBaroToggle, ckBasicSetup, ckSimMenu, ckAirspaceAnalysis,
  ckToggleMapAirspace, ckZoomIn, ckZoomOut, ckZoomInMore, ckZoomOutMore, ckOptimizeRoute, ckLockScreen,
  ckWhereAmI, ckUseTotalEnergy, ckNotepad, ckTerrainColors, ckNearestAirspace, ckOlcAnalysis,
  ckTerrainColorsBack, ckForceFreeFlightRestart, ckCustomMenu1, ckTaskCalc, ckTaskTarget, ckArmAdvance,
  ckMessageRepeat, ckWaypointLookup, ckPan, ckWindRose, ckFlarmRadar, ckDeviceA, ckDeviceB,
  ckResetOdometer, ckForceLanding, ckResetTripComputer, ckSonarToggle, ckResetView, ckMapOrient,
  ckResetComm, ckDspMode, ckOtimizerPointsToggle,
  ckTOP
};

// The label token of each action (InitCustomKeys).
extern unsigned int CustomKeyLabel[ckTOP];

// Fills CustomKeyLabel.
void InitCustomKeys();

// Runs the action of a place (key 0 to 6: centre, left, right, aircraft
// icon, upper left, upper right, screen centre) or action key - 1000.
// False when nothing was done, so the caller may do its default.
bool CustomKeyHandler(int key);
