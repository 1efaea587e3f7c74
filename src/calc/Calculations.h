// The calculation thread and its passes: every new fix becomes the derived
// flight record.
#pragma once

#include <atomic>

struct NMEA_INFO;
struct DERIVED_INFO;

// Before the thread starts (start-up) and after it ended (shutdown).
void InitCalculations(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CloseCalculations();

// The fast pass: vario, netto, speed to fly.
void DoCalculationsVario(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The per-fix pass: 1 when the fix was processed in full, 0 when its time did
// not advance (the pass then stops half-way).
int DoCalculations(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The slow pass, after a processed fix.
void DoCalculationsSlow(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// True while this thread runs a per-fix pass: what a step changes goes into
// the pass's copy, not into a request for it.
bool InCalculationPass();
// Wakes the draw thread for the new record.
void TriggerRedraws(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Starts the thread and waits until it runs.
void CreateCalculationThread();
// Asks the thread to stop, wakes it and joins it: it stops within one wait.
void WaitThreadCalculation();

extern std::atomic<bool> goCalculationThread;
// Cycles the thread has finished (each ends with its write-back); tests and
// benchmarks wait on it.
extern std::atomic<unsigned> CalculationCycles;
// Cycles that took a fix of another time than the cycle before (a fix the
// port brought, the simulator or a replay), counted when the cycle is over:
// its point is then in the flight log. With ZEVARO_FIX_LOG=1 each writes
// ". Fix <n> taken" to the run-time log, so a run fed from outside sends
// the next fix only once the program has taken the one before.
extern std::atomic<unsigned> CalculationFixes;
