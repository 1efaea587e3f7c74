// The NMEA log: every received line while NMEA logging is on, in a dated
// file of the logger folder, and in a file per port once lines of more than
// one port interleave.
#pragma once

// NMEA logging is on; switched by the main thread, read without a lock.
extern bool EnableLogNMEA;

// Called for every line of every port with the flight-data lock held.
void LogNMEA(const char* line, int port);
