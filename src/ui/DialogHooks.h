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

// The list of objects near a tapped point (dialogs/dlgMultiSelectList.cpp):
// offer one (type 1 airspace with its object, 2 waypoint, 6 task point);
// the rows offered so far; show the list, which leaves it empty.
int dlgAddMultiSelectListItem(long* pNew, int Idx, char type, double Distance);
int dlgGetNoElements();
void dlgMultiSelectListShowModal();
