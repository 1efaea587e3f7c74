// Radio stations among the waypoints: the waypoint that carries a
// frequency, nearest to the glider. Takes the flight-data lock for the
// position, releases it, then takes the task-data lock for the list: call it
// holding neither (or the flight-data lock only).
#pragma once

#include <cstddef>

// Index in WayPointList of the waypoint whose frequency text reads as Freq
// (within 0.001 MHz) and that lies nearest to the GPS position; slots
// without a position and waypoints without a frequency are passed over.
// 0 when there is none.
int SearchStation(double Freq);

// The same search, copying the station's name into name (size bytes,
// terminated) under the same lock; false, name untouched, when none.
bool SearchStationName(double Freq, char* name, size_t size);
