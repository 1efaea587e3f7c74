// The LX family of variometers, flight computers and loggers: what its
// drivers share (fields, the identity sentence, sentences written straight to
// the port) and "LX", the plain reader of the older instruments' sentences.
#pragma once

#include <atomic>
#include <cstddef>

#include "comm/DevBase.h"

struct NMEA_INFO;

namespace lx {

// The fields of a sentence: what follows its six-character tag and comma.
const char* Fields(const char* sentence);
// True when the sentence begins with the six-character tag.
bool IsTag(const char* sentence, const char* tag);
// Field n of the fields as a number into *value (0 when empty); true only
// when the whole field is a finite number no larger than any instrument
// measures (a damaged field reads as no reading, 0).
bool Field(const char* fields, unsigned n, double* value);
// A pressure altitude an instrument can report (m).
constexpr double kLowestAltitude = -2000;
constexpr double kHighestAltitude = 30000;
// The same, and the number lies within lo..hi.
bool FieldIn(const char* fields, unsigned n, double lo, double hi, double* value);

// Appends "*hh\r\n" (the XOR of the bytes after the "$") to a text that
// begins with "$" and fits size with it; the check value, or -1 (nothing
// appended) for any other text.
int AddCheckSum(char* text, size_t size);
// A "$..." text with its check value, written straight to the slot's port
// (no direct link switched: the drivers' own writes).
void WriteSentence(PDeviceDescriptor_t d, const char* text);

// A pilot's or a waypoint's text as one field of a sentence: separators,
// sentence marks and control characters become blanks.
void FieldText(char* dst, size_t size, const char* text);

// Decrements a time-out counter that another thread may re-arm; true when
// it was running (above 0), so that the value it guards is to be ignored.
bool CountDown(std::atomic<int>& counter);

// The identity sentence's state: one per driver.
struct Identity {
  int oldSerial = 0;
  int NoMsg = 0;
};
// "$LXWP1": device name, serial number, software and hardware version; at
// most five are taken per driver, none while the record still holds the
// serial number this driver read last.
bool LXWP1(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info, Identity& state);

}  // namespace lx

class DevLX : public DevBase {
public:
  // The unit's own state at its start; every install begins with it.
  static void ResetState(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "LX"; }
  // "$LXWP0" (air data, wind), "$LXWP1" (identity), "$LXWP2" (MacCready),
  // "$LXWP3" (taken, unread).
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);
  // The "LX" reading of "$LXWP0"'s fields.
  static bool LXWP0(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info);
};
