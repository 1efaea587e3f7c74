// The recorder's side of calc/LoggerHooks.h.
#include "calc/LoggerHooks.h"

#include "logger/LiveTracker.h"
#include "logger/Logger.h"
#include "logger/LogBook.h"
#include "logger/ReplayLogger.h"

// Asks ReplayLogger on each call and keeps no copy, so the answer follows a replay that starts or
// stops between calls.
bool CalcReplayRunning() { return ReplayLogger::IsEnabled(); }

void CalcLiveTrackerUpdate(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  LiveTrackerUpdate(Basic, Calculated);
}

// The last argument is fixed at true here; callers of this hook cannot choose it.
void CalcUpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  UpdateLogBook(Basic, Calculated, true);
}

void CalcLogPoint(double latitude, double longitude, double altitude, double baroAltitude, int hour, int minute,
                  int second) {
  LogPoint(latitude, longitude, altitude, baroAltitude, hour, minute, second);
}
