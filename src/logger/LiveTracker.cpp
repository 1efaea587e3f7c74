#include "logger/LiveTracker.h"

// The sender is not built yet: nothing is queued.
void LiveTrackerUpdate(const NMEA_INFO&, const DERIVED_INFO&) {}

// No sender or radar thread exists yet.
void LiveTrackerInit() {}
void LiveTrackerShutdown() {}
