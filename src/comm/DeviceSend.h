// Settings, sentences and queries sent to the device slots, and the task
// declaration. Every call of a driver operation holds the comm lock (taken
// after the flight-data lock when both are held); it is recursive, so a
// driver may send from inside an operation.
#pragma once

#include <cstddef>

#include "comm/Device.h"

// Holds the comm lock for a scope.
class CommLock {
public:
  CommLock() { LockComm(); }
  ~CommLock() { UnlockComm(); }
  CommLock(const CommLock&) = delete;
  CommLock& operator=(const CommLock&) = delete;
};

// Broadcasts to every enabled slot with a port and the operation: true when
// at least one driver refused, and true in simulator mode (nothing is sent;
// the two frequency calls then keep the value in RadioPara).
bool devPutMacCready(double MacCready);
bool devPutBugs(double Bugs);
bool devPutBallast(double Ballast);
bool devPutVolume(int Volume);
bool devPutSquelch(int Squelch);
bool devPutRadioMode(int mode);
bool devPutFreqSwap();
bool devPutFreqActive(double Freq, const char* StationName);
bool devPutFreqStandby(double Freq, const char* StationName);

// With a slot, that slot's operation; with null, every slot's (true).
bool devPutQNH(PDeviceDescriptor_t d, double NewQNH);
bool devLinkTimeout(PDeviceDescriptor_t d);
bool devOnSysTicker(PDeviceDescriptor_t d);

bool devIsLogger(PDeviceDescriptor_t d);
bool devIsGPSSource(PDeviceDescriptor_t d);
bool devIsBaroSource(PDeviceDescriptor_t d);
bool devIsRadio(PDeviceDescriptor_t d);
bool devDirectLink(PDeviceDescriptor_t d, bool bLinkEnable);
bool devRequestFlarmVersion(PDeviceDescriptor_t d);

// "$<text>*<hh>\r\n" into dst (at most 511 characters and the size): the
// text is cut so that the check value always covers what is sent.
void devFormatNMEAString(char* dst, size_t sz, const char* text);
// Formats text as a sentence and writes it to the slot's port.
void devWriteNMEAString(PDeviceDescriptor_t d, const char* text);

// Declares the task; true on success, else errBuffer may hold the reason.
bool devDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer);

// "PFLAC,S,ADDWP,ddmmmmmN,dddmmmmmE,Pkk": degrees and thousandths of minutes.
void FormatFlarmWaypoint(char* dst, size_t size, double latitude, double longitude, int index);

// The size of a coordinate in whole degrees and steps of 1/stepsPerMinute of
// a minute (1000: thousandths), rounded once as a whole, so that the minutes
// never read 60: 47.9999999 with 100 steps is 48 degrees 0 steps.
struct DegreesMinutes {
  long degrees;
  long steps;  // 0 to 60 * stepsPerMinute - 1
};
DegreesMinutes SplitDegreesMinutes(double coordinate, long stepsPerMinute);

// The built-in declaration to a FLARM unit (slots without a driver's own).
bool FlarmDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer);
