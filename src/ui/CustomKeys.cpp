/*
 * Turns a press on a bound place or menu slot into one action. CustomKeyHandler finds the action
 * number, refuses disabled and out-of-range ones, then offers it to the page, event and flight
 * reset runners in turn; each returns false when the action is not its own, and the setting runner
 * takes what is left. Flight and task data shared with other threads are copied under their locks,
 * which are released before a message or question appears. The reset actions only raise flags for
 * the flight computer.
 */
#include "ui/CustomKeys.h"

#include <cstdio>

#include "calc/FlightState.h"
#include "calc/LDRotary.h"
#include "calc/ValidWayPoint.h"
#include "calc/contest/ContestMgr.h"
#include "calc/task/PGTask.h"
#include "calc/task/Task.h"
#include "comm/Device.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/TaskUtils.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "ui/Goto.h"
#include "ui/InputEvents.h"
#include "ui/Overtarget.h"
#include "ui/SetModeType.h"

unsigned int CustomKeyLabel[ckTOP];

namespace {

// Indexed by action number, so the order must follow CustomKeyMode_t: ckMenu is 1 and takes 2201.
// An action inserted in the middle of the enum needs its token at the same place here; a list that
// is too short still compiles and leaves zeros at the end.
constexpr unsigned kLabels[ckTOP] = {
    2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2036, 2071, 2079, 2210, 982,  2070,
    2024, 2211, 2212, 2213, 2214, 2025, 2021, 2215, 2042, 2216, 2217, 2218, 2001, 2002, 2219, 2220,
    2221, 966,  2058, 2115, 2063, 2223, 2060, 2222, 2224, 2225, 2131, 2013, 2020, 2226, 2064, 2015,
    2082, 2227, 2228, 2143, 2144, 2229, 2230, 2236, 2237, 2246, 2038, 928,  2249, 2251};

// The mode group to return to from the map.
short oldModeIndex = 1;

void Click() { PlayResource("IDR_WAV_CLICK"); }

// Changes the group before the refresh, so that the map is redrawn for the new one.
void Group(short g) {
  SetModeIndex(g);
  MapWindow::RefreshMap();
  SoundModeIndex();
}

void Page(short group, short type) {
  SetModeType(group, type);
  MapWindow::RefreshMap();
  SoundModeIndex();
}

struct FlightNow {
  bool flying;
  bool fix;
  double speed;
};

// Takes the three values under one lock so that they belong to the same moment. The lock is gone
// before the caller opens a question, which could otherwise hold up the other threads for as long
// as the pilot thinks.
FlightNow CopyFlight() {
  LockFlightData();
  const FlightNow f{CALCULATED_INFO.Flying, !GPS_INFO.NAVWarning, GPS_INFO.Speed};
  UnlockFlightData();
  return f;
}

// Any answer but Yes counts as a refusal.
bool Confirm(unsigned token) { return MessageBoxX(MsgToken(token), "", mbYesNo) == IdYes; }

// Config is optional: a device without one makes the key do nothing.
void DeviceConfig(int slot) {
  DeviceDescriptor_t& d = DeviceList[slot];
  if (d.Config != nullptr) d.Config(&d);
}

void ActionLog(int action) { StartupStore("... ERR-726 INVALID CUSTOMKEY=%d\n", action); }

// The action of a key: a place of the map screen (0 to 6) or 1000 plus the
// action; false for a key that is neither.
bool ActionOfKey(int key, int* action) {
  // Key 1018 gives action 18, ckGoHome. The result is not checked against ckTOP here;
  // CustomKeyHandler does that for both kinds of key.
  if (key >= 1000) {
    *action = key - 1000;
    return true;
  }
  switch (key) {
    case 0: *action = CustomKeyModeCenter; return true;
    case 1: *action = CustomKeyModeLeft; return true;
    case 2: *action = CustomKeyModeRight; return true;
    case 3: *action = CustomKeyModeAircraftIcon; return true;
    case 4: *action = CustomKeyModeLeftUpCorner; return true;
    case 5: *action = CustomKeyModeRightUpCorner; return true;
    case 6: *action = CustomKeyModeCenterScreen; return true;
    default: return false;
  }
}

// The actions that run input events, in the order each runs them.
struct EventAction {
  // One row of the table: the optional click comes first, then event, then the optional second
  // call. Rows without a second call leave the last two members null.
  int action;
  bool click;
  void (*event)(const char*);
  const char* argument;
  void (*then)(const char*) = nullptr;
  const char* thenArgument = nullptr;
};

// The two toggles with a second call change the state first and then show it, so the pilot sees
// the new state. An action belongs in one row only, as the search stops at the first match.
const EventAction kEventActions[] = {
    {ckInvertColors, true, InputEvents::eventInvertColor, ""},
    {ckTrueWind, true, InputEvents::setMode, "TrueWind"},
    {ckAutoZoom, true, InputEvents::eventZoom, "auto toggle", InputEvents::eventZoom, "auto show"},
    {ckMarkLocation, false, InputEvents::eventMarkLocation, ""},
    {ckTimeGates, true, InputEvents::eventTimeGates, ""},
    {ckMultitargetMenu, true, InputEvents::setMode, "MTarget"},
    {ckTeamCode, true, InputEvents::eventSetup, "Teamcode"},
    {ckBasicSetup, true, InputEvents::eventSetup, "Basic"},
    {ckSimMenu, true, InputEvents::setMode, "SIMMENU"},
    {ckLockScreen, true, InputEvents::eventService, "LOCKMODE"},
    {ckWhereAmI, false, InputEvents::eventService, "ORACLE"},
    {ckUseTotalEnergy, true, InputEvents::eventService, "TOTALEN"},
    {ckNotepad, true, InputEvents::eventChecklist, ""},
    {ckTerrainColors, true, InputEvents::eventService, "TERRCOL"},
    {ckNearestAirspace, true, InputEvents::eventNearestAirspaceDetails, ""},
    {ckOlcAnalysis, true, InputEvents::eventAnalysis, ""},
    {ckTerrainColorsBack, true, InputEvents::eventService, "TERRCOLBACK"},
    {ckCustomMenu1, true, InputEvents::setMode, "MYMODE"},
    {ckTaskCalc, true, InputEvents::eventCalculator, ""},
    {ckTaskTarget, true, InputEvents::eventSetup, "Target"},
    {ckArmAdvance, true, InputEvents::eventArmAdvance, "toggle", InputEvents::eventArmAdvance, "show"},
    {ckMessageRepeat, false, InputEvents::eventRepeatStatusMessage, ""},
    {ckWaypointLookup, true, InputEvents::eventWaypointDetails, "select"},
    {ckPan, true, InputEvents::eventPan, "toggle"},
    {ckResetComm, true, InputEvents::eventRestartCommPorts, ""},
    {ckDspMode, true, InputEvents::setMode, "Display3"},
};

bool RunEventAction(int action) {
  for (const EventAction& e : kEventActions) {
    if (e.action != action) continue;
    if (e.click) Click();
    e.event(e.argument);
    if (e.then != nullptr) e.then(e.thenArgument);
    return true;
  }
  return false;
}

// The actions that change the page or the mode group shown.
bool RunPageAction(int action) {
  switch (action) {
    case ckMenu: ShowMenu(); break;
    case ckBackMode:
      PreviousModeIndex();
      MapWindow::RefreshMap();
      SoundModeIndex();
      break;
    case ckToggleMap:
      // The way back to the moving map from any page, a side view or the
      // radar too (not merely the map group's page last shown); from the
      // map on to the group it was left for.
      if (MapSpaceMode != MSM_MAP) {
        // Group 0 is the map's own and is not remembered: leaving a side view in it keeps the
        // group stored earlier, so the next press on the map does not lead back to group 0.
        if (ModeIndex != 0) oldModeIndex = ModeIndex;
        Page(0, 1);
      } else {
        // Before any other group has been left this way, the stored value is 1, so the first press
        // on the map opens group 1.
        Group(oldModeIndex);
      }
      break;
    case ckToggleMapLandable: Group(ModeIndex == 0 ? 2 : 0); break;
    case ckLandables: Group(2); break;
    case ckToggleMapCommons: Group(ModeIndex == 0 ? 3 : 0); break;
    case ckCommons: Group(3); break;
    case ckToggleMapTraffic: Group(ModeIndex == 0 ? 4 : 0); break;
    case ckTraffic: Group(4); break;
    case ckAirspaceAnalysis: Page(0, 4); break;
    case ckToggleMapAirspace:
      if (ModeIndex != 0) SetModeIndex(0);
      else SetModeType(2, 3);
      MapWindow::RefreshMap();
      SoundModeIndex();
      break;
    case ckFlarmRadar: Page(0, 6); break;
    case ckResetView:
      // Puts the stored page of each group back, type 1 for group 0 and type 0 for the others,
      // before Page shows the map.
      ModeType[0] = 1;
      for (int g = 1; g < MODE_GROUPS; ++g) ModeType[g] = 0;
      Page(0, 1);
      break;
    default: return false;
  }
  return true;
}

// The actions that reset what the flight computer counts, each asked first.
bool RunFlightReset(int action) {
  // A confirmed question sets a flag and nothing more. The action counts as handled even when it
  // is declined or refused, so the caller does not go on to another runner.
  switch (action) {
    case ckForceFreeFlightRestart:
      Click();
      if (!CopyFlight().flying) DoStatusMessage(MsgToken(922));
      else if (Confirm(1754)) ZVSW_ForceFreeFlightRestart = true;
      break;
    case ckResetOdometer:
      Click();
      if (Confirm(2229)) ZVSW_ResetOdometer = true;
      break;
    case ckForceLanding: {
      Click();
      const FlightNow f = CopyFlight();
      if (!f.flying) DoStatusMessage(MsgToken(922));
      else if (f.speed > TakeOffSpeedThreshold && f.fix) DoStatusMessage(MsgToken(1799));
      else if (Confirm(2230)) ZVSW_ForceLanding = true;
      break;
    }
    case ckResetTripComputer:
      Click();
      if (Confirm(2236)) ZVSW_ResetTripComputer = true;
      break;
    default: return false;
  }
  return true;
}

void GoHome() {
  Click();
  if (!ValidWayPoint(HomeWaypoint)) {
    DoStatusMessage(MsgToken(465));
    return;
  }
  LockTaskData();
  // ValidTaskPoint comes first because ActiveTaskPoint indexes Task right after it. The answer is
  // kept in a local so that the lock can be dropped before the message or GotoWaypoint.
  const bool homeActive = ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].Index == HomeWaypoint;
  UnlockTaskData();
  if (homeActive)
    DoStatusMessage(MsgToken(82));
  else
    GotoWaypoint(HomeWaypoint);
}

