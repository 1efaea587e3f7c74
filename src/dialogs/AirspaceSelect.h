// Every loaded airspace in a list, narrowed by first letter, distance,
// direction and class; entering a row queues its details.
#pragma once

#include <vector>

class CAirspace;

void dlgAirspaceSelect();

// The filters (0 off) live for the whole run.
struct AirspaceSelectFilters {
  unsigned name = 0, distance = 0, direction = 0, type = 0;
};
AirspaceSelectFilters& AirspaceSelectFilter();
// The airspaces listed now, in their order (tests).
std::vector<const CAirspace*> AirspaceSelectListed();
