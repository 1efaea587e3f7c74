// Handlers that open dialogs, switch pages and layers of the multimaps, run
// custom-menu actions and the Wi-Fi. The dialogs are defined above ui
// (ui/DialogHooks.h).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/Sounding.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "platform/Kobo.h"
#include "ui/AppHooks.h"
#include "ui/CustomKeys.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "ui/SetModeType.h"

namespace {

// Each handler here compares a menu or key event's text argument with fixed words and calls a
// dialog, a page change, a multimap switch or the Wi-Fi. Is() does the comparing: it is
// case-sensitive and a null argument matches no word, so a missing and an unknown argument take
// the same path. That path often does nothing, but eventStatus still opens its dialog, eventMyMenu
// still calls the key handler, and the stripe and page handlers still refresh the map. The
// aircraft position is copied under the flight-data lock, which is released before the map is
// called.
bool Is(const char* misc, const char* word) { return misc && strcmp(misc, word) == 0; }

}  // namespace

// Opens on 0 whatever the argument; eventSetup opens the same dialog with 7 for "OlcAnalysis".
void InputEvents::eventAnalysis(const char*) { dlgAnalysisShowModal(0); }
void InputEvents::eventCalculator(const char*) { dlgTaskCalculatorShowModal(); }
void InputEvents::eventChecklist(const char*) { dlgChecklistShowModal(0); }
void InputEvents::eventTimeGates(const char*) { dlgTimeGatesShowModal(); }
void InputEvents::eventShowMultiselect(const char*) { dlgMultiSelectListShowModal(); }
void InputEvents::eventRepeatStatusMessage(const char*) { Message::Repeat(0); }
// The nearest-airspace page.
void InputEvents::eventNearestAirspaceDetails(const char*) { SetModeType(0, 4); }

void InputEvents::eventSetup(const char* misc) {
  struct Group {
    const char* name;
    short mode;
  };
  // These four words share one configuration dialog and differ only in the number passed, so
  // "Aircraft" ends in SystemConfiguration(2). A match returns at once and the chain below is not
  // tried.
  static const Group groups[] = {{"System", 0}, {"Pilot", 1}, {"Aircraft", 2}, {"Device", 3}};
  for (const Group& g : groups) {
    if (Is(misc, g.name)) {
      SystemConfiguration(g.mode);
      return;
    }
  }
  if (Is(misc, "Basic"))
    dlgBasicSettingsShowModal();
  else if (Is(misc, "Wind"))
    dlgWindSettingsShowModal();
  else if (Is(misc, "Radio")) {
    if (RadioEnabled()) dlgRadioSettingsShowModal();
  } else if (Is(misc, "Task"))
    dlgTaskOverviewShowModal(-1);
  else if (Is(misc, "Airspace"))
    dlgAirspaceShowModal(false);
  else if (Is(misc, "Replay"))
    dlgLoggerReplayShowModal();
  else if (Is(misc, "OlcAnalysis"))
    dlgAnalysisShowModal(7);
  else if (Is(misc, "Teamcode"))
    dlgTeamCodeShowModal();
  else if (Is(misc, "Target"))
    dlgTarget(-1);
}

// The case of the words matters: "system" and "task" are lower case here, while eventSetup expects
// "System" and "Task". An unmatched word opens the dialog with -1 instead of being ignored.
void InputEvents::eventStatus(const char* misc) {
  if (Is(misc, "system"))
    dlgStatusShowModal(1);
  else if (Is(misc, "task"))
    dlgStatusShowModal(2, true);  // on to the start and finish rules and the times
  else if (Is(misc, "Aircraft"))
    dlgStatusShowModal(0);
  else
    dlgStatusShowModal(-1);
}

void InputEvents::eventNearestWaypointDetails(const char* misc) {
  const bool aircraft = Is(misc, "aircraft");
  const bool pan = Is(misc, "pan");
  double lon, lat;
  if (Is(misc, "screen")) {
    // Where the last tap landed, on the map as it stands now.
    ScreenProjection projection;
    projection.Screen2LonLat(startScreen, lon, lat);
  } else if (pan && MapWindow::mode.AnyPan()) {
    // "pan" takes the panned position only while a pan mode is on. Otherwise it falls to the next
    // branch and uses the aircraft's position, like "aircraft".
    lon = MapWindow::PanLongitude;
    lat = MapWindow::PanLatitude;
  } else if (aircraft || pan) {
    // Both coordinates are copied under one lock, so they belong to the same fix.
    CScopeLock lock(LockFlightData, UnlockFlightData);
    lon = GPS_INFO.Longitude;
    lat = GPS_INFO.Latitude;
  } else {
    // No position was chosen, so lon and lat hold no value and must not reach the call below.
    return;
  }
  MapWindow::Event_NearestWaypointDetails(lon, lat);
}

