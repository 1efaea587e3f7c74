// The text of IGC records and flight-log file names: pure functions, no files.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

// A record holds at most this many characters before its CR LF.
constexpr size_t IGC_MAX_RECORD = 76;

// Codes 32 to 126 except ! $ * , \ ^ ~.
bool IsValidIGCChar(char c);
// Every character but the last two (the CR LF) that is not allowed becomes a
// blank, in place; records of two characters or fewer stay as they are.
void CleanIGCRecord(char* rec);

// One coordinate as IGC writes it: whole degrees (width 2 or 3), minutes times
// 1000 (5 digits) and the hemisphere letter. The value is rounded once to whole
// thousandths of a minute, so 60000 carries into the degrees.
std::string IGCCoordinate(double value, bool longitude);

// "B" record of one fix, without CR LF; empty when the time is no time of day.
std::string FormatBRecord(int hour, int minute, int second, double lat, double lon, double baro,
                          double gpsalt);
// "C" point record of the declaration, name upper-cased, without CR LF.
std::string FormatCPoint(double lat, double lon, const char* name);

// One-character numbers of the short file name.
char NumToIGCChar(int n);
int IGCCharToNum(char c);

// The three-character asset code from the pilot name and the aircraft type.
void BuildAssetCode(const char* pilot, const char* aircraftType, char out[4]);

// The final file name of flight number k started on that date.
std::string LogFileName(bool shortForm, int year, int month, int day, const char* asset, int k);

// True when the name is one the logger makes for a flight (either form, with
// this program's manufacturer code).
bool IsOwnFlightLogName(const char* name);

// The flight's date with the flight number as the hour; 0 for any other name.
// currentYear decides the decade of a short-form name.
time_t LogFileDate(const char* name, int currentYear);
// True when the second name is older than the first.
bool LogFileIsOlder(const char* name1, const char* name2, int currentYear);
