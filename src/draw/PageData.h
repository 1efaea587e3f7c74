// The data of the airspace, traffic and target pages, built in the draw
// thread from its copies of the flight records (and once at start-up).
#pragma once

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"

class CAirspace;

// One step of the three-call refresh of ZVAirspaces (select, distances,
// copy and sort); true on the call that rewrote the records, and when it
// does nothing for want of a fix.
bool DoAirspaces(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Refreshes ZVTraffic and ZVSortedTraffic when due (every 5 s of GPS time,
// at once when LastDoTraffic is 0); true when it refreshed or reset.
bool DoTraffic(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Completes the chosen target's record (ZVTargetIndex); false without one.
bool DoTarget(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Orders of the airspace page: a comes before b.
bool airspace_distance_sorter(const CAirspace* a, const CAirspace* b);
bool airspace_name_sorter(const CAirspace* a, const CAirspace* b);
bool airspace_type_sorter(const CAirspace* a, const CAirspace* b);
bool airspace_bearing_sorter(const CAirspace* a, const CAirspace* b);
bool airspace_bearing_diff_sorter(const CAirspace* a, const CAirspace* b);
bool airspace_enabled_sorter(const CAirspace* a, const CAirspace* b);

// 0 <= k <= 50 and ZVAirspaces[k] holds an airspace.
bool ValidAirspace(int k);
