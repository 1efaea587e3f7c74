// The flight simulator: one simulated second per call in simulator mode,
// with its thermal and four simulated FLARM targets.
#pragma once

struct NMEA_INFO;

// One simulated second; takes LockFlightData for the whole step.
void ZVSimulator();
void SimFastForward();
// Creates or moves one simulated target (the caller holds LockFlightData).
void SimFlarmTraffic(long id, double offset);
double SimNewCoordinate(double coordinate, double offset);
double SimNewAltitude(double altitude);
double SimNewSpeed(double speed);

// Lift of the simulated thermal (m/s, negative in its sink ring) at a
// distance d in metres from its centre.
double SimThermalLift(double d);
// The GPS clock one second on: Hour, Minute and Second from the time of day
// (wrapping at midnight), the date one day on at each midnight.
void SimAdvanceClock(NMEA_INFO& info);
// The simulator's private state back to program start (tests).
void ResetSimulator();
