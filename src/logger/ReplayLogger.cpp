#include "logger/ReplayLogger.h"

double ReplayLogger::TimeScale = 1;

// No replay exists yet.
bool ReplayLogger::IsEnabled() { return false; }
