// What the navigation databases ask of the display and the dialogs above
// them, which define these: navdb includes nothing of draw, ui or dialogs.
// (Questions and progress go through core/MessageBox.h and
// core/ProgressDialog.h.)
#pragma once

// The display and warning setting of an airspace type (0 to
// AIRSPACECLASSCOUNT - 1), MapWindow::iAirspaceMode: bit 0 drawn, above 1
// warned. draw/NavdbHooks.cpp.
int NavdbAirspaceMode(int type);
// The airspace details dialog for the airspace the manager shows
// (CAirspaceManager's current detail); dialogs/NavdbHooks.cpp.
void NavdbAirspaceDetails();
// The question about a waypoint outside the terrain: the dialog's result,
// as dlgWaypointOutOfTerrain gives it; dialogs/NavdbHooks.cpp.
int NavdbWaypointOutOfTerrain(char* message);
