// The log books: LOGBOOK.TXT, LOGBOOK.CSV and LOGBOOK.LST in the logger
// folder, one entry per real flight.
#pragma once

#include <string>

struct NMEA_INFO;
struct DERIVED_INFO;

// Appends an entry to the three log books from the shared flight records
// (taken under the flight-data lock); nothing in the simulator, for a flight
// time of 0 or less, or when not landed for sure and not flying.
void UpdateLogBook(bool welandedforsure);
// The same from the caller's own copies (the calculation thread's).
void UpdateLogBook(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure);

bool UpdateLogBookTXT(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure);
bool UpdateLogBookCSV(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure);
bool UpdateLogBookLST(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated, bool welandedforsure);

// Enters a flight log that an interrupted run left behind (its landing not
// known) from its own header and fixes, unless the table holds a flight of
// its date that took off within it; false when it holds no fix.
bool AddRecoveredFlightToLogBook(const char* igcPath);

// Deletes LOGBOOK.TXT and LOGBOOK.LST; the table stays.
void ResetLogBook();

// A CSV field, quoted (inner quotes doubled) when it holds a comma, a quote
// or a line end.
std::string CsvField(const char* text);
