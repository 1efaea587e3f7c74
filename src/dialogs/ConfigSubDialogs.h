// The dialogs the configuration pages open on top of themselves, and the
// waypoint editor of the waypoint page.
#pragma once

#include "navdb/waypoints/Waypoint.h"
#include "ui/DialogHooks.h"

// Airspace classes, in colour mode when coloredit is set; true when any
// class setting changed.
// dlgAirspaceShowModal: ui/DialogHooks.h (the Setup event opens it too).
// The colour list: the colour entered (0 to 16), or -1 for any other ending.
int dlgAirspaceColoursShowModal();
void dlgAirspaceWarningParamsShowModal();
void dlgTopologyShowModal();
// The custom key actions, numbers 0 to kCustomKeyActions - 1, into a choice
// field (each entry's id is its number), shown sorted by text.
class DataField;
inline constexpr int kCustomKeyActions = 62;
void AddCustomKeyList(DataField* field);
void dlgCustomKeysShowModal();
void dlgCustomMenuShowModal();
void dlgInfoPagesShowModal();
void dlgBottomBarShowModal();
void dlgMultimapsShowModal();
void dlgOverlaysShowModal();
// The task rules; true when any setting changed.
bool dlgTaskRules();
// Edits *wpt; nothing happens for a null record.
void dlgWaypointEditShowModal(WAYPOINT* wpt);

// A test may answer in place of the editor and the selection list (null, as
// the program leaves them: the real dialogs open).
using WaypointEditAnswerer = void (*)(WAYPOINT* wpt);
void SetWaypointEditAnswerer(WaypointEditAnswerer answerer);
using WayPointSelectAnswerer = int (*)(double lon, double lat, int type, int FilterNear);
void SetWayPointSelectAnswerer(WayPointSelectAnswerer answerer);
