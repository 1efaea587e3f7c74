// The waypoint selection list: not built yet, nothing is chosen (a test may
// answer in its place).
#include "dialogs/ConfigSubDialogs.h"
#include "ui/DialogHooks.h"

namespace {
WayPointSelectAnswerer select_answerer = nullptr;
}  // namespace

int dlgWayPointSelect(double lon, double lat, int type, int FilterNear) {
  return select_answerer != nullptr ? select_answerer(lon, lat, type, FilterNear) : -1;
}

void SetWayPointSelectAnswerer(WayPointSelectAnswerer answerer) { select_answerer = answerer; }
