// The waypoint editor's least body, until its form exists: it changes
// nothing unless a test answers.
#include "dialogs/ConfigSubDialogs.h"

namespace {
WaypointEditAnswerer edit_answerer = nullptr;
}  // namespace

void dlgWaypointEditShowModal(WAYPOINT* wpt) {
  if (wpt != nullptr && edit_answerer != nullptr) edit_answerer(wpt);
}

void SetWaypointEditAnswerer(WaypointEditAnswerer answerer) { edit_answerer = answerer; }
