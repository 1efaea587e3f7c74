// The common waypoint chooser (declared for ui in ui/DialogHooks.h).
#pragma once

#include <vector>

int dlgWayPointSelect(double lon, double lat, int type, int FilterNear);

// Distance, direction and type keep their values from one opening to the
// next; the name is emptied at each.
struct WaypointSelectFilters {
  unsigned distance = 0, direction = 0, type = 0;
  char name[11] = "";
};
WaypointSelectFilters& WaypointSelectFilter();
// The waypoint indices listed now, in their order (tests).
std::vector<int> WaypointSelectListed();
