// Input events: keys, menu buttons and glide-computer events bound by the
// menu file to chains of named events, per menu mode. A class of static
// members only; everything but the two queueing calls runs on the main thread.
#pragma once

#include <map>

#include "core/Locks.h"

// Glide-computer events raised by other threads (values are stored in menu
// files by name, so they never change).
enum {
  GCE_COMMPORT_RESTART = 0,
  GCE_FLARM_NOTRAFFIC,
  GCE_FLARM_TRAFFIC,
  GCE_FLIGHTMODE_CLIMB,
  GCE_FLIGHTMODE_CRUISE,
  GCE_FLIGHTMODE_FINALGLIDE,
  GCE_FLIGHTMODE_FINALGLIDE_TERRAIN,
  GCE_FLIGHTMODE_FINALGLIDE_ABOVE,
  GCE_FLIGHTMODE_FINALGLIDE_BELOW,
  GCE_LANDING,
  GCE_STARTUP_REAL,
  GCE_STARTUP_SIMULATOR,
  GCE_TAKEOFF,
  GCE_TASK_NEXTWAYPOINT,
  GCE_TASK_START,
  GCE_TASK_FINISH,
  GCE_TEAM_POS_REACHED,
  GCE_ARM_READY,
  GCE_TASK_CONFIRMSTART,
  GCE_POPUP_MULTISELECT,
  GCE_WAYPOINT_DETAILS_SCREEN,
  GCE_COUNT,
};

class InputEvents {
public:
  using pt2Event = void (*)(const char*);

  static constexpr int MAX_MODE = 100;
  static constexpr int MAX_MODE_STRING = 24;
  static constexpr int MAX_EVENTS = 2048;
  static constexpr int MAX_LABEL = 16;     // menu buttons 1 to 16
  static constexpr int MAX_GCE_QUEUE = 10;
  static constexpr int MAX_TEXT2EVENT = 256;

  struct EventSTRUCT {
    pt2Event event = nullptr;
    const char* misc = nullptr;
    int next = 0;
  };
  struct ModeLabelSTRUCT {
    const char* label = nullptr;
    int event = 0;
  };
  struct Text2EventSTRUCT {
    const char* text = nullptr;
    pt2Event event = nullptr;
    // False while the handler has only its least body.
    bool built = false;
    // The least body that every argument of the handler still reaches (a
    // dialog or a page operation not built yet), null when none: the shipped
    // menus bind only built handlers that wait for nothing.
    const char* waits = nullptr;
  };

  enum PopupType { PopupWaypoint = 0, PopupThermal = 1, PopupTraffic = 2 };

  // Tables (filled by readFile).
  static int mode2int(const char* mode, bool create);
  static void setMode(const char* mode);
  static const char* getMode();
  static int makeEvent(pt2Event event, const char* misc, int next = 0);
  static void makeLabel(int mode, const char* label, int button, int event);
  static unsigned findKey(const char* data);
  static pt2Event findEvent(const char* data);
  static int findGCE(const char* data);
  // The name table entry of a handler name, or null.
  static const Text2EventSTRUCT* findText2Event(const char* data);

  // Input.
  static bool processKey(unsigned key);
  static bool processButton(int button);
  static bool processGlideComputer(int gce_event);
  // Takes the first queued glide-computer event off its slot; false when none.
  static bool popGlideComputerEvent(int& gce_event);
  static void processPopupDetails(PopupType type, int index);
  static void DoQueuedEvents();
  static bool processGo(int event_id);
  static void drawButtons(int mode);
  // The menu time-out, run by the main timer on every tick.
  static void MenuTimeoutTick();

  // The menu file.
  static void readFile();
  static void UnloadString();
  // Problems the last readFile found in the menu file (each is logged).
  static int getReadWarnings();

  // Read-only views for the menu buttons and tests.
  static const EventSTRUCT* getEvent(int id);
  static int getEventsCount();
  static const ModeLabelSTRUCT* getLabel(int mode, int button);
  static int getKeyEvent(int mode, unsigned key);
  static int getGCEEvent(int mode, int gce);
  static int getModeCount();
  static const char* getModeName(int mode);
  static const Text2EventSTRUCT* getText2Event(int i);
  static int getText2EventCount();
  // Queued glide-computer events (-1 = free slot), for tests.
  static void getGCEQueue(int out[MAX_GCE_QUEUE]);
  // Back to the state before the first readFile (tests only).
  static void ResetForTest();