void NextMapOrientation() {
  Click();
  // On the map the key steps through six orientations; on a multimap page it flips that page's own
  // north-up switch.
  if (MapSpaceMode == MSM_MAP) {
    static constexpr unsigned kAnnounce[6] = {737, 483, 482, 682, 484, 481};
    // Wraps 5 to 0 and brings a negative value back to 0, which keeps the index into kAnnounce
    // within its six entries. From 2 it goes to 3 and announces token 682.
    DisplayOrientation = DisplayOrientation >= 5 || DisplayOrientation < 0 ? 0 : DisplayOrientation + 1;
    MapWindow::SetAutoOrientation(true);
    DoStatusMessage(MsgToken(kAnnounce[DisplayOrientation]), nullptr, false);
  } else if (const int page = Get_Current_Multimap_Type() - 2; page >= 0 && page < 4) {
    MMNorthUp_Runtime[page] = MMNorthUp_Runtime[page] != 0 ? 0 : 1;
  }
}

void ToggleSonar() {
  // Flipped before the text and the tone are chosen, so both tell the new state.
  SonarWarning = !SonarWarning;
  char text[200];
  snprintf(text, sizeof(text), "%s %s", MsgToken(1293), MsgToken(SonarWarning ? 1643 : 1600));
  DoStatusMessage(text, nullptr, false);
  ZVSound(SonarWarning ? "ZV_TONEUP.WAV" : "ZV_TONEDOWN.WAV");
}

