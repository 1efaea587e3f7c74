/*
 * Holds the tables that bind keys, menu buttons and glide-computer events to chains of handlers,
 * and runs those chains. A key or button looks up an event id for the current mode and hands it to
 * processGo, which follows the next links through Events. Glide-computer events and details
 * pop-ups are first stored under CritSec_EventQueue and run later, when DoQueuedEvents is called.
 * The binding tables have no lock of their own, so they must be filled, used and cleared on the
 * main thread.
 */
#include "ui/InputEvents.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "platform/Tuning.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"
#include "ui/ButtonLabel.h"
#include "ui/DialogHooks.h"
#include "ui/InputEventsTables.h"

Mutex CritSec_EventQueue("event queue", LockRank::GlideComputerQueue);

bool InputEvents::IsMultimapConfigShown = false;

namespace inputevents {

using EventSTRUCT = InputEvents::EventSTRUCT;
using ModeLabelSTRUCT = InputEvents::ModeLabelSTRUCT;

// Slot 0 is never filled, because makeEvent counts up before it writes. That lets id 0 mean
// "nothing bound" in the tables and "end of chain" in next.
EventSTRUCT Events[InputEvents::MAX_EVENTS];
int Events_count = 0;
char mode_map[InputEvents::MAX_MODE][InputEvents::MAX_MODE_STRING + 1];
int mode_map_count = 0;
char mode_current[InputEvents::MAX_MODE_STRING + 1] = "default";
// The mode id that setMode last accepted, -1 before the first one; it is how a repeated request
// for the same mode is recognised.
int lastmode = -1;
std::map<unsigned, int> Key2Event[InputEvents::MAX_MODE];
int GC2Event[InputEvents::MAX_MODE][GCE_COUNT];
ModeLabelSTRUCT ModeLabel[InputEvents::MAX_MODE][InputEvents::MAX_LABEL];
bool InitONCE = false;

// Owns the label and argument texts, which are released with free, so only text from malloc or its
// kin may be handed to KeepText.
std::vector<char*> LabelGarbage;
// Free is -1 because 0 is a real event, GCE_COMMPORT_RESTART. The list must have as many entries
// as MAX_GCE_QUEUE: a slot left out would start as 0 and count as a queued restart.
int GCE_Queue[InputEvents::MAX_GCE_QUEUE] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

struct PopupEvent_t {
  InputEvents::PopupType type;
  int index;
};
std::deque<PopupEvent_t> PopupEventQueue;

const char* KeepText(char* text) {
  if (text) LabelGarbage.push_back(text);
  return text;
}

void FreeTexts() {
  for (char* text : LabelGarbage) free(text);
  LabelGarbage.clear();
}

void ClearGCEQueue() {
  ScopeLock lock(CritSec_EventQueue);
  for (int& slot : GCE_Queue) slot = -1;
}

// Drops the pointers to the texts but does not free them; that is left to FreeTexts.
void ClearBindings() {
  for (auto& keys : Key2Event) keys.clear();
  for (auto& mode : GC2Event)
    for (int& id : mode) id = 0;
  for (auto& e : Events) e = EventSTRUCT{};
  Events_count = 0;
  for (auto& mode : ModeLabel)
    for (auto& label : mode) label = ModeLabelSTRUCT{};
}

// Copying and clearing happen under one lock, so an event queued by another thread lands either in
// this copy or in the emptied queue, and is not wiped unseen.
void CopyGCEQueue(int out[InputEvents::MAX_GCE_QUEUE], bool clear) {
  ScopeLock lock(CritSec_EventQueue);
  for (int i = 0; i < InputEvents::MAX_GCE_QUEUE; ++i) {
    out[i] = GCE_Queue[i];
    if (clear) GCE_Queue[i] = -1;
  }
}

// A flight-mode or traffic state that a newer event of the same kind
// replaces: losing it loses nothing the pilot needs.
bool IsStateEvent(int gce_event) {
  return gce_event == GCE_FLIGHTMODE_CLIMB || gce_event == GCE_FLIGHTMODE_CRUISE ||
         gce_event == GCE_FLARM_TRAFFIC || gce_event == GCE_FLARM_NOTRAFFIC;
}

bool QueueGCE(int gce_event) {
  ScopeLock lock(CritSec_EventQueue);
  for (int& slot : GCE_Queue) {
    if (slot == -1) {
      slot = gce_event;
      return true;
    }
  }
  // Full (the main thread is held up): a task event must not be lost to a
  // stale climb or cruise, so the first queued state gives up its slot; a
  // new state takes the last one, so that it still runs after the others.
  int* taken = nullptr;
  // With climb in slot 2 and cruise in slot 6 of a full queue, a landing stops at slot 2 and
  // replaces the climb, while a new climb goes on to slot 6 and replaces the cruise.
  for (int& slot : GCE_Queue) {
    if (!IsStateEvent(slot)) continue;
    taken = &slot;
    if (!IsStateEvent(gce_event)) break;
  }
  // All the slots hold events that are not states, so the new one is dropped, even if it is no
  // state itself.
  if (taken == nullptr) {
    StartupStore("... Glide-computer queue full: event %d dropped", gce_event);
    return false;
  }
  StartupStore("... Glide-computer queue full: event %d replaced by %d", *taken, gce_event);
  *taken = gce_event;
  return true;
}

void QueuePopup(InputEvents::PopupType type, int index) {
  ScopeLock lock(CritSec_EventQueue);
  PopupEventQueue.push_back({type, index});
}

bool TakePopup(PopupEvent_t& out) {
  ScopeLock lock(CritSec_EventQueue);
  if (PopupEventQueue.empty()) return false;
  out = PopupEventQueue.front();
  PopupEventQueue.pop_front();
  return true;
}

void ClearPopups() {
  ScopeLock lock(CritSec_EventQueue);
  PopupEventQueue.clear();
}

}  // namespace inputevents

