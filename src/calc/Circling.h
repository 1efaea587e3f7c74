// Circling and cruise from the GPS track, and the climb statistics. The pass
// steps are declared in calc/PassSteps.h; these are the inner steps of
// Turning and the state reset.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// The share of circling, the height climbed and the thermal band, per pass.
void PercentCircling(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double Rate);
void ThermalBand(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Tells the circling wind analyser that the flight mode changed.
void SwitchZoomClimb(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool isclimb, bool left);

// The state of Turning, the 30-second ring, the thermal band's and the last
// thermal's memories back to program start (tests, and a new run of the
// passes).
void ResetCirclingState();
// An altitude set by hand: the 30 s average starts again and a climb
// candidate's start altitude moves by the step.
void RestartClimbSamples(double altitudeStep);
