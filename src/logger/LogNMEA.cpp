// The NMEA logger is not built yet: lines are not recorded.
#include "logger/LogNMEA.h"

void LogNMEA(const char*, int) {}
