// The log books' side of the flight computer's replay state and landing
// (calc/FlightLinks.h).
#include "calc/FlightLinks.h"
#include "logger/LogBook.h"
#include "logger/ReplayLogger.h"

bool CalcReplayRunning() { return ReplayLogger::IsEnabled(); }

void CalcUpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated) {
  UpdateLogBook(Basic, Calculated, true);
}
