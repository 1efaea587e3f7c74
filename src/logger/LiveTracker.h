// The live-tracking client.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// With a valid fix, queues a track point every LiveTrackerInterval seconds
// and wakes the sender; called at the end of every calculation cycle.
void LiveTrackerUpdate(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);

// Start and stop the sender and radar threads from the settings.
void LiveTrackerInit();
void LiveTrackerShutdown();
