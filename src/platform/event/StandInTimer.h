// Stand-in knobs of the main timer for runs off the e-reader.
#pragma once

namespace zv {

// The main timer's period: nominal_ms divided by ZEVARO_TIMER_SPEEDUP (a whole
// factor of 1 to 50; unset or out of range: 1), at least 1 ms. A soak run uses
// it to pass simulated hours in minutes: every tick still does one tick's
// work, so the heart beats and the simulator keep their ratio. Ignored in a
// build for the e-reader.
unsigned MainTimerPeriodMS(unsigned nominal_ms);

// When ZEVARO_HEARTBEAT_LOG is "1", writes ". Heart beat <n>" to the run-time
// log, so a run watched from outside sees the main thread's ticks advance.
// Called by the heap-compaction hook, once a minute of ticks.
void LogHeartBeat();

}  // namespace zv
