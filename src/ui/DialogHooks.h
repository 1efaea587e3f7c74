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
// The periphery's dialogs (src/dialogs): team code, where-am-I, IGC replay,
// the notepad viewer (0 notepad, 1 and 2 log books, 3 information), the IGC
// file list and the device terminal.
void dlgTeamCodeShowModal();
void dlgOracleShowModal();
void dlgLoggerReplayShowModal();
void dlgChecklistShowModal(short mode);
void dlgIgcFileShowModal();
void dlgTerminal(int);