using namespace inputevents;

namespace {

bool NormalOp() { return ProgramStarted == psNormalOp; }

bool ValidMode(int mode) { return mode >= 0 && mode < mode_map_count; }

// Mode names are kept cut to their field, so a longer name is compared as it
// was stored.
void CutModeName(char (&out)[InputEvents::MAX_MODE_STRING + 1], const char* name) {
  CopyTruncateString(out, sizeof(out), name);
}

double GPSTimeLocked() {
  CScopeLock lock(LockFlightData, UnlockFlightData);
  return GPS_INFO.Time;
}

// A binding of the current mode wins; id 0 there falls back to mode 0, the first mode registered.
// Outside normal operation the event is discarded, not kept for later.
void RunGCE(int gce_event) {
  if (gce_event < 0 || gce_event >= GCE_COUNT || !NormalOp()) return;
  const int mode = InputEvents::mode2int(mode_current, false);
  int id = ValidMode(mode) ? GC2Event[mode][gce_event] : 0;
  if (id == 0) id = GC2Event[0][gce_event];
  if (id > 0) InputEvents::processGo(id);
}

// Each kind moves its time stamp ahead of the fix time before the details open (by 600 or 60) and
// puts it back to 0 when the call returns. The flight data lock is released before the pop-up
// call, so it is not held while the details are handled.
void RunPopup(const PopupEvent_t& popup) {
  switch (popup.type) {
    case InputEvents::PopupThermal: {
      const double t = GPSTimeLocked();
      {
        CScopeLock lock(LockFlightData, UnlockFlightData);
        LastDoThermalH = t + 600;
      }
      PopupThermalDetails(popup.index);
      LastDoThermalH = 0;
      break;
    }
    case InputEvents::PopupWaypoint: {
      const double t = GPSTimeLocked();
      {
        CScopeLock lock(LockFlightData, UnlockFlightData);
        LastDoCommon = t + 60;
      }
      // PopupWaypointDetails takes no argument, so the selection has to be set before the call.
      SelectedWaypoint = popup.index;
      PopupWaypointDetails();
      LastDoCommon = 0;
      LastDoNearest = 0;
      break;
    }
    case InputEvents::PopupTraffic: {
      const double t = GPSTimeLocked();
      {
        CScopeLock lock(LockFlightData, UnlockFlightData);
        LastDoTraffic = t + 600;
      }
      PopupTrafficDetails(popup.index);
      LastDoTraffic = 0;
      break;
    }
  }
}

}  // namespace

// Returns the row of the name in mode_map, or -1 for null, for an unknown name without create, and
// for a full table. Both sides are cut to 24 bytes, so two names that differ only after that are
// the same mode.
int InputEvents::mode2int(const char* mode, bool create) {
  if (!mode) return -1;
  char name[MAX_MODE_STRING + 1];
  CutModeName(name, mode);
  for (int i = 0; i < mode_map_count; ++i)
    if (strcmp(mode_map[i], name) == 0) return i;
  if (!create || mode_map_count >= MAX_MODE) return -1;
  strcpy(mode_map[mode_map_count], name);
  return mode_map_count++;
}

