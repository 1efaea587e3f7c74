// The menu file: its choice, the built-in menu and the reader.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "core/DataPath.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/Sizes.h"
#include "core/StringMallocParse.h"
#include "lib/TextFile.h"
#include "lib/ZipFile.h"
#include "ui/InputEvents.h"
#include "ui/InputEventsTables.h"

using namespace inputevents;

namespace {

using Entry = InputEvents::Text2EventSTRUCT;

// Every handler is built; waits names the least body a handler still
// reaches with every argument.
const Entry Text2Event[] = {
    {"AbortTask", &InputEvents::eventAbortTask, true},
    {"AdjustForecastTemperature", &InputEvents::eventAdjustForecastTemperature, true},
    {"AdjustWaypoint", &InputEvents::eventAdjustWaypoint, true},
    {"Analysis", &InputEvents::eventAnalysis, true},
    {"ArmAdvance", &InputEvents::eventArmAdvance, true},
    {"Ballast", &InputEvents::eventBallast, true},
    {"Bugs", &InputEvents::eventBugs, true},
    {"Calculator", &InputEvents::eventCalculator, true},
    {"Checklist", &InputEvents::eventChecklist, true},
    {"DLLExecute", &InputEvents::eventDLLExecute, true},
    {"FlightMode", &InputEvents::eventFlightMode, true},
    {"Logger", &InputEvents::eventLogger, true},
    {"MacCready", &InputEvents::eventMacCready, true},
    {"MarkLocation", &InputEvents::eventMarkLocation, true},
    {"Mode", &InputEvents::eventMode, true},
    {"NearestAirspaceDetails", &InputEvents::eventNearestAirspaceDetails, true},
    {"NearestWaypointDetails", &InputEvents::eventNearestWaypointDetails, true},
    {"Null", &InputEvents::eventNull, true},
    {"Pan", &InputEvents::eventPan, true},
    {"PlaySound", &InputEvents::eventPlaySound, true},
    {"ProfileLoad", &InputEvents::eventProfileLoad, true},
    {"ProfileSave", &InputEvents::eventProfileSave, true},
    {"RepeatStatusMessage", &InputEvents::eventRepeatStatusMessage, true},
    {"Run", &InputEvents::eventRun, true},
    {"ScreenModes", &InputEvents::eventScreenModes, true},
    {"SendNMEA", &InputEvents::eventSendNMEA, true},
    {"SendNMEAPort1", &InputEvents::eventSendNMEAPort1, true},
    {"SendNMEAPort2", &InputEvents::eventSendNMEAPort2, true},
    {"Setup", &InputEvents::eventSetup, true},
    {"SnailTrail", &InputEvents::eventSnailTrail, true},
    {"VisualGlide", &InputEvents::eventVisualGlide, true},
    {"AirSpace", &InputEvents::eventAirSpace, true},
    {"Sounds", &InputEvents::eventSounds, true},
    {"Status", &InputEvents::eventStatus, true},
    {"StatusMessage", &InputEvents::eventStatusMessage, true},
    {"TaskLoad", &InputEvents::eventTaskLoad, true},
    {"TaskSave", &InputEvents::eventTaskSave, true},
    {"TerrainTopology", &InputEvents::eventTerrainTopology, true},
    {"WaypointDetails", &InputEvents::eventWaypointDetails, true},
    {"Wind", &InputEvents::eventWind, true},
    {"Zoom", &InputEvents::eventZoom, true},
    {"DeclutterLabels", &InputEvents::eventDeclutterLabels, true},
    {"Exit", &InputEvents::eventExit, true},
    {"Beep", &InputEvents::eventBeep, true},
    {"UserDisplayModeForce", &InputEvents::eventUserDisplayModeForce, true},
    {"AirspaceDisplayMode", &InputEvents::eventAirspaceDisplayMode, true},
    {"AutoLogger", &InputEvents::eventAutoLogger, true},
    {"MyMenu", &InputEvents::eventMyMenu, true},
    {"AddWaypoint", &InputEvents::eventAddWaypoint, true},
    {"Orientation", &InputEvents::eventOrientation, true},
    {"CalcWind", &InputEvents::eventCalcWind, true},
    {"InvertColor", &InputEvents::eventInvertColor, true},
    {"ChangeBack", &InputEvents::eventChangeBack, true},
    {"ResetTask", &InputEvents::eventResetTask, true},
    {"ResetQFE", &InputEvents::eventResetQFE, true},
    {"RestartCommPorts", &InputEvents::eventRestartCommPorts, true},
    {"MoveGlider", &InputEvents::eventMoveGlider, true},
    {"ActiveMap", &InputEvents::eventActiveMap, true},
    {"ChangeWindCalcSpeed", &InputEvents::eventChangeWindCalcSpeed, true},
    {"TimeGates", &InputEvents::eventTimeGates, true},
    {"ChangeMultitarget", &InputEvents::eventChangeMultitarget, true},
    {"BaroAltitude", &InputEvents::eventBaroAltitude, true},
    {"ChangeHGPS", &InputEvents::eventChangeHGPS, true},
    {"ChangeGS", &InputEvents::eventChangeGS, true},
    {"ChangeTurn", &InputEvents::eventChangeTurn, true},
    {"Service", &InputEvents::eventService, true},
    {"MinimapKey", &InputEvents::eventMinimapKey, true},
    {"InfoStripe", &InputEvents::eventInfoStripe, true},
    {"InfoPage", &InputEvents::eventInfoPage, true},
    {"ModeType", &InputEvents::eventModeType, true},
    {"ShowMultiselect", &InputEvents::eventShowMultiselect, true},
    {"ChangeNettoVario", &InputEvents::eventChangeNettoVario, true},
    {"Wifi", &InputEvents::eventWifi, true},
    {"ToggleSetting", &InputEvents::eventToggleSetting, true},
};
constexpr int Text2Event_count = sizeof(Text2Event) / sizeof(Text2Event[0]);
// Fails the build when a row is added or lost without this number being changed too.
static_assert(Text2Event_count == 74);
static_assert(Text2Event_count <= InputEvents::MAX_TEXT2EVENT);

// The position of a name is its event number: findGCE() returns the index, which then selects the
// slot in GC2Event. A name in the wrong place would bind a different event. The search stops
// before the extra last slot.
const char* const Text2GCE[GCE_COUNT + 1] = {
    "COMMPORT_RESTART", "FLARM_NOTRAFFIC", "FLARM_TRAFFIC", "FLIGHTMODE_CLIMB", "FLIGHTMODE_CRUISE",
    "FLIGHTMODE_FINALGLIDE", "FLIGHTMODE_FINALGLIDE_TERRAIN", "FLIGHTMODE_FINALGLIDE_ABOVE",
    "FLIGHTMODE_FINALGLIDE_BELOW", "LANDING", "STARTUP_REAL", "STARTUP_SIMULATOR", "TAKEOFF",
    "TASK_NEXTWAYPOINT", "TASK_START", "TASK_FINISH", "TEAM_POS_REACHED", "ARM_READY",
    "TASK_CONFIRMSTART", "POPUP_MULTISELECT", "WAYPOINT_DETAILS_SCREEN", "COUNT",
};

struct KeyName {
  const char* name;
  unsigned code;
};
// Linux input key codes, as the key device delivers them (only letters,
// digits and HOME are translated on the way).
constexpr KeyName key_names[] = {
    {"APP1", 109}, {"APP2", 110}, {"APP3", 111}, {"APP4", 112}, {"APP5", 113}, {"APP6", 114},
    {"F1", 59},    {"F2", 60},    {"F3", 61},    {"F4", 62},    {"F5", 63},    {"F6", 64},
    {"F7", 65},    {"F8", 66},    {"F9", 67},    {"F10", 68},   {"LEFT", 105}, {"RIGHT", 106},
    {"UP", 103},   {"DOWN", 108}, {"RETURN", 28}, {"ESCAPE", 1},
};

// Counts the problems of the latest read only, since readFile() sets it back to 0. Warn() raises
// it, and so does ApplyRecord() when a label is replaced.
int read_warnings = 0;
// The key name each code of each mode was bound with by this file: F7 to
// F10 arrive as the codes of A to D, so one would silently replace the other.
std::map<std::pair<int, unsigned>, std::string> key_names_used;

void Warn(int line, const char* what, const char* text) {
  ++read_warnings;
  StartupStore("... menu file line %d: %s <%s>\n", line, what, text);
}

// Argument characters: letters, digits, spaces, "\/().," and what the
// handlers' own arguments hold: the zoom and step signs "+" and "-", and the
// "_" of sound resource names. "@" stays out, so no argument is a language
// token.
bool IsArgumentChar(unsigned char c) {
  // The parameter is unsigned because isalnum is undefined for negative values, which a plain char
  // above 127 can have.
  return std::isalnum(c) || c == ' ' || c == '\\' || c == '/' || c == '(' || c == ')' ||
         c == '.' || c == ',' || c == '+' || c == '-' || c == '_';
}

// The label of a button: one language token, and it names a loaded text.
bool LabelTokenMissing(const char* raw) {
  const char* token = strstr(raw, "_@M");
  if (!token) return false;
  // For "_@M123_" the number starts after the three marker characters and strtoul stops at the
  // closing "_". A label without a token is plain text and is never reported. Only the first token
  // in the label is checked.
  const unsigned number = static_cast<unsigned>(strtoul(token + 3, nullptr, 10));
  return MsgToken(number)[0] == '\0';
}

// Collects the lines of one menu entry until an empty line applies them. Location 0 means no
// button and event_id 0 means no event. some_data is set only by a "mode" line, so an entry
// without one binds nothing.
struct Record {
  std::string mode, type, data, label;
  int location = 0;
  int event_id = 0;
  bool some_data = false;
};

// Applies the collected entry to each mode named in its mode line, then empties it. Events are
// made earlier, as their lines are read, so an entry dropped here for want of a mode has still
// used places in the event table.
void ApplyRecord(Record& r, int line) {
  if (r.some_data && !r.mode.empty()) {
    const char* label = nullptr;
    bool label_made = false;
    size_t pos = 0;
    while (pos <= r.mode.size()) {
      size_t end = r.mode.find(' ', pos);
      // The last name has no space after it, so it runs to the end of the text. pos then moves one
      // past the size and ends the loop.
      if (end == std::string::npos) end = r.mode.size();
      const std::string name = r.mode.substr(pos, end - pos);
      pos = end + 1;
      // Two spaces in a row give an empty name, which must not become a mode.
      if (name.empty()) continue;
      // With true, a name not seen before is added as a new mode, so a negative answer means there
      // is no room left.
      const int mode = InputEvents::mode2int(name.c_str(), true);
      if (mode < 0) {
        Warn(line, "too many modes", name.c_str());
        continue;
      }
      if (r.location > 0) {
        if (r.location > InputEvents::MAX_LABEL) {
          if (!label_made) Warn(line, "button location outside 1 to 16", r.label.c_str());
        } else if (!label_made) {
          // The label text is made once, at the first usable mode, and the same pointer serves all
          // the modes of this entry. An entry for three modes keeps one copy and warns about a
          // missing token once.
          label = KeepText(StringMallocParse(r.label.c_str()));
          if (LabelTokenMissing(r.label.c_str())) Warn(line, "label token has no text", r.label.c_str());
        }
        label_made = true;
        const InputEvents::ModeLabelSTRUCT* old = InputEvents::getLabel(mode, r.location);
        // Replacing a label that has text counts as a warning. The empty labels that the built-in
        // menu puts on the default mode do not count.
        if (old && old->label && old->label[0] != '\0') ++read_warnings;  // makeLabel logs it
        InputEvents::makeLabel(mode, label, r.location, r.event_id);
      }
      if (r.type == "key") {
        const unsigned key = InputEvents::findKey(r.data.c_str());
        if (key == 0) {
          Warn(line, "unknown key", r.data.c_str());
        } else if (r.event_id > 0) {
          // try_emplace keeps the name that came first. The same name bound again in this mode
          // passes quietly; a different name with the same code is reported, and the binding below
          // still replaces the earlier one.
          auto [it, fresh] = key_names_used.try_emplace({mode, key}, r.data);
          if (!fresh && it->second != r.data) Warn(line, "key is the same code as", it->second.c_str());
          Key2Event[mode][key] = r.event_id;
        } else {
          // A key entry without an event removes an earlier binding of that key in this mode.
          Key2Event[mode].erase(key);
        }
      } else if (r.type == "gce") {
        const int gce = InputEvents::findGCE(r.data.c_str());
        if (gce < 0)
          Warn(line, "unknown glide-computer event", r.data.c_str());
        else
          GC2Event[mode][gce] = r.event_id;
      }
    }
  }
  // Runs for skipped entries too, so nothing carries over into the next one.
  r = Record{};
}

// One event line's value: the name, then the argument.
void AddEvent(Record& r, const char* value, int line) {
  std::string name;
  const char* p = value;
  while (*p && *p != ' ') name += *p++;
  while (*p == ' ' || *p == '\t') ++p;
  std::string arg;
  while (*p && IsArgumentChar(static_cast<unsigned char>(*p))) arg += *p++;
  // The event is still made, with the argument shortened: "StatusMessage Hi! there" warns and
  // shows only "Hi".
  if (*p) Warn(line, "event argument cut at a character not allowed", value);

  const InputEvents::pt2Event handler = InputEvents::findEvent(name.c_str());
  if (!handler) {
    Warn(line, "unknown event", name.c_str());
    return;
  }
  // Checked before the text is stored, so a full table does not go on keeping arguments for events
  // that cannot be made.
  if (Events_count >= InputEvents::MAX_EVENTS - 1) {
    Warn(line, "event table full", name.c_str());
    return;
  }
  const char* misc = KeepText(StringMallocParse(arg.c_str()));
  // The entry's previous event is passed along as the one to link to. Several event lines thus
  // form a chain, and the entry binds the id of the last line, from which the others are reached.
  const int id = InputEvents::makeEvent(handler, misc ? misc : "", r.event_id);
  // A failed event leaves the chain built so far in place.
  if (id > 0) r.event_id = id;
}

// Takes one line of the form key=value. An empty line closes the entry. Comments, lines without
// "=" and keys that are not known are passed over without a warning.
void ReadLine(Record& r, const char* line, int line_no) {
  if (line[0] == '\0') {
    ApplyRecord(r, line_no);
    return;
  }
  if (line[0] == '#' || line[0] == '=') return;
  const char* eq = strchr(line, '=');
  // A key with nothing after the "=" is skipped, so "label=" leaves the label as it was.
  if (!eq || eq[1] == '\0') return;
  const std::string key(line, static_cast<size_t>(eq - line));
  if (key.find('#') != std::string::npos) return;
  const char* value = eq + 1;
  const size_t len = strlen(value);

  if (key == "mode") {
    // The line is dropped whole, not cut, because a cut could leave half a mode name and bind the
    // entry to a mode that nobody meant.
    if (len >= 1024) return Warn(line_no, "mode too long", key.c_str());
    r.mode = value;
    r.some_data = true;
  } else if (key == "location") {
    // A number beyond int is no button, not the one it would wrap around to.
    const long location = strtol(value, nullptr, 10);
    // Negative numbers and text without digits give 0, no button. A huge number becomes INT_MAX
    // and is later reported as outside the range; a plain cast could have turned it into a valid
    // button.
    r.location = location < 0 ? 0 : location > INT_MAX ? INT_MAX : static_cast<int>(location);
  } else if (key == "type" || key == "data" || key == "event" || key == "label") {
    // Only this line is lost; the entry keeps its other fields and is still applied.
    if (len > 255) return Warn(line_no, "value too long", key.c_str());
    if (key == "type")
      r.type = value;
    else if (key == "data")
      r.data = value;
    else if (key == "label")
      r.label = value;
    else
      AddEvent(r, value, line_no);
  }
}

// Gives the program a usable menu when no file can be opened. Events are numbered from 1 in the
// order they are made, which leaves 0 free to mean no event.
void MakeBuiltInMenu() {
  using IE = InputEvents;
  int event_id = IE::makeEvent(&IE::eventNull, "");  // 1
  int mode = IE::mode2int("default", true);
  // Every button of the default mode gets an empty label and the event that does nothing.
  for (int b = 1; b <= IE::MAX_LABEL; ++b) IE::makeLabel(mode, "", b, event_id);

  event_id = IE::makeEvent(&IE::eventExit, "");              // 2
  // Linked to the exit event just made, so the Exit button both returns to the default mode and
  // leaves the program.
  event_id = IE::makeEvent(&IE::eventMode, "default", event_id);  // 3
  mode = IE::mode2int("Menu", true);
  IE::makeLabel(mode, "Exit", 10, event_id);

  struct SetupButton {
    const char* misc;
    const char* label;
    int button;
  };
  static const SetupButton setups[] = {
      {"System", "Setup\nSystem", 1},
      {"Aircraft", "Setup\nAircraft", 2},
      {"Pilot", "Setup\nPilot", 3},
      {"Device", "Setup\nDevice", 4},
  };
  for (const SetupButton& s : setups) {
    event_id = IE::makeEvent(&IE::eventSetup, s.misc);
    // Each setup button gets its own pair: the setup event, and a mode event linked to it that
    // closes the menu.
    event_id = IE::makeEvent(&IE::eventMode, "default", event_id);
    IE::makeLabel(mode, s.label, s.button, event_id);
  }
  event_id = IE::makeEvent(&IE::eventMode, "default");
  IE::makeLabel(mode, "Cancel", 9, event_id);
}

const char* CategoryMenuFile() {
  switch (AircraftCategory) {
    case 0: return "MENU_GLIDER.TXT";
    case 1: return "MENU_PARAGLIDER.TXT";
    case 2: return "MENU_CAR.TXT";
    case 3: return "MENU_GA.TXT";
    default: return "MENU_OTHER.TXT";
  }
}

// Tries the file chosen in the settings, then the one for the aircraft category, then the default
// menu, and returns the first that opens. The caller closes it; null means that there is no file
// to read.
ZZIP_FILE* OpenMenuFile() {
  char path[MAX_PATH];
  if (szInputFile[0] != '\0') {
    if (SafeLocalPath(path, "_Configuration", szInputFile)) {
      if (ZZIP_FILE* f = openzip(path, "rb")) {
        StartupStore(". Loaded menu <%s>\n", path);
        return f;
      }
    }
    // Reached only when the chosen file has an unacceptable path or does not open. The choice is
    // forgotten, so later reads go straight to the category file.
    szInputFile[0] = '\0';
  }
  if (SystemPath(path, "_System", CategoryMenuFile())) {
    if (ZZIP_FILE* f = openzip(path, "rb")) {
      StartupStore(". Loaded menu <%s>\n", path);
      return f;
    }
  }
  if (SystemPath(path, "_System", "DEFAULT_MENU.TXT")) {
    if (ZZIP_FILE* f = openzip(path, "rb")) {
      StartupStore(". Loaded menu <%s>\n", path);
      return f;
    }
  }
  StartupStore("..... NO DEFAULT MENU <%s>, using internal ORI!\n", path);
  return nullptr;
}

}  // namespace

