// What the flight computer asks of the recorder above it, which defines these
// (logger/CalcHooks.cpp): calc includes nothing of logger.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// An IGC replay runs (ReplayLogger::IsEnabled).
bool CalcReplayRunning();
// The live tracker takes the pass's results (LiveTrackerUpdate).
void CalcLiveTrackerUpdate(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);
// Appends the flight that just landed to the log books, from the pass's
// copies (UpdateLogBook).
void CalcUpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);
// One fix for the flight log (LogPoint): degrees, GPS and pressure altitude
// (m), UTC time of day.
void CalcLogPoint(double latitude, double longitude, double altitude, double baroAltitude, int hour, int minute,
                  int second);