const char* InputEvents::getMode() { return mode_current; }

void InputEvents::setMode(const char* mode) {
  if (!mode) return;
  CutModeName(mode_current, mode);
  int id = mode2int(mode_current, false);
  if (id < 0) return;
  // Asking again for the mode already shown does nothing, except for MMCONF and MTarget, which act
  // as toggles: a second "MMCONF" finds its id equal to lastmode, turns the name into "default"
  // and draws that mode instead.
  if (id == lastmode) {
    if (strcmp(mode_current, "MMCONF") != 0 && strcmp(mode_current, "MTarget") != 0) return;
    strcpy(mode_current, "default");
    IsMultimapConfigShown = false;
    id = mode2int(mode_current, false);
    if (id < 0) return;
  }
  if (strcmp(mode_current, "MMCONF") != 0) IsMultimapConfigShown = false;
  if (NormalOp()) drawButtons(id);
  lastmode = id;
}

// Ids run from 1 to MAX_EVENTS - 1, and 0 reports a full table. The misc pointer is stored as it
// is, so the text must live until UnloadString.
int InputEvents::makeEvent(pt2Event event, const char* misc, int next) {
  if (Events_count >= MAX_EVENTS - 1) return 0;
  ++Events_count;
  Events[Events_count].event = event;
  Events[Events_count].misc = misc;
  Events[Events_count].next = next;
  return Events_count;
}

// Buttons count from 1 and slots from 0, so button 16 goes to slot 15. A second label for the same
// button wins, with a line in the log.
void InputEvents::makeLabel(int mode, const char* label, int button, int event) {
  if (mode < 0 || mode >= MAX_MODE || button < 1 || button > MAX_LABEL) return;
  ModeLabelSTRUCT& slot = ModeLabel[mode][button - 1];
  if (slot.label && slot.label[0] != '\0')
    StartupStore("Menu \"%s\" override Menu \"%s\"\r\n", label ? label : "", slot.label);
  slot.label = label;
  slot.event = event;
}

bool InputEvents::processGo(int event_id) {
  int id = event_id;
  // A chain is at most as long as the table: a loop in it stops there.
  for (int steps = 0; NormalOp() && id > 0 && id <= Events_count && steps < MAX_EVENTS; ++steps) {
    if (Events[id].event) {
      // Handlers get an empty text in place of null. NormalOp is tested again before each link, so
      // a handler that ends normal operation also ends the chain.
      Events[id].event(Events[id].misc ? Events[id].misc : "");
      MenuTimeOut = 0;
    }
    id = Events[id].next;
  }
  return true;
}

// The current mode is searched before mode 0, and an id below 1 counts as unbound, so such a key
// still reaches mode 0. The result tells whether a chain was started.
bool InputEvents::processKey(unsigned key) {
  if (!NormalOp()) return false;
  const int mode = mode2int(mode_current, false);
  if (ValidMode(mode)) {
    auto it = Key2Event[mode].find(key);
    if (it != Key2Event[mode].end() && it->second >= 1) {
      processGo(it->second);
      return true;
    }
  }
  if (mode_map_count > 0) {
    auto it = Key2Event[0].find(key);
    if (it != Key2Event[0].end() && it->second >= 1) {
      processGo(it->second);
      return true;
    }
  }
  return false;
}

bool InputEvents::processButton(int button) {
  if (!NormalOp() || button < 1 || button > MAX_LABEL) return false;
  const int mode = mode2int(mode_current, false);
  // A press rejected by the debounce still returns true: it counts as handled although nothing
  // runs.
  if (!Debounce()) return true;
  PlayResource("IDR_WAV_CLICK");
  if (!ValidMode(mode)) return true;
  const ModeLabelSTRUCT& slot = ModeLabel[mode][button - 1];
  if (ButtonLabel::IsEnabled(button)) processGo(slot.event);
  // The handler may have switched the mode, in which case setMode has drawn the new buttons and
  // drawing the old mode would cover them. The slot is a reference, so a label changed by the
  // handler is seen here.
  if (mode == mode2int(mode_current, false) && slot.label && ButtonLabel::IsVisible(button) &&
      NormalOp())
    drawButtons(mode);
  return true;
}

