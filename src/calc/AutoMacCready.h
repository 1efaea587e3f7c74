// The MacCready setting following the flight while automatic MacCready is on.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// The modes of AutoMcMode.
enum : int {
  amcFinalGlide = 0,
  amcAverageClimb = 1,
  amcFinalAndClimb = 2,
  amcEquivalent = 3,
};

// Moves MACCREADY towards the mode's value (the glide to the goal, the
// average climb, or the equivalent MacCready); nothing unless the record's
// AutoMacCready is set. Takes LockTaskData.
void DoAutoMacCready(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Back to program start: the final-glide value waits again until it reaches
// the pilot's MacCready (tests).
void ResetAutoMacCreadyState();
