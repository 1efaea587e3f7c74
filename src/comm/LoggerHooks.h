// What instrument communication asks of the recorder above it, which defines
// these (logger/CommHooks.cpp): comm includes nothing of logger.
#pragma once

// A received line to the NMEA log (LogNMEA), when that log is on.
void CommLogNMEA(const char* line, int port);