  static bool IsMultimapConfigShown;

  // Event handlers: "event" followed by the event name of the menu file.
  static void eventAbortTask(const char* misc);
  static void eventAdjustForecastTemperature(const char* misc);
  static void eventAdjustWaypoint(const char* misc);
  // Moves the active task point: 1 next, 2 next or back to the start, -1 and
  // -2 previous (at the start: the next alternative start).
  static void NextUpDown(int direction);
  static void eventAnalysis(const char* misc);
  static void eventArmAdvance(const char* misc);
  static void eventBallast(const char* misc);
  static void eventBugs(const char* misc);
  static void eventCalculator(const char* misc);
  static void eventChecklist(const char* misc);
  static void eventDLLExecute(const char* misc);
  static void eventFlightMode(const char* misc);
  static void eventLogger(const char* misc);
  static void eventMacCready(const char* misc);
  static void eventMarkLocation(const char* misc);
  static void eventMode(const char* misc);
  static void eventNearestAirspaceDetails(const char* misc);
  static void eventNearestWaypointDetails(const char* misc);
  static void eventNull(const char* misc);
  static void eventPan(const char* misc);
  static void eventPlaySound(const char* misc);
  static void eventProfileLoad(const char* misc);
  static void eventProfileSave(const char* misc);
  static void eventRepeatStatusMessage(const char* misc);
  static void eventRun(const char* misc);
  static void eventScreenModes(const char* misc);
  static void eventSendNMEA(const char* misc);
  static void eventSendNMEAPort1(const char* misc);
  static void eventSendNMEAPort2(const char* misc);
  static void eventSetup(const char* misc);
  static void eventSnailTrail(const char* misc);
  static void eventVisualGlide(const char* misc);
  static void eventAirSpace(const char* misc);
  static void eventSounds(const char* misc);
  static void eventStatus(const char* misc);
  static void eventStatusMessage(const char* misc);
  static void eventTaskLoad(const char* misc);
  static void eventTaskSave(const char* misc);
  static void eventTerrainTopology(const char* misc);
  static void eventWaypointDetails(const char* misc);
  static void eventWind(const char* misc);
  static void eventZoom(const char* misc);
  static void eventDeclutterLabels(const char* misc);
  static void eventExit(const char* misc);
  static void eventBeep(const char* misc);
  static void eventUserDisplayModeForce(const char* misc);
  static void eventAirspaceDisplayMode(const char* misc);
  static void eventAutoLogger(const char* misc);
  static void eventMyMenu(const char* misc);
  static void eventAddWaypoint(const char* misc);
  static void eventOrientation(const char* misc);
  static void eventCalcWind(const char* misc);
  static void eventInvertColor(const char* misc);
  static void eventChangeBack(const char* misc);
  static void eventResetTask(const char* misc);
  static void eventResetQFE(const char* misc);
  static void eventRestartCommPorts(const char* misc);
  static void eventMoveGlider(const char* misc);
  static void eventActiveMap(const char* misc);
  static void eventChangeWindCalcSpeed(const char* misc);
  static void eventTimeGates(const char* misc);
  static void eventChangeMultitarget(const char* misc);
  static void eventBaroAltitude(const char* misc);
  static void eventChangeHGPS(const char* misc);
  static void eventChangeGS(const char* misc);
  static void eventChangeTurn(const char* misc);
  static void eventService(const char* misc);
  // The start the pilot confirmed (Service TASKCONFIRMSTART): recorded at
  // this fix from the start point, then announced once.
  static void StartTaskConfirmed();
  static void eventMinimapKey(const char* misc);
  static void eventInfoStripe(const char* misc);
  static void eventInfoPage(const char* misc);
  static void eventModeType(const char* misc);
  static void eventShowMultiselect(const char* misc);
  static void eventChangeNettoVario(const char* misc);
  static void eventWifi(const char* misc);
  // Switches the on/off setting the argument names by its profile key, so a
  // new map layer's menu record needs no event of its own. The value the
  // program runs with changes (the key's run-time twin when it has one); the
  // saved profile follows the key's own rule, as with the other toggles.
  // Any other key is refused with a line in the run-time log.
  static void eventToggleSetting(const char* misc);
};

// Guards the glide-computer event slots and the details pop-ups.
extern Mutex CritSec_EventQueue;

// Opens the menu: click, mode "Menu", time-out restarted.
void ShowMenu();
