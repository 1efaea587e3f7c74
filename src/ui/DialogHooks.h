// What the dialog engine asks of the dialogs above it, which define these
// (dialogs/UiHooks.cpp): ui includes nothing of dialogs. Likewise an input
// event handler that opens a dialog is declared in ui (InputEvents) and
// defined in dialogs.
#pragma once

// The thermal and traffic details of a popup (dlgThermalDetails,
// dlgZVTrafficDetails).
void PopupThermalDetails(int index);
void PopupTrafficDetails(int index);
// The quick waypoint dialog for SelectedWaypoint, and what its answer asks.
void PopupWaypointDetails();
// The waypoint selection list from a position, kind and near filter: the
// chosen waypoint's index, -1 when none was chosen.
int dlgWayPointSelect(double lon, double lat, int type, int FilterNear);

// The dialogs the input events open (each defined in dialogs).
void dlgBasicSettingsShowModal();
void dlgWindSettingsShowModal();
void dlgRadioSettingsShowModal();
// Idx: the list row selected first, -1 none.
void dlgTaskOverviewShowModal(int Idx);
// The task overview with its list of task files (save false) or its name
// entry (save true) open at once: the menu's load and save of a named task.
void dlgTaskFileShowModal(bool save);
// True when a class setting changed.
bool dlgAirspaceShowModal(bool coloredit);
void dlgLoggerReplayShowModal();
// inPage 0 keeps the page shown last.
void dlgAnalysisShowModal(int inPage);
void dlgTeamCodeShowModal();
// TaskPoint -1: the active point.
void dlgTarget(int TaskPoint);
// start_page -1: the last page shown, with page stepping; turn_pages: the
// page given, with page stepping.
void dlgStatusShowModal(int start_page, bool turn_pages = false);
// mode 0 checklist, 1 text log book, 2 list log book, 3 credits.
void dlgChecklistShowModal(short mode);
void dlgTaskCalculatorShowModal();
void dlgTimeGatesShowModal();
// Writes into *validStart whether the pilot chose to start.
void dlgStartTaskShowModal(bool* validStart, double Time, double Speed, double Altitude);
void dlgOracleShowModal();
void dlgIgcFileShowModal();
// mode 0 system, 1 pilot, 2 aircraft, 3 device.
void dlgProfilesShowModal(short mode);
// The terminal of the device slot SelectedDevice; the argument is not read.
void dlgTerminal(int);
// The list of objects near a tapped point (dialogs/dlgMultiSelectList.cpp):
// offer one (type 1 airspace with its object, 2 waypoint, 6 task point);
// the rows offered so far; show the list, which leaves it empty.
int dlgAddMultiSelectListItem(long* pNew, int Idx, char type, double Distance);
int dlgGetNoElements();
void dlgMultiSelectListShowModal();
// The task point dialog shows slot itemindex as start (tasktype 0),
// turnpoint (1) or finish (2); addonly hides the order edits, Moveallowed
// keeps the move on the map.
void dlgTaskWaypointShowModal(int itemindex, int tasktype, bool addonly, bool Moveallowed);
void dlgStartPointShowModal();
// True when a rule changed.
bool dlgTaskRules();
