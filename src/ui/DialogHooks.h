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

// The flight's dialogs the input events open (dialogs/dlgAnalysis.cpp,
// dlgStatus.cpp, dlgBasicSettings.cpp, dlgWindSettings.cpp,
// dlgRadioSettings.cpp). The analysis page 0 keeps the page shown last; the
// status page -1 shows every page with page buttons.
void dlgAnalysisShowModal(int inPage);
void dlgStatusShowModal(int start_page);
void dlgBasicSettingsShowModal();
void dlgWindSettingsShowModal();
void dlgRadioSettingsShowModal();