int InputEvents::getReadWarnings() { return read_warnings; }

const InputEvents::Text2EventSTRUCT* InputEvents::getText2Event(int i) {
  // Null outside the table lets a caller walk the rows until nothing comes back.
  return (i >= 0 && i < Text2Event_count) ? &Text2Event[i] : nullptr;
}
int InputEvents::getText2EventCount() { return Text2Event_count; }

const InputEvents::Text2EventSTRUCT* InputEvents::findText2Event(const char* data) {
  if (!data) return nullptr;
  for (const Entry& e : Text2Event)
    if (strcmp(e.text, data) == 0) return &e;
  return nullptr;
}

InputEvents::pt2Event InputEvents::findEvent(const char* data) {
  const Text2EventSTRUCT* e = findText2Event(data);
  // Null for an unknown or missing name; AddEvent() relies on it to report the line and skip the
  // event.
  return e ? e->event : nullptr;
}

int InputEvents::findGCE(const char* data) {
  if (!data) return -1;
  for (int i = 0; i < GCE_COUNT; ++i)
    if (strcmp(Text2GCE[i], data) == 0) return i;
  return -1;
}

// Returns 0 for a name it does not know, which ApplyRecord() reports as an unknown key. Names are
// matched exactly, so "f1" is not F1.
unsigned InputEvents::findKey(const char* data) {
  if (!data) return 0;
  for (const KeyName& k : key_names)
    if (strcmp(k.name, data) == 0) return k.code;
  // One letter or digit: the key table delivers those as their upper-case
  // character codes. Other characters would name codes that arrive from
  // different keys, so they bind nothing.
  if (data[0] != '\0' && data[1] == '\0') {
    const unsigned char c = static_cast<unsigned char>(data[0]);
    // "a" and "A" both give 65, and "7" gives 55.
    if (std::isalnum(c)) return static_cast<unsigned>(std::toupper(c));
  }
  return 0;
}