bool InputEvents::processGlideComputer(int gce_event) {
  QueueGCE(gce_event);
  return true;
}

bool InputEvents::popGlideComputerEvent(int& gce_event) {
  ScopeLock lock(CritSec_EventQueue);
  for (int& slot : GCE_Queue) {
    if (slot != -1) {
      gce_event = slot;
      slot = -1;
      return true;
    }
  }
  return false;
}

void InputEvents::processPopupDetails(PopupType type, int index) { QueuePopup(type, index); }

void InputEvents::DoQueuedEvents() {
  // Stops re-entry: if a handler leads back here, the inner call returns at once. A plain bool is
  // enough only on a single thread, and a return added further down would have to reset it or the
  // queues would stay blocked.
  static bool blockqueue = false;
  if (blockqueue) return;
  blockqueue = true;

  CAirspaceManager::Instance().ProcessAirspaceDetailQueue();

  PopupEvent_t popup;
  while (TakePopup(popup)) RunPopup(popup);

  if (RepeatWindCalc) {
    RepeatWindCalc = false;
    eventCalcWind("AUTO");
  }

  int queue[MAX_GCE_QUEUE];
  // The queue is emptied before the first handler runs, and the lock is not held meanwhile. Events
  // queued by the handlers therefore wait for the next call, whereas pop-ups added during the loop
  // above are still taken by it.
  CopyGCEQueue(queue, true);
  for (int gce : queue)
    if (gce != -1) RunGCE(gce);

  blockqueue = false;
}

void InputEvents::drawButtons(int mode) {
  if (!NormalOp() || !ValidMode(mode)) return;
  for (int i = 0; i < MAX_LABEL; ++i) ButtonLabel::SetLabelText(i + 1, ModeLabel[mode][i].label);
}

void InputEvents::MenuTimeoutTick() {
  // Tests for equality, so the menu closes on the one tick that reaches the limit and later ticks
  // leave the mode alone. Setting MenuTimeOut to 0, as processGo does after each handler, restarts
  // the count.
  if (MenuTimeOut == MenuTimeout_Config &&
      !MapWindow::mode.Is(MapWindow::Mode::MODE_SPECIAL_PAN | MapWindow::Mode::MODE_SPECIAL_TARGET_PAN))
    setMode("default");
  ++MenuTimeOut;
}

// The pointers are nulled before the texts are freed, so no table entry refers to released memory.
// The bindings stay: an event run afterwards gets an empty argument.
void InputEvents::UnloadString() {
  for (auto& mode : ModeLabel)
    for (auto& label : mode) label.label = nullptr;
  for (auto& e : Events) e.misc = nullptr;
  FreeTexts();
}

const InputEvents::EventSTRUCT* InputEvents::getEvent(int id) {
  return (id > 0 && id <= Events_count) ? &Events[id] : nullptr;
}
int InputEvents::getEventsCount() { return Events_count; }

const InputEvents::ModeLabelSTRUCT* InputEvents::getLabel(int mode, int button) {
  if (!ValidMode(mode) || button < 1 || button > MAX_LABEL) return nullptr;
  return &ModeLabel[mode][button - 1];
}

int InputEvents::getKeyEvent(int mode, unsigned key) {
  if (!ValidMode(mode)) return 0;
  auto it = Key2Event[mode].find(key);
  return it == Key2Event[mode].end() ? 0 : it->second;
}

int InputEvents::getGCEEvent(int mode, int gce) {
  if (!ValidMode(mode) || gce < 0 || gce >= GCE_COUNT) return 0;
  return GC2Event[mode][gce];
}

int InputEvents::getModeCount() { return mode_map_count; }
const char* InputEvents::getModeName(int mode) { return ValidMode(mode) ? mode_map[mode] : nullptr; }

void InputEvents::getGCEQueue(int out[MAX_GCE_QUEUE]) { CopyGCEQueue(out, false); }

void InputEvents::ResetForTest() {
  UnloadString();
  ClearBindings();
  mode_map_count = 0;
  strcpy(mode_current, "default");
  lastmode = -1;
  InitONCE = false;
  IsMultimapConfigShown = false;
  ClearGCEQueue();
  ClearPopups();
}

void ShowMenu() {
  PlayResource("IDR_WAV_CLICK");
  // When "Menu" is already the mode, setMode returns early, yet the time-out below still restarts.
  InputEvents::setMode("Menu");
  MenuTimeOut = 0;
}
