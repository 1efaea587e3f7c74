// The IGC flight logger: the temporary log appended record by record while
// recording, the ring of fixes taken while it is off, signing and the final
// dated name at the stop, and the task declaration to logger instruments.
#pragma once

#include <ctime>

// Set and cleared on the main thread; read everywhere (core/GlobalsState.h
// holds LoggerActive and IGCWriteLock).

// One fix of the ring.
struct LoggerBuffer_T {
  double Latitude;
  double Longitude;
  double Altitude;      // m, GPS (0 when an offset is configured)
  double BaroAltitude;  // m, pressure altitude
  short Day, Month, Year;
  short Hour, Minute, Second;
};

constexpr int MAX_LOGGERBUFFER = 60;

extern LoggerBuffer_T LoggerBuffer[MAX_LOGGERBUFFER];
extern int NumLoggerBuffered;
extern LoggerBuffer_T FirstPoint;

extern char szLoggerFileName[260];      // <data>/_Logger/LOGGER_TMP.IGC
extern char szSLoggerFileName[260];     // <data>/_Logger/LOGGER_SIG.IGC
extern char szFLoggerFileName[260];     // the final name in the logger folder
extern char szFLoggerFileNameRoot[260]; // the same name in the user data directory

// The task has been declared to a logger instrument.
extern bool DeclaredToDevice;

void guiStartLogger(bool noAsk = false);
void guiStopLogger(bool noAsk = false);
void guiToggleLogger(bool noAsk = false);

// One fix, once per second of GPS time, from the calculation thread.
void LogPoint(double Latitude, double Longitude, double Altitude, double BaroAltitude, int iHour, int iMin,
              int iSec);

// Builds the asset code and the file names and saves leftovers as LOST_
// files; false when a leftover could not be saved (nothing is recorded then).
bool StartLogger();
void LoggerHeader();
void AdditionalHeaders();
void StartDeclaration(int ntp);
void AddDeclaration(double Latitude, double Longitude, const char* ID);
void EndDeclaration();
void StopLogger();

bool LoggerClearFreeSpace();
bool DeleteOldIGCFile(const char* pathname);

// Appends one cleaned record (CR LF added) to the temporary log.
bool IGCWriteRecord(const char* szIn);
bool LoggerGActive();
int RunSignature();
void LoggerNote(const char* text);

void LoggerDeviceDeclare();
bool CheckDeclaration();

// Empties the ring (at the stop, and at the start and stop of a replay).
void ResetLoggerBuffer();