// Reads the menu from the start: warnings are reset, the built-in menu is made if this is the
// first read, and the file is then applied on top of it line by line. Bindings that the file does
// not mention stay as they were, unless its first line clears them.
void InputEvents::readFile() {
  // Waiting glide-computer events are dropped before the bindings they would be looked up in
  // change.
  ClearGCEQueue();
  read_warnings = 0;
  key_names_used.clear();
  // Made once per run. A second pass would use up more places in the event table for the same
  // menu.
  if (!InitONCE) {
    MakeBuiltInMenu();
    InitONCE = true;
  }

  ZZIP_FILE* f = OpenMenuFile();
  // Without a file the bindings already in force remain, which after the first read means the
  // built-in menu.
  if (!f) return;

  static char buffer[2049];
  // One record lives through the whole loop, because an entry is spread over several lines.
  Record record;
  int line = 0;
  while (ReadULine(f, buffer, sizeof(buffer))) {
    ++line;
    // "#CLEAR" counts only in the first line; further down it is an ordinary comment. It has to
    // act before any entry is applied, or it would wipe out the file's own bindings.
    if (line == 1 && strstr(buffer, "#CLEAR")) ClearBindings();
    ReadLine(record, buffer, line);
  }
  ZipClose(f);
  // Only an empty line applies a record: the last one is lost without it.
  if (record.some_data) Warn(line, "last record has no empty line after it and is dropped", record.mode.c_str());
}
