// Task statistics, task speed and the altitude required for the task. The
// pass steps TaskStatistics and TaskSpeed are declared in calc/PassSteps.h.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Altitude, time and distance of the whole task from the start at
// this_maccready, the final leg's speed and index; stores
// TaskAltitudeRequiredFromStart. False when no leg could be computed.
bool TaskAltitudeRequired(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready, double* Vfinal,
                          double* TotalTime, double* TotalDistance, int* ifinal);
// The climb rate to assume, at least 0.1 m/s.
double MacCreadyOrAvClimbRate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready);
// The height above the straight line from the start altitude to the finish
// height over the task distance.
double SpeedHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// At the finish fix: the achieved task speed is the task distance over the
// time from the start, as scored, with no credit for height left.
void FinishTaskSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The task statistics now, on the shared records at MACCREADY (after a
// change of MacCready or of a target). Takes LockFlightData, then
// LockTaskData.
void RefreshTaskStatistics();
// Into final glide at the finish (or when forced), out of it otherwise.
void CheckTransitionFinalGlide(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// With AutoForceFinalGlide: forced in above 120 m of margin, released below
// -120 m.
void CheckForceFinalGlide(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// The instantaneous task speed's memory back to program start (tests).
void ResetTaskSpeedState();
