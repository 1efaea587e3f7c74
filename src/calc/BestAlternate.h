// The landing place recommended at every moment, BestAlternate, and the
// pilot's warnings when it changes or when none is safe.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Chooses BestAlternate among the 20 nearest landables of the range list:
// home, else a preferred field, else an airport, else an outlanding, within
// 0.7 of the best glide ratio and not behind terrain; otherwise it keeps the
// previous one, or home. Takes LockTaskData.
void SearchBestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Sound and message of a best-alternate event, at most one every 120 s of
// GPS time (300 s after "none safe"), while BestWarning is set and the pass
// says the glider is flying. soundmode 1: a new best alternate; 2: no safe
// alternate; 11: a double green sound without text. True when it sounded.
// The search says "no safe alternate" once for each best alternate.
bool AlertBestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, short soundmode);

// Back to program start: no alert given yet (tests).
void ResetBestAlternateState();