void InputEvents::eventAdjustForecastTemperature(const char* misc) {
  if (Is(misc, "+")) {
    CuSonde::adjustForecastTemperature(1.0);
  } else if (Is(misc, "-")) {
    CuSonde::adjustForecastTemperature(-1.0);
  } else if (Is(misc, "show")) {
    char text[32];
    // "%f" prints six decimals, so 25 is shown as 25.000000.
    snprintf(text, sizeof(text), "%f", CuSonde::maxGroundTemperature);
    DoStatusMessage("Forecast temperature", text);
  }
}

void InputEvents::eventAirSpace(const char* misc) {
  if (Is(misc, "toggle")) ToggleMultimapAirspace();
}

void InputEvents::eventTerrainTopology(const char* misc) {
  if (Is(misc, "terrain toggle"))
    ToggleMultimapTerrain();
  else if (Is(misc, "topology toggle"))
    ToggleMultimapTopology();
}

// Label modes 0 and 1 show waypoint labels, so the waypoints go with them.
void InputEvents::eventDeclutterLabels(const char* misc) {
  if (!Is(misc, "toggle")) return;
  // The mode runs 0, 1, 2, 3 and back to 0. From 1 it becomes 2 and the waypoints are switched
  // off; from 3 it becomes 0 and they come on again.
  const short labels = GetMultimap_Labels() >= 3 ? 0 : static_cast<short>(GetMultimap_Labels() + 1);
  SetMultimap_Labels(labels);
  if (labels <= 1)
    EnableMultimapWaypoints();
  else
    DisableMultimapWaypoints();
}

void InputEvents::eventMyMenu(const char* misc) {
  static unsigned short* const slots[10] = {&CustomMenu1, &CustomMenu2, &CustomMenu3, &CustomMenu4,
                                            &CustomMenu5, &CustomMenu6, &CustomMenu7, &CustomMenu8,
                                            &CustomMenu9, &CustomMenu10};
  int action = 0;
  if (misc && *misc) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject
    // a good number.
    errno = 0;
    const long slot = strtol(misc, &end, 10);
    // The whole argument has to be a number from 1 to 10: "7" reads CustomMenu7 through slots[6],
    // while "7x", "0" and "11" leave the action at 0.
    if (errno == 0 && *end == '\0' && slot >= 1 && slot <= 10) action = *slots[slot - 1];
  }
  // Actions are passed with 1000 added: a slot holding 5 calls the handler with 1005, and a bad
  // argument calls it with 1000.
  CustomKeyHandler(action + 1000);
}

void InputEvents::eventInfoStripe(const char* misc) {
  if (Is(misc, "NEXT"))
    BottomBarChange(true);
  else if (Is(misc, "PREVIOUS"))
    BottomBarChange(false);
  BottomSounds();
  MapWindow::RefreshMap();
}

void InputEvents::eventInfoPage(const char* misc) {
  if (Is(misc, "NEXT"))
    NextModeIndex();
  else if (Is(misc, "PREVIOUS"))
    PreviousModeIndex();
  MapWindow::RefreshMap();
  SoundModeIndex();
}

void InputEvents::eventModeType(const char* misc) {
  if (Is(misc, "NEXT")) {
    NextModeType();
  } else if (Is(misc, "PREVIOUS")) {
    PreviousModeType();
  } else if (Is(misc, "MAP")) {
    // The moving map itself, from whatever page or group is shown.
    SetModeType(0, 1);
    SoundModeIndex();
  }
  MapWindow::RefreshMap();
}

// The commands are fixed: nothing of the argument reaches a command line.
void InputEvents::eventWifi(const char* misc) {
  if (!Is(misc, "toggle")) return;
  if (IsKoboWifiOn()) {
    KoboWifiOff();
    DoStatusMessage("Wifi OFF");
  } else {
    KoboWifiOn();
    DoStatusMessage("Wifi ON");
  }
}
