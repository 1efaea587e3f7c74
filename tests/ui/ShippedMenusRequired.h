// What a pilot must reach from every shipped menu, and what each handler
// takes as its argument. Kept beside the menu walk that checks them.
#pragma once

#include <string>
#include <vector>

namespace zvtest {

// A row is one demand: a menu item with this event and one of the listed arguments. Several
// arguments in a row are alternatives, while several rows with the same event are separate
// demands. MacCready up is met by either "up" or "5up", but MacCready down still needs an item of
// its own. One item can also meet two rows, as Logger with "toggle ask" is accepted both for
// starting and for stopping the recorder.
struct RequiredEvent {
  // The event's name as a menu writes it. The same name is the key in KnownArguments, so the
  // spelling must agree in both lists, including capitals: the event is "AirSpace", while the
  // display mode is "AirspaceDisplayMode".
  const char* event;
  // Any of these arguments serves; empty: any argument.
  std::vector<std::string> args;
  // Tells a reader which ability is lost when no menu item meets the row. The event and argument
  // alone often do not say it, as with the Service rows "ORACLE" and "OPTIMODE".
  const char* what;
};

// Every dialog and every pilot action a menu event gives, and the floor of
// the built-in menu (its four setup pages, Exit and Cancel).
inline const std::vector<RequiredEvent>& RequiredEvents() {
  // The list is built once, on the first call, and lives until the program ends. Where an event
  // has a row open to any argument as well as rows with fixed ones, the fixed rows are the
  // stricter demand: an item for CalcWind with "C0" meets the open CalcWind row too, but "C1" and
  // "C2" must still be found separately. When an argument is added for an event that
  // KnownArguments also lists, it must be present there as well. Otherwise a menu would be
  // required to use an argument that its handler is not known to take.
  static const std::vector<RequiredEvent> list = {
      // Dialogs.
      {"Setup", {"System"}, "the configuration dialog, system settings"},
      {"Setup", {"Pilot"}, "the configuration dialog, pilot settings"},
      {"Setup", {"Aircraft"}, "the configuration dialog, aircraft settings"},
      {"Setup", {"Device"}, "the configuration dialog, device settings"},
      {"Setup", {"Basic"}, "the basic settings: MacCready, ballast, bugs, QNH"},
      {"Setup", {"Wind"}, "the wind settings"},
      {"Setup", {"Radio"}, "the radio dialog (greyed while the radio is off)"},
      {"Setup", {"Task"}, "the task overview, where a task is built"},
      {"Setup", {"Airspace"}, "the airspace classes"},
      {"Setup", {"Replay"}, "the replay of a recorded flight"},
      {"Setup", {"OlcAnalysis"}, "the analysis at its contest page"},
      {"Setup", {"Teamcode"}, "the team code"},
      {"Setup", {"Target"}, "the target of the active point"},
      {"Status", {"Aircraft"}, "the status pages at the flight page"},
      {"Status", {"system"}, "the status pages at the system page"},
      {"Status", {"task"}, "the status pages at the task page"},
      {"Analysis", {}, "the analysis"},
      {"Checklist", {}, "the checklist"},
      {"Calculator", {}, "the task calculator"},
      {"TimeGates", {}, "the time gates"},
      {"Service", {"ORACLE"}, "where am I"},
      {"Service", {"IGCFILE"}, "the list of recorded flights"},
      {"Service", {"TERMINAL"}, "the device terminal"},
      {"Service", {"SAVESYS"}, "save the system profile"},
      {"Service", {"SAVEPIL"}, "save the pilot profile"},
      {"Service", {"SAVEAIR"}, "save the aircraft profile"},
      {"Service", {"SAVEDEV"}, "save the device profile"},
      {"Service", {"LOGBTXT"}, "the log book as text"},
      {"Service", {"LOGBLST"}, "the log book as a list"},
      {"Service", {"CREDITS"}, "the credits"},
      {"WaypointDetails", {"current"}, "the details of the active point"},
      {"WaypointDetails", {"select"}, "a waypoint chosen from the list"},
      {"NearestWaypointDetails", {"aircraft"}, "the waypoint nearest to the aircraft"},
      {"NearestWaypointDetails", {"pan"}, "the waypoint nearest to the panned map"},
      {"NearestAirspaceDetails", {}, "the nearest airspace page"},
      {"ShowMultiselect", {}, "the items of the last tap on the map"},
      // Recording, task and markers.
      {"Logger", {"start ask", "start", "toggle ask", "toggle"}, "start the flight recorder"},
      {"Logger", {"stop ask", "stop", "toggle ask", "toggle"}, "stop the flight recorder"},
      {"Logger", {"nmea"}, "the NMEA log on and off"},
      {"MarkLocation", {""}, "a marker where the aircraft is"},
      {"MarkLocation", {"pan"}, "a marker where the map is panned"},
      {"MarkLocation", {"reset"}, "clear the markers"},
      {"TaskLoad", {}, "load the saved task"},
      {"TaskSave", {}, "save the task"},
      {"AbortTask", {}, "clear the task"},
      {"ResetTask", {}, "restart the task"},
      {"AdjustWaypoint", {"next", "nextwrap"}, "the next task point"},
      {"AdjustWaypoint", {"previous", "previouswrap"}, "the previous task point"},
      {"ArmAdvance", {"toggle", "on"}, "arm the advance to the next point"},
      {"Service", {"DEFTASK"}, "the default task"},
      {"Service", {"TASKREVERSE"}, "the task flown the other way"},
      {"Service", {"CLEARALTERNATES"}, "clear both alternates"},
      {"Service", {"TASKFAI"}, "the task's FAI sectors on and off"},
      {"Service", {"OPTIMODE"}, "the optimised task points on and off"},
      {"ProfileSave", {}, "save the settings under a name"},
      {"ProfileLoad", {"Factory"}, "back to the factory settings"},
      {"ProfileLoad", {}, "load the saved settings"},
      {"Service", {"LOGBRESET"}, "clear the log books"},
      // Flight settings.
      {"MacCready", {"up", "5up"}, "MacCready up"},
      {"MacCready", {"down", "5down"}, "MacCready down"},
      {"MacCready", {"auto toggle", "auto on"}, "automatic MacCready"},
      {"Bugs", {"up"}, "cleaner wings"},
      {"Bugs", {"down"}, "dirtier wings"},
      {"Ballast", {"up"}, "more ballast"},
      {"Ballast", {"down"}, "less ballast"},
      {"Ballast", {"min"}, "ballast dumped"},
      {"Ballast", {"max"}, "ballast full"},
      {"FlightMode", {"finalglide toggle", "finalglide on"}, "final glide forced"},
      {"CalcWind", {}, "the wind from the legs flown"},
      {"CalcWind", {"C0"}, "the first wind method"},
      {"CalcWind", {"C1"}, "the second wind method"},
      {"CalcWind", {"C2"}, "the third wind method"},
      {"ChangeWindCalcSpeed", {"5up", "10up"}, "a higher wind calculation speed"},
      {"ChangeWindCalcSpeed", {"5down", "10down"}, "a lower wind calculation speed"},
      {"ResetQFE", {}, "the field elevation zeroed here"},
      {"AdjustForecastTemperature", {"+"}, "a warmer forecast"},
      {"AdjustForecastTemperature", {"-"}, "a colder forecast"},
      {"UserDisplayModeForce", {"unforce"}, "the display follows the flight"},
      {"UserDisplayModeForce", {"forcecruise"}, "the display held in cruise"},
      {"UserDisplayModeForce", {"forceclimb"}, "the display held in climb"},
      {"UserDisplayModeForce", {"forcefinal"}, "the display held in final glide"},
      {"Service", {"TOTALEN"}, "total energy on and off"},
      {"Service", {"ORBITER"}, "the thermal orbit guide"},
      {"Service", {"SONAR"}, "the sonar warning"},
      {"Service", {"UTMPOS"}, "the position in UTM"},
      // Instruments and the device.
      {"RestartCommPorts", {}, "restart the ports"},
      {"AddWaypoint", {""}, "a waypoint where the aircraft is"},
      {"AddWaypoint", {"landable"}, "a landing place where the aircraft is"},
      {"SendNMEA", {}, "ask the FLARM its identity"},
      {"SendNMEAPort1", {}, "ask the instrument on port A"},
      {"SendNMEAPort2", {}, "ask the instrument on port B"},
      {"BaroAltitude", {"toggle", "on"}, "navigate on the barometric altitude"},
      {"Sounds", {"toggle", "on"}, "the mode sounds"},
      {"Wifi", {"toggle"}, "the e-reader's Wi-Fi"},
      {"Service", {"LOCKMODE"}, "lock the screen"},
      {"Service", {"SSINV90"}, "the screen turned a quarter"},
      {"Service", {"SSINV180"}, "the screen turned upside down"},
      {"Exit", {}, "end the program"},
      // The map.
      {"Zoom", {"+", "in", "++"}, "zoom in"},
      {"Zoom", {"-", "out", "--"}, "zoom out"},
      {"Zoom", {"auto toggle", "auto on"}, "automatic zoom"},
      {"Zoom", {"circlezoom toggle", "circlezoom on"}, "the circling zoom"},
      {"Pan", {"on", "toggle", "supertoggle"}, "pan the map"},
      {"Pan", {"off", "toggle", "supertoggle"}, "stop panning"},
      {"Pan", {"moveup"}, "pan up"},
      {"Pan", {"movedown"}, "pan down"},
      {"Pan", {"left", "moveleft"}, "pan left"},
      {"Pan", {"right", "moveright"}, "pan right"},
      {"Service", {"PANREPOS"}, "the simulated glider moved to the panned map"},
      {"Orientation", {"trackup"}, "track up"},
      {"Orientation", {"northup"}, "north up"},
      {"Orientation", {"northcircle"}, "north up while circling"},
      {"Orientation", {"trackcircle"}, "track up, while circling too"},
      {"Orientation", {"northtrack"}, "north up, track up in cruise"},
      {"Orientation", {"northsmart"}, "north smart"},
      {"InvertColor", {}, "inverted colours"},
      {"ChangeBack", {}, "the map's background"},
      {"MoveGlider", {"up"}, "the glider higher on the map"},
      {"MoveGlider", {"down"}, "the glider lower on the map"},
      {"MoveGlider", {"left"}, "the glider further left"},
      {"MoveGlider", {"right"}, "the glider further right"},
      {"MoveGlider", {"reset"}, "the glider back in place"},
      {"SnailTrail", {"toggle"}, "the trail"},
      {"AirSpace", {"toggle"}, "the airspace layer"},
      {"TerrainTopology", {"terrain toggle"}, "the terrain layer"},
      {"TerrainTopology", {"topology toggle"}, "the topology layer"},
      {"AirspaceDisplayMode", {"all"}, "every airspace drawn"},
      {"AirspaceDisplayMode", {"clip"}, "airspaces clipped by altitude"},
      {"AirspaceDisplayMode", {"auto"}, "airspaces near the aircraft"},
      {"AirspaceDisplayMode", {"below"}, "airspaces below the aircraft"},
      {"AirspaceDisplayMode", {"off"}, "no airspace drawn"},
      {"DeclutterLabels", {"toggle"}, "the waypoint labels"},
      {"InfoPage", {"NEXT"}, "the next page group"},
      {"InfoPage", {"PREVIOUS"}, "the previous page group"},
      {"ModeType", {"NEXT"}, "the next page of the group"},
      {"ModeType", {"PREVIOUS"}, "the previous page of the group"},
      {"ModeType", {"MAP"}, "the moving map from any page"},
      {"InfoStripe", {"NEXT"}, "the next bottom stripe"},
      {"InfoStripe", {"PREVIOUS"}, "the previous bottom stripe"},
      {"Service", {"SHADING"}, "terrain shading"},
      {"Service", {"TERRCOL"}, "the next terrain colours"},
      {"Service", {"TERRCOLBACK"}, "the previous terrain colours"},
      {"Service", {"LUMUP"}, "lighter terrain"},
      {"Service", {"LUMDOWN"}, "darker terrain"},
      {"Service", {"OVERLAYS", "MMOVERLAYS"}, "the overlays of the page"},
      {"Service", {"MMTERRAIN"}, "the page's terrain layer"},
      {"Service", {"MMAIRSPACE"}, "the page's airspace layer"},
      {"Service", {"MMTOPOLOGY"}, "the page's topology layer"},
      {"Service", {"MMWAYPOINTS"}, "the page's waypoint layer"},
      {"RepeatStatusMessage", {}, "the last messages again"},
      {"MyMenu", {}, "the custom menu's actions"},
      // The secondary target.
      {"ChangeMultitarget", {"TASK"}, "target: the task point"},
      {"ChangeMultitarget", {"TASKCENTER"}, "target: the task point's centre"},
      {"ChangeMultitarget", {"BALT"}, "target: the best alternate"},
      {"ChangeMultitarget", {"ALT1"}, "target: the first alternate"},
      {"ChangeMultitarget", {"ALT2"}, "target: the second alternate"},
      {"ChangeMultitarget", {"HOME"}, "target: home"},
      {"ChangeMultitarget", {"THER"}, "target: the last thermal"},
      {"ChangeMultitarget", {"MATE"}, "target: the team mate"},
      {"ChangeMultitarget", {"FLARM"}, "target: a FLARM aircraft"},
      {"ChangeMultitarget", {"MARK"}, "target: the marker"},
      {"ChangeMultitarget", {"PASS"}, "target: the mountain pass"},
      {"ChangeMultitarget", {"ROTATE"}, "the next kind of target"},
      // The simulator.
      {"ChangeGS", {"up"}, "simulator faster"},
      {"ChangeGS", {"down"}, "simulator slower"},
      {"ChangeHGPS", {"up"}, "simulator higher"},
      {"ChangeHGPS", {"down"}, "simulator lower"},
      {"ChangeTurn", {"left"}, "simulator turns left"},
      {"ChangeTurn", {"right"}, "simulator turns right"},
      {"ChangeNettoVario", {"up"}, "simulator rising air"},
      {"ChangeNettoVario", {"down"}, "simulator sinking air"},
  };
  // Returned by reference, so the rows and their strings are not copied on each call. The list is
  // static, so the reference stays valid after the function returns, and const keeps one test from
  // changing it for another.
  return list;
}

// The arguments each handler acts on; a handler not listed takes any
// argument (a file name, a text, a sentence, or none at all).
struct HandlerArguments {
  // Each event has a single entry here, unlike in RequiredEvents, where it may fill many rows.
  // Everything a handler accepts therefore belongs in that one entry. A second entry for the same
  // event would split the set, and a search that stops at the first match would miss the rest.
  const char* event;
  // Each text is one whole argument, even with a space in it: "auto toggle" is a single argument,
  // not "auto" and "toggle". Numbers are texts as well, so MyMenu takes "10" but "010" is a
  // different string. Capitals count in the same way: InfoPage has "NEXT", while AdjustWaypoint
  // has "next".
  std::vector<std::string> args;
};

// This is the opposite check to RequiredEvents. That list asks whether something is offered at
// all, and this one whether what is offered can be understood. It is the wider of the two: Ballast
// accepts "show" and Service accepts "TAKEOFF", but no row demands a menu item for either. For the
// events found in both lists, the required arguments are all contained in this one.
inline const std::vector<HandlerArguments>& KnownArguments() {
  // Handlers often take several spellings or forms, and all of them are listed even where menus
  // need just one. Zoom, for example, has both "in" and "+", and Pan has both "left" and
  // "moveleft". Logger and AutoLogger have the same eight arguments, so a change to one should be
  // compared with the other. An event should be entered only with its full set, because leaving it
  // out means that any argument is accepted, while a partial entry would turn good arguments away.
  static const std::vector<HandlerArguments> list = {
      {"Zoom", {"auto toggle", "auto on", "auto off", "auto show", "slowout", "slowin", "out", "in", "-", "+", "--",
                "++", "circlezoom toggle", "circlezoom on", "circlezoom off", "circlezoom show"}},
      {"Pan", {"toggle", "supertoggle", "on", "off", "up", "zoomin", "down", "zoomout", "left", "moveleft", "right",
               "moveright", "moveup", "movedown", "show"}},
      {"Orientation", {"trackup", "northup", "northcircle", "trackcircle", "northtrack", "northsmart"}},
      {"SnailTrail", {"off", "long", "short", "full", "toggle", "show"}},
      {"AirSpace", {"toggle"}},
      {"TerrainTopology", {"terrain toggle", "topology toggle"}},
      {"AirspaceDisplayMode", {"all", "clip", "auto", "below", "off", "toggle"}},
      {"DeclutterLabels", {"toggle"}},
      {"UserDisplayModeForce", {"unforce", "forcecruise", "forceclimb", "forcefinal"}},
      {"FlightMode", {"finalglide on", "finalglide off", "finalglide toggle", "show"}},
      {"InfoStripe", {"NEXT", "PREVIOUS"}},
      {"InfoPage", {"NEXT", "PREVIOUS"}},
      {"ModeType", {"NEXT", "PREVIOUS", "MAP"}},
      {"ChangeMultitarget", {"TASK", "TASKCENTER", "BALT", "ALT1", "ALT2", "HOME", "THER", "MATE", "FLARM", "MARK",
                             "PASS", "ROTATE", "MENU"}},
      {"NearestWaypointDetails", {"aircraft", "pan", "screen"}},
      {"WaypointDetails", {"current", "select"}},
      {"Sounds", {"toggle", "on", "off", "show"}},
      {"BaroAltitude", {"toggle", "on", "off", "show"}},
      {"MoveGlider", {"reset", "down", "up", "left", "right"}},
      {"Wifi", {"toggle"}},
      {"MyMenu", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"MacCready", {"up", "down", "5up", "5down", "auto toggle", "auto on", "auto off", "auto final", "auto climb",
                     "auto both", "auto equiv", "auto show", "show"}},
      {"Bugs", {"up", "down", "max", "min", "show"}},
      {"Ballast", {"up", "down", "max", "min", "show"}},
      {"ArmAdvance", {"on", "off", "toggle", "show"}},
      {"AdjustWaypoint", {"next", "nextwrap", "previous", "previouswrap"}},
      {"Logger", {"start ask", "start", "stop ask", "stop", "toggle ask", "toggle", "nmea", "show"}},
      {"AutoLogger", {"start ask", "start", "stop ask", "stop", "toggle ask", "toggle", "nmea", "show"}},
      {"Setup", {"Basic", "Wind", "System", "Pilot", "Aircraft", "Device", "Radio", "Task", "Airspace", "Replay",
                 "OlcAnalysis", "Teamcode", "Target"}},
      {"ChangeWindCalcSpeed", {"5up", "10up", "5down", "10down"}},
      {"AdjustForecastTemperature", {"+", "-", "show"}},
      {"ChangeGS", {"up", "down"}},
      {"ChangeHGPS", {"up", "down"}},
      {"ChangeTurn", {"left", "right"}},
      {"ChangeNettoVario", {"up", "down"}},
      {"Service", {"TAKEOFF", "LANDING", "GPSRESTART", "TASKSTART", "TASKFINISH", "TASKNEXTWAYPOINT", "ORBITER",
                   "TASKCONFIRMSTART", "SHADING", "OVERLAYS", "LOCKMODE", "UTMPOS", "ORACLE", "TOTALEN", "TERRCOL",
                   "TERRCOLBACK", "LOGBTXT", "LOGBLST", "IGCFILE", "LOGBRESET", "SSINV90", "SSINV180", "SAVESYS",
                   "SAVEPIL", "SAVEAIR", "SAVEDEV", "CLEARALTERNATES", "PANREPOS", "MMTERRAIN", "MMAIRSPACE",
                   "MMTOPOLOGY", "MMWAYPOINTS", "MMOVERLAYS", "TASKFAI", "OPTIMODE", "SONAR", "CREDITS",
                   "TASKREVERSE", "TERMINAL", "DEFTASK", "LUMUP", "LUMDOWN"}},
  };
  // The same static lifetime as in RequiredEvents: callers may hold on to this reference or to the
  // strings inside it for the rest of the run.
  return list;
}

// Modes the program opens itself, not through a button.
struct OpenedMode {
  // The mode's name exactly as written, with no common style: "pan" is in small letters, "SIMMENU"
  // in capitals and "MTarget" mixed. A name changed in a menu must be changed here too, or the
  // entry no longer stands for that mode.
  const char* mode;
  // Says where the mode is entered from, so that a maintainer can check whether the entry still
  // holds. An entry is right only as long as that way in exists.
  const char* by;
};

// Following buttons from menu to menu cannot find these modes when no button leads to them, so
// they would look unreachable. The list supplies the missing ways in. A mode that is opened by a
// button needs no entry, and adding one could hide the loss of that button.
inline const std::vector<OpenedMode>& ModesTheProgramOpens() {
  // Several entries are opened by custom keys, the others by a corner of the screen or by the
  // state of the map. "MYMODE" here is the name of a mode and is not the same as the event
  // "MyMenu" in the lists above, which runs the actions of the custom menu.
  static const std::vector<OpenedMode> list = {
      {"Menu", "the map's menu corner"},
      {"pan", "the map while it is panned"},
      {"MMCONF", "the corner of a multimap page"},
      {"MTarget", "the custom key of the secondary target"},
      {"TrueWind", "the custom key of the true wind"},
      {"SIMMENU", "the custom key of the simulator"},
      {"MYMODE", "the custom key of the custom menu"},
      {"Display3", "the custom key of the display mode"},
  };
  // A reference to the static list, as with the two lists above, so a loop can run over it
  // directly without a copy.
  return list;
}

}  // namespace zvtest
