// On the ground, flying, free flying: take-off and landing, the release from
// tow or winch, flight and trip times, and the QNH set on the ground. The
// steps run in the per-fix pass on its copies (DetectFreeFlying and
// FlightTimes are declared in calc/PassSteps.h).
#pragma once

#include <atomic>

#include "calc/LDRotary.h"
#include "core/DerivedInfo.h"

struct NMEA_INFO;

// Requests of the pilot (menu, custom keys, the logger's stop) that the
// calculation thread takes up at its next pass and clears.
extern std::atomic<bool> ZVSW_ForceLanding;
extern std::atomic<bool> ZVSW_ForceFreeFlightRestart;
extern std::atomic<bool> ZVSW_ResetTripComputer;
// The trip computer raises ZVSW_ResetLDRotary (calc/LDRotary.h) for the
// averaged glide ratio to start again.

// Finish_Derived_Info (calc/task/StartAdvance.h): the record at take-off,
// refreshed by the finish detection; a landing after a valid finish shows it
// again. Calculation thread only.

// The flight time in whole seconds (the trip time in car mode).
int DetectStartTime(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void TakeoffLanding(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void TripTimes(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoAutoQNH(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Every step's own state back to program start, the one-shot flags of the
// free-flight detector and the auto QNH armed again (tests, and a new run of
// the passes).
void ResetFlightState();