void NextOptimizerPoints() {
  // Alternates between 3 and 4: from 4 it reaches 5 and falls back to 3. A lower value climbs by
  // one per press until it joins the pair. The optimizer is refreshed after the change so that it
  // works with the new mode.
  ++FAI_OptimizerMode;
  if (FAI_OptimizerMode > 4) FAI_OptimizerMode = 3;
  CContestMgr::Instance().RefreshFAIOptimizer();
  char text[200];
  snprintf(text, sizeof(text), "%s: %s", MsgToken(1296), MsgToken(FAI_OptimizerMode == 4 ? 1298 : 1297));
  DoStatusMessage(text, nullptr, false);
  if (EnableSoundModes) ZVSound("ZV_TONEDOWN.WAV");
}

// The actions that change a setting, the map's zoom or the target.
void RunSettingAction(int action) {
  // Comes last in the chain and has no result, so an action that no runner knows ends in the
  // default without a message.
  switch (action) {
    case ckToggleOverlays:
      Click();
      ToggleMultimapOverlays();
      break;
    case ckBooster:
      DoStatusMessage("FEEL THE THERMAL");
      ZVSound("ZV_BOOSTER.WAV");
      break;
    case ckGoHome: GoHome(); break;
    case ckPanorama:
      // With the trigger already set, a second press leaves it set and zeroes LastZoomTrigger
      // instead.
      if (PGZoomTrigger) LastZoomTrigger = 0;
      else PGZoomTrigger = true;
      Click();
      break;
    case ckMultitargetRotate: RotateOvertarget(); break;
    case ckBaroToggle: ToggleBaroAltitude(); break;
    case ckZoomIn:
    case ckZoomOut:
    case ckZoomInMore:
    case ckZoomOutMore: {
      // Relies on the four zoom actions being consecutive in the enum, in this order:
      // ckZoomOutMore is ckZoomIn + 3 and so takes -2.
      static constexpr int kStep[4] = {1, -1, 2, -2};
      Click();
      MapWindow::zoom.EventScaleZoom(kStep[action - ckZoomIn]);
      break;
    }
    case ckOptimizeRoute:
      Click();
      PGOptimizeRoute = !PGOptimizeRoute;
      // Only switching the option on for a paraglider forces AATEnabled and clears the optimized
      // targets; switching it off leaves AATEnabled as it is.
      if (AircraftCategory == umParaglider && PGOptimizeRoute) {
        AATEnabled = true;
        ClearOptimizedTargetPos();
      }
      break;
    case ckWindRose:
      Click();
      UseWindRose = !UseWindRose;
      break;
    case ckDeviceA: DeviceConfig(0); break;
    case ckDeviceB: DeviceConfig(1); break;
    case ckSonarToggle: ToggleSonar(); break;
    case ckMapOrient: NextMapOrientation(); break;
    case ckOtimizerPointsToggle: NextOptimizerPoints(); break;
    default: break;  // ckActiveMap does nothing
  }
}

}  // namespace

// Has to run before any label is looked up, as CustomKeyLabel holds zeros until then.
void InitCustomKeys() {
  for (int i = 0; i < ckTOP; ++i) CustomKeyLabel[i] = kLabels[i];
}

bool CustomKeyHandler(int key) {
  int action;
  if (!ActionOfKey(key, &action)) {
    DoStatusMessage("ERR-725 UNKNOWN CUSTOMKEY");
    return false;
  }
  // Returns false without a message, so an unbound place falls through to the caller's default.
  // Key 1000 ends here too.
  if (action == ckDisabled) return false;
  // A damaged setting may hold any number, negative ones included.
  if (action < 0 || action >= ckTOP) {
    DoStatusMessage("ERR-726 INVALID CUSTOMKEY");
    ActionLog(action);
    return false;
  }
  // The order of the first three is free as their actions do not overlap, but RunSettingAction
  // must stay last. True means the key was consumed, even if the pilot answered No.
  if (!RunPageAction(action) && !RunEventAction(action) && !RunFlightReset(action)) RunSettingAction(action);
  return true;
}
