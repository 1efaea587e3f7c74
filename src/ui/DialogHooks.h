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

// The task dialogs (dialogs/dlgTask*.cpp). The overview lists the task from
// row Idx (-1 none); the task point dialog shows slot itemindex as start
// (tasktype 0), turnpoint (1) or finish (2), addonly hiding the order edits
// and Moveallowed keeping the move on the map; the target dialog edits the
// area target of TaskPoint (-1 the active point).
void dlgTaskOverviewShowModal(int Idx);
void dlgTaskWaypointShowModal(int itemindex, int tasktype, bool addonly, bool Moveallowed);
void dlgTarget(int TaskPoint);
void dlgTaskCalculatorShowModal();
void dlgStartPointShowModal();
// An invalid start's time (UTC seconds of the day), speed (m/s) and altitude
// (m); *validStart tells whether the pilot chose to start anyway.
void dlgStartTaskShowModal(bool* validStart, double Time, double Speed, double Altitude);
// True when a rule changed.
bool dlgTaskRules();
void dlgTimeGatesShowModal();
// The analysis dialog at page inPage (0 the page it showed last).
void dlgAnalysisShowModal(int inPage);
