// Key debouncing, the fast-panning interval and small helpers.
#pragma once

// True when at least debounceTimeout ms (or ms) passed since the last
// accepted call; the period then starts again.
bool Debounce();
bool Debounce(int ms);

// The fast-panning refresh interval in ms, from the CPU description, cached.
unsigned TunedParameter_Fastpanning();
// The same from given figures: 700 without a description, else 700 divided
// by (BogoMIPS x CPUs / 800, at least 1), at least 50.
unsigned FastpanningInterval(bool haveSystemInfo, unsigned bogomips, int cpus);

// UTCOffset in seconds.
int GetUTCOffset();
// "%03dx%03d" of the screen size, in a static buffer.
const char* GetSizeSuffix();

// Hooks that do nothing on this platform.
inline void StartHourglassCursor() {}
inline void StopHourglassCursor() {}
inline void ZVRunStartEnd(bool) {}
