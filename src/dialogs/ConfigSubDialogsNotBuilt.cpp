// Least bodies of the configuration's sub-dialogs, until their forms exist:
// each returns at once and changes nothing.
#include "dialogs/ConfigSubDialogs.h"

namespace {
WaypointEditAnswerer edit_answerer = nullptr;
}  // namespace

bool dlgTaskRules() { return false; }

void dlgWaypointEditShowModal(WAYPOINT* wpt) {
  if (wpt != nullptr && edit_answerer != nullptr) edit_answerer(wpt);
}

void SetWaypointEditAnswerer(WaypointEditAnswerer answerer) { edit_answerer = answerer; }
