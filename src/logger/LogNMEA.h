// The NMEA log: every received line while NMEA logging is on.
#pragma once

// Called for every line of every port with the flight-data lock held.
void LogNMEA(const char* line, int port);
