// What the flight state and circling steps ask of the layers above the flight
// computer: the glide-computer events go to the dialog engine's queue
// (defined in ui/CalcHooks.cpp); the replay state comes from the logger and a
// landing goes to its log books (defined in logger/CalcHooks.cpp). calc
// includes nothing of either.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

enum class CalcEvent {
  Takeoff,
  Landing,
  FlightModeClimb,
  FlightModeCruise,
};

// Queues the event for the main thread (dropped when the queue is full).
void CalcGlideComputerEvent(CalcEvent event);
// An IGC replay runs (its fixes then stand for the GPS).
bool CalcReplayRunning();
// Appends the flight that just landed to the log books, from the pass's copies.
void CalcUpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);
